#!/usr/bin/env python3
"""Surfaces far from the origin fit as they do near it.

Each surface kind is meshed twice: near the origin and moved by a
georeferenced offset (x near 5.8e5, y near 4.79e6, as UTM metres are). A
block face fitted to it (sf) must give the nodes of the near job plus the
offset, within the rounding of 32-bit coordinates of that size and of the
TASCflow grid's eight digits; the fitted face nodes of the synthetic
terrain must lie on its facets.

    far_surfaces.py HEXFORGE CURVED_PATCH_IGES
"""
import math
import os
import shutil
import sys
import tempfile

from tascflow_job import run_tascflow_job

OFFSET = (581000.0, 4785000.0, 0.0)
# A float at 4.79e6 is good to 0.25 (a unit in the last place is 0.5), and
# the grid file prints 8 digits: five units in the last place.
SAME = 2.5
ON_SURFACE = 1.0

# A smooth synthetic terrain: 10 unit squares, two facets each, over
# [0, 400] x [0, 400] (local coordinates), heights 40 to 110.
TERRAIN_STEP, TERRAIN_CELLS = 10.0, 40


def height(x, y):
    return 75.0 + 25.0 * math.sin(x / 63.0) * math.cos(y / 87.0) + 0.02 * x


def terrain_facets(offset):
    pts = {}
    for i in range(TERRAIN_CELLS + 1):
        for j in range(TERRAIN_CELLS + 1):
            x, y = i * TERRAIN_STEP, j * TERRAIN_STEP
            pts[i, j] = (x + offset[0], y + offset[1], round(height(x, y), 3) + offset[2])
    facets = []
    for i in range(TERRAIN_CELLS):
        for j in range(TERRAIN_CELLS):
            a, b, c, d = pts[i, j], pts[i + 1, j], pts[i + 1, j + 1], pts[i, j + 1]
            facets += [(a, b, c), (a, c, d)]
    return facets


def write_terrain(path, offset):
    with open(path, "w") as f:
        f.write("solid terrain\n")
        for tri in terrain_facets(offset):
            f.write("  facet normal 0 0 1\n    outer loop\n")
            for v in tri:
                f.write("      vertex %.10g %.10g %.10g\n" % v)
            f.write("    endloop\n  endfacet\n")
        f.write("endsolid terrain\n")


def block(offset, lo, hi, z, n=(21, 21, 5)):
    """A block over [lo, hi] x [lo + 20, hi - 20] (local; apart from the
    diagonal, a plane of symmetry of the patch) and z[0]..z[1], moved by
    offset."""
    axes = [(lo + offset[0], hi + offset[0]), (lo + 20 + offset[1], hi - 20 + offset[1]),
            (z[0] + offset[2], z[1] + offset[2])]
    counts = " ; ".join("1 %d" % k for k in n)
    return "block %s ; %s ;\n" % (counts, " ; ".join("%.10g %.10g" % a for a in axes))


def mesh_table(offset):
    """A 9 x 9 point table of the terrain's heights over [0, 400]^2."""
    values = []
    for j in range(9):
        for i in range(9):
            x, y = 50.0 * i, 50.0 * j
            values.append("%.10g %.10g %.10g" % (x + offset[0], y + offset[1], height(x, y) + offset[2]))
    return "sd 1 mesh 9 9\n" + "\n".join(values) + " ;\n"


def cases(iges):
    """(name, files to write, job lines) for an offset; the face k = 1 of
    the block is fitted to surface 1, or the top face to a sphere."""
    def stl(offset, work):
        write_terrain(os.path.join(work, "terrain.stl"), offset)
        return ("sd 1 stl terrain.stl ;\n" + block(offset, 20, 380, (20, 160))
                + "sf 1 1 1 2 2 1 sd 1\n")

    def point_table(offset, work):
        return mesh_table(offset) + block(offset, 20, 380, (20, 160)) + "sf 1 1 1 2 2 1 sd 1\n"

    def nurbs(trimmed):
        def job(offset, work):
            shutil.copy(iges, os.path.join(work, "patch.igs"))
            # The patch over [0, 10]^2 made 400 wide: surface 1 the whole
            # patch, 2 the patch trimmed by two holes over x < 130. The
            # block keeps off them and off the patch's crown, where the
            # face's inner nodes would lie below it.
            move = " scal 40" + ("" if offset == (0.0, 0.0, 0.0) else " mx %.10g my %.10g" % offset[:2])
            return ("igesfile patch.igs\nsd 1 nurbs %d%s ;\n" % (2 if trimmed else 1, move)
                    + block(offset, 180, 380, (50, 200)) + "sf 1 1 1 2 2 1 sd 1\n")
        return job

    def sphere(offset, work):
        return ("sd 1 sp %.10g %.10g %.10g 300\n" % (200 + offset[0], 200 + offset[1], offset[2])
                + block(offset, 50, 350, (0, 100)) + "sf 1 1 2 2 2 2 sd 1\n")

    def cylinder(offset, work):
        return ("sd 1 cy %.10g %.10g %.10g 0 1 0 250\n" % (200 + offset[0], 0 + offset[1], offset[2])
                + block(offset, 50, 350, (0, 100)) + "sf 1 1 2 2 2 2 sd 1\n")

    return [("stl", stl), ("point table", point_table), ("nurbs grid", nurbs(False)),
            ("trimmed nurbs", nurbs(True)), ("sphere", sphere), ("cylinder", cylinder)]


