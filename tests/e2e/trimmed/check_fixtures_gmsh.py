#!/usr/bin/env python3
"""Checks that the trimmed-surface fixtures hold the faces README.md says, as
an independent IGES reader sees them: Gmsh meshes every file, and the area,
the box and the holes of each face's triangles are compared with the
expected geometry. Exits 77 (skipped) when gmsh is not installed."""

import math
import os
import shutil
import subprocess
import sys
import tempfile
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))

# Per file: the faces expected, each (area, box, holes[, box tolerance]); a
# box is (xmin, xmax, ymin, ymax, zmin, zmax), a hole (x, y, z, radius free of
# triangle centroids). Areas allow for the chords of the meshed boundary
# curves; the box of a curved face, for nodes that miss its highest point.
ROUNDED_HOLE = 4 - 4 * (0.5 - 1 / 3)  # the [6,8]^2 square less four parabolic corners
EXPECTED = {
    "flat_patch_holes.igs": [
        (100 - math.pi - ROUNDED_HOLE, (0, 10, 0, 10, 0, 0), [(3, 3, 0, 0.9), (7, 7, 0, 0.9)]),
    ],
    "bounded_planes.igs": [
        (100, (0, 10, 0, 10, 0, 0), []),
        (16, (20, 24, 0, 2.4, 5, 8.2), []),
    ],
    "ruled_trimmed.igs": [
        (100 - 4 * math.pi, (0, 10, 0, 10, 0, 0), [(5, 5, 0, 1.8)]),
    ],
    # The face trimmed beyond its domain is the reader's own affair; the
    # face without an outer boundary is the whole patch less its hole.
    "outside_domain.igs": [
        (100 - 4 * math.pi, (0, 10, 0, 10, 0, 0), [(5, 5, 0, 1.8)]),
    ],
    "offset_trimmed.igs": [
        (100 - math.pi, (0, 10, 0, 10, 1, 1), [(3, 3, 1, 0.9)]),
    ],
    # The hole is the disc of radius 0.2 in (t, theta), whose map to the
    # cylinder has the Jacobian 10 x 5; it spans z 3 to 7 and 1 either way.
    # The raised patch z = 3 N1(u) N1(v) + 2 N1(u) N2(v) + 2 N2(u) N1(v) + N2(u) N2(v)
    # (quadratic B-splines on the knots 0, 0, 0, 0.2, 1, 1, 1; x = 10 u,
    # y = 10 v): its area less the holes integrated on a fine grid, its top
    # 2.6265, the hole centres at heights 2.0023 and 1.1375.
    "curved_patch_holes.igs": [
        (108.278, (0, 10, 0, 10, 0, 2.6265), [(2, 4.5, 2.0023, 1.0), (2, 7.2, 1.1375, 1.0)], 0.01),
    ],
    "revolution_trimmed.igs": [
        (100 * math.pi - 50 * math.pi * 0.04, (-5, 5, -5, 5, 0, 10), [(-5, 0, 5, 0.9), (-5, 0, 6.5, 0.4)]),
    ],
}


def read_msh2(path):
    nodes, faces = {}, defaultdict(list)
    with open(path) as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        if lines[i] == "$Nodes":
            n = int(lines[i + 1])
            for row in lines[i + 2:i + 2 + n]:
                a = row.split()
                nodes[int(a[0])] = tuple(map(float, a[1:4]))
            i += n + 2
        elif lines[i] == "$Elements":
            n = int(lines[i + 1])
            for row in lines[i + 2:i + 2 + n]:
                a = list(map(int, row.split()))
                if a[1] == 2:  # 3-node triangle: tags, then the nodes
                    faces[a[4]].append([nodes[j] for j in a[-3:]])
            i += n + 2
        else:
            i += 1
    return faces


def measure(triangles):
    area = 0.0
    box = [math.inf, -math.inf] * 3
    centroids = []
    for p in triangles:
        u = [p[1][k] - p[0][k] for k in range(3)]
        v = [p[2][k] - p[0][k] for k in range(3)]
        c = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        area += 0.5 * math.sqrt(sum(x * x for x in c))
        for q in p:
            for k in range(3):
                box[2 * k] = min(box[2 * k], q[k])
                box[2 * k + 1] = max(box[2 * k + 1], q[k])
        centroids.append(tuple(sum(q[k] for q in p) / 3 for k in range(3)))
    return area, box, centroids


def matches(face, expected):
    area, box, centroids = face
    want_area, want_box, holes = expected[:3]
    box_tolerance = expected[3] if len(expected) > 3 else 1e-3
    if abs(area - want_area) > 0.01 * want_area:
        return False
    if any(abs(a - b) > box_tolerance for a, b in zip(box, want_box)):
        return False
    return all(math.dist(c, (x, y, z)) > r for x, y, z, r in holes for c in centroids)


def main():
    gmsh = shutil.which("gmsh")
    if not gmsh:
        print("gmsh not installed: skipped")
        return 77
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, expected in EXPECTED.items():
            out = os.path.join(work, name + ".msh")
            # Degenerate bounding curves make gmsh report errors and skip
            # those faces; the mesh of the others is written all the same.
            subprocess.run([gmsh, "-2", os.path.join(HERE, name), "-o", out, "-format", "msh2",
                            "-clmax", "0.3", "-nt", "1"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=False)
            if not os.path.exists(out):
                print(f"{name}: gmsh wrote no mesh")
                failures += 1
                continue
            faces = [measure(t) for t in read_msh2(out).values()]
            for e in expected:
                if not any(matches(f, e) for f in faces):
                    print(f"{name}: no face of area {e[0]:.3f} and box {e[1]} clear of {e[2]}; faces:")
                    for f in faces:
                        print(f"   area {f[0]:.3f} box {[round(b, 3) for b in f[1]]}")
                    failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
