"""The run and the reader shared by the checks of OCCT's motor.stl fitted by
one block under cfx4 (cfx4_motor_*_cells.py): the job run in a folder of its
own, the grid file read back, and the vectors and corner Jacobians of its
cells."""
import contextlib
import math
import os
import shutil
import subprocess
import sys
import tempfile


@contextlib.contextmanager
def motor_run(job, timeout):
    """Runs JOB (a command file reading motor.stl) as `HEXFORGE -nogui
    o=motor.geo`, HEXFORGE and MOTOR_STL the script's arguments, in a fresh
    folder that is removed afterwards; yields the finished run and the
    folder. Exits 77 (a skipped test) when the STL file is missing, unless
    CI=true, and with the transcript when the job fails."""
    hexforge, stl = sys.argv[1], sys.argv[2]
    if not os.path.isfile(stl):
        print(stl + " is missing", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    work = tempfile.mkdtemp()
    try:
        shutil.copy(stl, os.path.join(work, "motor.stl"))
        with open(os.path.join(work, "motor.hf"), "w") as f:
            f.write(job)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "HEXFORGE_STORE")}
        env["HOME"] = work
        run = subprocess.run([hexforge, "-nogui", "i=motor.hf", "o=motor.geo"], cwd=work, env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout)
        if run.returncode != 0:
            sys.exit("the job failed:\n" + run.stdout + run.stderr)
        yield run, work
    finally:
        shutil.rmtree(work)


def read_geo(path):
    """The one block's vertex counts and vertices (i fastest) of a CFX4 grid
    file."""
    lines = open(path).read().splitlines()
    at = next(n for n, l in enumerate(lines) if l.startswith("/* BLOCK NAMES"))
    ni, nj, nk = (int(v) + 1 for v in lines[at + 1].split()[1:4])
    at = next(n for n, l in enumerate(lines) if l.startswith("/* VERTEX"))
    points = [tuple(float(v) for v in lines[at + 1 + m].split()) for m in range(ni * nj * nk)]
    return (ni, nj, nk), points


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def jacobians(corner):
    """The determinant of the edges along i, j and k from each corner (corner
    m one along i where m & 1, j where m & 2, k where m & 4)."""
    out = []
    for m in range(8):
        e = [sub(corner[m | 1 << d], corner[m & ~(1 << d)]) for d in range(3)]
        out.append(dot(e[0], cross(e[1], e[2])))
    return out


def last_digit(v):
    """A unit in the last of the seven digits the grid file prints v with."""
    return 0.0 if v == 0 else 10.0 ** (int(("%.6E" % v).split("E")[1]) - 6)


def rounding_reach(corner, m):
    """How far corner m's Jacobian may lie from that of the nodes the file
    printed: each printed coordinate within half a unit of its last digit of
    the node's, so each edge component within the two ends' halves; the
    bound takes the first-order terms along each axis and the products of
    the edges' moves."""
    edge, move = [], []
    for d in range(3):
        p, q = corner[m | 1 << d], corner[m & ~(1 << d)]
        edge.append(sub(p, q))
        move.append(tuple((last_digit(p[a]) + last_digit(q[a])) / 2 for a in range(3)))
    length = [math.sqrt(dot(v, v)) for v in edge]
    moved = [math.sqrt(dot(v, v)) for v in move]
    reach = moved[0] * moved[1] * moved[2]
    for d in range(3):
        normal = cross(edge[(d + 1) % 3], edge[(d + 2) % 3])
        reach += sum(move[d][a] * abs(normal[a]) for a in range(3))
        reach += moved[d] * moved[(d + 1) % 3] * length[(d + 2) % 3]
    return reach
