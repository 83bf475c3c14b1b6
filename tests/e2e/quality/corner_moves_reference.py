#!/usr/bin/env python3
"""Checks every element measure of corner_moves.hf against values worked out
another way: vtkMeshQuality (Verdict) where VTK has the measure, numpy where
it has not.

The case holds one-element parts, each a sheared and turned brick (or a
tilted shell) with one corner moved in turn, every corner coordinate set by
"pa".  Its part-phase "mea" lines measure each element alone, so each
" measure ranges from A to B" line is checked against that element's
reference; the merge phase measures all of them, so its lines are checked
against the least and largest over all elements.  Each brick and shell
measured with every measure is then merged alone and measured, so the merge
phase's own kernels meet each element by itself as well.

    corner_moves_reference.py HEXFORGE CASE.hf
"""
import math
import os
import re
import sys
import tempfile

import numpy as np
import vtk

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from batch_run import run_batch  # noqa: E402
from vtk_mesh_quality import vtk_cell  # noqa: E402

RANGE = re.compile(r"measure ranges from\s+(\S+)\s+to\s+(\S+)")
PA = re.compile(r"pa (\d) (\d) (\d) ([xyz]) (\S+)$")
MEA = re.compile(r"mea 0 0 0 0 0 0 (\w+)$")

# Brick corners in the program's order, (i, j, k) offsets; VTK's hexahedron
# and quad take the same order.
BRICK_CORNERS = [(1, 1, 1), (2, 1, 1), (2, 2, 1), (1, 2, 1),
                 (1, 1, 2), (2, 1, 2), (2, 2, 2), (1, 2, 2)]
SHELL_CORNERS = [(1, 1, 1), (2, 1, 1), (2, 2, 1), (1, 2, 1)]
# The faces of a brick as corner numbers from 0.
BRICK_FACES = [(0, 1, 2, 3), (4, 5, 6, 7), (1, 2, 6, 5),
               (0, 4, 7, 3), (0, 1, 5, 4), (2, 3, 7, 6)]
GAUSS2 = [0.5 - 0.5 / math.sqrt(3.0), 0.5 + 0.5 / math.sqrt(3.0)]
# The three-point rule on [0, 1]: exact for the trilinear determinant by
# other points than the program's two-point rule.
GAUSS3 = [(0.5 - 0.5 * math.sqrt(0.6), 5.0 / 18.0), (0.5, 8.0 / 18.0),
          (0.5 + 0.5 * math.sqrt(0.6), 5.0 / 18.0)]
SHELL_THICKNESS = 1.0  # the default
REL_TOL = 2.0e-5


def shape(r, s, t):
    """The trilinear weights of the eight corners at (r, s, t) on [0, 1]^3."""
    return np.array([(1 - r) * (1 - s) * (1 - t), r * (1 - s) * (1 - t), r * s * (1 - t), (1 - r) * s * (1 - t),
                     (1 - r) * (1 - s) * t, r * (1 - s) * t, r * s * t, (1 - r) * s * t])


def tangents(x, r, s, t):
    """The 3 x 3 matrix whose columns are d/dr, d/ds, d/dt of the trilinear
    map, by the difference of the weights across each unit step (exact, the
    map being linear in each variable alone)."""
    return np.column_stack([(shape(1, s, t) - shape(0, s, t)) @ x, (shape(r, 1, t) - shape(r, 0, t)) @ x,
                            (shape(r, s, 1) - shape(r, s, 0)) @ x])


def exact_volume(x):
    return sum(wr * ws * wt * np.linalg.det(tangents(x, r, s, t))
               for r, wr in GAUSS3 for s, ws in GAUSS3 for t, wt in GAUSS3)


def two_point_dets(x):
    return [np.linalg.det(tangents(x, r, s, t)) for t in GAUSS2 for s in GAUSS2 for r in GAUSS2]


def relative_jacobian(j):
    sigma = np.linalg.svd(j, compute_uv=False)[1]
    return np.linalg.det(j) / sigma ** 3


def angle(c, a, b):
    u, v = a - c, b - c
    return math.degrees(math.acos(np.clip(u @ v / (np.linalg.norm(u) * np.linalg.norm(v)), -1, 1)))


def unit(v):
    return v / np.linalg.norm(v)


