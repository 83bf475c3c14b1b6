#!/usr/bin/env python3
"""The STL vertex merge distance is smgap times the box diagonal.

Real parts (OCCT's sample STL files) read with `smgap 1e-3`, a block of two
cells fitted to the part on its six faces: the grid must be that of the same
job on the part merged here by the rule (each vertex joined to the nearest
earlier point within smgap times the diagonal of the vertices' box, extents
enlarged by 0.2 %), written out with the points' coordinates and read with
`smgap 0`.

A unit sphere of 14,160 facets among 20,000 far facets of edge 1e7 (around
it, and to one side of it): the far facets outnumber the sphere's, yet the
sphere keeps its points, and a block fitted to it on its six faces lands on
its facets without a warning, near where it lands on the sphere alone.

    stl_merge_distance.py HEXFORGE OCCT_STL_FOLDER [all]

Exits 77 (a skipped test) when the OCCT files are missing, unless CI=true.
"""
import math
import os
import random
import shutil
import struct
import sys
import tempfile

from tascflow_job import run_tascflow_job

# The parts checked (the argument "all" takes every file of the folder).
PARTS = ["motor.stl", "video_part.stl", "TR12J_OCC.stl"]
SMGAP = struct.unpack("<f", struct.pack("<f", 1.0e-3))[0]
# The runs differ only by the rounding of the coordinates written here.
SAME = 1.0e-3


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def read_stl(path):
    """The vertices, three a facet, as 32-bit reals, and the sd type that
    reads the file."""
    data = open(path, "rb").read()
    vertices = []
    if data.lstrip()[:5].lower() == b"solid" and b"facet" in data[:1000].lower():
        for line in data.decode("latin-1").splitlines():
            f = line.replace(",", " ").split()
            if f and f[0].lower() == "vertex":
                vertices.append(tuple(f32(float(x)) for x in f[1:4]))
        return vertices, "stl"
    n = struct.unpack("<I", data[80:84])[0]
    for k in range(n):
        r = struct.unpack("<12f", data[84 + 50 * k:84 + 50 * k + 48])
        vertices += [r[3:6], r[6:9], r[9:12]]
    return vertices, "bstl"


def merge_by_rule(vertices, tolerance):
    """Each vertex to the nearest earlier point (its first vertex) within
    tolerance times the enlarged box's diagonal, the lower number on a tie."""
    low = [min(v[k] for v in vertices) for k in range(3)]
    high = [max(v[k] for v in vertices) for k in range(3)]
    reach = tolerance * math.sqrt(sum((1.002 * (high[k] - low[k])) ** 2 for k in range(3)))
    cell = 2.0 * reach
    cells, points, point_of = {}, [], []
    for v in vertices:
        key = tuple(int(math.floor(v[k] / cell)) for k in range(3))
        best, best_d2 = 0, 0.0
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    for p in cells.get((key[0] + dx, key[1] + dy, key[2] + dz), ()):
                        q = points[p - 1]
                        d2 = (q[0] - v[0]) ** 2 + (q[1] - v[1]) ** 2 + (q[2] - v[2]) ** 2
                        if d2 <= reach * reach and (best == 0 or d2 < best_d2 or (d2 == best_d2 and p < best)):
                            best, best_d2 = p, d2
        if best == 0:
            points.append(v)
            best = len(points)
            cells.setdefault(key, []).append(best)
        point_of.append(best)
    return [points[p - 1] for p in point_of]


def write_text_stl(path, vertices):
    with open(path, "w") as f:
        f.write("solid merged\n")
        for j in range(0, len(vertices) - 2, 3):
            f.write(" facet normal 0 0 1\n  outer loop\n")
            for v in vertices[j:j + 3]:
                f.write("   vertex %.9g %.9g %.9g\n" % v)
            f.write("  endloop\n endfacet\n")
        f.write("endsolid merged\n")


