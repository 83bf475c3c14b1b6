"""The bricks of a TASCflow GRD file as numpy sees them, and a job run to
write one: shared by the checks of the merge-phase measures against the
grid file the same job writes."""
import math
import os
import subprocess
import sys

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "io", "tasclib"))
import grd_reader  # noqa: E402

GAUSS2 = [0.5 - 0.5 / math.sqrt(3.0), 0.5 + 0.5 / math.sqrt(3.0)]


def run(hexforge, folder, lines):
    """Runs the command lines in folder without a display, writing b.grd."""
    with open(os.path.join(folder, "case.hf"), "w") as f:
        f.write("\n".join(lines) + "\n")
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env.update(HOME=folder, TMPDIR=folder)
    done = subprocess.run([hexforge, "-nogui", "i=case.hf", "o=b"], cwd=folder, env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError(f"exit {done.returncode}:\n{done.stdout}{done.stderr}")
    return done.stdout


def nodes(path):
    """The grid's vertices as an array [i, j, k, 3]."""
    arrays = {a["code"]: a for a in grd_reader.read_grd(path)["arrays"]}
    i1, i2, j1, j2, k1, k2 = arrays[101]["bounds"]
    shape = (i2 - i1 + 1, j2 - j1 + 1, k2 - k1 + 1)
    xyz = [np.array(arrays[c]["values"], dtype=float).reshape(shape[::-1]).transpose(2, 1, 0)
           for c in (101, 102, 103)]
    return np.stack(xyz, axis=-1)


def gauss_tangents(p):
    """The tangent matrices of every brick at its eight Gauss points, [8, bricks, 3, 3]."""
    c = [p[:-1, :-1, :-1], p[1:, :-1, :-1], p[1:, 1:, :-1], p[:-1, 1:, :-1],
         p[:-1, :-1, 1:], p[1:, :-1, 1:], p[1:, 1:, 1:], p[:-1, 1:, 1:]]
    tangents = []
    for t in GAUSS2:
        for s in GAUSS2:
            for r in GAUSS2:
                a = ((1 - s) * (1 - t) * (c[1] - c[0]) + s * (1 - t) * (c[2] - c[3])
                     + (1 - s) * t * (c[5] - c[4]) + s * t * (c[6] - c[7]))
                b = ((1 - r) * (1 - t) * (c[3] - c[0]) + r * (1 - t) * (c[2] - c[1])
                     + (1 - r) * t * (c[7] - c[4]) + r * t * (c[6] - c[5]))
                d = ((1 - r) * (1 - s) * (c[4] - c[0]) + r * (1 - s) * (c[5] - c[1])
                     + r * s * (c[6] - c[2]) + (1 - r) * s * (c[7] - c[3]))
                tangents.append(np.stack([a, b, d], axis=-1).reshape(-1, 3, 3))
    return np.stack(tangents)
