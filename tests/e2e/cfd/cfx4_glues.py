#!/usr/bin/env python3
"""The glues of a CFX4 grid file, read from its fixed columns and checked
against the file's own vertex lines.

read_geo(path) returns the blocks (vertex counts and points), the patches and
the glues of the file. check_glues(geo) asserts what a glue must be: two
BLKBDY patches, each a face of its block whose points are all distinct (a
side that holds a point twice is what cfx4ToFoam cannot merge), the two faces
node on node through the glue's axis codes, the normal codes of a high face
against a low one forward and of two like faces reversed, not two planes of
one block folded together, and no face sharing a cell with another glue's
face. It returns the glues; joined_cells(glues) sums their cells per pair of
blocks, as "1-2:16".

    cfx4_glues.py FILE.geo...   prints each file's glues
"""
import itertools

from tascflow_interfaces import face_cells

# The fields of the lines, as the file writes them.
_PATCH_RANGE = [5, 6, 6, 6, 6, 6, 6, 9, 8]
_GLUE = [5, 5, 5, 6, 6, 6, 15, 5]


def _fields(line, widths):
    out, at = [], 0
    for w in widths:
        out.append(line[at:at + w])
        at += w
    return out


def read_geo(path):
    lines = open(path).read().splitlines()
    assert lines[0] == "/* GRID FILE FOR FLOW 3D( REL 3 ) FROM Hexforge */", lines[0]
    nblock, npatch, nglue, _, _ = (int(v) for v in lines[1].split())
    at = lines.index("/* BLOCK NAMES AND SIZE (NI,NJ,NK) */") + 1
    sizes = []
    for b in range(nblock):
        cells = [int(v) for v in lines[at + b][32:].split()]
        sizes.append(tuple(c + 1 for c in cells))
    at = lines.index("/* PATCH TYPE, NAME, NO., RANGE, DIREC, BLK NO, AND LABEL */") + 1
    patches = {}
    for p in range(npatch):
        head, rng = lines[at + 2 * p], lines[at + 2 * p + 1]
        number = int(head[41:])
        values = [int(v) for v in _fields(rng, _PATCH_RANGE)]
        patches[number] = {"type": head[:6].rstrip(), "name": head[8:40].rstrip(), "range": values[:6],
                           "direction": values[6], "block": values[7], "label": values[8]}
    at = lines.index("/* BLOCK TO BLOCK GLUEING INFORMATION */") + 1
    glues = []
    for g in range(nglue):
        f = _fields(lines[at + g], _GLUE)
        assert f[1].strip() == "" and f[6].strip() == "", lines[at + g]
        glues.append({"patches": (int(f[0]), int(f[2])), "axes": tuple(int(v) for v in f[3:6]),
                      "number": int(f[7])})
    points = []
    for b in range(nblock):
        head = lines.index("/* VERTEX CO-ORDS (X,Y,Z) FOR BLOCK %5d */" % (b + 1))
        ni, nj, nk = sizes[b]
        block = [tuple(float(v) for v in lines[head + 1 + n].split()) for n in range(ni * nj * nk)]
        points.append(block)
    assert lines[-1] == "/* *** LAST LINE OF GRID FILE *** */", lines[-1]
    return {"sizes": sizes, "patches": patches, "glues": glues, "points": points}


def point(geo, block, node):
    """The coordinates of vertex (i, j, k) (from 1) of block (from 1)."""
    ni, nj, _ = geo["sizes"][block - 1]
    i, j, k = node
    return geo["points"][block - 1][(i - 1) + ni * ((j - 1) + nj * (k - 1))]


def face_nodes(patch):
    """The fixed axis (0-2), its vertex index, and the vertex ranges of a
    2-D patch: cell ranges, and the fixed cell index by its direction code."""
    r, d = patch["range"], patch["direction"]
    assert 1 <= d <= 6, "patch %s has direction %d" % (patch["name"], d)
    fixed = (d - 1) % 3
    lo, hi = [r[0], r[2], r[4]], [r[1], r[3], r[5]]
    assert lo[fixed] == hi[fixed], "patch %s is no face: %s" % (patch["name"], r)
    ranges = []
    for a in range(3):
        if a == fixed:
            v = lo[a] + 1 if d <= 3 else lo[a]
            ranges.append((v, v))
        else:
            ranges.append((lo[a], hi[a] + 1))
    return fixed, ranges


