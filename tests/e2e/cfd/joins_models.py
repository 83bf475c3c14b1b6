#!/usr/bin/env python3
"""Small multi-part models made from a seed, for the joins property test.

Each family makes a model of parts whose faces meet node on node: blocks
stacked, cut by supblk or sheared and turned by pa (also 1e3 to 1e6 off the
origin), cylinders and full turns starting at any angle, stacked, nested,
side by side, shifted round the axis, cut in pieces, turned about x or y by
lct, a block turned onto a cylinder's end; and a leaning block that tp
folds onto itself. A model is a dictionary:
its family, its parts (each writes its own command lines), the tolerance of
its tp (None: no tp), a twin key shared by the two forms (one part cut by
supblk, or one part a piece joined by tp) of one geometry, and the pairs of
parts whose faces share nodes that do not meet one to one (which the writers
must tell).

    model(seed, number) -> the model of that number
    command_file(model) -> the command file that writes it under cfx4, then
    under tascflow
    centred(model) -> the model without the offset of its parts (the model
    moved near the origin), None for a model of none
"""
import copy
import math
import random
import zlib


def _num(v, digits=7):
    """A coordinate as typed: seven significant digits (or DIGITS), no minus
    zero."""
    text = "%.*g" % (digits, v)
    return "0" if text in ("-0", "0") else text


def _line(values):
    return " ".join(str(v) for v in values) + " ;"


class Part:
    """A block or cylinder part: full index lists, the coordinates at the
    reduced indices, the place of each reduced node (block parts: a map of the
    regular point, set by pa) and the cuts into super blocks (reduced indices
    from 1 where a cut lies, per axis; None: no supblk)."""

    def __init__(self, kind, idx, coords, place=None, cuts=None, digits=7, turn=None):
        self.kind, self.idx, self.coords, self.place, self.cuts = kind, idx, coords, place, cuts
        # The significant digits of the placed coordinates, a turn of the part
        # by its local system ("rx 90": a quarter about x; None: none), and an
        # offset added to every placed coordinate.
        self.digits, self.turn, self.offset = digits, turn, 0.0

    def blocks(self):
        if self.cuts is None:
            return 1
        n = 1
        for c in self.cuts:
            n *= len(c) + 1
        return n

    def lines(self):
        out = ["%s %s %s %s" % (self.kind, _line(self.idx[0]), _line(self.idx[1]), _line(self.idx[2])),
               "%s %s %s" % tuple(_line(_num(v) for v in c) for c in self.coords)]
        if self.place is not None:
            for k, z in enumerate(self.coords[2], 1):
                for j, y in enumerate(self.coords[1], 1):
                    for i, x in enumerate(self.coords[0], 1):
                        p = [v + self.offset for v in self.place((x, y, z))]
                        out.append("pa %d %d %d xyz %s %s %s" % ((i, j, k) + tuple(_num(v, self.digits) for v in p)))
        if self.cuts is not None:
            bounds = [[1] + list(c) + [len(self.coords[a])] for a, c in enumerate(self.cuts)]
            for k in range(len(bounds[2]) - 1):
                for j in range(len(bounds[1]) - 1):
                    for i in range(len(bounds[0]) - 1):
                        out.append("supblk %d %d %d %d %d %d" % (bounds[0][i], bounds[1][j], bounds[2][k],
                                                                 bounds[0][i + 1], bounds[1][j + 1], bounds[2][k + 1]))
        if self.turn is not None:
            out += ["lct 1 %s ;" % self.turn, "lrep 1 ;"]
        out.append("endpart")
        return out


def _indices(steps):
    """Full index list from the cells of each reduced interval."""
    idx = [1]
    for s in steps:
        idx.append(idx[-1] + s)
    return idx


def _pieces(kind, steps, coords, cuts, place, one_part):
    """One structured box of reduced intervals, cut at reduced indices: one
    part cut by supblk, or one part a piece."""
    if one_part:
        return [Part(kind, [_indices(s) for s in steps], coords, place, cuts)]
    bounds = [[1] + list(c) + [len(coords[a])] for a, c in enumerate(cuts)]
    parts = []
    for k in range(len(bounds[2]) - 1):
        for j in range(len(bounds[1]) - 1):
            for i in range(len(bounds[0]) - 1):
                lo = (bounds[0][i], bounds[1][j], bounds[2][k])
                hi = (bounds[0][i + 1], bounds[1][j + 1], bounds[2][k + 1])
                parts.append(Part(kind, [_indices(steps[a][lo[a] - 1:hi[a] - 1]) for a in range(3)],
                                  [coords[a][lo[a] - 1:hi[a]] for a in range(3)], place))
    return parts


