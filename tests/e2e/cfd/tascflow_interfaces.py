#!/usr/bin/env python3
"""The interfaces of a TASCflow GRD file, read through grd_reader and checked
against the file's own coordinates.

interfaces(grd) returns one dictionary an interface: the two blocks and the
node pairs (local i, j, k of each side). check_interfaces(grd) asserts what
an interface must be: two faces (one local index fixed on each side) no
cell of which has two corners at one point (a face that runs once round an
axis holds its seam twice), every pair of nodes at one point, not two
planes of one block folded together (every pair joined through a line of the
block at that point), and no face sharing a cell with another interface's
face. It returns the interfaces.
"""
import itertools


def _global_index(grd, block, node):
    records = [s["record"] for s in grd["subgrids"]]
    if not records:
        return node
    r = records[block - 1]
    il, jl, kl = node
    return tuple(r[5 * d + 1] + r[5 * d + 2] * il + r[5 * d + 3] * jl + r[5 * d + 4] * kl for d in range(3))


def point(grd, block, node):
    """The coordinates of local node (i, j, k) of block (from 1)."""
    arrays = [a for a in grd["arrays"] if a["code"] in (101, 102, 103)]
    b = arrays[0]["bounds"]
    size = (b[1], b[3], b[5])
    g = _global_index(grd, block, node)
    assert all(1 <= g[d] <= size[d] for d in range(3)), (block, node, g, size)
    at = (g[0] - 1) + size[0] * ((g[1] - 1) + size[1] * (g[2] - 1))
    return tuple(a["values"][at] for a in arrays)


def block_extents(grd, block):
    records = [s["record"] for s in grd["subgrids"]]
    if not records:
        b = grd["arrays"][0]["bounds"]
        return (b[1], b[3], b[5])
    r = records[block - 1]
    return (r[0], r[5], r[10])


def interfaces(grd):
    found = []
    for section in grd["topology"]:
        if "$$$INT" not in section:
            continue
        group = section["$$$INT"]
        pointer, words = group["pointer"], group["list"]
        for n in range(group["counts"][0]):
            start, count = pointer[2 * n], pointer[2 * n + 1]
            entries = [words[start - 1 + 13 * e:start - 1 + 13 * (e + 1)] for e in range(count)]
            assert all(e[0] == 2 and e[5:7] == [0, 0] and e[11:13] == [0, 0] for e in entries), entries
            blocks = {(e[1], e[7]) for e in entries}
            assert len(blocks) == 1, blocks
            (first, second), = blocks
            found.append({"blocks": (first, second),
                          "pairs": [(tuple(e[2:5]), tuple(e[8:11])) for e in entries]})
    return found


def _fixed_axis(nodes):
    fixed = [d for d in range(3) if len({n[d] for n in nodes}) == 1]
    return fixed[0] if len(fixed) == 1 else None


def face_cells(block, nodes, fixed):
    """The cells of a face: its fixed axis and index and each cell's low corner
    (the CFX4 glue check reads its faces' cells here too)."""
    a, b = [d for d in range(3) if d != fixed]
    have = set(nodes)
    cells = set()
    for n in nodes:
        up = lambda da, db: tuple(n[d] + (da if d == a else db if d == b else 0) for d in range(3))
        if all(up(da, db) in have for da, db in itertools.product((0, 1), repeat=2)):
            cells.add((block, fixed, n[fixed], n[a], n[b]))
    return cells


def check_interfaces(grd):
    found = interfaces(grd)
    held = {}
    for number, face_pair in enumerate(found, 1):
        blocks, pairs = face_pair["blocks"], face_pair["pairs"]
        where = "interface %d of blocks %s" % (number, blocks)
        fixed = []
        for side in (0, 1):
            nodes = [p[side] for p in pairs]
            axis = _fixed_axis(nodes)
            assert axis is not None, "%s: side %d is no face: %s" % (where, side + 1, nodes)
            # A face may hold one point twice where it runs once round an
            # axis (its seam), never at two corners of one cell.
            a, b = [d for d in range(3) if d != axis]
            for cell in face_cells(blocks[side], nodes, axis):
                low = {axis: cell[2], a: cell[3], b: cell[4]}
                corners = [tuple(low[d] + (da if d == a else db if d == b else 0) for d in range(3))
                           for da, db in itertools.product((0, 1), repeat=2)]
                points = {point(grd, blocks[side], n) for n in corners}
                assert len(points) == 4, "%s: side %d has a cell with corners at one point" % (where, side + 1)
            fixed.append(axis)
        for u, v in pairs:
            pu, pv = point(grd, blocks[0], u), point(grd, blocks[1], v)
            assert pu == pv, "%s: node %s at %s paired with %s at %s" % (where, u, pu, v, pv)
        if blocks[0] == blocks[1] and fixed[0] == fixed[1]:
            axis = fixed[0]
            folded = True
            for u, v in pairs:
                same_place = all(u[d] == v[d] for d in range(3) if d != axis)
                step = 1 if v[axis] >= u[axis] else -1
                line = [tuple(n if d == axis else u[d] for d in range(3)) for n in range(u[axis], v[axis] + step, step)]
                if not same_place or len({point(grd, blocks[0], n) for n in line}) != 1:
                    folded = False
                    break
            assert not folded, "%s: two planes of one block folded together" % where
        for side in (0, 1):
            for cell in face_cells(blocks[side], [p[side] for p in pairs], fixed[side]):
                assert cell not in held, "%s: cell %s is in interface %d too" % (where, cell, held[cell])
                held[cell] = number
    return found


if __name__ == "__main__":
    import sys
    import grd_reader
    for path in sys.argv[1:]:
        for n, f in enumerate(check_interfaces(grd_reader.read_grd(path)), 1):
            print(path, n, f["blocks"], len(f["pairs"]))
