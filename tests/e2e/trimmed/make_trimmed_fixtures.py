#!/usr/bin/env python3
"""Writes the IGES 5.3 files of the trimmed-surface end-to-end cases (run it
in this folder after changing an entity list below; README.md says what each
file holds).

Every file is written in the fixed 80-column form: S, G, D (two lines an
entity) and P sections and the T line. An entity is (name, type, form,
parameters, options); a parameter "@name" is the DE number of the entity of
that name, so references stay right when entities are added."""

import math

GLOBAL = ["1H,", "1H;", "8Hhexforge", None, "8Hhexforge", "4H1.00", "32", "38", "6",
          "308", "15", "8Hhexforge", "1.", "2", "2HMM", "1", "0.5", "15H20261216.060000",
          "1.E-06", "100.", "8Hfixtures", "8Hhexforge", "11", "0", "15H20261216.060000",
          "0"]


def fmt(v):
    """A number in the plain IGES form: integers bare, reals with a point."""
    if isinstance(v, str):
        return v
    if isinstance(v, int):
        return str(v)
    text = repr(float(v))
    if "e" in text or "E" in text:
        mantissa, exponent = text.lower().split("e")
        if "." not in mantissa:
            mantissa += "."
        return f"{mantissa}E{int(exponent)}"
    return text[:-1] if text.endswith(".0") else text


def wrap(fields, width):
    """Lines of at most width columns, breaking only after a delimiter."""
    lines, line = [], ""
    for f in fields:
        if line and len(line) + len(f) > width:
            lines.append(line)
            line = ""
        line += f
    if line:
        lines.append(line)
    return lines


def write_iges(path, comment, entities):
    de_of = {e[0]: 2 * i + 1 for i, e in enumerate(entities)}

    def value(p):
        if isinstance(p, str) and p.startswith("@"):
            return str(de_of[p[1:]])
        return fmt(p)

    s_lines = [f"{c:<72}S{i + 1:>7}" for i, c in enumerate(comment)]
    g_fields = list(GLOBAL)
    g_fields[3] = f"{len(path)}H{path}"
    g_text = [f + "," for f in g_fields[:-1]] + [g_fields[-1] + ";"]
    g_lines = [f"{l:<72}G{i + 1:>7}" for i, l in enumerate(wrap(g_text, 72))]
    d_lines, p_lines = [], []
    for i, (name, etype, form, params, opts) in enumerate(entities):
        de = 2 * i + 1
        texts = [str(etype)] + [value(p) for p in params]
        fields = [t + "," for t in texts[:-1]] + [texts[-1] + ";"]
        chunk = wrap(fields, 64)
        pointer = len(p_lines) + 1
        for c in chunk:
            p_lines.append(f"{c:<64} {de:>7}P{len(p_lines) + 1:>7}")
        xf = de_of[opts["xf"]] if "xf" in opts else 0
        status = opts.get("status", "00000000")
        label = opts.get("label", name[:8].upper())
        first = [etype, pointer, 0, 0, 0, 0, xf, 0]
        d_lines.append("".join(f"{f:>8}" for f in first) + f"{status:>8}D{de:>7}")
        second = [etype, 0, 0, len(chunk), form]
        d_lines.append("".join(f"{f:>8}" for f in second) + " " * 16 + f"{label:>8}" + f"{0:>8}"
                       + f"D{de + 1:>7}")
    t = f"S{len(s_lines):>7}G{len(g_lines):>7}D{len(d_lines):>7}P{len(p_lines):>7}"
    with open(path, "w") as f:
        for line in s_lines + g_lines + d_lines + p_lines:
            assert len(line) == 80, line
            f.write(line + "\n")
        f.write(f"{t:<72}T{1:>7}\n")


# Status numbers: blank/subordinate/use/hierarchy. Parameter-space curves are
# physically dependent (01) and 2D parametric (05); the other members and
# the base surfaces of trimmed surfaces are physically dependent.
DEPENDENT = "00010000"
PARAMETRIC = "00010500"
INDEPENDENT = "00000000"


def reals(values):
    return [float(v) for v in values]


def line(name, a, b, status=DEPENDENT, **opts):
    return (name, 110, 0, reals([*a, *b]), {"status": status, **opts})


