#!/usr/bin/env python3
"""Checks the tolerance merge on node pairs that straddle bucket-cell borders.

Three models of one-element parts: bricks filling a solid box, and shells in
the x-y and in the x-z plane (flat boxes). The cell edge of the merge's
bucket grid is worked out here from the rule of the merge (the edge that
keeps the cells at or below the node count, for a solid or a flat box, never
below the largest tolerance, widened while the cells are not fewer than the
nodes). A corner of one element and a corner of another are then placed
across a cell face along each axis and across a cell corner along each
diagonal, at 0.98 and 1.02 times the tolerance, with the earlier node on
either side. The transcript of "tp" (the per-part lines and the summary) and
of "t", and the positions of the merged nodes ("la locnd" of every merged
number) must agree with a reference that tries every earlier class (the
representative is the lowest node of its class, the test strictly less than
the tolerance); scipy's KD-tree confirms which pairs lie within the
tolerance.

    bucket_border_pairs.py HEXFORGE
"""
import itertools
import os
import re
import sys

import numpy as np
from scipy.spatial import cKDTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from batch_run import run_batch as run  # noqa: E402

TOL = np.float32(0.1)
SIZE = 0.15         # edge of a pair element
# The frame elements fix the box: a span of its own along each axis, so that
# the grid has a different number of cells along each.
SPANS = (12.0, 9.0, 7.5)
F = np.float32

PART_LINE = re.compile(r"^\s*(\d+) nodes merged between parts\s+(\d+) and\s+(\d+)$", re.M)
SUMMARY = re.compile(r"^\s*(\d+) nodes were deleted by tolerancing$", re.M)
NODE = re.compile(r"node\s+(\d+) at \(\s*(\S+),\s*(\S+),\s*(\S+)\)")


def flat_cell_edge(n, extents):
    """The merge's cell edge for a flat box: extents e1 = 0 <= e2 <= e3."""
    e1, e2, e3 = sorted(F(e) for e in extents)
    assert e1 == 0
    h = F(np.sqrt(F(e2 * e3 / F(n))))
    while int(e2 / h + F(1)) * int(e3 / h + F(1)) > n:
        h = F(h * F(1.0001))
    return h


def solid_cell_edge(n, extents):
    """The merge's cell edge for a solid box, as the rule chooses it."""
    e1, e2, e3 = sorted(F(e) for e in extents)
    one = F(1)

    def cells(u):  # cells when u cells lie along e1
        return int(u * e2 / e1 + one) * int(one + u) * int(u * e3 / e1 + one)

    k = 0
    while (k + 1) * int(F(k) * e2 / e1 + one) * int(F(k) * e3 / e1 + one) <= n:
        k += 1
    k -= 1
    nf = F(n)
    if k >= 1:
        s = one / e2 + one / e3
        f = F(k + 1)
        r = F(0.5) * e1 * (F(np.sqrt(F(4) * (nf / f - one) / (e2 * e3) + s * s)) - s)
        u = F(np.trunc(e3 * r / e1) * e1 / e3)
        if u >= f:
            u = F(np.trunc(e3 * f / e1) * e1 / e3)
        j = -1
        while True:
            t = F(u + F(j) * e1 / e3)
            if t > f:
                v = F(np.trunc(e3 * f / e1) * e1 / e3)
                break
            if cells(t) > n:
                v = F(u + F(j - 1) * e1 / e3)
                break
            j += 1
        w = F(v + e1 / e3)
        z = F(np.trunc(e2 * w / e1) * e1 / e2)
        if not v > z:
            u = z if cells(z) > n else min(w, f)
        h = F(e1 / u)
    else:
        s = e2 / e3 + one
        r = F(0.5) * (F(np.sqrt(F(4) * (nf - one) * e2 / e3 + s * s)) - s)
        u = min(F(np.trunc(e3 * r / e2) * e2 / e3), F(np.trunc(e3 / e1) * e2 / e3))
        j = -1
        while True:
            t = F(u + F(j) * e2 / e3)
            tp = F(t + F(0.001))
            if int(e1 * tp / e2 + one) * int(one + tp) * int(e3 * tp / e2 + one) >= n:
                u = t
                break
            j += 1
        if e1 != 0 and u > e2 / e1:
            u = F(e2 / e1)
        h = F(e2 / u)
    while int(e1 / h + one) * int(e2 / h + one) * int(e3 / h + one) > n:
        h = F(h * F(1.0001))
    return h


