#!/usr/bin/env python3
"""Property test of the joins of both CFD writers over generated models.

Each model of joins_models.py is run through hexforge, which writes it under
cfx4 and then under tascflow. Both files are read back here, from their
formats alone (cfx4_glues.py, grd_reader.py, tascflow_interfaces.py), and the
joins they record are judged against what the files' own vertex coordinates
show:

- the run ends normally, with no error, the three files written;
- every glue and interface is sound (the readers' own checks);
- every cell face on a block's boundary whose four corners coincide, one to
  one, with the corners of another boundary cell face (within a small
  fraction of the cells' size; not the two sides of a block folded flat) is
  in a join of the two blocks;
- no join lays a face of a block on a face of the same cell (a cell that
  tp collapses between two faces of its block);
- a face pair left unjoined is excused only where the writer says a face is
  collapsed and a face there holds a cell with two corners at one point, or,
  of one block, where it says that a cell between them is collapsed and a
  cell face of one lies on a face of the same cell of the other;
- every warning of unjoined parts names parts that share points; one that
  says a face is collapsed names parts where the file shows such a face, one
  that says they meet in no rectangle of a face names parts where no cell
  face of one has its corners all on the other, and one that gives the cells
  of the two faces names faces whose shared nodes span those cells;
- a collapse told to move the model near the origin is not told of the
  model moved there (its parts' offset taken off), whose files join the
  faces that meet (judged as above), and one told another remedy still is;
- the two forms of one geometry (one part cut by supblk, or pieces joined by
  tp) join the same cells under each writer;
- on a subset, cfx4ToFoam converts the CFX4 file and checkMesh finds as many
  regions as the faces that meet make pieces, and no cell of negative volume
  unless the writer warned that cfx4ToFoam may read a block inverted or of
  cells inside out, or that tp collapses cells of the parts whose blocks
  hold every cell of negative volume (their pyramids on the faces, as
  checkMesh forms them, read back here).

    joins_property.py HEXFORGE [--models N] [--foam N] [--seed S] [--case N]
                      [--expect FAMILY:CHECK:REASON]... [--foam-lib PATH]

CHECK is cfx4, tascflow or twin: the failures of that check in that family are
known (told, not counted). Exit 0 when every other check holds.
"""
import argparse
import itertools
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "..", "io", "tasclib")]
import cfx4_glues  # noqa: E402
import grd_reader  # noqa: E402
import joins_models  # noqa: E402
import tascflow_interfaces  # noqa: E402


class Grid:
    """The blocks of a written file: vertex counts, points by (i, j, k) from
    1, and the joins, each two sides of (block, face, nodes) with the face
    as (fixed axis, fixed index)."""

    def __init__(self, sizes, points, joins):
        self.sizes, self.points, self.joins = sizes, points, joins

    def point(self, block, node):
        ni, nj, _ = self.sizes[block - 1]
        i, j, k = node
        return self.points[block - 1][(i - 1) + ni * ((j - 1) + nj * (k - 1))]


def _face_of(nodes):
    fixed = [d for d in range(3) if len({n[d] for n in nodes}) == 1]
    assert len(fixed) == 1, "a join's side is no face: %s" % nodes[:6]
    return (fixed[0], nodes[0][fixed[0]])


def read_cfx4(path):
    geo = cfx4_glues.read_geo(path)
    cfx4_glues.check_glues(geo)
    joins = []
    for glue in geo["glues"]:
        blocks, _, pairs = cfx4_glues.glue_pairs(geo, glue)
        sides = []
        for s in (0, 1):
            nodes = [p[s] for p in pairs]
            sides.append((blocks[s], _face_of(nodes), nodes))
        joins.append(sides)
    return Grid(geo["sizes"], geo["points"], joins)