def _cuts(rng, reduced, at_least_one):
    """Cut positions among the inner reduced indices 2..reduced-1."""
    inner = list(range(2, reduced))
    cuts = sorted(c for c in inner if rng.random() < 0.6)
    if at_least_one and not cuts and inner:
        cuts = [rng.choice(inner)]
    return cuts


def _turn_pieces(rng, cells, pieces):
    """The cells of each piece of a full turn cut in PIECES: one block, or
    pieces each below a half turn (wide_arc makes the half turns)."""
    if pieces == 1:
        return [cells]
    while True:
        cuts = sorted(rng.sample(range(1, cells), pieces - 1))
        steps = [b - a for a, b in zip([0] + cuts, cuts + [cells])]
        if max(steps) * 2 < cells:
            return steps


def _grid_axis(rng, reduced):
    steps = [rng.randint(1, 2) for _ in range(reduced - 1)]
    start = rng.choice([0, 0, 0.5, -1.25])
    coords = [start]
    for _ in steps:
        coords.append(coords[-1] + rng.choice([0.5, 0.75, 1.0]))
    return steps, coords


def _rotation(rng):
    """A proper rotation about a random axis."""
    ax = [rng.uniform(-1, 1) for _ in range(3)]
    n = math.sqrt(sum(a * a for a in ax)) or 1.0
    x, y, z = (a / n for a in ax)
    t = rng.uniform(0, 2 * math.pi)
    c, s, C = math.cos(t), math.sin(t), 1 - math.cos(t)
    return [[c + x * x * C, x * y * C - z * s, x * z * C + y * s],
            [y * x * C + z * s, c + y * y * C, y * z * C - x * s],
            [z * x * C - y * s, z * y * C + x * s, c + z * z * C]]


def _jitter(p, size):
    """A small displacement that depends on the regular point alone, so that
    every part holding the node moves it alike."""
    h = zlib.crc32(repr(tuple(round(v, 6) for v in p)).encode()) & 0xffffff
    return tuple(size * (((h >> (8 * a)) & 0xff) / 255.0 - 0.5) for a in range(3))