def fitted_cell_edge(h, n, extents, largest):
    """The edge raised to the largest tolerance, widened while the cells are not fewer than the nodes."""
    h = max(h, F(F(1.0001) * largest))
    d = max(extents)
    while np.prod([int(F(e) / h) + 1 for e in extents]) >= n:
        h = F(h * d / (d - h))
    return h


# The straddles: (name, direction from the first node to the second in the
# model's axes, the axes whose cell border lies between the two nodes).
FLAT_KINDS = [("first axis", (1.0, 0.15), (True, False)),
              ("second axis", (-0.2, 1.0), (False, True)),
              ("corner ++", (1.0, 0.9), (True, True)),
              ("corner +-", (1.1, -1.0), (True, True))]
SOLID_KINDS = [("x face", (1.0, 0.15, -0.1), (True, False, False)),
               ("y face", (-0.1, 1.0, 0.2), (False, True, False)),
               ("z face", (0.2, 0.1, 1.0), (False, False, True)),
               ("corner +++", (1.0, 0.9, 1.1), (True, True, True)),
               ("corner -++", (-1.0, 1.1, 0.9), (True, True, True)),
               ("corner +-+", (0.9, -1.0, 1.1), (True, True, True)),
               ("corner ++-", (1.1, 0.9, -1.0), (True, True, True))]


def element(lo, hi):
    """The box of an element: its corners, lowest first."""
    return [tuple(min(a, b) for a, b in zip(lo, hi)), tuple(max(a, b) for a, b in zip(lo, hi))]