def composite(name, members, status=DEPENDENT):
    return (name, 102, 0, [len(members), *("@" + m for m in members)], {"status": status})


def square_lines(prefix, corners, status):
    """Four lines round the corners and the composite over them."""
    names = [f"{prefix}{k}" for k in range(1, 5)]
    out = [line(names[k], corners[k], corners[(k + 1) % 4], status) for k in range(4)]
    return out + [composite(prefix + "c", names, status)]


def polyline_126(name, points, status=DEPENDENT, planar_normal=(0, 0, 1), **opts):
    """A degree-1 B-spline curve through the points (a closed polyline when
    the last point is the first)."""
    k = len(points) - 1
    knots = [0] + list(range(k + 1)) + [k]
    closed = 1 if points[0] == points[-1] else 0
    params = [k, 1, 1, closed, 1, 0, *reals(knots), *reals([1] * (k + 1))]
    for p in points:
        params += reals(p)
    params += reals([0, k, *planar_normal])
    return (name, 126, 0, params, {"status": status, **opts})


def bilinear_patch(name, corners, status=DEPENDENT):
    """A degree-1 128 over [0,1]^2; corners (0,0), (1,0), (0,1), (1,1)."""
    params = [1, 1, 1, 1, 0, 0, 1, 0, 0, *reals([0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1])]
    for c in corners:
        params += reals(c)
    params += reals([0, 1, 0, 1])
    return (name, 128, 0, params, {"status": status})


def circle(name, centre, radius, z=0, status=DEPENDENT, **opts):
    """A whole circle (start = end) in the plane z, counter-clockwise."""
    start = (centre[0] + radius, centre[1])
    return (name, 100, 0, reals([z, *centre, *start, *start]), {"status": status, **opts})


def curve_on_surface(name, surface, p_curve, m_curve):
    """142 made by projection (1), the parameter curve preferred (1); a model
    curve of None is the null pointer 0."""
    m = "@" + m_curve if m_curve else 0
    return (name, 142, 0, [1, "@" + surface, "@" + p_curve, m, 1], {"status": DEPENDENT})


def trimmed(name, surface, outer, inners):
    n1 = 1 if outer else 0
    o = "@" + outer if outer else 0
    return (name, 144, 0, ["@" + surface, n1, len(inners), o, *("@" + i for i in inners)],
            {"status": INDEPENDENT})


def translation(name, t):
    return (name, 124, 0, reals([1, 0, 0, t[0], 0, 1, 0, t[1], 0, 0, 1, t[2]]), {"status": DEPENDENT})


def bspline_patch(name, degree, knots, heights, status=DEPENDENT):
    """A polynomial 128 of the degree both ways over [0,1]^2 on one knot
    vector, its control points above the Greville points of the square
    [0,10]^2 (so x = 10 u, y = 10 v) at heights[j][i] (i along u)."""
    k = len(heights) - 1
    greville = [sum(knots[i + 1:i + 1 + degree]) / degree for i in range(k + 1)]
    params = [k, k, degree, degree, 0, 0, 1, 0, 0, *reals(knots), *reals(knots), *reals([1] * (k + 1) ** 2)]
    for j in range(k + 1):
        for i in range(k + 1):
            params += reals([10 * greville[i], 10 * greville[j], heights[j][i]])
    params += reals([0, 1, 0, 1])
    return (name, 128, 0, params, {"status": status})


FLAT = [(0, 0, 0), (10, 0, 0), (0, 10, 0), (10, 10, 0)]
UNIT = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]

# A rounded square in the parameter plane: a closed quadratic B-spline
# within [0.6, 0.8]^2 (its spans meet at the side midpoints).
ROUNDED = [(0.8, 0.7, 0), (0.8, 0.8, 0), (0.6, 0.8, 0), (0.6, 0.6, 0), (0.8, 0.6, 0), (0.8, 0.7, 0)]
rounded_params = [5, 2, 1, 1, 1, 0, *reals([0, 0, 0, 1, 2, 3, 4, 4, 4]), *reals([1] * 6)]
for p in ROUNDED:
    rounded_params += reals(p)
rounded_params += reals([0, 4, 0, 0, 1])