def folds(q):
    """The fold of a quadrilateral across each diagonal, in degrees."""
    p1, p2, p3, p4 = q
    n1, n2 = unit(np.cross(p2 - p1, p4 - p1)), unit(np.cross(p4 - p3, p2 - p3))
    n3, n4 = unit(np.cross(p1 - p2, p3 - p2)), unit(np.cross(p3 - p4, p1 - p4))
    return [math.degrees(math.acos(np.clip(n1 @ n2, -1, 1))), math.degrees(math.acos(np.clip(n3 @ n4, -1, 1)))]


def quad_angles_vtk(q):
    cell = vtk_cell(vtk.vtkQuad, q)
    return vtk.vtkMeshQuality.QuadMinAngle(cell) - 90.0, vtk.vtkMeshQuality.QuadMaxAngle(cell) - 90.0


def vtk_warp_degrees(q):
    """VTK's warpage is the least cube of the cosine of the folds, held at 0
    for folds past a right angle (then it tells nothing: None)."""
    c = vtk.vtkMeshQuality.QuadWarpage(vtk_cell(vtk.vtkQuad, q))
    return math.degrees(math.acos(min(1.0, c ** (1.0 / 3.0)))) if c > 0.0 else None


def brick_reference(x):
    """Measure -> list of (least, largest) pairs, each from a way of its own."""
    faces = [x[list(f)] for f in BRICK_FACES]
    hexa = vtk_cell(vtk.vtkHexahedron, x)
    dets = two_point_dets(x)
    pairs = [(a, b) for a in range(8) for b in range(a + 1, 8)]
    diagonals = [(f[0], f[2]) for f in BRICK_FACES] + [(f[1], f[3]) for f in BRICK_FACES] + \
        [(0, 6), (1, 7), (2, 4), (3, 5)]
    corner_angles = [angle(q[m], q[(m + 1) % 4], q[(m + 3) % 4]) - 90.0 for q in faces for m in range(4)]
    jac = [relative_jacobian(tangents(x, r, s, t)) for t in GAUSS2 for s in GAUSS2 for r in GAUSS2]
    d = [np.linalg.norm(x[a] - x[b]) for a, b in diagonals]
    vtk_angles = [quad_angles_vtk(q) for q in faces]
    warps = [w for q in faces for w in folds(q)]
    centre = np.linalg.det(tangents(x, 0.5, 0.5, 0.5))
    vtk_warps = [vtk_warp_degrees(q) for q in faces]
    vtk_largest_warp = None if None in vtk_warps else max(vtk_warps)
    return {
        "volume": [(exact_volume(x),) * 2],
        "avolume": [(sum(abs(v) for v in dets) / 8,) * 2],
        "jacobian": [(min(jac), max(jac))],
        "orthogon": [(min(corner_angles), max(corner_angles)),
                     (min(a for a, _ in vtk_angles), max(b for _, b in vtk_angles))],
        "smallest": [(min(np.linalg.norm(x[a] - x[b]) for a, b in pairs),) * 2],
        "pointvol": [(centre,) * 2, (vtk.vtkMeshQuality.HexVolume(hexa),) * 2],
        "aspect": [(max(d) / min(d),) * 2],
        "warp": [(min(warps), max(warps)), (None, vtk_largest_warp)],
    }


def shell_reference(q):
    """The shell's measures: the volume of the solid offset by half the
    thickness along the corner normals, and the relative Jacobian at its
    mid-surface when offset by an eighth of the perimeter."""
    normals = [unit(np.cross(q[(m + 1) % 4] - q[m], q[(m + 3) % 4] - q[m])) for m in range(4)]

    def offset(h):
        return np.array([q[m] - h * normals[m] for m in range(4)] + [q[m] + h * normals[m] for m in range(4)])

    solid = offset(SHELL_THICKNESS / 2)
    perimeter = sum(np.linalg.norm(q[(m + 1) % 4] - q[m]) for m in range(4))
    thick = offset(perimeter / 8)
    jac = [relative_jacobian(tangents(thick, r, s, 0.5)) for s in GAUSS2 for r in GAUSS2]
    corner_angles = [angle(q[m], q[(m + 1) % 4], q[(m + 3) % 4]) - 90.0 for m in range(4)]
    d13, d24 = np.linalg.norm(q[0] - q[2]), np.linalg.norm(q[1] - q[3])
    pairs = [(a, b) for a in range(4) for b in range(a + 1, 4)]
    w = folds(q)
    volume = exact_volume(solid)
    return {
        "volume": [(volume,) * 2],
        "avolume": [(sum(abs(v) for v in two_point_dets(solid)) / 8,) * 2],
        "jacobian": [(min(jac), max(jac))],
        "orthogon": [(min(corner_angles), max(corner_angles)), quad_angles_vtk(q)],
        "smallest": [(min(np.linalg.norm(q[a] - q[b]) for a, b in pairs),) * 2],
        "pointvol": [(volume,) * 2],
        "aspect": [(max(d13, d24) / min(d13, d24),) * 2],
        "warp": [(min(w), max(w)), (None, vtk_warp_degrees(q))],
    }