def _nodes(ranges):
    return list(itertools.product(*[range(r[0], r[1] + 1) for r in ranges]))


def glue_pairs(geo, glue):
    """The vertex pairs of a glue: each vertex of the first side with the
    vertex of the second that the axis codes give it."""
    first, second = (geo["patches"][n] for n in glue["patches"])
    fixed1, r1 = face_nodes(first)
    fixed2, r2 = face_nodes(second)
    axes = glue["axes"]
    assert sorted((t - 1) % 3 for t in axes) == [0, 1, 2], "glue %d: axes %s" % (glue["number"], axes)
    assert (axes[fixed1] - 1) % 3 == fixed2, "glue %d: normal axes %s" % (glue["number"], axes)
    like_faces = (first["direction"] <= 3) == (second["direction"] <= 3)
    assert (axes[fixed1] > 3) == like_faces, "glue %d: normal runs %s" % (glue["number"], axes)
    for a in range(3):
        b = (axes[a] - 1) % 3
        assert r1[a][1] - r1[a][0] == r2[b][1] - r2[b][0], "glue %d: sides of unequal size" % glue["number"]
    pairs = []
    for n1 in _nodes(r1):
        n2 = [0, 0, 0]
        for a in range(3):
            b, reversed_ = (axes[a] - 1) % 3, axes[a] > 3
            step = n1[a] - r1[a][0]
            n2[b] = r2[b][1] - step if reversed_ else r2[b][0] + step
        pairs.append((n1, tuple(n2)))
    return (first["block"], second["block"]), (fixed1, fixed2), pairs


def check_glues(geo):
    found = []
    held = {}
    for glue in geo["glues"]:
        sides = [geo["patches"][n] for n in glue["patches"]]
        where = "glue %d of patches %s" % (glue["number"], glue["patches"])
        assert all(s["type"] == "BLKBDY" for s in sides), "%s: not two BLKBDY patches" % where
        blocks, fixed, pairs = glue_pairs(geo, glue)
        where += " (blocks %d-%d)" % blocks
        for side in (0, 1):
            points = [point(geo, blocks[side], p[side]) for p in pairs]
            assert len(set(points)) == len(points), "%s: side %d holds a point twice" % (where, side + 1)
        for u, v in pairs:
            pu, pv = point(geo, blocks[0], u), point(geo, blocks[1], v)
            assert pu == pv, "%s: vertex %s at %s glued to %s at %s" % (where, u, pu, v, pv)
        if blocks[0] == blocks[1] and fixed[0] == fixed[1]:
            axis = fixed[0]
            folded = True
            for u, v in pairs:
                step = 1 if v[axis] >= u[axis] else -1
                line = [tuple(n if d == axis else u[d] for d in range(3)) for n in range(u[axis], v[axis] + step, step)]
                if any(u[d] != v[d] for d in range(3) if d != axis) or \
                        len({point(geo, blocks[0], n) for n in line}) != 1:
                    folded = False
                    break
            assert not folded, "%s: two planes of one block folded together" % where
        cells = 0
        for side in (0, 1):
            for cell in face_cells(blocks[side], [p[side] for p in pairs], fixed[side]):
                assert cell not in held, "%s: cell %s is in glue %d too" % (where, cell, held[cell])
                held[cell] = glue["number"]
                cells += side == 0
        found.append({"blocks": blocks, "cells": cells})
    return found


def joined_cells(glues):
    """The cells the glues join per pair of blocks (the lower first), as
    "1-1:4 1-2:16", pairs in order."""
    total = {}
    for g in glues:
        key = tuple(sorted(g["blocks"]))
        total[key] = total.get(key, 0) + g["cells"]
    return " ".join("%d-%d:%d" % (k[0], k[1], total[k]) for k in sorted(total))


if __name__ == "__main__":
    import sys
    for path in sys.argv[1:]:
        print(path, joined_cells(check_glues(read_geo(path))))