def write_binary_stl(path, vertices):
    with open(path, "wb") as f:
        f.write(b" " * 80 + struct.pack("<I", len(vertices) // 3))
        for j in range(0, len(vertices), 3):
            f.write(struct.pack("<12f", 0, 0, 0, *vertices[j], *vertices[j + 1], *vertices[j + 2]) + b"\0\0")


def sphere_vertices(nlat=61, nlon=120):
    """A UV sphere of radius 1: 2 nlon (nlat - 2) facets, 14,160 by default."""
    def at(i, j):
        t, p = math.pi * i / (nlat - 1), 2 * math.pi * j / nlon
        return tuple(f32(c) for c in (math.sin(t) * math.cos(p), math.sin(t) * math.sin(p), math.cos(t)))
    out = []
    for i in range(nlat - 1):
        for j in range(nlon):
            a, b, c, d = at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)
            if i > 0:
                out += [a, b, c]
            if i < nlat - 2:
                out += [a, c, d]
    return out


def far_facets(count, around, seed=3):
    """count facets of edge about 1e7, 1e9 to 1e10 out in every direction
    (around) or within a box 1e9 wide on one side of the origin."""
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        if around:
            d = [rnd.gauss(0, 1) for _ in range(3)]
            s = rnd.uniform(1e9, 1e10) / math.sqrt(sum(c * c for c in d))
            c = [s * x for x in d]
        else:
            c = [rnd.uniform(2e9, 3e9), rnd.uniform(-5e8, 5e8), rnd.uniform(-5e8, 5e8)]
        out += [tuple(f32(c[k] + (1e7 if k == m else 0.0)) for k in range(3)) for m in range(3)]
    return out


def inner_corners(vertices):
    """Two cells along x within the part's box, 3 % of its extent inside."""
    low = [min(v[k] for v in vertices) for k in range(3)]
    high = [max(v[k] for v in vertices) for k in range(3)]
    inset = [0.03 * (high[k] - low[k]) for k in range(3)]
    x = (low[0] + inset[0], 0.5 * (low[0] + high[0]), high[0] - inset[0])
    return "%.6g %.6g %.6g ; %.6g %.6g ; %.6g %.6g" % (x + (low[1] + inset[1], high[1] - inset[1],
                                                          low[2] + inset[2], high[2] - inset[2]))


def block(corners, sizes=(9, 9, 9)):
    x, y, z = [p.split() for p in corners.split(";")]
    lists = ["1 %d %d" % (sizes[0], 2 * sizes[0] - 1), "1 %d" % sizes[1], "1 %d" % sizes[2]]
    faces = ["1 1 1 3 2 1", "1 1 2 3 2 2", "1 1 1 3 1 2", "1 2 1 3 2 2", "1 1 1 1 2 2", "3 1 1 3 2 2"]
    return ("block %s ;\n%s ;\n" % (" ; ".join(lists), " ;\n".join(" ".join(a) for a in (x, y, z)))
            + "".join("sf %s sd 1\n" % f for f in faces))


def run_job(hexforge, work, text):
    (nodes, _), warnings = run_tascflow_job(hexforge, work, text, timeout=600, quiet=False)
    return nodes, warnings


def largest_difference(a, b):
    return max(math.dist(p, q) for p, q in zip(a, b))


def main():
    hexforge, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not all(os.path.isfile(os.path.join(folder, name)) for name in PARTS):
        print("the OCCT sample STL files are not installed (Debian occt-misc)")
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    parts = sorted(f for f in os.listdir(folder) if f.endswith(".stl")) if sys.argv[3:] == ["all"] else PARTS
    failures = 0
    for name in parts:
        work = tempfile.mkdtemp()
        try:
            vertices, kind = read_stl(os.path.join(folder, name))
            corners = inner_corners(vertices)
            write_text_stl(os.path.join(work, "merged.stl"), merge_by_rule(vertices, SMGAP))
            shutil.copy(os.path.join(folder, name), os.path.join(work, "part.stl"))
            read, _ = run_job(hexforge, work, "smgap 1e-3\nsd 1 %s part.stl ;\n" % kind + block(corners))
            rule, _ = run_job(hexforge, work, "smgap 0\nsd 1 stl merged.stl ;\n" + block(corners))
        finally:
            shutil.rmtree(work)
        d = largest_difference(read, rule)
        print("%-16s smgap 1e-3: largest distance from the grid of the merge rule %.4g" % (name, d))
        if d > SAME:
            failures += 1
    # A small block: with the far facets in the bucket table, each projection
    # tries the sphere's facets by the thousand.
    sphere, sizes = sphere_vertices(), (3, 3, 3)
    job = block("-0.5 0 0.5 ; -0.5 0.5 ; -0.5 0.5", sizes)
    ni, nj, nk = 2 * sizes[0] - 1, sizes[1], sizes[2]
    faces = [i + ni * (j + nj * k) for k in range(nk) for j in range(nj) for i in range(ni)
             if i in (0, ni - 1) or j in (0, nj - 1) or k in (0, nk - 1)]
    work = tempfile.mkdtemp()
    try:
        write_binary_stl(os.path.join(work, "sphere.stl"), sphere)
        alone, _ = run_job(hexforge, work, "sd 1 bstl sphere.stl ;\n" + job)
        for around in (True, False):
            write_binary_stl(os.path.join(work, "sphere.stl"), sphere + far_facets(20000, around))
            grid, warnings = run_job(hexforge, work, "sd 1 bstl sphere.stl ;\n" + job)
            d = largest_difference(grid, alone)
            radii = [math.hypot(*grid[n]) for n in faces]
            place = "around" if around else "to one side"
            print("sphere, 20,000 far facets %-11s: %d warning lines, face nodes at radius %.6f to %.6f, "
                  "largest distance from the sphere's grid %.4g" % (place, warnings, min(radii), max(radii), d))
            # The face nodes lie on the sphere's facets (inner radius 0.99931).
            if warnings or d > 0.01 or min(radii) < 0.999 or max(radii) > 1.000001:
                failures += 1
    finally:
        shutil.rmtree(work)
    if failures:
        sys.exit("%d merge distance check(s) failed" % failures)


if __name__ == "__main__":
    main()