def run_job(hexforge, work, text):
    grid, _ = run_tascflow_job(hexforge, work, text, timeout=120)
    return grid


def closest_on_triangle(p, a, b, c):
    """The nearest point of triangle abc to p (Ericson's regions)."""
    sub = lambda u, v: (u[0] - v[0], u[1] - v[1], u[2] - v[2])
    dot = lambda u, v: u[0] * v[0] + u[1] * v[1] + u[2] * v[2]
    at = lambda o, u, s: (o[0] + s * u[0], o[1] + s * u[1], o[2] + s * u[2])
    ab, ac, ap = sub(b, a), sub(c, a), sub(p, a)
    d1, d2 = dot(ab, ap), dot(ac, ap)
    if d1 <= 0 and d2 <= 0:
        return a
    bp = sub(p, b)
    d3, d4 = dot(ab, bp), dot(ac, bp)
    if d3 >= 0 and d4 <= d3:
        return b
    vc = d1 * d4 - d3 * d2
    if vc <= 0 and d1 >= 0 and d3 <= 0:
        return at(a, ab, d1 / (d1 - d3))
    cp = sub(p, c)
    d5, d6 = dot(ab, cp), dot(ac, cp)
    if d6 >= 0 and d5 <= d6:
        return c
    vb = d5 * d2 - d1 * d6
    if vb <= 0 and d2 >= 0 and d6 <= 0:
        return at(a, ac, d2 / (d2 - d6))
    va = d3 * d6 - d5 * d4
    if va <= 0 and d4 - d3 >= 0 and d5 - d6 >= 0:
        return at(b, sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)))
    s = 1.0 / (va + vb + vc)
    return at(at(a, ab, vb * s), ac, vc * s)


def terrain_distance(p):
    """Distance from p (local) to the terrain's facets near it."""
    i = min(max(int(p[0] // TERRAIN_STEP), 0), TERRAIN_CELLS - 1)
    j = min(max(int(p[1] // TERRAIN_STEP), 0), TERRAIN_CELLS - 1)
    best = math.inf
    facets = terrain_facets((0.0, 0.0, 0.0))
    for a in range(max(i - 2, 0), min(i + 3, TERRAIN_CELLS)):
        for b in range(max(j - 2, 0), min(j + 3, TERRAIN_CELLS)):
            for tri in facets[2 * (a * TERRAIN_CELLS + b):2 * (a * TERRAIN_CELLS + b) + 2]:
                q = closest_on_triangle(p, *tri)
                best = min(best, math.dist(p, q))
    return best


def main():
    hexforge, iges = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = 0
    for name, job in cases(iges):
        results = []
        for offset in ((0.0, 0.0, 0.0), OFFSET):
            work = tempfile.mkdtemp()
            try:
                results.append(run_job(hexforge, work, job(offset, work)))
            finally:
                shutil.rmtree(work)
        (near, face), (far, _) = results
        worst, at = 0.0, None
        for m, (a, b) in enumerate(zip(near, far)):
            d = max(abs(b[k] - OFFSET[k] - a[k]) for k in range(3))
            if d > worst:
                worst, at = d, m
        print("%-14s largest difference of the moved job %.4g (node %s)" % (name, worst, at))
        if worst > SAME:
            failures += 1
        if name == "stl":
            off = max(terrain_distance(tuple(b[k] - OFFSET[k] for k in range(3))) for b in far[:face])
            print("%-14s largest distance of the far face nodes from the facets %.4g" % (name, off))
            if off > ON_SURFACE:
                failures += 1
    if failures:
        sys.exit("%d far surface check(s) failed" % failures)


if __name__ == "__main__":
    main()
