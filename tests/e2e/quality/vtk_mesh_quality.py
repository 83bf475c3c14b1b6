#!/usr/bin/env python3
"""Checks the element measures against VTK's vtkMeshQuality (Verdict).

Each case is a one-element command file: a unit block whose corners are
moved with "pa".  The program measures it in the merge phase; the same
corners go through vtkMeshQuality, and the " measure ranges from A to B"
lines must agree to 1e-5 relative.

    vtk_mesh_quality.py HEXFORGE

Exits 77 (a skipped test) when the vtk module is not installed.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

try:
    import vtk
except ImportError:
    print("vtk is not installed: the comparison with vtkMeshQuality is skipped")
    sys.exit(77)

RANGE = re.compile(r"measure ranges from\s+(\S+)\s+to\s+(\S+)")
REL_TOL = 1e-5

# Brick corners in the program's order: (i, j, k) offsets of corners 1-8.
BRICK_CORNERS = [(1, 1, 1), (2, 1, 1), (2, 2, 1), (1, 2, 1),
                 (1, 1, 2), (2, 1, 2), (2, 2, 2), (1, 2, 2)]
BRICK_FACES = [(0, 1, 2, 3), (4, 5, 6, 7), (1, 2, 6, 5),
               (0, 4, 7, 3), (0, 1, 5, 4), (2, 3, 7, 6)]
SHELL_CORNERS = [(1, 1), (2, 1), (2, 2), (1, 2)]


def brick_case(moves):
    """A unit cube with corner (i, j, k) moved to the given position."""
    pts = {c: [float(c[0] - 1), float(c[1] - 1), float(c[2] - 1)] for c in BRICK_CORNERS}
    lines = ["block 1 2;1 2;1 2;0 1;0 1;0 1;"]
    for (i, j, k), pos in moves.items():
        for axis, value in zip("xyz", pos):
            if value is None:
                continue
            lines.append(f"pa {i} {j} {k} {axis} {value}")
            pts[(i, j, k)]["xyz".index(axis)] = value
    return lines, [pts[c] for c in BRICK_CORNERS]


def shell_case(moves):
    """A unit square shell with corner (i, j) moved to the given position."""
    pts = {c: [float(c[0] - 1), float(c[1] - 1), 0.0] for c in SHELL_CORNERS}
    lines = ["block 1 2;1 2;-1;0 1;0 1;0;"]
    for (i, j), pos in moves.items():
        for axis, value in zip("xyz", pos):
            if value is None:
                continue
            lines.append(f"pa {i} {j} 1 {axis} {value}")
            pts[(i, j)]["xyz".index(axis)] = value
    return lines, [pts[c] for c in SHELL_CORNERS]


def vtk_cell(kind, corners):
    cell = kind()
    for n, p in enumerate(corners):
        cell.GetPointIds().SetId(n, n)
        cell.GetPoints().SetPoint(n, *p)
    return cell


def quad(corners):
    return vtk_cell(vtk.vtkQuad, corners)


def hex_faces(corners):
    return [quad([corners[n] for n in face]) for face in BRICK_FACES]


def warp_cosine(angle_degrees):
    return math.cos(math.radians(angle_degrees)) ** 3


def run_measures(hexforge, lines, measures):
    """Runs the case and returns one (A, B) pair per measure."""
    with tempfile.TemporaryDirectory() as work:
        text = lines + ["merge"] + [f"measure {m}" for m in measures] + ["end", ""]
        with open(os.path.join(work, "case.hf"), "w") as f:
            f.write("\n".join(text))
        env = dict(os.environ, HOME=work, TMPDIR=work)
        env.pop("DISPLAY", None)
        out = subprocess.run([hexforge, "-nogui", "i=case.hf"], cwd=work, env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=60)
    ranges = [(float(a), float(b)) for a, b in RANGE.findall(out.stdout)]
    if out.returncode != 0 or len(ranges) != len(measures):
        raise RuntimeError(f"hexforge failed (exit {out.returncode}):\n{out.stdout}{out.stderr}")
    return ranges


def close(ours, theirs):
    scale = max(abs(ours), abs(theirs), 1.0e-3)
    return abs(ours - theirs) <= REL_TOL * scale


def brick_checks(corners, parallelepiped):
    """Measure keyword -> list of (which end, VTK value, how ours maps to it)."""
    cell = vtk_cell(vtk.vtkHexahedron, corners)
    faces = hex_faces(corners)
    hex_volume = vtk.vtkMeshQuality.HexVolume(cell)
    checks = {
        "pointvol": [("A", hex_volume, None), ("B", hex_volume, None)],
        "orthogon": [("A", min(vtk.vtkMeshQuality.QuadMinAngle(q) for q in faces) - 90.0, None),
                     ("B", max(vtk.vtkMeshQuality.QuadMaxAngle(q) for q in faces) - 90.0, None)],
        "warp": [("B", min(vtk.vtkMeshQuality.QuadWarpage(q) for q in faces), warp_cosine)],
    }
    if parallelepiped:
        checks["volume"] = [("A", hex_volume, None), ("B", hex_volume, None)]
    return checks


def shell_checks(corners, flat):
    q = quad(corners)
    checks = {
        "orthogon": [("A", vtk.vtkMeshQuality.QuadMinAngle(q) - 90.0, None),
                     ("B", vtk.vtkMeshQuality.QuadMaxAngle(q) - 90.0, None)],
        "warp": [("B", vtk.vtkMeshQuality.QuadWarpage(q), warp_cosine)],
    }
    if flat:
        # The default shell thickness is 1.
        area = vtk.vtkMeshQuality.QuadArea(q)
        checks["volume"] = [("A", area, None), ("B", area, None)]
    return checks


# (name, command lines and corners, whether the check set is a brick's, flag)
# where the flag is "parallelepiped" for bricks and "flat" for shells.
CASES = [
    ("unit cube", brick_case({}), True, True),
    ("sheared parallelepiped",
     brick_case({(1, 1, 2): (0.4, 0.2, 1.0), (2, 1, 2): (1.4, 0.2, 1.0),
                 (2, 2, 2): (1.4, 1.2, 1.0), (1, 2, 2): (0.4, 1.2, 1.0)}), True, True),
    ("leaning parallelepiped",
     brick_case({(2, 1, 1): (2.0, 0.5, 0.0), (2, 2, 1): (2.0, 1.5, 0.0),
                 (1, 2, 1): (0.0, 1.0, 0.0),
                 (1, 1, 2): (0.3, 0.0, 3.0), (2, 1, 2): (2.3, 0.5, 3.0),
                 (2, 2, 2): (2.3, 1.5, 3.0), (1, 2, 2): (0.3, 1.0, 3.0)}), True, True),
    ("frustum",
     brick_case({(1, 1, 1): (-1.0, -1.0, 0.0), (2, 1, 1): (1.0, -1.0, 0.0),
                 (2, 2, 1): (1.0, 1.0, 0.0), (1, 2, 1): (-1.0, 1.0, 0.0),
                 (1, 1, 2): (-0.5, -0.5, 3.0), (2, 1, 2): (0.5, -0.5, 3.0),
                 (2, 2, 2): (0.5, 0.5, 3.0), (1, 2, 2): (-0.5, 0.5, 3.0)}), True, False),
    ("one corner lifted", brick_case({(2, 2, 2): (None, None, 1.4)}), True, False),
    ("twisted top",
     brick_case({(1, 1, 2): (0.1, -0.2, 1.1), (2, 1, 2): (1.2, 0.1, 0.9),
                 (2, 2, 2): (0.9, 1.2, 1.2), (1, 2, 2): (-0.2, 0.9, 1.0),
                 (2, 1, 1): (1.1, 0.05, 0.1)}), True, False),
    ("flat trapezoid shell",
     shell_case({(2, 2): (0.7, 1.0, None), (1, 2): (0.2, 1.0, None)}), False, True),
    ("flat skewed shell",
     shell_case({(2, 1): (2.0, 0.3, None), (2, 2): (2.5, 1.6, None)}), False, True),
    ("folded shell", shell_case({(2, 2): (None, None, 0.5)}), False, False),
]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    hexforge = os.path.abspath(sys.argv[1])
    failures = 0
    for name, (lines, corners), is_brick, flag in CASES:
        checks = brick_checks(corners, flag) if is_brick else shell_checks(corners, flag)
        measures = list(checks)
        ranges = run_measures(hexforge, lines, measures)
        for measure, (a, b) in zip(measures, ranges):
            for end, theirs, mapping in checks[measure]:
                ours = a if end == "A" else b
                if mapping is not None:
                    ours = mapping(ours)
                ok = close(ours, theirs)
                failures += not ok
                print(f"{'ok  ' if ok else 'FAIL'} {name}: {measure} {end} "
                      f"ours {ours:.7g} vtk {theirs:.7g}")
    print(f"{failures} difference(s) from vtkMeshQuality {vtk.vtkVersion.GetVTKVersion()}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
