#!/usr/bin/env python3
"""Checks the element shapes of the mesh readers against a reading of their files.

Each case below is run through the program; its "mass" table gives the volume
and the centre of every (part, material) row, and its "info" the counts of the
element kinds.  The same files are read here (meshio for the NASTRAN deck, small
readers of the NEUTRAL, DYNA3D and Viewpoint layouts otherwise) and each
element's volume and centroid computed as a polyhedron with planar faces, by the
divergence theorem; a shell's volume is its area times its thickness.  Every
element is of its own material, so each row must match one element.

    shape_measures.py HEXFORGE
"""
import os
import re
import subprocess
import sys
import tempfile

import meshio
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
NASTRAN = os.path.join(HERE, "..", "nastran")
REL = 3e-4

HEX_FACES = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]]
WEDGE_FACES = [[0, 2, 1], [3, 4, 5], [0, 1, 4, 3], [1, 2, 5, 4], [2, 0, 3, 5]]
TET_FACES = [[0, 2, 1], [0, 1, 3], [1, 2, 3], [2, 0, 3]]
ROW = re.compile(r"^\s*(\d+)\s+(\d+)" + r"\s+(\S+)" * 5 + r"\s*$", re.M)


def fan(points):
    """Triangles of a planar polygon, repeated corners dropped."""
    ring = []
    for p in points:
        if not ring or not np.array_equal(ring[-1], p):
            ring.append(p)
    while len(ring) > 1 and np.array_equal(ring[0], ring[-1]):
        ring.pop()
    return [(ring[0], ring[k], ring[k + 1]) for k in range(1, len(ring) - 1)]


def solid(points, faces):
    points = [np.asarray(p, float) for p in points]
    origin = sum(points) / len(points)
    volume, moment = 0.0, np.zeros(3)
    for face in faces:
        for a, b, c in fan([points[i] for i in face]):
            v = np.dot(a - origin, np.cross(b - origin, c - origin)) / 6.0
            volume += v
            moment += v * (origin + a + b + c) / 4.0
    return abs(volume), moment / volume


def shell(points, thickness=1.0):
    area, moment = 0.0, np.zeros(3)
    for a, b, c in fan([np.asarray(p, float) for p in points]):
        s = np.linalg.norm(np.cross(b - a, c - a)) / 2.0
        area += s
        moment += s * (a + b + c) / 3.0
    return area * thickness, moment / area


def polygon_area_vector(points):
    """The polygon's area as |sum of p_k x p_k+1| / 2, exact for any planar polygon."""
    p = [np.asarray(q, float) for q in points]
    s = sum(np.cross(p[k], p[(k + 1) % len(p)]) for k in range(len(p)))
    return np.linalg.norm(s) / 2.0


def polygon(points):
    """Area and centroid of a planar polygon, convex or not, from its vector area."""
    p = [np.asarray(q, float) for q in points]
    n = sum(np.cross(p[k], p[(k + 1) % len(p)]) for k in range(len(p)))
    n /= np.linalg.norm(n)
    area, moment = 0.0, np.zeros(3)
    for k in range(1, len(p) - 1):
        s = np.dot(np.cross(p[k] - p[0], p[k + 1] - p[0]), n) / 2.0  # signed
        area += s
        moment += s * (p[0] + p[k] + p[k + 1]) / 3.0
    return abs(area), moment / area


def read_neutral(path):
    lines = open(path).read().splitlines()
    nodes, elements, i = {}, [], 0
    while i < len(lines):
        head = lines[i]
        it, ident, shape, cards = int(head[0:2]), int(head[2:10]), int(head[10:18]), int(head[18:26])
        if it == 99:
            break
        if it == 1:
            card = lines[i + 1]
            nodes[ident] = [float(card[16 * k:16 * k + 16]) for k in range(3)]
        if it == 2:
            count, pid = int(lines[i + 1][0:8]), int(lines[i + 1][16:24])
            ids = [int(lines[i + 2][8 * k:8 * k + 8]) for k in range(count)]
            pts = [nodes[n] for n in ids]
            faces = {5: TET_FACES, 7: WEDGE_FACES, 8: HEX_FACES}
            elements.append(solid(pts, faces[shape]) if shape in faces else shell(pts))
        i += 1 + cards
    return elements, {"linear shells": 2, "linear solids": 3}


