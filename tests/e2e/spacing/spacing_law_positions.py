#!/usr/bin/env python3
"""Checks the node positions of the spacing laws along real part lines.

Each case is a one-element-thick block part whose i line, from x = 0 to x = 6,
is spaced by one command ("res", "drs", "as", "das"), with ratios below and
above 1 and lines of an odd and an even node count. The positions of the
nodes of the first i line (from "la locnd" of every node) must agree with the positions worked
out here from the element lengths the laws define:
  res r:       element k+1 is r times element k;
  drs r1 r2:   elements grow by r1 from the first node and by r2 from the last
               node towards the middle, which holds two equal elements (an odd
               node count) or one (an even count);
  as 0 a:      a geometric progression whose first element is a;
  das a b:     the first element is a and the last b.

    spacing_law_positions.py HEXFORGE
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from batch_run import run_batch as run  # noqa: E402

LENGTH = 6.0
NODE = re.compile(r"node\s+(\d+) at \(\s*(\S+),\s*(\S+),\s*(\S+)\)")
TOL = 2e-5


def positions(lengths):
    """Node positions of element lengths scaled onto the line."""
    total = sum(lengths)
    p = [0.0]
    for e in lengths:
        p.append(p[-1] + LENGTH * e / total)
    return p


def res(n, r):
    return positions([r ** k for k in range(n - 1)])


def drs(n, r1, r2):
    if n % 2:
        h = (n - 1) // 2
        first = [r1 ** -k for k in range(h - 1, -1, -1)]
        second = [r2 ** -k for k in range(0, h)]
    else:
        h = (n - 2) // 2
        first = [r1 ** -k for k in range(h, 0, -1)] + [1.0]
        second = [r2 ** -k for k in range(1, h + 1)]
    return positions(first + second)


def first_element(p):
    return p[1] - p[0]


def last_element(p):
    return p[-1] - p[-2]


# (name, nodes along i, command, reference positions or None, checks on the ends)
CASES = [
    ("res 1.5, 7 nodes", 7, "res 1 1 1 2 2 2 i 1.5", res(7, 1.5), []),
    ("res 0.6, 7 nodes", 7, "res 1 1 1 2 2 2 i 0.6", res(7, 0.6), []),
    ("res 0.8, 2 elements", 3, "res 1 1 1 2 2 2 i 0.8", res(3, 0.8), []),
    ("drs 1.4 2.0, 7 nodes", 7, "drs 1 1 1 2 2 2 i 1.4 2.0", drs(7, 1.4, 2.0), []),
    ("drs 1.4 2.0, 8 nodes", 8, "drs 1 1 1 2 2 2 i 1.4 2.0", drs(8, 1.4, 2.0), []),
    ("drs 0.7 1.3, 8 nodes", 8, "drs 1 1 1 2 2 2 i 0.7 1.3", drs(8, 0.7, 1.3), []),
    ("drs 0.5 0.8, 9 nodes", 9, "drs 1 1 1 2 2 2 i 0.5 0.8", drs(9, 0.5, 0.8), []),
    ("as first 0.3", 7, "as 1 1 1 2 2 2 i 0 0.3", None, [(first_element, 0.3)]),
    ("as first 1.6", 7, "as 1 1 1 2 2 2 i 0 1.6", None, [(first_element, 1.6)]),
    ("das 0.2 0.9", 8, "das 1 1 1 2 2 2 i 0.2 0.9", None, [(first_element, 0.2), (last_element, 0.9)]),
    ("das 1.1 0.3", 9, "das 1 1 1 2 2 2 i 1.1 0.3", None, [(first_element, 1.1), (last_element, 0.3)]),
]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    hexforge = os.path.abspath(sys.argv[1])
    lines = []
    node = 1
    for c, (name, n, command, _, _) in enumerate(CASES):
        # Parts 10 apart in y: no two nodes of different parts coincide.
        y = 10.0 * c
        lines += [f"block 1 {n};1 2;1 2;0 {LENGTH:g};{y:g} {y + 1:g};0 1;", command, "endpart"]
        node += 4 * n
    lines += ["merge"] + [f"la locnd {k}" for k in range(1, node)]
    lines.append("end")
    out = run(hexforge, lines)
    listed = [[float(m.group(k)) for k in (2, 3, 4)] for m in NODE.finditer(out)]
    failures = 0
    for c, (name, n, command, want, ends) in enumerate(CASES):
        # The first i line of the part: y and z at their lower bounds.
        got = sorted(p[0] for p in listed if p[1] == 10.0 * c and p[2] == 0.0)
        faults = []
        if len(got) != n:
            faults.append(f"{len(got)} nodes on the line, {n} wanted")
        else:
            if want is not None:
                faults += [f"node {i + 1} at {g:.7g}, reference {w:.7g}" for i, (g, w) in enumerate(zip(got, want))
                           if abs(g - w) > TOL * LENGTH]
            if any(b <= a for a, b in zip(got, got[1:])):
                faults.append(f"nodes coincide: {got}")
            faults += [f"{f.__name__} {f(got):.7g}, wanted {v:g}" for f, v in ends if abs(f(got) - v) > 1e-4]
        failures += bool(faults)
        print(f"{'FAIL' if faults else 'ok  '} {name}: " + ("; ".join(faults) if faults else
                                                           " ".join(f"{g:.5g}" for g in got)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