def read_case(path):
    """The parts of the case: (lines, corner array, is_brick), and the
    measures of the part and merge phases in order."""
    parts, part_measures, merge_measures = [], [], []
    lines = open(path).read().splitlines()
    current = None
    for line in lines:
        if line.startswith("block "):
            current = {"lines": [line], "corners": {}, "brick": "-1" not in line.split(";")[2]}
            parts.append(current)
        elif PA.match(line):
            i, j, k, axis, value = PA.match(line).groups()
            current["lines"].append(line)
            current["corners"].setdefault((int(i), int(j), int(k)), [None] * 3)["xyz".index(axis)] = float(value)
        elif MEA.match(line):
            part_measures.append((len(parts) - 1, MEA.match(line).group(1)))
        elif line.startswith("measure "):
            merge_measures.append(line.split()[1])
    elements = []
    for p in parts:
        order = BRICK_CORNERS if p["brick"] else SHELL_CORNERS
        x = np.array([p["corners"][c] for c in order], dtype=float)
        elements.append((p["lines"], x, p["brick"]))
    return elements, part_measures, merge_measures


def run(hexforge, work, text):
    return [(float(a), float(b)) for a, b in RANGE.findall(run_batch(hexforge, text, work))]


def close(ours, theirs):
    return abs(ours - theirs) <= REL_TOL * max(abs(theirs), 1.0)


def compare(label, measure, ours, references):
    failures = 0
    for source, ref in zip(("numpy", "vtk"), references):
        for end, value, expected in zip("AB", ours, ref):
            if expected is None:
                continue
            ok = close(value, expected)
            failures += not ok
            if not ok or os.environ.get("VERBOSE"):
                print(f"{'ok  ' if ok else 'FAIL'} {label}: {measure} {end} ours {value:.7g} {source} {expected:.7g}")
    return failures


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    hexforge = os.path.abspath(sys.argv[1])
    elements, part_measures, merge_measures = read_case(sys.argv[2])
    refs = [brick_reference(x) if brick else shell_reference(x) for _, x, brick in elements]
    names = [f"{'brick' if brick else 'shell'} {n + 1}" for n, (_, _, brick) in enumerate(elements)]
    failures = checks = 0
    with tempfile.TemporaryDirectory() as work:
        ranges = run(hexforge, work, open(sys.argv[2]).read())
        if len(ranges) != len(part_measures) + len(merge_measures):
            print(f"FAIL: {len(ranges)} measure lines, not {len(part_measures) + len(merge_measures)}")
            return 1
        for (part, measure), ours in zip(part_measures, ranges):
            failures += compare(f"part {names[part]}", measure, ours, refs[part][measure])
            checks += 1
        for measure, ours in zip(merge_measures, ranges[len(part_measures):]):
            least = min(r[measure][0][0] for r in refs)
            largest = max(r[measure][0][1] for r in refs)
            failures += compare("merged model", measure, ours, [(least, largest)])
            checks += 1
        # Each element measured with every measure, merged alone.
        measured = {}
        for part, measure in part_measures:
            measured.setdefault(part, set()).add(measure)
        for part, (name, (lines, _, _), ref) in enumerate(zip(names, elements, refs)):
            measures = list(ref)
            if measured.get(part) != set(measures):
                continue
            text = "\n".join(lines + ["merge"] + [f"measure {m}" for m in measures] + ["end", ""])
            for measure, ours in zip(measures, run(hexforge, work, text)):
                failures += compare(f"merged {name}", measure, ours, ref[measure])
                checks += 1
    print(f"{checks} measure ranges checked, {failures} difference(s) "
          f"(vtkMeshQuality {vtk.vtkVersion.GetVTKVersion()})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
