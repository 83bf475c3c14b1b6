#!/usr/bin/env python3
"""Cells the mesh has inside out are told as the mesh's, not the file's.

OCCT's motor.stl in one block of 32 x 32 x 32 cells, its six faces fitted
to the part and its inside interpolated, written under cfx4: some cells of
the right-handed block are left-handed in the mesh itself, and the file's
seven digits turn one corner of some of them back. Moving the model mends
none of them, so write must not count them as "folded by the file's digits"
nor say "move model near origin": it tells them once as cells inside out at
every corner, with the count of those inside out at some corners, the
thinnest and where it is, and blocks that follow the surface as the remedy;
`measure jacobian` before it counts at least as many elements with a
negative Jacobian. Read back from the grid file here, the block is
right-handed, the count lies between the cells left-handed at every corner
beyond what the file's digits may move (a corner within the rounding of
flat is the 32-bit nodes' to decide) and those left-handed at seven or
more, the count at some corners between
the cells with a corner inside out by more than a fiftieth of their largest
corner Jacobian and those with one inside out at all, the named cell is
left-handed at every corner and is the thinnest told, and some left-handed
cell has a corner the other way (the case still holds such a cell).

    cfx4_motor_inverted_cells.py HEXFORGE MOTOR_STL

Exits 77 (a skipped test) when the STL file is missing, unless CI=true.
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from motor_grid import cross, jacobians, motor_run, read_geo, rounding_reach  # noqa: E402

FACES = ["1 1 1 1 2 2", "2 1 1 2 2 2", "1 1 1 2 1 2", "1 2 1 2 2 2", "1 1 1 2 2 1", "1 1 2 2 2 2"]
JOB = "\n".join(["cfx4", "sd 1 stl motor.stl ;", "block 1 33 ; 1 33 ; 1 33 ;", "-159.5 50.5 ;", "-107.5 102.5 ;",
                 "-84.55 125.45 ;"] + ["sf %s sd 1" % f for f in FACES] +
                ["tf 1 1 1 2 2 2", "endpart", "merge", "measure jacobian", "write", ""])
INVERTED = re.compile(r"^ warning - (\d+) cells inside out at every corner: thinnest (\S+)$")
PARTLY = re.compile(r"^   and (\d+) more inside out at some corners$")
PLACE = re.compile(r"^   at cell (\d+) (\d+) (\d+) of super block 1 of part 1$")
NEGATIVE = re.compile(r"^ warning - +(\d+) elements have a negative Jacobian$")


def thickness(corner):
    """A cell's least thickness: the volume its mean edges span over the
    largest of their faces."""
    edge = []
    for d in range(3):
        e = [0.0, 0.0, 0.0]
        for m in range(8):
            if m & 1 << d:
                continue
            for a in range(3):
                e[a] += (corner[m | 1 << d][a] - corner[m][a]) / 4
        edge.append(e)

    normal = [cross(edge[(d + 1) % 3], edge[(d + 2) % 3]) for d in range(3)]
    volume = abs(sum(edge[0][a] * normal[0][a] for a in range(3)))
    return volume / max(sum(v * v for v in n) ** 0.5 for n in normal)


def main():
    with motor_run(JOB, 300) as (run, work):
        failures = []
        out = run.stdout.splitlines()
        for l in out:
            if "folded by the file's digits" in l or "move model near origin" in l:
                failures.append("told: " + l)
        told = [n for n, l in enumerate(out) if INVERTED.match(l)]
        negative = [int(NEGATIVE.match(l).group(1)) for l in out if NEGATIVE.match(l)]
        count = thinnest = named = partly = None
        if len(told) != 1 or told[0] + 3 >= len(out):
            failures.append("not told once as cells inside out at every corner:\n" + run.stdout)
        else:
            count, thinnest = int(INVERTED.match(out[told[0]]).group(1)), float(INVERTED.match(out[told[0]]).group(2))
            more = PARTLY.match(out[told[0] + 1])
            if not more:
                failures.append("not told those inside out at some corners: " + out[told[0] + 1])
            else:
                partly = int(more.group(1))
            if out[told[0] + 2] != "   the nodes fold them, not the digits: use blocks that follow the surface":
                failures.append("remedy: " + out[told[0] + 2])
            place = PLACE.match(out[told[0] + 3])
            if not place:
                failures.append("place: " + out[told[0] + 3])
            else:
                named = tuple(int(v) for v in place.groups())
            if len(negative) != 1 or negative[0] < count:
                failures.append("measure jacobian does not show them: %s" % negative)
        (ni, nj, nk), points = read_geo(os.path.join(work, "motor.geo"))
        right = left = tied = 0
        turned_back = []
        some_clearly = some_at_all = 0
        least = None
        for k in range(nk - 1):
            for j in range(nj - 1):
                for i in range(ni - 1):
                    corner = [points[(i + (m & 1)) + ni * ((j + (m >> 1 & 1)) + nj * (k + (m >> 2 & 1)))]
                              for m in range(8)]
                    js = jacobians(corner)
                    negative = sum(1 for v in js if v < 0)
                    if 0 < negative < 8:
                        some_at_all += 1
                        some_clearly += min(js) < -max(abs(v) for v in js) / 50
                    if negative == 0:
                        right += 1
                    elif negative == 8:
                        left += 1
                        # A corner whose Jacobian the file's digits may carry
                        # across 0 is a tie the 32-bit nodes decide: such a
                        # cell may be told inside out at some corners only.
                        tied += any(v >= -rounding_reach(corner, m) for m, v in enumerate(js))
                        least = thickness(corner) if least is None else min(least, thickness(corner))
                        if (i + 1, j + 1, k + 1) == named:
                            if abs(thickness(corner) - thinnest) > 0.051 * thinnest:
                                failures.append("the named cell is %g thick, told %g" % (thickness(corner), thinnest))
                            named = None
                    elif negative >= 7:
                        turned_back.append((i + 1, j + 1, k + 1))
        if not right > left:
            failures.append("the block is not right-handed: %d cells right-handed, %d left-handed" % (right, left))
        if count is not None and not left - tied <= count <= left + len(turned_back):
            failures.append("%d told inside out; the file has %d left-handed cells (%d of them within its rounding "
                            "of flat at a corner), %d more turned back at a corner"
                            % (count, left, tied, len(turned_back)))
        if partly is not None and not some_clearly <= partly <= some_at_all:
            failures.append("%d told inside out at some corners; the file has %d cells with a corner clearly "
                            "inside out, %d with one inside out at all" % (partly, some_clearly, some_at_all))
        if named is not None:
            failures.append("the named cell %s is not left-handed at every corner in the file" % (named,))
        if thinnest is not None and least is not None and least < thinnest * 0.949:
            failures.append("a left-handed cell %g thick, thinner than the %g told" % (least, thinnest))
        if not turned_back:
            failures.append("no left-handed cell with a corner turned back: the case no longer holds one")
        for f in failures:
            print("FAIL: " + f, file=sys.stderr)
        sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
