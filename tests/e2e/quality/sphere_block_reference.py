#!/usr/bin/env python3
"""Checks the relative Jacobian of a block fitted to a sphere at sides from
1e-2 to 1e5 against det / sigma^3 worked out by numpy from the grid file the
same job writes: sigma the middle singular value of the tangent matrix
(numpy's SVD), at the eight two-point Gauss points of every brick.

The job: a 10 x 10 x 10-brick block over [-s/2, s/2]^3 whose six faces are
fitted to the sphere of radius s about the origin, its part-phase measure
("mea"), then the merged model's ("measure jacobian"), written under
"tascflow" (eight digits a coordinate).  Both ranges must match the range
numpy finds, and be the same at every side: the measure depends on the
shape alone, to the rounding of the fitted nodes.

    sphere_block_reference.py HEXFORGE
"""
import math
import os
import re
import sys
import tempfile

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "io", "tasclib"))
import grd_reader  # noqa: E402

RANGE = re.compile(r"measure ranges from\s+(\S+)\s+to\s+(\S+)")
SIDES = ["0.01", "1", "64", "1000", "1e5"]
# The grid file's eight digits move the pinched corner bricks' smallest
# value by a few parts in 1e5; the 32-bit rounding of the fitted nodes,
# which differs from size to size, moves it by up to about 1e-3.
REL_TOL = 1e-4
SIZE_TOL = 3e-3
GAUSS2 = [0.5 - 0.5 / math.sqrt(3.0), 0.5 + 0.5 / math.sqrt(3.0)]


def job(side):
    h = repr(float(side) / 2)
    faces = ["sfi -1; 1 2; 1 2; sd 1", "sfi -2; 1 2; 1 2; sd 1", "sfi 1 2; -1; 1 2; sd 1",
             "sfi 1 2; -2; 1 2; sd 1", "sfi 1 2; 1 2; -1; sd 1", "sfi 1 2; 1 2; -2; sd 1"]
    return (["tascflow", f"sd 1 sp 0 0 0 {side}", f"block 1 11;1 11;1 11;-{h} {h};-{h} {h};-{h} {h};"]
            + faces + ["mea 0 0 0 0 0 0 jacobian", "endpart", "merge", "measure jacobian", "write"])


def run(hexforge, folder, lines):
    import subprocess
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
    """The grid's nodes as an array [i, j, k, 3]."""
    arrays = {a["code"]: a for a in grd_reader.read_grd(path)["arrays"]}
    i1, i2, j1, j2, k1, k2 = arrays[101]["bounds"]
    shape = (i2 - i1 + 1, j2 - j1 + 1, k2 - k1 + 1)
    xyz = [np.array(arrays[c]["values"], dtype=float).reshape(shape[::-1]).transpose(2, 1, 0)
           for c in (101, 102, 103)]
    return np.stack(xyz, axis=-1)


def jacobian_range(p):
    """The least and largest det / sigma^3 over the Gauss points of every brick."""
    c = [p[:-1, :-1, :-1], p[1:, :-1, :-1], p[1:, 1:, :-1], p[:-1, 1:, :-1],
         p[:-1, :-1, 1:], p[1:, :-1, 1:], p[1:, 1:, 1:], p[:-1, 1:, 1:]]
    values = []
    for t in GAUSS2:
        for s in GAUSS2:
            for r in GAUSS2:
                a = ((1 - s) * (1 - t) * (c[1] - c[0]) + s * (1 - t) * (c[2] - c[3])
                     + (1 - s) * t * (c[5] - c[4]) + s * t * (c[6] - c[7]))
                b = ((1 - r) * (1 - t) * (c[3] - c[0]) + r * (1 - t) * (c[2] - c[1])
                     + (1 - r) * t * (c[7] - c[4]) + r * t * (c[6] - c[5]))
                d = ((1 - r) * (1 - s) * (c[4] - c[0]) + r * (1 - s) * (c[5] - c[1])
                     + r * s * (c[6] - c[2]) + (1 - r) * s * (c[7] - c[3]))
                j = np.stack([a, b, d], axis=-1).reshape(-1, 3, 3)
                sigma = np.linalg.svd(j, compute_uv=False)[:, 1]
                values.append(np.linalg.det(j) / sigma ** 3)
    values = np.concatenate(values)
    return values.min(), values.max()


def close(got, want, tolerance=REL_TOL):
    return abs(got - want) <= tolerance * abs(want)


def main():
    hexforge = os.path.abspath(sys.argv[1])
    failures = []
    seen = []
    for side in SIDES:
        with tempfile.TemporaryDirectory() as folder:
            transcript = run(hexforge, folder, job(side))
            ranges = [(float(a), float(b)) for a, b in RANGE.findall(transcript)]
            want = jacobian_range(nodes(os.path.join(folder, "b.grd")))
        if len(ranges) != 2:
            failures.append(f"side {side}: {len(ranges)} range lines in\n{transcript}")
            continue
        for phase, got in zip(("part", "merge"), ranges):
            ok = close(got[0], want[0]) and close(got[1], want[1])
            print(f"side {side}, {phase}: {got[0]:.6e} to {got[1]:.6e}; numpy {want[0]:.6e} to {want[1]:.6e}"
                  f"{'' if ok else '  <- differs'}")
            if not ok:
                failures.append(f"side {side}, {phase} phase")
        seen.append(ranges[1])
    for side, got in zip(SIDES, seen):
        if not (close(got[0], seen[0][0], SIZE_TOL) and close(got[1], seen[0][1], SIZE_TOL)):
            failures.append(f"side {side}: {got} against {seen[0]} at side {SIDES[0]}")
    if failures:
        print("FAILED:\n" + "\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