def _block_map(rng, shear, turn, jitter, lean=None):
    """The place of a regular point: sheared, turned and shifted, each node
    perhaps moved a little (which bends faces but keeps them shared). LEAN
    (the cell size along each axis) leans cells along one axis by about one
    cell over the height of a squashed other, so that a face's cells have a
    diagonal far shorter than their edges."""
    s = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    if lean:
        a, b = lean[3]
        s[a][b] = rng.choice([-1, 1]) * lean[a] / lean[b] * rng.uniform(0.9, 1.1)
        s[b][b] = lean[a] / lean[b] * rng.uniform(0.15, 0.3)
    elif shear:
        # Leaning down to some 15 degrees off the face, and perhaps squashed.
        for a, b in rng.sample([(0, 1), (0, 2), (1, 2), (1, 0), (2, 0), (2, 1)], rng.randint(1, 2)):
            s[a][b] = rng.choice([-1, 1]) * rng.uniform(0.25, 3.5)
        squash = rng.randrange(4)
        if squash < 3:
            for a in range(3):
                s[a][squash] *= 0.3
    r = _rotation(rng) if turn else [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    m = [[sum(r[a][c] * s[c][b] for c in range(3)) for b in range(3)] for a in range(3)]
    shift = [rng.choice([0, 0.5, 3.0]) for _ in range(3)]
    size = 0.05 if jitter else 0.0

    def place(p):
        q = [sum(m[a][b] * p[b] for b in range(3)) + shift[a] for a in range(3)]
        if size:
            q = [q[a] + d for a, d in enumerate(_jitter(p, size))]
        return q
    return place


# Each family: (rng, one_part) -> (parts, tp tolerance). Families that have
# a one-part form name it in TWINNED; their twins share the geometry.

def _blocks(rng, one_part, shear, turn, lean=False):
    reduced = [rng.randint(2, 3) for _ in range(3)]
    if lean:
        size = [rng.choice([0.25, 0.5]) for _ in range(3)]
        steps = [[rng.randint(1, 2) for _ in range(n - 1)] for n in reduced]
        coords = [[sum(steps[a][:m]) * size[a] for m in range(reduced[a])] for a in range(3)]
    else:
        axes = [_grid_axis(rng, n) for n in reduced]
        steps, coords = [a[0] for a in axes], [a[1] for a in axes]
    cuts = [_cuts(rng, n, False) for n in reduced]
    if lean:
        # Lean within the faces of the cuts: across the third axis alone.
        a, b, c = rng.sample(range(3), 3)
        size.append((a, b))
        cuts[a] = cuts[b] = []
    if not any(cuts):
        a = c if lean else rng.choice([a for a in range(3) if reduced[a] >= 3] or [0])
        if reduced[a] < 3:
            reduced[a] = 3
            steps[a].append(1)
            coords[a].append(coords[a][-1] + (size[a] if lean else 0.5))
        cuts[a] = [2]
    place = None
    if shear or turn:
        place = _block_map(rng, shear, turn, shear and not lean and rng.random() < 0.5, size if lean else None)
    parts = _pieces("block", steps, coords, cuts, place, one_part)
    return parts, None if one_part and rng.random() < 0.5 else 0.001


def blocks_plain(rng, one_part):
    return _blocks(rng, one_part, False, False)


def blocks_turned(rng, one_part):
    return _blocks(rng, one_part, False, True)


def blocks_sheared(rng, one_part):
    return _blocks(rng, one_part, True, rng.random() < 0.5, rng.random() < 0.6)


def _arc_axis(start, steps, step):
    """The angles at the reduced indices of STEPS cells each."""
    coords = [start]
    for s in steps:
        coords.append(coords[-1] + s * step)
    return steps, coords


def _cylinder_box(rng, full_turn, from_axis):
    """Radial, angular and axial reduced intervals of a cylinder part."""
    if from_axis:
        r_steps, r = [rng.randint(1, 2)], [0, rng.choice([1, 1.5])]
    else:
        r_steps = [rng.randint(1, 2) for _ in range(rng.randint(1, 2))]
        r = [rng.choice([0.5, 1])]
        for _ in r_steps:
            r.append(r[-1] + rng.choice([0.5, 1]))
    step = 360.0 / rng.choice([8, 12]) if full_turn else rng.choice([15.0, 22.5, 30.0, 40.0])
    start = round(rng.uniform(-180, 360), 1)
    if full_turn:
        total = int(round(360 / step))
        t_steps = _turn_pieces(rng, total, rng.choice([1, 3, 4]))
    else:
        # Below a half turn: wide_arc makes the wider ones.
        t_steps = [rng.randint(1, 2) for _ in range(rng.randint(1, 2))]
    t_steps, t = _arc_axis(start, t_steps, step)
    z_steps = [rng.randint(1, 2) for _ in range(rng.randint(1, 2))]
    z = [rng.choice([0, -0.5])]
    for _ in z_steps:
        z.append(z[-1] + rng.choice([0.5, 1]))
    return [r_steps, t_steps, z_steps], [r, t, z], step


def _cylinder_cut(rng, one_part, full_turn, from_axis):
    steps, coords, _ = _cylinder_box(rng, full_turn, from_axis)
    # Cut across the axis (stacked), across the radius (nested) or round
    # the axis (side by side); a full turn cut round the axis is closed by tp.
    choices = [2] + ([0] if len(coords[0]) > 2 else []) + ([1] if len(coords[1]) > 2 else [])
    if len(coords[2]) == 2:
        steps[2] = [1, steps[2][0]]
        coords[2] = [coords[2][0], coords[2][0] + 0.5, coords[2][1] + 0.5]
    axis = rng.choice(choices)
    cuts = [[], [], []]
    cuts[axis] = list(range(2, len(coords[axis])))
    tp = None if one_part and not full_turn and rng.random() < 0.5 else 0.001
    return _pieces("cylinder", steps, coords, cuts, None, one_part), tp


def arcs_cut(rng, one_part):
    return _cylinder_cut(rng, one_part, False, False)


def turns_cut(rng, one_part):
    return _cylinder_cut(rng, one_part, True, False)


def axis_arcs_cut(rng, one_part):
    """Arcs from the axis (a face of them is a line, faces across the axis
    hold cells of three corners) stacked along it."""
    full_turn = rng.random() < 0.3
    steps, coords, _ = _cylinder_box(rng, full_turn, True)
    steps[2] = [rng.randint(1, 2), rng.randint(1, 2)]
    coords[2] = [0, 0.5, 1.5]
    cuts = [[], [], [2]]
    # A full turn's seam is closed by tp alone.
    return _pieces("cylinder", steps, coords, cuts, None, one_part), None if one_part and not full_turn else 0.001


def _cylinder(steps, coords):
    return Part("cylinder", [_indices(s) for s in steps], coords)


def arcs_offset(rng, one_part):
    """Two arcs of one angular step stacked or nested, the second started
    some cells on: they meet in the cells both span."""
    step = rng.choice([15.0, 20.0, 30.0])
    start = round(rng.uniform(-90, 270), 1)
    n1, n2 = rng.randint(2, 4), rng.randint(2, 4)
    shift = rng.randint(-n2 + 1, n1 - 1)
    r_steps = [rng.randint(1, 2)]
    z_steps = [rng.randint(1, 2)]
    first = _cylinder([r_steps, [n1], z_steps], [[0.5, 1], [start, start + n1 * step], [0, 1]])
    s2 = start + shift * step
    if rng.random() < 0.5:
        second = _cylinder([r_steps, [n2], [rng.randint(1, 2)]], [[0.5, 1], [s2, s2 + n2 * step], [1, 1.5]])
    else:
        second = _cylinder([[rng.randint(1, 2)], [n2], z_steps], [[1, 1.75], [s2, s2 + n2 * step], [0, 1]])
    return [first, second], 0.001


def turns_shifted(rng, one_part):
    """Two full turns stacked or nested, the second started a whole number
    of cells on: their shared face meets node on node, its index map a
    cyclic shift. Either may be cut round the axis by supblk."""
    cells = rng.choice([8, 12])
    step = 360.0 / cells
    start = round(rng.uniform(-180, 360), 1)
    parts = []
    for n, shift in enumerate((0, rng.randint(1, cells - 1))):
        pieces = rng.choice([1, 1, 3, 4])
        s = start + shift * step
        t_steps = _turn_pieces(rng, cells, pieces)
        t = [s + step * sum(t_steps[:p]) for p in range(pieces + 1)]
        if n == 1 and rng.random() < 0.5:
            rz, z = [rng.randint(1, 2)], [1, rng.choice([1.5, 2])]
            r_box = [[1], [0.5, 1]]
        elif n == 1:
            rz, z = [1], [0, 1]
            r_box = [[rng.randint(1, 2)], [1, 1.5]]
        else:
            rz, z = [1], [0, 1]
            r_box = [[1], [0.5, 1]]
        cuts = [[], list(range(2, pieces + 1)), []] if pieces > 1 else None
        parts.append(Part("cylinder", [_indices(r_box[0]), _indices(t_steps), _indices(rz)],
                          [r_box[1], t, z], None, cuts))
    return parts, 0.001


def turn_on_cut_turn(rng, one_part):
    """A full turn cut in pieces by supblk, on a full turn of one block (or
    of other pieces) of the same cells, both started at one angle."""
    cells = rng.choice([8, 12])
    step = 360.0 / cells
    start = round(rng.uniform(-180, 360), 1)
    parts = []
    for z in ([0, 1], [1, 2]):
        pieces = rng.choice([3, 4]) if z[0] == 0 else rng.choice([1, 1, 3])
        t_steps = _turn_pieces(rng, cells, pieces)
        t = [start + step * sum(t_steps[:p]) for p in range(pieces + 1)]
        cuts = [[], list(range(2, pieces + 1)), []] if pieces > 1 else None
        parts.append(Part("cylinder", [[1, 3], _indices(t_steps), [1, 3]], [[0.5, 1], t, z], None, cuts))
    return parts, 0.001


def arc_and_block(rng, one_part):
    """An arc with a block turned by pa onto the plane face at its start,
    and perhaps another at its end: the block's face meets the arc's end
    face node on node."""
    step = rng.choice([15.0, 30.0, 45.0])
    start = round(rng.uniform(-180, 360), 1)
    n = rng.randint(1, 3)
    r_cells, z_cells = rng.randint(1, 3), rng.randint(1, 2)
    r0, r1, z1 = 0.5, rng.choice([1.0, 1.5]), rng.choice([0.5, 1.0])
    parts = [_cylinder([[r_cells], [n], [z_cells]], [[r0, r1], [start, start + n * step], [0, z1]])]
    ends = [(start, -1)] + ([(start + n * step, 1)] if rng.random() < 0.5 else [])
    for angle, side in ends:
        a = math.radians(angle)
        er, et = (math.cos(a), math.sin(a), 0.0), (-math.sin(a), math.cos(a), 0.0)
        length = rng.choice([0.5, 1.0])

        def place(p, er=er, et=et):
            u, v, w = p
            return [u * er[d] + v * et[d] + (w if d == 2 else 0.0) for d in range(3)]
        v = [-length, 0] if side < 0 else [0, length]
        parts.append(Part("block", [[1, 1 + r_cells], [1, 1 + rng.randint(1, 2)], [1, 1 + z_cells]],
                          [[r0, r1], v, [0, z1]], place))
    return parts, 0.001


def wide_arc(rng, one_part):
    """One cylinder block of a half turn or more, or the same cut below a
    half turn by supblk."""
    cells = rng.randint(4, 9)
    step = rng.choice([180, 190, 200, 230, 270, 300, 340]) / cells
    start = round(rng.uniform(-180, 360), 1)
    t = [start, start + cells * step]
    steps = [[1], [cells], [1]]
    coords = [[0.5, 1.5], t, [0, 1]]
    if rng.random() < 0.3:
        half = cells // 2
        steps[1] = [half, cells - half]
        coords[1] = [start, start + half * step, t[1]]
        return [Part("cylinder", [_indices(s) for s in steps], coords, None, [[], [2], []])], None
    return [_cylinder(steps, coords)], None


def blocks_finer(rng, one_part):
    """Two blocks stacked, the second's face finer (every other node shared),
    perhaps turned: no face pair meets one to one, and the writers must
    say so. The third item is the pairs of parts that must be told."""
    cells = [rng.randint(1, 2), rng.randint(1, 2)]
    finer = [rng.randint(1, 2), rng.randint(1, 2)]
    if finer == [1, 1]:
        finer[rng.randrange(2)] = 2
    place = _block_map(rng, False, True, False) if rng.random() < 0.5 else None
    y, z = [0, 1], [0, rng.choice([0.5, 1])]
    parts = [Part("block", [[1, 1 + rng.randint(1, 2)], [1, 1 + 2 * cells[0]], [1, 1 + 2 * cells[1]]],
                  [[0, 1], y, z], place),
             Part("block", [[1, 1 + rng.randint(1, 2)], [1, 1 + 2 * cells[0] * finer[0]],
                            [1, 1 + 2 * cells[1] * finer[1]]], [[1, 1.5], y, z], place)]
    return parts, 0.001, [(1, 2)]


def blocks_sheared_far(rng, one_part):
    """The sheared blocks of blocks_sheared placed 1e3 to 1e6 off the origin
    in every coordinate (typed to the 32-bit reals' digits): the file's
    digits may print the corners of short diagonals, or of whole cells,
    alike there."""
    off = 10 ** rng.uniform(3, 6)
    made = _blocks(rng, one_part, True, rng.random() < 0.5, rng.random() < 0.6)
    for p in made[0]:
        p.offset, p.digits = off, 12
    return made


def blocks_folded(rng, one_part):
    """A block whose k direction leans 0.5 to 2 degrees over its j direction,
    its j and k cells alike, or the same as two pieces side by side in i:
    the j-low face lies just over the k-low one, and a tp above the short
    diagonals of the i faces' cells (below their edges) folds it onto it
    through the cells between, collapsing them. No face may be joined to a
    face of its own collapsed cell."""
    size = rng.choice([0.25, 0.5, 1.0])
    reduced_i = rng.randint(2, 3)
    steps_i = [rng.randint(1, 2) for _ in range(reduced_i - 1)]
    steps_jk = [rng.randint(1, 2) for _ in range(rng.randint(1, 2))]
    coords_i = [0.0]
    for _ in steps_i:
        coords_i.append(coords_i[-1] + rng.choice([0.5, 1.0]))
    coords_jk = [0.0]
    for n in steps_jk:
        coords_jk.append(coords_jk[-1] + n * size)
    angle = math.radians(rng.uniform(0.5, 2.0))
    # The finest cell's edge along j and k, and its short diagonal.
    cell = size / max(steps_jk)
    tp = min(rng.uniform(1.2, 3.0) * cell * math.sin(angle), 0.3 * cell)
    shift = [rng.choice([0, 0.5, 3.0]) for _ in range(3)]

    def place(p):
        x, y, z = p
        return [x + shift[0], y + z * math.cos(angle) + shift[1], z * math.sin(angle) + shift[2]]
    whole = reduced_i < 3 or rng.random() < 0.5
    parts = _pieces("block", [steps_i, steps_jk, steps_jk], [coords_i, coords_jk, coords_jk],
                    [[] if whole else [2], [], []], place, whole)
    for p in parts:
        p.cuts = None
    return parts, float("%.3g" % tp)


def arcs_turned(rng, one_part):
    """Arcs below a half turn, or full turns, cut and stacked, nested or
    side by side, turned a quarter about x or y (the axis along y or x)."""
    turn = rng.choice(["rx 90", "rx -90", "ry 90", "ry -90"])
    made = _cylinder_cut(rng, one_part, rng.random() < 0.5, False)
    for p in made[0]:
        p.turn = turn
    return made


def wide_arc_turned(rng, one_part):
    """wide_arc turned a quarter about x or y."""
    turn = rng.choice(["rx 90", "rx -90", "ry 90", "ry -90"])
    made = wide_arc(rng, one_part)
    for p in made[0]:
        p.turn = turn
    return made


# name -> (maker, has a one-part twin)
FAMILIES = {
    "wide_arc": (wide_arc, False),
    "blocks_plain": (blocks_plain, True),
    "blocks_turned": (blocks_turned, True),
    "blocks_sheared": (blocks_sheared, True),
    "arcs_cut": (arcs_cut, True),
    "turns_cut": (turns_cut, True),
    "axis_arcs_cut": (axis_arcs_cut, True),
    "arcs_offset": (arcs_offset, False),
    "turns_shifted": (turns_shifted, False),
    "turn_on_cut_turn": (turn_on_cut_turn, False),
    "arc_and_block": (arc_and_block, False),
    "blocks_finer": (blocks_finer, False),
    "blocks_sheared_far": (blocks_sheared_far, True),
    "blocks_folded": (blocks_folded, False),
    "arcs_turned": (arcs_turned, True),
    "wide_arc_turned": (wide_arc_turned, False),
}


def model(seed, number):
    """Model NUMBER of SEED: families in turn; a twinned family's models come
    in pairs, the one-part form first, of one geometry."""
    names = list(FAMILIES)
    name = names[number % len(names)]
    maker, twinned = FAMILIES[name]
    round_ = number // len(names)
    if twinned:
        key = "%s:%s:%d" % (seed, name, round_ // 2)
        one_part = round_ % 2 == 0
    else:
        key, one_part = "%s:%s:%d" % (seed, name, round_), False
    rng = random.Random(key)
    made = maker(rng, one_part)
    return {"seed": seed, "number": number, "family": name, "form": "cut" if one_part else "parts",
            "twin": key if twinned else None, "parts": made[0], "tp": made[1],
            "told": made[2] if len(made) > 2 else []}


def centred(m):
    if not any(p.offset for p in m["parts"]):
        return None
    moved = copy.deepcopy(m)
    for p in moved["parts"]:
        p.offset = 0.0
    moved["number"] = "%s-centred" % m["number"]
    return moved


def command_file(m):
    lines = ["cfx4"]
    for p in m["parts"]:
        lines += p.lines()
    lines.append("merge")
    if m["tp"] is not None:
        lines.append("tp %g" % m["tp"])
    lines += ["write", "merge", "tascflow", "write"]
    return "\n".join(lines) + "\n"


def block_parts(m):
    """The part of each block of the written files, blocks in order."""
    out = []
    for n, p in enumerate(m["parts"], 1):
        out += [n] * p.blocks()
    return out


if __name__ == "__main__":
    import sys
    seed = sys.argv[1] if len(sys.argv) > 1 else "1"
    for n in [int(v) for v in sys.argv[2:]] or range(len(FAMILIES)):
        m = model(seed, n)
        print("c model %d, %s, %s form" % (n, m["family"], m["form"]))
        print(command_file(m))