def read_dyna3d(path):
    """The standard card form; every material of this deck takes eleven cards."""
    cards = [c.ljust(80) for c in open(path).read().splitlines() if not c.startswith("*")]
    materials, node_count, bricks, _, shells, bricks_2 = (int(cards[1][0:5]),) + tuple(
        int(cards[1][5 + 10 * k:15 + 10 * k]) for k in range(5))
    at = 1 + 8 + 11 * materials
    nodes = [[float(cards[at + n][10 + 20 * k:30 + 20 * k]) for k in range(3)] for n in range(node_count)]
    at += node_count
    ids = lambda card, k: [int(card[15 + 5 * j:20 + 5 * j]) for j in range(k)]
    elements = []
    for card in cards[at:at + bricks]:
        elements.append(solid([nodes[n - 1] for n in ids(card, 8)], HEX_FACES))
    at += bricks
    for card in cards[at:at + shells]:
        elements.append(shell([nodes[n - 1] for n in ids(card, 4)], float(card[35:45])))
    at += shells
    for card in cards[at:at + bricks_2]:
        elements.append(solid([nodes[n - 1] for n in ids(card, 8)], HEX_FACES))
    return elements, {"linear shells": shells, "linear solids": bricks + bricks_2}


def read_viewpoint(node_path, element_path):
    nodes = {}
    for line in open(node_path):
        t = line.replace(",", " ").split()
        nodes[int(t[0])] = [float(v) for v in t[1:4]]
    elements, triangles = [], 0
    for line in open(element_path):
        t = line.split()
        pts = [nodes[int(n)] for n in t[1:]]
        elements.append(polygon(pts))
        # the reference area is the vector area, independent of any triangulation
        assert abs(polygon_area_vector(pts) - elements[-1][0]) < 1e-9 * elements[-1][0]
        triangles += 1 if len(pts) == 4 else len(pts) - 2
    return elements, {"linear shells": triangles, "linear solids": 0}


def read_nastran(path):
    mesh = meshio.read(path, file_format="nastran")
    faces = {"tetra": TET_FACES, "wedge": WEDGE_FACES, "hexahedron": HEX_FACES}
    elements, counts = [], {"linear shells": 0, "linear solids": 0, "quadratic shells": 0}
    for block in mesh.cells:
        for cell in block.data:
            pts = mesh.points[cell]
            if block.type in faces:
                elements.append(solid(pts, faces[block.type]))
                counts["linear solids"] += 1
            elif block.type in ("quad", "triangle"):
                elements.append(shell(pts))  # PSHELL thickness 1
                counts["linear shells"] += 1
            else:  # quad8, triangle6: eight-node shells, which the mass table leaves out
                counts["quadratic shells"] += 1
    return elements, counts


CASES = [
    ("neutral_skewed_shapes.hf", HERE, lambda: read_neutral(os.path.join(HERE, "skewed_shapes.neu"))),
    ("dyna3d_skewed_shapes.hf", HERE, lambda: read_dyna3d(os.path.join(HERE, "skewed_shapes.dyn"))),
    ("viewpoint_skewed_polygons.hf", HERE, lambda: read_viewpoint(os.path.join(HERE, "skewed_polygons.nodes"),
                                                                   os.path.join(HERE, "skewed_polygons.elements"))),
    ("skewed_shapes.hf", NASTRAN, lambda: read_nastran(os.path.join(NASTRAN, "skewed_shapes.bdf"))),
]


def run_case(hexforge, case, folder):
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, HOME=work, TMPDIR=work)
        env.pop("DISPLAY", None)
        run = subprocess.run([hexforge, "-nogui", "i=" + case], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=120)
        return run.stdout


def close(a, b, scale):
    return abs(a - b) <= REL * max(abs(b), scale)


def check(hexforge, case, folder, reader):
    out = run_case(hexforge, case, folder)
    elements, counts = reader()
    faults = []
    for label, want in counts.items():
        m = re.search(r"^\s*(\d+) " + label + r"$", out, re.M)
        if not m or int(m.group(1)) != want:
            faults.append("%s: %s %s, file %d" % (case, label, m and m.group(1), want))
    table = out.split("CENTER OF MASS TABLE", 1)[-1]
    rows = [(float(m.group(3)), np.array([float(m.group(k)) for k in (5, 6, 7)]))
            for m in ROW.finditer(table)]
    if len(rows) != len(elements):
        faults.append("%s: %d rows in the mass table, %d elements in the file" % (case, len(rows), len(elements)))
    scale = max(np.abs(c).max() for _, c in elements)
    unmatched = list(rows)
    for k, (volume, centre) in enumerate(elements, 1):
        match = [r for r in unmatched if all(close(a, b, scale) for a, b in zip(r[1], centre))]
        if not match:
            faults.append("%s: element %d (volume %.5g, centre %s) has no row" % (case, k, volume, centre))
            continue
        unmatched.remove(match[0])
        if not close(match[0][0], volume, 0.0):
            faults.append("%s: element %d volume %.5g, file %.5g" % (case, k, match[0][0], volume))
    return faults


def main():
    hexforge = os.path.abspath(sys.argv[1])
    faults = []
    for case, folder, reader in CASES:
        faults += check(hexforge, case, folder, reader)
    for f in faults:
        print(f)
    print("%d passed, %d failed" % (len(CASES) - len({f.split(":")[0] for f in faults}),
                                     len({f.split(":")[0] for f in faults})))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
