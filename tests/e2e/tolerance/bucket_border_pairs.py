#!/usr/bin/env python3
"""Checks the tolerance merge on node pairs that straddle bucket-cell borders.

Two flat models, one in the x-y plane and one in the x-z plane, are made of
one-element shell parts. The bucket grid of a flat box has a cell edge worked
out here from the rule of the merge (the square root of the area per node,
grown until the cells fit, never below the largest tolerance, widened while
the cells are not fewer than the nodes); a corner of one shell and a corner of
another are placed across a cell border along each axis of the plane and
across a cell corner both ways, at 0.98 and 1.02 times the tolerance, with
the earlier node on either side. The transcript of "tp" (the per-part lines
and the summary) and of "t", and the positions of the merged nodes ("la
locnd" of every merged number) must agree with a reference that
tries every earlier class (the representative is the lowest node of its
class, the test strictly less than the tolerance); scipy's KD-tree confirms
which pairs lie within the tolerance.

    bucket_border_pairs.py HEXFORGE
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from scipy.spatial import cKDTree

TOL = np.float32(0.1)
SIZE = 0.4          # edge of a pair shell
SPAN = 12.0         # the frame shells fix the box to SPAN x SPAN
F = np.float32

PART_LINE = re.compile(r"^\s*(\d+) nodes merged between parts\s+(\d+) and\s+(\d+)$", re.M)
SUMMARY = re.compile(r"^\s*(\d+) nodes were deleted by tolerancing$", re.M)
NODE = re.compile(r"node\s+(\d+) at \(\s*(\S+),\s*(\S+),\s*(\S+)\)")


def flat_cell_edge(n, extents, largest):
    """The merge's cell edge for a flat box: extents e1 = 0 <= e2 <= e3."""
    e1, e2, e3 = sorted(F(e) for e in extents)
    assert e1 == 0
    h = F(np.sqrt(F(e2 * e3 / F(n))))
    while int(e2 / h + F(1)) * int(e3 / h + F(1)) > n:
        h = F(h * F(1.0001))
    h = max(h, F(F(1.0001) * largest))
    d = max(extents)
    while np.prod([int(F(e) / h) + 1 for e in extents]) >= n:
        h = F(h * d / (d - h))
    return h


def square(lo, hi):
    """Corner positions of a shell in the plane, node order i fastest."""
    return [(lo[0], lo[1]), (hi[0], lo[1]), (lo[0], hi[1]), (hi[0], hi[1])]