def build_model(kinds):
    """Elements (as boxes in the model's axes) and the name of each pair."""
    dims = len(kinds[0][1])
    span = SPANS[:dims]
    frame = [element((0.0,) * dims, (0.3,) * dims), element([v - 0.3 for v in span], span)]
    cases = [(k, f, below) for k in kinds for f in (0.98, 1.02) for below in (True, False)]
    n = 2 ** dims * (2 + 2 * len(cases))
    lo = [F(F(0) - F(0.001) * F(v)) for v in span]
    extents = [F(F(v) * F(1.002)) for v in span] + [F(0.0)] * (3 - dims)
    edge = flat_cell_edge(n, extents) if dims == 2 else solid_cell_edge(n, extents)
    h = fitted_cell_edge(edge, n, extents, TOL)
    cells = min(int(extents[a] / h) + 1 for a in range(dims))
    # Pairs at every other interior corner of a flat grid, at every one of a solid grid.
    per_axis, spacing = (4, 2) if dims == 2 else (4, 1)
    if cells <= spacing * per_axis:
        raise RuntimeError(f"{cells} cells along an axis: too few for the pairs")
    elements = list(frame)
    pairs = []
    for c, ((name, d, across), f, below) in enumerate(cases):
        corner = [spacing * (1 + (c // per_axis ** a) % per_axis) for a in range(dims)]
        centre = [lo[a] + h * (corner[a] + (0.0 if across[a] else 0.5)) for a in range(dims)]
        length = float(np.sqrt(sum(v * v for v in d)))
        sign = 1.0 if below else -1.0
        step = [0.5 * f * float(TOL) * d[a] / length * sign for a in range(dims)]
        a = [float(F(centre[k] - step[k])) for k in range(dims)]
        b = [float(F(centre[k] + step[k])) for k in range(dims)]
        # Each element lies on the side of its pair node away from the other.
        away = [-SIZE if step[k] > 0 else SIZE for k in range(dims)]
        elements.append(element(a, [a[k] + away[k] for k in range(dims)]))
        elements.append(element(b, [b[k] - away[k] for k in range(dims)]))
        cells_a = [int((F(a[k]) - lo[k]) / h) for k in range(dims)]
        cells_b = [int((F(b[k]) - lo[k]) / h) for k in range(dims)]
        if [ca != cb for ca, cb in zip(cells_a, cells_b)] != list(across):
            raise RuntimeError(f"{name} at {f}: the pair does not straddle as meant")
        pairs.append((name, f))
    return elements, pairs


def in_space(p, model):
    """A point of the model's axes in x, y, z."""
    if model == "xy":
        return (p[0], p[1], 0.0)
    if model == "xz":
        return (p[0], 0.0, p[1])
    return tuple(p)


def element_nodes(box, model):
    """The nodes of an element, every combination of the ends of its box."""
    lo, hi = box
    ends = [(l, h) for l, h in zip(lo, hi)]
    return [in_space(p, model) for p in itertools.product(*ends)]


def block_command(box, model):
    """A one-element block part over the box; a shell has one index along its normal."""
    lo, hi = [in_space(p, model) for p in box]
    flat_axis = {"xy": 2, "xz": 1}.get(model)
    ranges = ["-1" if a == flat_axis else "1 2" for a in range(3)]
    coords = [f"{lo[a]:.9g}" if a == flat_axis else f"{lo[a]:.9g} {hi[a]:.9g}" for a in range(3)]
    # The coordinates on a line of their own: a line holds 80 columns.
    return [f"block {';'.join(ranges)};", f"{';'.join(coords)};"]


def reference(points, part_of):
    """Merged numbers, representatives and the per-part lines of "tp"."""
    t2 = TOL * TOL
    number, reps, lines = [], [], []
    counts = {}
    for n, p in enumerate(points):
        best, won = F(3.16e18), None
        for k, r in enumerate(reps):
            d = points[r] - p
            d2 = F(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])
            if d2 < t2 and d2 < best:
                best, won = d2, k
        if won is None:
            reps.append(n)
            number.append(len(reps))
        else:
            number.append(won + 1)
            q = part_of[reps[won]]
            counts[q] = counts.get(q, 0) + 1
        if n + 1 == len(points) or part_of[n + 1] != part_of[n]:
            for q in sorted(counts):
                lines.append((counts[q], q, part_of[n]))
            counts = {}
    return number, reps, lines


def check_model(hexforge, model):
    elements, pairs = build_model(SOLID_KINDS if model == "xyz" else FLAT_KINDS)
    points = np.array([p for e in elements for p in element_nodes(e, model)], dtype=F)
    per_element = len(points) // len(elements)
    part_of = [1 + k // per_element for k in range(len(points))]
    number, reps, part_lines = reference(points, part_of)
    deleted = len(points) - len(reps)
    faults = []
    # The pairs meant to merge, and only they, lie within the tolerance.
    close = cKDTree(points.astype(float)).query_pairs(float(TOL) * 0.999)
    if len(close) != sum(f < 1 for _, f in pairs) or deleted != len(close):
        faults.append(f"{model}: the model has {len(close)} close pairs, {deleted} merges")

    lines = []
    for e in elements:
        lines += block_command(e, model) + ["endpart"]
    lines += ["merge", "tp 0.1"] + [f"la locnd {k}" for k in range(1, len(reps) + 1)] + ["t 0.1", "end"]
    out = run(hexforge, lines)
    got_lines = [tuple(int(v) for v in m) for m in PART_LINE.findall(out)]
    if got_lines != part_lines:
        faults.append(f"{model}: tp lines {got_lines}, reference {part_lines}")
    summaries = [int(v) for v in SUMMARY.findall(out)]
    if summaries != [deleted, deleted]:
        faults.append(f"{model}: summaries {summaries} of tp and t, reference {deleted} each")
    # The merged nodes stand where their representatives do (the order of
    # the nodes within an element is not the reference's concern).
    listed = np.array([[float(m.group(k)) for k in (2, 3, 4)] for m in NODE.finditer(out)])
    want = points[reps].astype(float)
    found = cKDTree(listed).query(want, distance_upper_bound=1e-4)[0] if len(listed) else [np.inf]
    if len(listed) != len(want) or not np.all(np.isfinite(found)):
        missing = [list(w) for w, d in zip(want, found) if not np.isfinite(d)][:3]
        faults.append(f"{model}: {len(listed)} merged nodes listed, reference {len(want)}; none at {missing}")
    print(f"{model}: {len(points)} nodes, {len(pairs)} pairs across cell borders, {deleted} merged")
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    hexforge = os.path.abspath(sys.argv[1])
    faults = []
    for model in ("xyz", "xy", "xz"):
        faults += check_model(hexforge, model)
    for f in faults:
        print("FAIL", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
