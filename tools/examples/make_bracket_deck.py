#!/usr/bin/env python3
"""Writes examples/bracket.bdf: NASTRAN bulk data of a bent bracket.

An L-shaped bracket, 6 x 2 x 2 bricks in each leg, turned 30 degrees about z
so that no face lies on a coordinate plane: GRID cards in small fields (the
odd-numbered ones in large fields, right-justified), CHEXA with a
continuation, a PSOLID and a MAT1, and CQUAD4 shells with a PSHELL over the
outer face of the first leg.

    make_bracket_deck.py FOLDER
"""
import math
import os
import sys


def small(v):
    text = ("%.4f" % v).rstrip("0")
    return text if len(text) <= 8 else ("%.3e" % v)


def large(v):
    return "%16s" % ("%.9f" % v).rstrip("0")


def main(folder):
    turn = math.radians(30.0)
    c, s = math.cos(turn), math.sin(turn)
    ids = {}
    lines = ["$ A bent bracket for examples/bracket.hf (make_bracket_deck.py)", "BEGIN BULK"]

    def place(x, y, z):
        return x * c - y * s, x * s + y * c, z

    # The nodes: leg one along x (0..3), leg two up z from its last two columns.
    points = []
    for i in range(7):
        for j in range(3):
            for k in range(3):
                points.append(("a", i, j, k, 0.5 * i, 0.5 * j, 0.5 * k))
    for i in range(3):
        for j in range(3):
            for k in range(1, 7):
                points.append(("b", i, j, k, 2.0 + 0.5 * i, 0.5 * j, 1.0 + 0.5 * k))
    n = 0
    for tag, i, j, k, x, y, z in points:
        n += 1
        ids[(tag, i, j, k)] = n
        px, py, pz = place(x, y, z)
        if n % 2:
            lines.append("GRID*   %16d%16s%s%s*G%-6d" % (n, "", large(px), large(py), n))
            lines.append("*G%-6d%s" % (n, large(pz)))
        else:
            lines.append("GRID    %8d%8s%8s%8s%8s" % (n, "", small(px), small(py), small(pz)))

    elements = []
    for i in range(6):
        for j in range(2):
            for k in range(2):
                elements.append([ids[("a", i + di, j + dj, k + dk)] for dk in (0, 1)
                                 for di, dj in ((0, 0), (1, 0), (1, 1), (0, 1))])
    for i in range(2):
        for j in range(2):
            for k in range(1, 6):
                elements.append([ids[("b", i + di, j + dj, k + dk)] for dk in (0, 1)
                                 for di, dj in ((0, 0), (1, 0), (1, 1), (0, 1))])
    # The foot of the second leg: bricks from the first leg's top to k = 1.
    for i in range(2):
        for j in range(2):
            elements.append([ids[("a", 4 + i + di, j + dj, 2)] for di, dj in ((0, 0), (1, 0), (1, 1), (0, 1))] +
                            [ids[("b", i + di, j + dj, 1)] for di, dj in ((0, 0), (1, 0), (1, 1), (0, 1))])
    for e, nodes in enumerate(elements, start=1):
        lines.append("CHEXA   %8d%8d%s+H%-6d" % (e, 1, "".join("%8d" % m for m in nodes[:6]), e))
        lines.append("+H%-6d%s" % (e, "".join("%8d" % m for m in nodes[6:])))
    lines.append("PSOLID  %8d%8d" % (1, 10))
    lines.append("MAT1    %8d%8s%8s%8s%8s" % (10, "2.1E+5", "", "0.3", "7.8E-9"))
    # Shells over the underside (k = 0) of the first leg.
    first = len(elements)
    for i in range(6):
        for j in range(2):
            first += 1
            quad = [ids[("a", i + di, j + dj, 0)] for di, dj in ((0, 0), (0, 1), (1, 1), (1, 0))]
            lines.append("CQUAD4  %8d%8d%s" % (first, 2, "".join("%8d" % m for m in quad)))
    lines.append("PSHELL  %8d%8d%8s" % (2, 10, "0.1"))
    lines.append("ENDDATA")
    with open(os.path.join(folder, "bracket.bdf"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