def read_tascflow(path):
    grd = grd_reader.read_grd(path)
    tascflow_interfaces.check_interfaces(grd)
    arrays = [a for a in grd["arrays"] if a["code"] in (101, 102, 103)]
    b = arrays[0]["bounds"]
    size = (b[1], b[3], b[5])
    count = max(1, len(grd["subgrids"]))
    sizes, points = [], []
    for block in range(1, count + 1):
        ni, nj, nk = tascflow_interfaces.block_extents(grd, block)
        sizes.append((ni, nj, nk))
        pts = []
        for k, j, i in itertools.product(range(1, nk + 1), range(1, nj + 1), range(1, ni + 1)):
            g = tascflow_interfaces._global_index(grd, block, (i, j, k))
            at = (g[0] - 1) + size[0] * ((g[1] - 1) + size[1] * (g[2] - 1))
            pts.append(tuple(a["values"][at] for a in arrays))
        points.append(pts)
    joins = []
    for f in tascflow_interfaces.interfaces(grd):
        sides = []
        for s in (0, 1):
            nodes = [p[s] for p in f["pairs"]]
            sides.append((f["blocks"][s], _face_of(nodes), nodes))
        joins.append(sides)
    return Grid(sizes, points, joins)


class Points:
    """Points within eps of one another are one point: each gets the number
    of the first point met near it."""

    def __init__(self, eps):
        self.eps, self.cells, self.count = eps, {}, 0

    def id(self, p):
        key = tuple(int(math.floor(v / (2 * self.eps))) for v in p)
        for dk in itertools.product((-1, 0, 1), repeat=3):
            for q, n in self.cells.get(tuple(key[d] + dk[d] for d in range(3)), ()):
                if max(abs(p[d] - q[d]) for d in range(3)) <= self.eps:
                    return n
        self.count += 1
        self.cells.setdefault(key, []).append((p, self.count))
        return self.count


class Faces:
    """The cell faces on the blocks' boundaries, their corners as points,
    and which of them meet."""

    def __init__(self, grid):
        self.grid = grid
        raw = []
        for b, (ni, nj, nk) in enumerate(grid.sizes, 1):
            n = (ni, nj, nk)
            for axis in range(3):
                u, v = [d for d in range(3) if d != axis]
                for fixed in sorted({1, n[axis]}):
                    for iu in range(1, n[u]):
                        for iv in range(1, n[v]):
                            corners = []
                            for du, dv in ((0, 0), (1, 0), (1, 1), (0, 1)):
                                node = [0, 0, 0]
                                node[axis], node[u], node[v] = fixed, iu + du, iv + dv
                                corners.append(tuple(node))
                            raw.append((b, (axis, fixed), corners, [grid.point(b, c) for c in corners]))
        # One point: within a small part of the shortest edge of the model.
        pts = [p for q in raw for p in q[3]]
        extent = max(max(p[d] for p in pts) - min(p[d] for p in pts) for d in range(3)) or 1.0
        edges = [math.dist(q[3][e], q[3][(e + 1) % 4]) for q in raw for e in range(4)]
        shortest = min([e for e in edges if e > 1e-6 * extent] or [extent])
        self.eps = 1e-3 * shortest
        self.ids = Points(self.eps)
        self.quads = []
        for b, face, corners, points in raw:
            ids = [self.ids.id(p) for p in points]
            self.quads.append({"block": b, "face": face, "corners": corners, "ids": ids,
                               "key": tuple(sorted(ids)), "flat": len(set(ids)) < 4})
        by_key = {}
        for n, q in enumerate(self.quads):
            by_key.setdefault(q["key"], []).append(n)
        self.matches = {}
        for group in by_key.values():
            for a, b in itertools.permutations(group, 2):
                if not self._folded(self.quads[a], self.quads[b]):
                    self.matches.setdefault(a, []).append(b)
        self.block_ids = {}

    def _folded(self, q, r):
        """Two faces of one block whose cells between are flat: each corner
        joined to its like through a line of the block at one point."""
        if q["block"] != r["block"] or q["face"][0] != r["face"][0]:
            return False
        axis = q["face"][0]
        lo, hi = sorted((q["face"][1], r["face"][1]))
        for c in q["corners"]:
            line = [tuple(n if d == axis else c[d] for d in range(3)) for n in range(lo, hi + 1)]
            if len({self.ids.id(self.grid.point(q["block"], n)) for n in line}) != 1:
                return False
        return True

    def block_points(self, block):
        if block not in self.block_ids:
            self.block_ids[block] = {self.ids.id(p) for p in self.grid.points[block - 1]}
        return self.block_ids[block]