write_iges("flat_patch_holes.igs", [
    "Flat B-spline patch z = 0 over [0,10]x[0,10], trimmed by the parameter",
    "square with a round hole at (3,3) r 1 and a rounded-square hole in",
    "[6,8]x[6,8].",
], [
    bilinear_patch("patch", FLAT),
    *square_lines("edge", UNIT, PARAMETRIC),
    polyline_126("outerm", [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0), (0, 0, 0)]),
    curve_on_surface("outer", "patch", "edgec", "outerm"),
    translation("move", (0.3, 0.3, 0)),
    circle("holep", (0, 0), 0.1, status=PARAMETRIC, xf="move"),
    circle("holem", (3, 3), 1),
    curve_on_surface("hole", "patch", "holep", "holem"),
    ("roundp", 126, 0, rounded_params, {"status": PARAMETRIC}),
    curve_on_surface("round", "patch", "roundp", None),
    trimmed("trimmed", "patch", "outer", ["hole", "round"]),
])

# Planes bounded by a closed curve: z = 0 within the square [0,10]^2; a
# plane tilted about x (cos 0.6, sin 0.8) and moved to (20, 0, 5), bounded by
# the square [0,4]^2 of its own coordinates; two whose bounding curves are
# degenerate: a single line (two points) and a polyline of one repeated point.
C, S = 0.6, 0.8
write_iges("one_trimmed_patch.igs", [
    "Flat B-spline patch z = 0 over [0,10]x[0,10], trimmed by its parameter",
    "square: one base surface under one trimmed surface.",
], [
    bilinear_patch("patch", FLAT),
    *square_lines("edge", UNIT, PARAMETRIC),
    curve_on_surface("outer", "patch", "edgec", None),
    trimmed("trimmed", "patch", "outer", []),
])

write_iges("bounded_planes.igs", [
    "Bounded planes: a square in z = 0, a tilted square moved by a 124, a",
    "plane bounded by one line and one bounded by a polyline of one point.",
], [
    *square_lines("side", [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)], DEPENDENT),
    ("flat", 108, 1, [*reals([0, 0, 1, 0]), "@sidec", *reals([5, 5, 0, 1])], {"status": INDEPENDENT}),
    polyline_126("tiltb", [(0, 0, 0), (4, 0, 0), (4, 4, 0), (0, 4, 0), (0, 0, 0)]),
    ("tilt", 124, 0, reals([1, 0, 0, 20, 0, C, -S, 0, 0, S, C, 5]), {"status": DEPENDENT}),
    ("tilted", 108, 1, [*reals([0, 0, 1, 0]), "@tiltb", *reals([2, 2, 0, 1])], {"status": INDEPENDENT, "xf": "tilt"}),
    line("lineb", (30, 0, 1), (35, 0, 1)),
    ("online", 108, 1, [*reals([0, 0, 1, 1]), "@lineb", *reals([32, 0, 1, 1])], {"status": INDEPENDENT}),
    polyline_126("pointb", [(40, 0, 2)] * 4),
    ("onpoint", 108, 1, [*reals([0, 0, 1, 2]), "@pointb", *reals([40, 0, 2, 1])], {"status": INDEPENDENT}),
])

# A ruled surface between the lines y = 0 and y = 10 of z = 0 (x from 0 to
# 10), trimmed by its parameter square with a round hole at (5,5) r 2.
write_iges("ruled_trimmed.igs", [
    "Ruled surface z = 0 over [0,10]x[0,10] between two lines, trimmed by",
    "its parameter square with a round hole at (5,5) r 2.",
], [
    line("rail1", (0, 0, 0), (10, 0, 0)),
    line("rail2", (0, 10, 0), (10, 10, 0)),
    ("ruled", 118, 0, ["@rail1", "@rail2", 0, 0], {"status": DEPENDENT}),
    *square_lines("edge", UNIT, PARAMETRIC),
    curve_on_surface("outer", "ruled", "edgec", None),
    circle("holep", (0.5, 0.5), 0.2, status=PARAMETRIC),
    curve_on_surface("hole", "ruled", "holep", None),
    trimmed("trimmed", "ruled", "outer", ["hole"]),
])

