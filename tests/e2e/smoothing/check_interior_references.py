#!/usr/bin/python3
"""The interiors that tf, relax and tme place, end to end, against numpy.

Each case runs a command file through `hexforge -nogui` in a fresh folder,
checks its transcript, reads the TASCflow grid file it writes with the
independent reader of tests/io/tasclib, and compares the region's nodes with
interior_reference.py, recomputed from the boundary nodes of the same file
(relax and tme: from the nodes of the same command file without the record).
The face-region cases smooth a face between two layers of blocks and check
that the edges and face cells standing on it follow the smoothed face.
The fixtures are irregular on purpose: one graded edge whose parallel edges
are uniform, curved and skewed faces, a cylinder part, so that no term of the
formulas vanishes.

  check_interior_references.py HEXFORGE [PREFIX]

With a PREFIX (tf_block, relax_face, ...) only the cases whose names start
with it run.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "io", "tasclib"))
import grd_reader  # noqa: E402
import interior_reference as ref  # noqa: E402

# Single-precision coordinates of size about 1, written with eight digits.
TOLERANCE = 5e-6

# A block of 6 x 5 x 6 elements, three reduced nodes a direction; the moved
# boundary nodes curve and skew its faces and edges, and the res records
# grade one edge in each direction while their parallel edges stay uniform.
BLOCK = [
    "block 1 4 7 ; 1 3 6 ; 1 4 7 ; 0 1 2 ; 0 0.8 2 ; 0 1 2 ;",
    "pa 2 1 2 xyz 1.1 -0.3 0.9",
    "pa 2 3 2 xyz 0.8 2.4 1.2",
    "pa 2 2 1 xyz 1.2 1.1 -0.4",
    "pa 2 2 3 xyz 0.9 0.7 2.5",
    "pa 3 2 2 xyz 2.3 1.2 1.1",
    "pa 3 3 3 xyz 2.4 2.2 2.6",
    "pa 2 1 1 xyz 1.3 0.1 -0.1",
    "pa 1 2 3 xyz -0.2 1.1 2.1",
    "pa 3 3 2 xyz 2.1 2.2 0.9",
    "res 1 1 1 2 1 1 i 1.4",
    "res 3 1 1 3 2 1 j 1.3",
    "res 1 3 1 1 3 2 k 0.7",
]
# One face of a block one element thick: curved out of its plane, skewed,
# one graded edge.
FACE = [
    "block 1 4 7 ; 1 3 6 ; 1 2 ; 0 1 2 ; 0 0.8 2 ; 0 1 ;",
    "pa 2 1 1 xyz 1.3 -0.2 0.3",
    "pa 1 2 1 xyz -0.1 1.1 -0.3",
    "pa 3 2 1 xyz 2.2 0.9 0.4",
    "pa 2 3 1 xyz 0.9 2.3 -0.2",
    "pa 3 3 1 xyz 2.5 2.2 0.1",
    "res 1 1 1 2 1 1 i 1.5",
    "res 3 2 1 3 3 1 j 0.75",
]
# The same shapes in a cylinder part: radius, angle in degrees, z.
CYLINDER_BLOCK = [
    "cylinder 1 4 7 ; 1 3 6 ; 1 4 7 ; 1 1.5 2 ; 0 30 80 ; 0 1 2 ;",
    "pa 2 1 2 xyz 1.6 -6 0.8",
    "pa 2 2 3 xyz 1.4 35 2.3",
    "pa 3 2 2 xyz 2.2 28 1.2",
    "pa 1 3 2 xyz 1.1 82 0.9",
    "res 1 1 1 2 1 1 i 1.4",
    "res 3 1 1 3 2 1 j 1.3",
    "res 1 3 1 1 3 2 k 0.7",
]
CYLINDER_FACE = [
    "cylinder 1 4 7 ; 1 3 6 ; 1 2 ; 1 1.5 2 ; 0 30 80 ; 0 1 ;",
    "pa 2 1 1 xyz 1.6 -6 0.3",
    "pa 3 2 1 xyz 2.2 28 -0.2",
    "pa 2 3 1 xyz 1.4 85 0.2",
    "res 1 1 1 2 1 1 i 1.5",
    "res 1 1 1 1 2 1 j 1.3",
]

# Two layers of blocks under and over a curved, skewed middle face.
LAYERS = [
    "block 1 4 7 ; 1 3 6 ; 1 3 5 ; 0 1 2 ; 0 0.8 2 ; 0 0.5 1 ;",
    "pa 2 1 2 xyz 1.3 -0.2 0.8",
    "pa 1 2 2 xyz -0.1 1.1 0.2",
    "pa 3 2 2 xyz 2.2 0.9 0.9",
    "pa 2 3 2 xyz 0.9 2.3 0.3",
    "pa 3 3 2 xyz 2.5 2.2 0.6",
    "res 1 1 2 2 1 2 i 1.5",
]


def run(work, name, lines):
    """Runs the command file of the lines with the grid written; returns the
    transcript and the nodes as an array [i, j, k, 3]."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    with open(os.path.join(folder, "case.hf"), "w") as f:
        f.write("\n".join(["tascflow"] + lines + ["endpart", "merge", "write"]) + "\n")
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["HOME"] = folder
    done = subprocess.run([hexforge, "-nogui", "i=case.hf", "o=b"], cwd=folder, env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    transcript = done.stdout
    for line in (" Writing GRD file to: b.grd", "  NORMAL TERMINATION"):
        if line not in transcript.split("\n"):
            raise AssertionError("%s: the transcript lacks %r:\n%s" % (name, line, transcript))
    grd = grd_reader.read_grd(os.path.join(folder, "b.grd"))
    arrays = {a["code"]: a for a in grd["arrays"]}
    i1, i2, j1, j2, k1, k2 = arrays[101]["bounds"]
    shape = (i2 - i1 + 1, j2 - j1 + 1, k2 - k1 + 1)
    xyz = [np.array(arrays[c]["values"], dtype=float).reshape(shape[::-1]).transpose(2, 1, 0) for c in (101, 102, 103)]
    return np.stack(xyz, axis=-1)


def stored(nodes, kind):
    """The part's own coordinates of Cartesian nodes (cylinder: r, theta deg, z)."""
    if kind != "cyl":
        return nodes
    x, y, z = nodes[..., 0], nodes[..., 1], nodes[..., 2]
    return np.stack([np.hypot(x, y), np.degrees(np.arctan2(y, x)), z], axis=-1)


def compare(name, got, want, scale, quiet=False):
    error = np.abs(got - want) / scale
    worst = np.unravel_index(np.argmax(error), error.shape)
    if error[worst] > TOLERANCE:
        raise AssertionError("%s: node %s is %s, the reference %s (relative error %.2e)"
                             % (name, tuple(int(v) + 1 for v in worst[:-1]), got[worst[:-1]],
                                want[worst[:-1]], error[worst]))
    if not quiet:
        print("%s: %d nodes agree within %.1e" % (name, got[..., 0].size, error.max()))


def check_tf_block(work, name, lines, kind):
    nodes = stored(run(work, name, lines + ["tf 1 1 1 3 3 3"]), kind)
    box = (0, 0, 0) + tuple(n - 1 for n in nodes.shape[:3])
    compare(name, nodes, ref.tf_block(nodes, box, kind), np.abs(nodes).max(axis=(0, 1, 2)))


def check_tf_face(work, name, lines, kind):
    nodes = stored(run(work, name, lines + ["tf 1 1 1 3 3 1"]), kind)
    face = nodes[:, :, 0]
    compare(name, face, ref.tf_face(face, kind), np.abs(face).max(axis=(0, 1)))


def check_relax_face(work, name, lines, sweeps, weight):
    start = run(work, name + "_start", lines)[:, :, 0]
    got = run(work, name, lines + ["relax 1 1 1 3 3 1 %d 0 %g" % (sweeps, weight)])[:, :, 0]
    compare(name, got, ref.relax_face(start, sweeps, weight), np.abs(start).max(axis=(0, 1)))


def check_relax_block(work, name, lines, sweeps, weight):
    start = run(work, name + "_start", lines)
    got = run(work, name, lines + ["relax 1 1 1 3 3 3 %d 0 %g" % (sweeps, weight)])
    compare(name, got, ref.relax_block(start, sweeps, weight), np.abs(start).max(axis=(0, 1, 2)))


def check_face_region(work, name, lines, command):
    """A face relaxed between two layers of blocks: the face-region pass reopens
    the k edges and the face cells that stand on its inner grid lines, and
    the second face cycle places them anew from the smoothed face."""
    start = run(work, name + "_start", lines)
    got = run(work, name, lines + [command])
    scale = np.abs(start).max(axis=(0, 1, 2))
    smooth = ref.relax_face if command.startswith("relax") else ref.elliptic_face
    face = smooth(start[:, :, 2], 3, 1.0)
    compare(name + " face", got[:, :, 2], face, scale, True)
    moved = np.abs(got[:, :, 2] - start[:, :, 2]).max()
    assert moved > 0.02, "%s: the face moved by %g only" % (name, moved)
    # The inner reduced corner (4, 3) of the face and the face cells on its
    # inner lines i = 4 and j = 3, below and over the face.
    for k1, k2 in ((0, 2), (2, 4)):
        compare(name + " k edge", got[3, 2, k1 + 1], (got[3, 2, k1] + got[3, 2, k2]) / 2, scale, True)
        for a1, a2 in ((0, 2), (2, 5)):
            cell = got[3, a1:a2 + 1, k1:k2 + 1]
            compare(name + " i cell", cell, ref.face_pass(cell), scale, True)
        for a1, a2 in ((0, 3), (3, 6)):
            cell = got[a1:a2 + 1, 2, k1:k2 + 1]
            compare(name + " j cell", cell, ref.face_pass(cell), scale, True)
    print("%s: the face, the k edges and the face cells standing on it agree" % name)


def check_tme_face(work, name, lines, sweeps, weight):
    start = run(work, name + "_start", lines)[:, :, 0]
    got = run(work, name, lines + ["tme 1 1 1 3 3 1 %d 0 %g" % (sweeps, weight)])[:, :, 0]
    # The elliptic sweep works on Cartesian points in every part.
    compare(name, got, ref.elliptic_face(start, sweeps, weight), np.abs(start).max(axis=(0, 1)))


CASES = [
    ("tf_block_graded_curved", check_tf_block, (BLOCK, "cart")),
    ("tf_block_cylinder", check_tf_block, (CYLINDER_BLOCK, "cyl")),
    ("tf_face_graded_curved", check_tf_face, (FACE, "cart")),
    ("tf_face_cylinder", check_tf_face, (CYLINDER_FACE, "cyl")),
    ("relax_face_one_sweep", check_relax_face, (FACE, 1, 1.0)),
    ("relax_face_five_sweeps", check_relax_face, (FACE, 5, 0.8)),
    ("relax_block_one_sweep", check_relax_block, (BLOCK, 1, 1.0)),
    ("relax_block_three_sweeps", check_relax_block, (BLOCK, 3, 0.7)),
    ("face_region_relax", check_face_region, (LAYERS, "relax 1 1 2 3 3 2 3 0 1")),
    ("face_region_tme", check_face_region, (LAYERS, "tme 1 1 2 3 3 2 3 0 1")),
    ("tme_face_one_sweep", check_tme_face, (FACE, 1, 1.0)),
    ("tme_face_four_sweeps", check_tme_face, (FACE, 4, 0.9)),
    ("tme_face_cylinder", check_tme_face, (CYLINDER_FACE, 3, 1.0)),
]

if __name__ == "__main__":
    hexforge = os.path.abspath(sys.argv[1])
    prefix = sys.argv[2] if len(sys.argv) > 2 else ""
    failures = 0
    ran = 0
    with tempfile.TemporaryDirectory() as work:
        for name, check, args in CASES:
            if not name.startswith(prefix):
                continue
            ran += 1
            try:
                check(work, name, *args)
            except AssertionError as e:
                print("FAIL: %s" % e)
                failures += 1
    if ran == 0:
        print("FAIL: no case is named %s..." % prefix)
        failures = 1
    sys.exit(1 if failures else 0)