def cell_of(face, corners):
    """The cell (its low corner) that a cell face on a block's boundary
    bounds."""
    axis, fixed = face
    cell = [min(c[d] for c in corners) for d in range(3)]
    cell[axis] = fixed if fixed == 1 else fixed - 1
    return tuple(cell)


def own_cell_joins(grid, faces, parts):
    """The joins of a block with itself that lay a cell face on a face of the
    same cell."""
    problems = []
    for j in grid.joins:
        (b1, f1, n1), (b2, f2, n2) = j
        if b1 != b2:
            continue
        partner = dict(zip(n1, n2))
        for q in faces.quads:
            if q["block"] != b1 or q["face"] != f1 or not all(c in partner for c in q["corners"]):
                continue
            if cell_of(f1, q["corners"]) == cell_of(f2, [partner[c] for c in q["corners"]]):
                problems.append("%s is joined to %s through its own cell %s" %
                                (where(b1, f1, parts), where(b2, f2, parts), cell_of(f1, q["corners"])))
                break
    return problems


def collapsed_cell_in(grid, faces, blocks):
    """Whether a cell of one of the blocks has two corners at one point."""
    for b in blocks:
        ni, nj, nk = grid.sizes[b - 1]
        for k, j, i in itertools.product(range(1, nk), range(1, nj), range(1, ni)):
            corners = [(i + di, j + dj, k + dk) for dk in (0, 1) for dj in (0, 1) for di in (0, 1)]
            if len({faces.ids.id(grid.point(b, c)) for c in corners}) < 8:
                return True
    return False


def where(block, face, parts):
    return "block %d (part %d) face %s=%d" % (block, parts[block - 1], "ijk"[face[0]], face[1])


def collapse_claim(reason):
    return "collapse" in reason or "coincide" in reason


_WARNING = re.compile(r"^ warning - (?:parts (\d+) and (\d+)|part (\d+)|blocks of part (\d+)) "
                      r"(?:shares? merged nodes|meet in faces) that no (glue|interface) joins:$")


def unjoined_warnings(transcript, join):
    """The warnings of unjoined parts of one writer: (part, part) -> reason."""
    told = {}
    lines = transcript.splitlines()
    for n, line in enumerate(lines):
        m = _WARNING.match(line)
        if not m or m.group(5) != join:
            continue
        a, b = (int(m.group(1)), int(m.group(2))) if m.group(1) else (int(m.group(3) or m.group(4)),) * 2
        reason = []
        for later in lines[n + 1:]:
            if later.startswith("   the ") and later.endswith(" file holds the blocks unjoined there"):
                break
            reason.append(later.strip())
        told[(min(a, b), max(a, b))] = " ".join(reason)
    return told


