#!/usr/bin/env python3
"""Writes the two surfaces of examples/channel_cfd.hf.

channel_roof.igs: the roof of the channel as one IGES 128 (rational
B-spline surface) entity, quadratic along x and linear along y, rising from
z = 1 at the ends to z = 1.25 over the middle, for 0 <= x <= 4, -0.5 <= y <= 1.5.
channel_floor.stl: the floor, an ASCII STL of a smooth bump
z = 0.15 (1 - cos(2 pi (x - 1) / 2)) / 2 for 1 <= x <= 3, flat elsewhere,
over -0.5 <= x <= 4.5, -0.5 <= y <= 1.5.

    make_channel_geometry.py FOLDER
"""
import math
import os
import sys


def iges_real(v):
    return ("%.6f" % v).rstrip("0").rstrip(".") + "." if float(v).is_integer() else "%.6g" % v


def write_iges(path):
    # Degree 2 in u (x), 1 in v (y); four control columns along x.
    xs = [0.0, 1.0, 3.0, 4.0]
    zs = [1.0, 1.0, 1.5, 1.0]
    ys = [-0.5, 1.5]
    k1, k2, m1, m2 = len(xs) - 1, len(ys) - 1, 2, 1
    knots_u = [0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0]
    knots_v = [0.0, 0.0, 1.0, 1.0]
    params = [128, k1, k2, m1, m2, 0, 0, 1, 0, 0]
    params += knots_u + knots_v
    params += [1.0] * ((k1 + 1) * (k2 + 1))
    for y in ys:
        for x, z in zip(xs, zs):
            params += [x, y, z]
    params += [0.0, 1.0, 0.0, 1.0]
    words = [str(p) if isinstance(p, int) else iges_real(p) for p in params]
    # Parameter lines: 64 columns of data, the DE pointer, the sequence.
    plines, line = [], ""
    for i, w in enumerate(words):
        item = w + (";" if i == len(words) - 1 else ",")
        if len(line) + len(item) > 64:
            plines.append(line)
            line = ""
        line += item
    plines.append(line)
    start = ["The roof of examples/channel_cfd.hf, by make_channel_geometry.py"]
    def h(text):
        return "%dH%s" % (len(text), text)

    glob_items = ["1H,", "1H;", h("hexforge"), h("channel_roof.igs"), h("hexforge"), h("1"),
                  "32", "38", "6", "308", "15", h("hexforge"), "1.", "2", h("MM"), "1", "1.",
                  h("20261218.000000"), "1.E-06", "4.", h("none"), h("none"), "11", "0", h("20261218.000000")]
    glines, line = [], ""
    for i, g in enumerate(glob_items):
        item = g + (";" if i == len(glob_items) - 1 else ",")
        if len(line) + len(item) > 72:
            glines.append(line)
            line = ""
        line += item
    glines.append(line)

    def field8(v):
        return "%8s" % v

    de1 = "".join(field8(v) for v in [128, 1, 0, 0, 0, 0, 0, 0, "00000000"]) + "D" + "%7d" % 1
    de2 = "".join(field8(v) for v in [128, 0, 0, len(plines), 0, "", "", "", 0]) + "D" + "%7d" % 2
    out = []
    out += ["%-72sS%7d" % (s, i + 1) for i, s in enumerate(start)]
    out += ["%-72sG%7d" % (g, i + 1) for i, g in enumerate(glines)]
    out += [de1, de2]
    out += ["%-64s%8dP%7d" % (p, 1, i + 1) for i, p in enumerate(plines)]
    out.append("S%7dG%7dD%7dP%7d%40sT%7d" % (len(start), len(glines), 2, len(plines), "", 1))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def floor_z(x):
    if 1.0 <= x <= 3.0:
        return 0.15 * (1.0 - math.cos(2.0 * math.pi * (x - 1.0) / 2.0)) / 2.0
    return 0.0


def write_stl(path):
    nx, ny = 50, 4
    x0, x1, y0, y1 = -0.5, 4.5, -0.5, 1.5
    pts = [[(x0 + (x1 - x0) * i / nx, y0 + (y1 - y0) * j / ny) for j in range(ny + 1)] for i in range(nx + 1)]
    lines = ["solid channel_floor"]

    def facet(a, b, c):
        p = [(q[0], q[1], floor_z(q[0])) for q in (a, b, c)]
        u = [p[1][k] - p[0][k] for k in range(3)]
        v = [p[2][k] - p[0][k] for k in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        ln = math.sqrt(sum(c * c for c in n)) or 1.0
        lines.append("  facet normal %.6e %.6e %.6e" % tuple(c / ln for c in n))
        lines.append("    outer loop")
        for q in p:
            lines.append("      vertex %.6e %.6e %.6e" % q)
        lines.append("    endloop")
        lines.append("  endfacet")

    for i in range(nx):
        for j in range(ny):
            a, b, c, d = pts[i][j], pts[i + 1][j], pts[i + 1][j + 1], pts[i][j + 1]
            facet(a, b, c)
            facet(a, c, d)
    lines.append("endsolid channel_floor")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_iges(os.path.join(folder, "channel_roof.igs"))
    write_stl(os.path.join(folder, "channel_floor.stl"))
