#!/usr/bin/env python3
"""Writes the point files of the point-set tests into a folder.

    make_sphere_points.py FOLDER [NAME ...]

Without names every file below is written. The sphere files sample the unit
sphere over |x|, |y| <= 0.5 (z = sqrt(1 - x^2 - y^2)) in the layout
"x y z flag": the flag says on which of the four boundaries a point lies,
boundary 1 along y = -0.5 from corner (-0.5, -0.5) to (0.5, -0.5), boundary 2
along x = 0.5, boundary 3 along y = 0.5 back to x = -0.5, boundary 4 along
x = -0.5, so the corners carry 9, 3, 6, 12 and the sides 1, 2, 4, 8.

  sphere.dat          11 x 11 grid points (121)
  sphere_441.dat      21 x 21 grid points
  sphere_10000.dat    200 points a side on the boundaries (796 in all),
  sphere_100000.dat   the rest uniform at random inside (fixed seed)
  sphere_noflags.dat  the 121 points as "x y z", no flag
  four_points.dat     "0 0 0", "1 0 0", "1 1 0", "0 0 0"
  five_fields.dat     "0.5 0.5 0.5 1.0 12"
  real_weight.dat     "0.25 0.25 0.25 3.5"
"""
import math
import os
import random
import sys

HALF = 0.5


def sphere_z(x, y):
    return math.sqrt(1.0 - x * x - y * y)


def boundary_flag(i, j, n):
    """The flag of grid point (i, j), 0 <= i, j < n, i along x, j along y."""
    flag = 0
    if j == 0:
        flag |= 1
    if i == n - 1:
        flag |= 2
    if j == n - 1:
        flag |= 4
    if i == 0:
        flag |= 8
    return flag


def grid_points(n):
    step = 2 * HALF / (n - 1)
    points = []
    for j in range(n):
        for i in range(n):
            x = -HALF + i * step
            y = -HALF + j * step
            points.append((x, y, sphere_z(x, y), boundary_flag(i, j, n)))
    return points


def scattered_points(total, per_side=200, seed=20261218):
    """per_side points on each side (the corners shared), the rest inside."""
    step = 2 * HALF / (per_side - 1)
    points = []
    for j in (0, per_side - 1):
        for i in range(per_side):
            points.append((i, j))
    for i in (0, per_side - 1):
        for j in range(1, per_side - 1):
            points.append((i, j))
    out = []
    for i, j in points:
        x, y = -HALF + i * step, -HALF + j * step
        out.append((x, y, sphere_z(x, y), boundary_flag(i, j, per_side)))
    rng = random.Random(seed)
    inner = 0.999 * HALF
    while len(out) < total:
        x, y = rng.uniform(-inner, inner), rng.uniform(-inner, inner)
        out.append((x, y, sphere_z(x, y), 0))
    return out


def write_flagged(path, points):
    with open(path, "w") as f:
        for x, y, z, flag in points:
            f.write(f"{x:.9g} {y:.9g} {z:.9g} {flag}\n")


def write_lines(path, lines):
    with open(path, "w") as f:
        f.write("".join(line + "\n" for line in lines))


FILES = {
    "sphere.dat": lambda p: write_flagged(p, grid_points(11)),
    "sphere_441.dat": lambda p: write_flagged(p, grid_points(21)),
    "sphere_10000.dat": lambda p: write_flagged(p, scattered_points(10000)),
    "sphere_100000.dat": lambda p: write_flagged(p, scattered_points(100000)),
    "sphere_noflags.dat": lambda p: write_lines(p, [f"{x:.9g} {y:.9g} {z:.9g}" for x, y, z, _ in grid_points(11)]),
    "four_points.dat": lambda p: write_lines(p, ["0 0 0", "1 0 0", "1 1 0", "0 0 0"]),
    "five_fields.dat": lambda p: write_lines(p, ["0.5 0.5 0.5 1.0 12"]),
    "real_weight.dat": lambda p: write_lines(p, ["0.25 0.25 0.25 3.5"]),
}


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = argv[1]
    names = argv[2:] or list(FILES)
    os.makedirs(folder, exist_ok=True)
    for name in names:
        if name not in FILES:
            print(f"make_sphere_points.py: no file {name}", file=sys.stderr)
            return 2
        FILES[name](os.path.join(folder, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