def judge(grid, parts, told, join):
    """The faults of one file: its faces that meet left unjoined without a
    true reason, and its warnings that say what the file does not show.
    Returns the problems, the cells joined per pair of blocks, and the pairs
    of blocks the joins and the faces left wrongly unjoined link."""
    faces = Faces(grid)
    problems = []
    sides = []
    for j in grid.joins:
        for s in (0, 1):
            block, face, nodes = j[s]
            sides.append((block, face, {faces.ids.id(grid.point(block, n)) for n in nodes}, j[1 - s][0]))
    unjoined, joined, links = {}, {}, set()
    for n, partners in faces.matches.items():
        q = faces.quads[n]
        if q["flat"]:
            continue
        blocks = {faces.quads[m]["block"] for m in partners}
        covered = [s[3] for s in sides
                   if s[0] == q["block"] and s[1] == q["face"] and s[3] in blocks and set(q["ids"]) <= s[2]]
        if covered:
            pair = tuple(sorted((q["block"], covered[0])))
            joined[pair] = joined.get(pair, 0) + 1
            continue
        for m in partners:
            r = faces.quads[m]
            key = (q["block"], q["face"], r["block"], r["face"])
            unjoined.setdefault(key, []).append((n, m))
    flat_faces = {(q["block"], q["face"]) for q in faces.quads if q["flat"]}
    for (b1, f1, b2, f2), cells in sorted(unjoined.items()):
        if (b2, f2, b1, f1) in unjoined and (b2, f2) < (b1, f1):
            continue  # told from the other side
        p = tuple(sorted((parts[b1 - 1], parts[b2 - 1])))
        reason = told.get(p)
        if reason is not None and collapse_claim(reason) and ((b1, f1) in flat_faces or (b2, f2) in flat_faces):
            continue
        # Two faces of one block laid on each other through a collapsed cell.
        if reason is not None and "collapsed between them" in reason and b1 == b2 and \
                any(cell_of(f1, faces.quads[n]["corners"]) == cell_of(f2, faces.quads[m]["corners"])
                    for n, m in cells):
            continue
        links.add((b1, b2))
        said = "the writer says: %s" % reason if reason is not None else "the writer says nothing of it"
        problems.append("%s and %s meet node on node in %d cell(s) that no %s joins; %s" %
                        (where(b1, f1, parts), where(b2, f2, parts), len({n for n, _ in cells}), join, said))
    problems += own_cell_joins(grid, faces, parts)
    # Every warning: parts that share points; a collapse only where a face
    # of one part holds a cell with two corners at one point that lies on
    # the other part too.
    blocks_of = {}
    for b, p in enumerate(parts, 1):
        blocks_of.setdefault(p, []).append(b)
    for (a, b), reason in sorted(told.items()):
        if a not in blocks_of or b not in blocks_of:
            problems.append("warning of parts %d and %d, which the file does not hold" % (a, b))
            continue
        pa = set().union(*(faces.block_points(x) for x in blocks_of[a]))
        pb = set().union(*(faces.block_points(x) for x in blocks_of[b]))
        if a != b and not pa & pb:
            problems.append("parts %d and %d are told unjoined but share no point in the file" % (a, b))
        if a != b and "no rectangle" in reason:
            for q in faces.quads:
                side = parts[q["block"] - 1]
                if side in (a, b) and not q["flat"] and set(q["ids"]) <= (pb if side == a else pa):
                    problems.append("parts %d and %d are told \"%s\", but %s has a cell whose corners all lie "
                                    "on the other part" % (a, b, reason, where(q["block"], q["face"], parts)))
                    break
        cells = re.search(r"(\d+) x (\d+) cells against (\d+) x (\d+)", reason)
        if cells:
            claim = [tuple(sorted(int(v) for v in cells.group(1, 2))), tuple(sorted(int(v) for v in cells.group(3, 4)))]
            if claim not in _shared_cells(faces, blocks_of[a], blocks_of[b]):
                problems.append("parts %d and %d are told \"%s\", but their faces share no such rectangles of nodes "
                                "in the file" % (a, b, reason))
        if a == b and "collapsed between them" in reason:
            if not collapsed_cell_in(grid, faces, blocks_of[a]):
                problems.append("part %d is told \"%s\", but none of its cells has two corners at one point in the "
                                "file" % (a, reason))
            continue
        if collapse_claim(reason):
            found = False
            for n, q in enumerate(faces.quads):
                if not q["flat"] or parts[q["block"] - 1] not in (a, b):
                    continue
                other = b if parts[q["block"] - 1] == a else a
                if any(faces.quads[m]["flat"] and parts[faces.quads[m]["block"] - 1] == other
                       for m in faces.matches.get(n, [])):
                    found = True
                    break
            if not found:
                problems.append("parts %d and %d are told \"%s\", but no face where they meet has a cell "
                                "with two corners at one point in the file" % (a, b, reason))
    for j in grid.joins:
        links.add((j[0][0], j[1][0]))
    return problems, joined, links


def _shared_cells(faces, first, second):
    """The cells spanned by the nodes of a face of a block of FIRST that lie
    on a block of SECOND, and the same from SECOND's side, for each pair of
    faces that share four nodes or more: [(cells, cells)] each sorted."""
    nodes = {}
    for q in faces.quads:
        held = nodes.setdefault((q["block"], q["face"]), {})
        held.update(zip(q["corners"], q["ids"]))

    def spans(block, face, points):
        on = [c for c, i in nodes[(block, face)].items() if i in points]
        if len(on) < 4:
            return None
        return tuple(sorted(max(c[d] for c in on) - min(c[d] for c in on) for d in range(3) if d != face[0]))
    found = []
    for x, y in itertools.product(first, second):
        for fx in [f for b, f in nodes if b == x]:
            sx = spans(x, fx, faces.block_points(y))
            if sx is None:
                continue
            for fy in [f for b, f in nodes if b == y]:
                sy = spans(y, fy, faces.block_points(x))
                if sy is not None:
                    found += [[sx, sy], [sy, sx]]
    return found