def build_model():
    """Shells (4 corners each, in plane coordinates) and the straddle of each pair."""
    frame = [square((0.0, 0.0), (0.3, 0.3)), square((SPAN - 0.3, SPAN - 0.3), (SPAN, SPAN))]
    kinds = [("first axis", (1.0, 0.15), (True, False)),
             ("second axis", (-0.2, 1.0), (False, True)),
             ("corner ++", (1.0, 0.9), (True, True)),
             ("corner +-", (1.1, -1.0), (True, True))]
    cases = [(k, f, below) for k in kinds for f in (0.98, 1.02) for below in (True, False)]
    n = 8 + 8 * len(cases)
    lo = np.array([-0.001 * SPAN, -0.001 * SPAN], dtype=F)
    h = flat_cell_edge(n, [F(1.002 * SPAN), F(0.0), F(1.002 * SPAN)], TOL)
    shells = list(frame)
    pairs = []
    for c, ((name, d, across), f, below) in enumerate(cases):
        corner = (2 + 2 * (c % 4), 2 + 2 * (c // 4))
        centre = [lo[a] + h * (corner[a] + (0.0 if across[a] else 0.5)) for a in (0, 1)]
        length = np.hypot(*d)
        sign = 1.0 if below else -1.0
        step = [0.5 * f * TOL * d[a] / length * sign for a in (0, 1)]
        a = [F(centre[k] - step[k]) for k in (0, 1)]
        b = [F(centre[k] + step[k]) for k in (0, 1)]
        # Each shell lies on the side of its pair node away from the other.
        out_a = [-SIZE if step[k] > 0 else SIZE for k in (0, 1)]
        shells.append(square(*[tuple(min(a[k], a[k] + out_a[k]) if s == 0 else max(a[k], a[k] + out_a[k])
                                     for k in (0, 1)) for s in (0, 1)]))
        shells.append(square(*[tuple(min(b[k], b[k] - out_a[k]) if s == 0 else max(b[k], b[k] - out_a[k])
                                     for k in (0, 1)) for s in (0, 1)]))
        cells_a = [int((a[k] - lo[k]) / h) for k in (0, 1)]
        cells_b = [int((b[k] - lo[k]) / h) for k in (0, 1)]
        if [ca != cb for ca, cb in zip(cells_a, cells_b)] != list(across):
            raise RuntimeError(f"{name} at {f}: the pair does not straddle as meant")
        pairs.append((name, f))
    return shells, pairs


def to_space(p, plane):
    return (p[0], p[1], 0.0) if plane == "xy" else (p[0], 0.0, p[1])


def command_file(shells, plane):
    lines = []
    for s in shells:
        lo, hi = s[0], s[3]
        if plane == "xy":
            lines.append(f"block 1 2;1 2;-1;{lo[0]:.9g} {hi[0]:.9g};{lo[1]:.9g} {hi[1]:.9g};0;")
        else:
            lines.append(f"block 1 2;-1;1 2;{lo[0]:.9g} {hi[0]:.9g};0;{lo[1]:.9g} {hi[1]:.9g};")
        lines.append("endpart")
    lines += ["merge", "tp 0.1"]
    return lines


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


def run(hexforge, lines):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "case.hf"), "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, HOME=work, TMPDIR=work)
        env.pop("DISPLAY", None)
        out = subprocess.run([hexforge, "-nogui", "i=case.hf"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        raise RuntimeError(f"hexforge failed (exit {out.returncode}):\n{out.stdout}{out.stderr}")
    return out.stdout


def check_plane(hexforge, plane):
    shells, pairs = build_model()
    points = np.array([to_space(p, plane) for s in shells for p in s], dtype=F)
    part_of = [1 + k // 4 for k in range(len(points))]
    number, reps, part_lines = reference(points, part_of)
    deleted = len(points) - len(reps)
    faults = []
    # The pairs meant to merge, and only they, lie within the tolerance.
    close = cKDTree(points.astype(float)).query_pairs(float(TOL) * 0.999)
    if len(close) != sum(f < 1 for _, f in pairs) or deleted != len(close):
        faults.append(f"{plane}: the model has {len(close)} close pairs, {deleted} merges")

    lines = command_file(shells, plane)
    lines += [f"la locnd {k}" for k in range(1, len(reps) + 1)]
    lines += ["t 0.1", "end"]
    out = run(hexforge, lines)
    got_lines = [tuple(int(v) for v in m) for m in PART_LINE.findall(out)]
    if got_lines != part_lines:
        faults.append(f"{plane}: tp lines {got_lines}, reference {part_lines}")
    summaries = [int(v) for v in SUMMARY.findall(out)]
    if summaries != [deleted, deleted]:
        faults.append(f"{plane}: summaries {summaries} of tp and t, reference {deleted} each")
    # The merged nodes stand where their representatives do (the order of
    # the nodes within a shell is not the reference's concern).
    listed = np.array([[float(m.group(k)) for k in (2, 3, 4)] for m in NODE.finditer(out)])
    want = points[reps].astype(float)
    found = cKDTree(listed).query(want, distance_upper_bound=1e-4)[0] if len(listed) else [np.inf]
    if len(listed) != len(want) or not np.all(np.isfinite(found)):
        missing = [list(w) for w, d in zip(want, found) if not np.isfinite(d)][:3]
        faults.append(f"{plane}: {len(listed)} merged nodes listed, reference {len(want)}; none at {missing}")
    print(f"{plane}: {len(points)} nodes, {len(pairs)} pairs across cell borders, {deleted} merged")
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    hexforge = os.path.abspath(sys.argv[1])
    faults = check_plane(hexforge, "xy") + check_plane(hexforge, "xz")
    for f in faults:
        print("FAIL", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