# The flat patch again, twice trimmed: by a square 5 % beyond its parameter
# square on every side, and by its whole domain (no outer boundary) with a
# round hole at (5,5) r 2.
write_iges("outside_domain.igs", [
    "Flat B-spline patch z = 0 over [0,10]x[0,10]: trimmed by a square 5 %",
    "beyond its domain, and by its domain (N1 = 0) with a hole at (5,5) r 2.",
], [
    bilinear_patch("patch", FLAT),
    *square_lines("wide", [(-0.05, -0.05, 0), (1.05, -0.05, 0), (1.05, 1.05, 0), (-0.05, 1.05, 0)],
                  PARAMETRIC),
    curve_on_surface("outer", "patch", "widec", None),
    trimmed("beyond", "patch", "outer", []),
    circle("holep", (0.5, 0.5), 0.2, status=PARAMETRIC),
    curve_on_surface("hole", "patch", "holep", None),
    trimmed("domain", "patch", None, ["hole"]),
])

# The flat patch offset by 1 along its normal (+z) and trimmed by the
# offset's domain (no outer boundary) with a round hole at (3,3) r 1.
write_iges("offset_trimmed.igs", [
    "Flat B-spline patch z = 0 over [0,10]x[0,10] offset to z = 1, trimmed",
    "by its domain (N1 = 0) with a round hole at (3,3) r 1.",
], [
    bilinear_patch("patch", FLAT),
    ("offset", 140, 0, [*reals([0, 0, 1, 1]), "@patch"], {"status": DEPENDENT}),
    circle("holep", (0.3, 0.3), 0.1, status=PARAMETRIC),
    curve_on_surface("hole", "offset", "holep", None),
    trimmed("trimmed", "offset", None, ["hole"]),
])

# A cylinder of radius 5 from z = 0 to z = 10 (a line revolved a whole turn
# about the z axis), trimmed by its domain with a hole round (t, theta) =
# (0.5, pi), radius 0.2 in its own parameters: about (-5, 0, 5) in model
# space, 4 high and 2 wide.
write_iges("revolution_trimmed.igs", [
    "Cylinder r 5, z 0 to 10, revolved about the z axis, trimmed by its",
    "domain with a hole at (t, theta) = (0.5, pi), radius 0.2: (-5, 0, 5).",
], [
    line("axis", (0, 0, 0), (0, 0, 1)),
    line("wall", (5, 0, 0), (5, 0, 10)),
    ("cylinder", 120, 0, ["@axis", "@wall", *reals([0, 2 * math.pi])], {"status": DEPENDENT}),
    circle("holep", (0.5, math.pi), 0.2, status=PARAMETRIC),
    curve_on_surface("hole", "cylinder", "holep", None),
    trimmed("trimmed", "cylinder", None, ["hole"]),
])

# A biquadratic patch over [0,10]^2 on the uneven knots (0, 0, 0, 0.2, 1, 1,
# 1), raised in its middle, trimmed by its parameter square with two round
# holes across the knot line u = 0.2, 0.3 apart in model space: the grid
# lines of the surface lie closer on one side of the knot than on the other.
CURVED_KNOTS = [0, 0, 0, 0.2, 1, 1, 1]
CURVED_HEIGHTS = [[0, 0, 0, 0], [0, 3, 2, 0], [0, 2, 1, 0], [0, 0, 0, 0]]
CURVED_HOLES = [((0.2, 0.45), 0.12), ((0.2, 0.72), 0.12)]
write_iges("curved_patch_holes.igs", [
    "Biquadratic B-spline patch over [0,10]x[0,10] on uneven knots, raised",
    "in its middle, trimmed by its parameter square with two round holes",
    "at (2,4.5) and (2,7.2), r 1.2.",
], [
    bspline_patch("patch", 2, CURVED_KNOTS, CURVED_HEIGHTS),
    *square_lines("edge", UNIT, PARAMETRIC),
    circle("hole1p", CURVED_HOLES[0][0], CURVED_HOLES[0][1], status=PARAMETRIC),
    curve_on_surface("hole1", "patch", "hole1p", None),
    circle("hole2p", CURVED_HOLES[1][0], CURVED_HOLES[1][1], status=PARAMETRIC),
    curve_on_surface("hole2", "patch", "hole2p", None),
    curve_on_surface("outer", "patch", "edgec", None),
    trimmed("trimmed", "patch", "outer", ["hole1", "hole2"]),
])

if __name__ == "__main__":
    assert math.isclose(C * C + S * S, 1.0)
