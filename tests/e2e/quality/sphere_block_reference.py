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
import os
import re
import sys
import tempfile

import numpy as np

from grd_bricks import gauss_tangents, nodes, run  # noqa: E402

RANGE = re.compile(r"measure ranges from\s+(\S+)\s+to\s+(\S+)")
SIDES = ["0.01", "1", "64", "1000", "1e5"]
# The grid file's eight digits move the pinched corner bricks' smallest
# value by a few parts in 1e5; the 32-bit rounding of the fitted nodes,
# which differs from size to size, moves it by up to about 1e-3.
REL_TOL = 1e-4
SIZE_TOL = 3e-3


def job(side):
    h = repr(float(side) / 2)
    faces = ["sfi -1; 1 2; 1 2; sd 1", "sfi -2; 1 2; 1 2; sd 1", "sfi 1 2; -1; 1 2; sd 1",
             "sfi 1 2; -2; 1 2; sd 1", "sfi 1 2; 1 2; -1; sd 1", "sfi 1 2; 1 2; -2; sd 1"]
    return (["tascflow", f"sd 1 sp 0 0 0 {side}", f"block 1 11;1 11;1 11;-{h} {h};-{h} {h};-{h} {h};"]
            + faces + ["mea 0 0 0 0 0 0 jacobian", "endpart", "merge", "measure jacobian", "write"])


def jacobian_range(p):
    """The least and largest det / sigma^3 over the Gauss points of every brick."""
    j = gauss_tangents(p).reshape(-1, 3, 3)
    sigma = np.linalg.svd(j, compute_uv=False)[:, 1]
    values = np.linalg.det(j) / sigma ** 3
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