def _pyramid_volume(apex, a, b, c):
    u = [b[x] - a[x] for x in range(3)]
    v = [c[x] - a[x] for x in range(3)]
    w = [apex[x] - a[x] for x in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    return (n[0] * w[0] + n[1] * w[1] + n[2] * w[2]) / 6


def blocks_with_negative_cells(grid):
    """The blocks (from 1) holding a cell of negative volume as checkMesh
    forms it: the tetrahedra from the cell's centre to each face's triangles
    about the face's centre, each positive for a right-handed cell."""
    faces = [(0, 2, 6, 4), (1, 5, 7, 3), (0, 4, 5, 1), (2, 3, 7, 6), (0, 1, 3, 2), (4, 6, 7, 5)]
    found = set()
    for b, (ni, nj, nk) in enumerate(grid.sizes, 1):
        for k, j, i in itertools.product(range(1, nk), range(1, nj), range(1, ni)):
            c = [grid.point(b, (i + (m & 1), j + (m >> 1 & 1), k + (m >> 2 & 1))) for m in range(8)]
            centre = [sum(p[x] for p in c) / 8 for x in range(3)]
            volume = 0.0
            for f in faces:
                mid = [sum(c[n][x] for n in f) / 4 for x in range(3)]
                for e in range(4):
                    volume += _pyramid_volume(centre, mid, c[f[e]], c[f[(e + 1) % 4]])
            if volume < 0:
                found.add(b)
                break
    return found


def pieces(block_count, links):
    root = list(range(block_count + 1))

    def find(x):
        while root[x] != x:
            root[x] = root[root[x]]
            x = root[x]
        return x
    for a, b in links:
        root[find(a)] = find(b)
    return len({find(b) for b in range(1, block_count + 1)})


def signature(grid, block):
    """A block told by its size and its first and last vertex (the two
    forms of one geometry hold the same blocks)."""
    ni, nj, nk = grid.sizes[block - 1]
    first, last = grid.point(block, (1, 1, 1)), grid.point(block, (ni, nj, nk))
    return (ni, nj, nk) + tuple(round(v, 4) for v in first + last)


def convert(foam_lib, work, grid_path):
    """checkMesh's log of the CFX4 grid read by cfx4ToFoam, or None."""
    script = ('. "$1"; work=$2; fail() { echo "$*" >&2; }; read_into_foam "$3"; echo "$foam_log"')
    out = subprocess.run(["bash", "-c", script, "convert", foam_lib, work, grid_path],
                         capture_output=True, text=True, timeout=300)
    log = out.stdout.strip().splitlines()
    if not log or not log[-1]:
        return None, out.stderr.strip()
    return open(log[-1]).read(), ""


def run_model(hexforge, work, m):
    """Runs a model's command file in its own folder: the folder, the exit
    status and the transcript."""
    folder = os.path.join(work, "model%s" % m["number"])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "case.hf"), "w") as f:
        f.write(joins_models.command_file(m))
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["HOME"] = folder
    run = subprocess.run([hexforge, "-nogui", "i=case.hf", "o=b"], cwd=folder, env=env,
                         capture_output=True, text=True, timeout=120)
    return folder, run.returncode, run.stdout + run.stderr


