#!/usr/bin/env python3
"""Compares the NASTRAN import with meshio's NASTRAN reader.

Each deck that meshio reads (the three card forms of GRID, CHEXA, CQUAD4
and CTRIA3; large fields left- and right-justified) is imported as a part by the program; the merged model's node
count, its shells and bricks, and the coordinates of every node ("la locnd",
node n being the n-th GRID card) must agree with meshio's points and cells.

    meshio_compare.py HEXFORGE

Exits 77 (a skipped test) when the meshio module is not installed.
"""
import os
import re
import subprocess
import sys
import tempfile

try:
    import meshio
except ImportError:
    print("meshio is not installed: the comparison with its NASTRAN reader is skipped")
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
TESTDATA = os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "shared", "testdata", "nastran"))
DECKS = [os.path.join(TESTDATA, "gmsh_MeshHexaLin.bdf"), os.path.join(HERE, "cube.bdf"),
         os.path.join(HERE, "right_justified_large.bdf")]
SHELL_KINDS = {"quad", "triangle"}
SOLID_KINDS = {"hexahedron", "tetra", "wedge"}
NODE = re.compile(r"node\s+(\d+) at \(\s*(\S+),\s*(\S+),\s*(\S+)\)")
TOL = 1e-5


def counts_of(transcript, label):
    m = re.search(r"^\s*(\d+) " + label + r"$", transcript, re.M)
    return int(m.group(1)) if m else None


def import_deck(hexforge, deck, nodes):
    with tempfile.TemporaryDirectory() as work:
        os.symlink(deck, os.path.join(work, "deck.bdf"))
        lines = ["readmesh nastran deck.bdf endpart", "merge", "info"]
        lines += ["la locnd %d" % n for n in range(1, nodes + 1)]
        lines.append("end")
        with open(os.path.join(work, "case.hf"), "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, HOME=work, TMPDIR=work)
        env.pop("DISPLAY", None)
        run = subprocess.run([hexforge, "-nogui", "i=case.hf"], cwd=work, env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
        return run.stdout


def compare(hexforge, deck):
    mesh = meshio.read(deck, file_format="nastran")
    shells = sum(len(c.data) for c in mesh.cells if c.type in SHELL_KINDS)
    solids = sum(len(c.data) for c in mesh.cells if c.type in SOLID_KINDS)
    out = import_deck(hexforge, deck, len(mesh.points))
    faults = []
    for label, want in (("nodes", len(mesh.points)), ("linear shells", shells), ("linear solids", solids)):
        got = counts_of(out, label)
        if got != want:
            faults.append("%s: %s %s, meshio %d" % (os.path.basename(deck), label, got, want))
    listed = {int(m.group(1)): [float(m.group(k)) for k in (2, 3, 4)] for m in NODE.finditer(out)}
    for n, p in enumerate(mesh.points, start=1):
        q = listed.get(n)
        if q is None or any(abs(a - b) > TOL * max(1.0, abs(b)) for a, b in zip(q, p)):
            faults.append("%s: node %d at %s, meshio %s" % (os.path.basename(deck), n, q, list(p)))
            break
    return faults


def main():
    hexforge = os.path.abspath(sys.argv[1])
    faults = []
    for deck in DECKS:
        faults += compare(hexforge, deck)
    for f in faults:
        print(f)
    print("%d decks compared, %d faults" % (len(DECKS), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
