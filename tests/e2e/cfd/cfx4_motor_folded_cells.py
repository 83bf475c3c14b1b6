#!/usr/bin/env python3
"""A cell folded thin between long edges is told as a cell, not as edges.

OCCT's motor.stl in one block of 16 x 16 x 16 cells, its six faces fitted
to the part and its inside interpolated, written under cfx4: some cells fold
thinner than the vertex lines' seven digits hold to a tenth while every edge
of the grid is long. write must warn of the cells, with the thinnest and its place,
and of no edges; read back from the grid file here, the named cell is the
thinnest (across the named faces, its volume over their area spanned by its
mean edges), the closest two corners of a cell are as far apart as
`measure smallest` gives, and the file's shortest edge is far longer than
the resolution.

    cfx4_motor_folded_cells.py HEXFORGE MOTOR_STL

Exits 77 (a skipped test) when the STL file is missing, unless CI=true.
"""
import math
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from motor_grid import cross, dot, jacobians, motor_run, read_geo, sub  # noqa: E402

JOB = """cfx4
sd 1 stl motor.stl ;
block 1 17 ; 1 17 ; 1 17 ;
-159.5 50.5 ;
-107.5 102.5 ;
-84.55 125.45 ;
sf 1 1 1 1 2 2 sd 1
sf 2 1 1 2 2 2 sd 1
sf 1 1 1 2 1 2 sd 1
sf 1 2 1 2 2 2 sd 1
sf 1 1 1 2 2 1 sd 1
sf 1 1 2 2 2 2 sd 1
tf 1 1 1 2 2 2
endpart
merge
measure smallest
write
"""


def main():
    with motor_run(JOB, 120) as (run, work):
        out = run.stdout.splitlines()
        failures = []
        if any("edges under 10 x resolution" in l for l in out):
            failures.append("an edges warning: " + next(l for l in out if "edges under" in l))
        told = [n for n, l in enumerate(out) if re.search(r" cells? thinner than 10 x resolution ", l)]
        if not told:
            sys.exit("no thin cells warned of:\n" + run.stdout)
        head = re.fullmatch(r" warning - (\d+) cells? thinner than 10 x resolution (\S+): thinnest (\S+)", out[told[0]])
        held = re.fullmatch(r"   the file holds (?:their|its) thickness to less than a tenth: thinnest across ([ijk])",
                            out[told[0] + 1])
        place = re.fullmatch(r"   at cell (\d+) (\d+) (\d+) of super block 1 of part 1", out[told[0] + 2])
        if not head or not held or not place:
            sys.exit("not the thin-cell warning:\n" + "\n".join(out[told[0]:told[0] + 3]))
        resolution, thinnest = float(head.group(2)), float(head.group(3))
        cell = tuple(int(place.group(g)) - 1 for g in (1, 2, 3))
        across = "ijk".index(held.group(1))
        smallest = float(next(l for l in out if l.startswith(" measure ranges from")).split()[3])

        (ni, nj, nk), points = read_geo(os.path.join(work, "motor.geo"))

        def at(i, j, k):
            return points[i + ni * (j + nj * k)]

        shortest = math.inf
        for k in range(nk):
            for j in range(nj):
                for i in range(ni):
                    for d in ((1, 0, 0), (0, 1, 0), (0, 0, 1)):
                        if i + d[0] < ni and j + d[1] < nj and k + d[2] < nk:
                            e = sub(at(i + d[0], j + d[1], k + d[2]), at(i, j, k))
                            shortest = min(shortest, math.sqrt(dot(e, e)))
        # Each cell's thickness across each pair of faces: the volume of the
        # box its mean edges span over the area of the mean face.
        thickness = []
        for k in range(nk - 1):
            for j in range(nj - 1):
                for i in range(ni - 1):
                    mean = []
                    for d in range(3):
                        m = [0.0, 0.0, 0.0]
                        for a in range(2):
                            for b in range(2):
                                o = [0, 0, 0]
                                o[(d + 1) % 3], o[(d + 2) % 3] = a, b
                                q = list(o)
                                q[d] = 1
                                e = sub(at(i + q[0], j + q[1], k + q[2]), at(i + o[0], j + o[1], k + o[2]))
                                m = [m[c] + e[c] / 4 for c in range(3)]
                        mean.append(m)
                    volume = abs(dot(mean[0], cross(mean[1], mean[2])))
                    for d in range(3):
                        n = cross(mean[(d + 1) % 3], mean[(d + 2) % 3])
                        thickness.append((volume / math.sqrt(dot(n, n)), (i, j, k), d))
        least = min(thickness)
        if (least[1], least[2]) != (cell, across):
            failures.append("the thinnest cell of the file is %s across %s (%.3g), not the one told"
                            % (least[1], "ijk"[least[2]], least[0]))
        if "%.1E" % least[0] != "%.1E" % thinnest:
            failures.append("the thinnest cell is %.3g thick, told %s" % (least[0], head.group(3)))
        # measure smallest: a cell's least distance between two of its corners
        # (edges, face and body diagonals), shorter than an edge in a folded cell.
        closest = math.inf
        for k in range(nk - 1):
            for j in range(nj - 1):
                for i in range(ni - 1):
                    corner = [at(i + (m & 1), j + (m >> 1 & 1), k + (m >> 2 & 1)) for m in range(8)]
                    for m in range(8):
                        for n in range(m + 1, 8):
                            e = sub(corner[n], corner[m])
                            closest = min(closest, math.sqrt(dot(e, e)))
        if abs(closest - smallest) > 1e-3 * smallest:
            failures.append("the file's closest corners %.6g are not measure smallest's %.6g" % (closest, smallest))
        if not shortest > 10 * resolution:
            failures.append("an edge of %.3g is under 10 x resolution %.3g" % (shortest, resolution))
        # A cell told folded by the digits (the model at the origin, so named)
        # has corners of both signs in the file, and is as thick as told.
        folded = [n for n, l in enumerate(out) if " folded by the file's digits: " in l]
        for n in folded:
            told_thinnest = out[n].split()[-1]
            named = re.fullmatch(r"   a corner turned inside out at cell (\d+) (\d+) (\d+) of super block 1 of part 1",
                                 out[n + 1])
            if not named:
                failures.append("not the folded-cell warning: " + "\n".join(out[n:n + 2]))
                continue
            i, j, k = (int(named.group(g)) - 1 for g in (1, 2, 3))
            corner = [at(i + (m & 1), j + (m >> 1 & 1), k + (m >> 2 & 1)) for m in range(8)]
            js = jacobians(corner)
            if not (min(js) < 0 < max(js)):
                failures.append("the cell told folded, %d %d %d, has corner Jacobians %s" % (i + 1, j + 1, k + 1, js))
            own = [t for t in thickness if t[1] == (i, j, k)]
            if "%.1E" % min(own)[0] != told_thinnest:
                failures.append("the folded cell is %.3g thick, told %s" % (min(own)[0], told_thinnest))
        for f in failures:
            print("FAIL: " + f, file=sys.stderr)
        sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
