#!/usr/bin/env python3
"""Cells told folded are the cells the written grid folds.

Runs the far-off cases of this folder whose blocks the vertex lines' seven
digits thin or fold, reads each written CFX4 grid back and computes every
cell's corner Jacobians (the determinant of its edges from each corner along
i, j and k) from the printed coordinates: the count of cells with a corner
of the other sign than the block's cells is the count write tells as
folded, and no folded-cell warning stands where none is folded.

    cfx4_folded_cells_counted.py HEXFORGE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Each case and the cells its grid folds, as a check of this reader too.
CASES = [("cfx4_thin_layers_far_off", 0), ("cfx4_thin_and_folded_far_off", 2)]


def read_blocks(path):
    """The blocks of a CFX4 grid file: (ni, nj, nk) and the vertices, i
    fastest."""
    return blocks_of_text(open(path).read())


def blocks_of_text(text, value=float):
    """read_blocks of the file's text, each coordinate value(its printed text)."""
    lines = text.splitlines()
    at = lines.index("/* BLOCK NAMES AND SIZE (NI,NJ,NK) */")
    sizes = []
    for line in lines[at + 1:]:
        if not line.startswith("BLOCK-"):
            break
        sizes.append(tuple(int(v) + 1 for v in line.split()[1:4]))
    blocks = []
    for b, (ni, nj, nk) in enumerate(sizes):
        at = lines.index("/* VERTEX CO-ORDS (X,Y,Z) FOR BLOCK %5d */" % (b + 1))
        points = [tuple(value(v) for v in lines[at + 1 + m].split()) for m in range(ni * nj * nk)]
        blocks.append(((ni, nj, nk), points))
    return blocks


def corner_jacobians(corner):
    """corner[m]: the cell's corner one along i where m & 1, j where m & 2,
    k where m & 4."""
    out = []
    for m in range(8):
        e = []
        for d in range(3):
            bit = 1 << d
            hi, lo = corner[m | bit], corner[m & ~bit]
            e.append([hi[a] - lo[a] for a in range(3)])
        a, b, c = e
        out.append(a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0]))
    return out


def folded_cells(blocks):
    """The cells, over all blocks, with a corner Jacobian of the other sign
    than most of their block's corners."""
    count = 0
    for (ni, nj, nk), points in blocks:
        cells = []
        for k in range(nk - 1):
            for j in range(nj - 1):
                for i in range(ni - 1):
                    corner = [points[(i + (m & 1)) + ni * ((j + (m >> 1 & 1)) + nj * (k + (m >> 2 & 1)))]
                              for m in range(8)]
                    cells.append(corner_jacobians(corner))
        positive = sum(1 for c in cells for v in c if v > 0)
        negative = sum(1 for c in cells for v in c if v < 0)
        sign = 1 if positive >= negative else -1
        count += sum(1 for c in cells if any(sign * v < 0 for v in c))
    return count


def main():
    hexforge = os.path.abspath(sys.argv[1])
    failures = []
    for name, expected in CASES:
        work = tempfile.mkdtemp()
        try:
            shutil.copy(os.path.join(HERE, name + ".hf"), work)
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "HEXFORGE_STORE")}
            env["HOME"] = work
            run = subprocess.run([hexforge, "-nogui", "i=" + name + ".hf", "o=grid.geo"], cwd=work, env=env,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
            if run.returncode != 0:
                failures.append(name + ": the job failed:\n" + run.stdout + run.stderr)
                continue
            told = [int(m.group(1)) for m in
                    (re.fullmatch(r" warning - (\d+) cells? folded by the file's digits: .*", l)
                     for l in run.stdout.splitlines()) if m]
            found = folded_cells(read_blocks(os.path.join(work, "grid.geo")))
            if found != expected:
                failures.append("%s: the grid folds %d cells, not %d" % (name, found, expected))
            if sum(told) != found or len(told) > 1:
                failures.append("%s: told %s folded cells, the grid folds %d" % (name, told or "no", found))
        finally:
            shutil.rmtree(work)
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
