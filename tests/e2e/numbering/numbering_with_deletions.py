#!/usr/bin/env python3
"""Checks the node numbering of linear and quadratic parts with deleted regions.

Each case is one block part of several sub-blocks, some of them deleted with
"de"; its node and element counts ("info") and the position of every node in
number order ("la locnd") must agree with a numbering worked out here from
the rule of the default numbering: the sub-blocks in turn (reduced i
outermost, then j, then k), a deleted sub-block passed over; within a
sub-block the nodes with i outermost and k innermost, a node that an earlier
sub-block numbered keeps its number; in a quadratic part the index space is
doubled and the face and body centres of each element (two or more odd
offsets from the sub-block's first index) get no node. A node lies at the
position interpolated along each index between the coordinates given for the
reduced indices.

    numbering_with_deletions.py HEXFORGE
"""
import itertools
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from batch_run import run_batch as run  # noqa: E402

NODE = re.compile(r"node\s+(\d+) at \(\s*(\S+),\s*(\S+),\s*(\S+)\)")
TOL = 1e-5

# (name, quadratic, indices of each direction, coordinates of each
# direction, deleted sub-blocks as reduced lower corners (1-based))
CASES = [
    ("linear, one sub-block deleted", False,
     ([1, 3, 4], [1, 2, 4], [1, 3]), ([0.0, 2.0, 2.5], [0.0, 1.0, 4.0], [0.0, 1.5]), [(1, 2, 1)]),
    ("linear, two sub-blocks deleted across a corner", False,
     ([1, 2, 4], [1, 3], [1, 2, 3]), ([0.0, 0.5, 3.0], [-1.0, 1.0], [0.0, 1.0, 3.0]), [(1, 1, 1), (2, 1, 2)]),
    ("quadratic, one sub-block deleted", True,
     ([1, 2, 3], [1, 3], [1, 2]), ([0.0, 1.0, 3.0], [0.0, 2.0], [0.0, 0.5]), [(2, 1, 1)]),
    ("quadratic, none deleted", True,
     ([1, 3], [1, 2], [1, 2, 3]), ([0.0, 4.0], [0.0, 1.0], [0.0, 1.0, 1.6]), []),
]


def axis(indices, coords, quadratic):
    """Full indices of the reduced indices, and the coordinate of every full index."""
    full = [2 * i - 1 for i in indices] if quadratic else list(indices)
    at = {}
    for (a, b), (xa, xb) in zip(zip(full, full[1:]), zip(coords, coords[1:])):
        for i in range(a, b + 1):
            at[i] = xa + (xb - xa) * (i - a) / (b - a)
    return full, at


def reference(quadratic, indices, coords, deleted):
    axes = [axis(i, c, quadratic) for i, c in zip(indices, coords)]
    counts = [len(i) - 1 for i in indices]
    numbered, order, elements = set(), [], 0
    for r in itertools.product(*[range(1, c + 1) for c in counts]):
        if tuple(r) in deleted:
            continue
        lo = [axes[a][0][r[a] - 1] for a in range(3)]
        hi = [axes[a][0][r[a]] for a in range(3)]
        cells = 1
        for a in range(3):
            cells *= hi[a] - lo[a]
        elements += cells // 8 if quadratic else cells
        for node in itertools.product(*[range(lo[a], hi[a] + 1) for a in range(3)]):
            if node in numbered:
                continue
            if quadratic and sum((node[a] - lo[a]) % 2 for a in range(3)) >= 2:
                continue
            numbered.add(node)
            order.append(tuple(axes[a][1][node[a]] for a in range(3)))
    return order, elements


def command_lines(quadratic, indices, coords, deleted):
    lines = ["quadrati"] if quadratic else []
    lines.append("block " + ";".join(" ".join(str(i) for i in d) for d in indices) + ";")
    lines.append(";".join(" ".join(f"{x:g}" for x in c) for c in coords) + ";")
    lines += [f"de {i} {j} {k} {i + 1} {j + 1} {k + 1}" for i, j, k in deleted]
    return lines + ["endpart"]


def count(out, label):
    m = re.search(r"^\s*(\d+) " + label + r"$", out, re.M)
    return int(m.group(1)) if m else None


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    hexforge = os.path.abspath(sys.argv[1])
    failures = 0
    for name, quadratic, indices, coords, deleted in CASES:
        order, elements = reference(quadratic, indices, coords, deleted)
        lines = command_lines(quadratic, indices, coords, deleted)
        lines += ["merge", "info"] + [f"la locnd {n}" for n in range(1, len(order) + 1)] + ["end"]
        out = run(hexforge, lines)
        faults = []
        kind = "quadratic solids" if quadratic else "linear solids"
        for label, want in (("nodes", len(order)), (kind, elements)):
            if count(out, label) != want:
                faults.append(f"{count(out, label)} {label}, reference {want}")
        listed = [[float(m.group(k)) for k in (2, 3, 4)] for m in NODE.finditer(out)]
        for n, (got, want) in enumerate(zip(listed, order), start=1):
            if any(abs(a - b) > TOL * max(1.0, abs(b)) for a, b in zip(got, want)):
                faults.append(f"node {n} at {got}, reference {list(want)}")
                break
        failures += bool(faults)
        print(f"{'FAIL' if faults else 'ok  '} {name}: {len(order)} nodes, {elements} elements"
              + ("; " + "; ".join(faults) if faults else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