def check_remedy_of_place(hexforge, work, m, told_of):
    """Where a model lies far off, its collapsed faces are told to move the
    model near the origin exactly where the model moved there (its parts'
    offset taken off) is not told them: the problems of each writer."""
    moved = joins_models.centred(m)
    claims = {check: {p: r for p, r in told.items() if collapse_claim(r)} for check, told in told_of.items()}
    if moved is None or not any(claims.values()):
        return {}
    folder, status, transcript = run_model(hexforge, work, moved)
    found = {}
    for check, reader, path, join in (("cfx4", read_cfx4, "b", "glue"),
                                      ("tascflow", read_tascflow, "b.grd", "interface")):
        there = unjoined_warnings(transcript, join) if status == 0 else {}
        moved_grid = None
        for (a, b), reason in sorted(claims.get(check, {}).items()):
            says = "move model near origin" in reason
            helps = status == 0 and not collapse_claim(there.get((a, b), ""))
            if says != helps:
                found.setdefault(check, []).append(
                    "parts %d and %d are told \"%s\", but moved near the origin they are %s" %
                    (a, b, reason, "not told it" if helps else "told \"%s\"" % there.get((a, b), "")))
            elif says and moved_grid is None:
                # Moved as told, the files must join what meets.
                try:
                    moved_grid = reader(os.path.join(folder, path))
                except (AssertionError, ValueError, KeyError, IndexError, OSError, grd_reader.FormatError) as e:
                    found.setdefault(check, []).append("moved near the origin as told, the file's joins are "
                                                       "unsound: %s: %s" % (type(e).__name__, e))
                    break
                problems, _, _ = judge(moved_grid, joins_models.block_parts(moved), there, join)
                found.setdefault(check, []).extend("moved near the origin as told: " + p for p in problems)
    return found


def check_model(hexforge, work, m, foam_lib):
    """Runs a model; returns {check: [problems]} and what the twin compares."""
    folder, status, transcript = run_model(hexforge, work, m)
    found = {"run": [], "cfx4": [], "tascflow": []}
    if status != 0 or "  NORMAL TERMINATION" not in transcript.splitlines() or \
            "       3 OUTPUT FILE(S) WRITTEN" not in transcript.splitlines():
        found["run"].append("hexforge exit %d:\n%s" % (status, transcript))
        return found, None
    errors = [line for line in transcript.splitlines() if line.startswith(" error")]
    if errors:
        found["run"].append("the run reports errors: %s" % errors)
    parts = joins_models.block_parts(m)
    answers, told_of = {}, {}
    for check, reader, path, join in (("cfx4", read_cfx4, "b", "glue"),
                                      ("tascflow", read_tascflow, "b.grd", "interface")):
        try:
            grid = reader(os.path.join(folder, path))
        except (AssertionError, ValueError, KeyError, IndexError, grd_reader.FormatError) as e:
            found[check].append("the file's joins are unsound: %s: %s" % (type(e).__name__, e))
            continue
        if len(grid.sizes) != len(parts):
            found[check].append("the file holds %d blocks, the model %d" % (len(grid.sizes), len(parts)))
            continue
        told = told_of[check] = unjoined_warnings(transcript, join)
        problems, joined, links = judge(grid, parts, told, join)
        found[check] += problems
        for pair in m["told"]:
            if pair not in told:
                found[check].append("parts %d and %d share nodes on faces that do not meet one to one, and the "
                                    "writer says nothing of it" % pair)
        answers[check] = sorted((tuple(sorted((signature(grid, a), signature(grid, b)))), n)
                                for (a, b), n in joined.items())
        if check == "cfx4" and foam_lib:
            expected = pieces(len(parts), links)
            log, why = convert(foam_lib, folder, os.path.join(folder, "b"))
            if log is None:
                found[check].append("cfx4ToFoam does not read the file: %s" % why)
                continue
            got = re.search(r"Number of regions: (\d+)", log)
            if got is None:
                fatal = [line.strip() for line in log.splitlines() if "FATAL" in line or "Illegal" in line]
                found[check].append("checkMesh stops before it counts the regions: %s" %
                                    (" ".join(fatal[:3]) or log.strip().splitlines()[-1:]))
                continue
            regions = int(got.group(1))
            if regions != expected:
                found[check].append("checkMesh finds %d region(s), the faces that meet make %d piece(s)" %
                                    (regions, expected))
            negative = re.search(r"Number of negative volume cells: (\d+)", log)
            # Cells read inverted, cells inside out, corner edges of no length
            # and the cells that tp collapses (folds) in the parts it names are
            # told as such.
            if negative and int(negative.group(1)) > 0 and "inverted" not in transcript and \
                    " cells inside out at " not in transcript and " cell inside out at " not in transcript and \
                    "has a corner edge of no length" not in transcript:
                tp_parts = {p for pair, reason in told.items() if "tp puts two corners of a cell on one point" in reason
                            for p in pair}
                blocks = blocks_with_negative_cells(grid)
                unnamed = sorted(b for b in blocks if parts[b - 1] not in tp_parts)
                if not blocks or unnamed:
                    found[check].append("checkMesh finds %s cells of negative volume, of which the writer says "
                                        "nothing%s" % (negative.group(1), " in block(s) %s" % unnamed if unnamed else ""))
    for check, problems in check_remedy_of_place(hexforge, work, m, told_of).items():
        found[check] += problems
    return found, answers


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("hexforge")
    ap.add_argument("--models", type=int, default=200)
    ap.add_argument("--foam", type=int, default=22)
    ap.add_argument("--seed", default="1")
    ap.add_argument("--case", type=int, default=None)
    ap.add_argument("--expect", action="append", default=[])
    ap.add_argument("--foam-lib", default=None)
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()
    expected = {}
    for e in args.expect:
        family, check, reason = e.split(":", 2)
        assert family in joins_models.FAMILIES, "no family %s" % family
        expected[(family, check)] = reason
    families = len(joins_models.FAMILIES)
    if args.case is not None:
        numbers = [args.case]
        if joins_models.FAMILIES[joins_models.model(args.seed, args.case)["family"]][1]:
            round_ = args.case // families
            numbers.append(args.case + families if round_ % 2 == 0 else args.case - families)
        numbers.sort()
    else:
        numbers = list(range(args.models))
    work = tempfile.mkdtemp(prefix="joins_property.")
    started = time.time()
    failures, known, twins = 0, {}, {}
    for n in numbers:
        m = joins_models.model(args.seed, n)
        foam = args.foam_lib if (n < args.foam or args.case is not None) else None
        found, answers = check_model(args.hexforge, work, m, foam)
        if answers is not None and m["twin"] is not None:
            twins.setdefault(m["twin"], []).append((m, answers))
        for check, problems in found.items():
            if problems:
                failures += report(m, check, problems, expected, known)
    for key, forms in twins.items():
        if len(forms) != 2:
            continue
        (m1, a1), (m2, a2) = forms
        for check in ("cfx4", "tascflow"):
            if check in a1 and check in a2 and a1[check] != a2[check]:
                failures += report(m2, "twin", ["the %s form (model %d) and the %s form (model %d) join other "
                                                "cells under %s:\n    %s\n    %s" %
                                                (m1["form"], m1["number"], m2["form"], m2["number"], check,
                                                 _joined(a1[check]), _joined(a2[check]))],
                                   expected, known, twin=m1)
    for (family, check), reason in sorted(expected.items()):
        models = known.get((family, check), [])
        if models:
            print("known failure: %s under %s in %d model(s) (%s): %s" %
                  (family, check, len(models), " ".join(str(n) for n in models[:6]) +
                   (" ..." if len(models) > 6 else ""), reason))
        elif family in {joins_models.model(args.seed, n)["family"] for n in numbers}:
            print("note: %s now passes under %s: take it off the known failures" % (family, check))
    print("%d model(s) of %d families checked in %.1f s, %d unexpected failure(s)" %
          (len(numbers), families, time.time() - started, failures))
    if failures and not args.keep:
        print("files of the failed models kept in %s" % work)
    elif not args.keep:
        shutil.rmtree(work)
    return 1 if failures else 0


def _joined(answer):
    return ", ".join("%d cell(s)" % n for _, n in answer) or "nothing"


def report(m, check, problems, expected, known, twin=None):
    """Prints a failure; returns 1 when it is not a known one."""
    key = (m["family"], check)
    if key in expected:
        known.setdefault(key, []).append(m["number"])
        return 0
    print("FAIL: model %d (%s, %s form) under %s (HEXFORGE_JOINS_SEED=%s HEXFORGE_JOINS_CASE=%d):" %
          (m["number"], m["family"], m["form"], check, m["seed"], m["number"]))
    for p in problems:
        print("  " + p)
    for shown in ([twin] if twin else []) + [m]:
        print("  command file of model %d:" % shown["number"])
        for line in joins_models.command_file(shown).splitlines():
            print("    " + line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
