#!/usr/bin/python3
"""Accuracy of the boundary and surface fits on a patch of the unit sphere.

    point_set_fit_accuracy.py DRIVER MAKE_POINTS HEXFORGE

The 441 points of the patch |x|, |y| <= 0.5 (21 x 21, boundaries flagged) are
fitted by the driver program as the point-set panel fits them, at the mean
tolerance 0.001 and at 0.00005 (where knots are inserted). Checks:
  - the fitted surface, sampled 201 x 201 over its parameter square, lies
    within 0.002 of the sphere, and within 3 times the largest distance of
    scipy's LSQBivariateSpline (bicubic, as many evenly spaced inner knots a
    direction) from it;
  - each boundary curve equals the surface's edge to 1e-5;
  - the "curd" and "sd" text the Save buttons write runs in hexforge -nogui:
    cdinfo lists curve 12 with 4 segments, sdinfo lists surface 7, and the
    nodes of a face put on the surface by "sfi ... sd 7" lie within 0.002 of
    the sphere.
Exits 77 (skipped) when numpy or scipy is missing.
"""
import os
import re
import subprocess
import sys
import tempfile

try:
    import numpy as np
    from scipy.interpolate import BSpline, LSQBivariateSpline
except ImportError:
    print("numpy or scipy is not installed: the accuracy test is skipped")
    sys.exit(77)

# The panel's tolerance, and a finer one whose fit inserts knots and whose
# surface text takes several passes of 50 control point lines.
TOLERANCES = (0.001, 0.00005)
SPHERE_LIMIT = 0.002
REFERENCE_FACTOR = 3.0
EDGE_LIMIT = 1e-5
SAMPLES = 201

failures = []


def check(ok, text):
    print(("ok    " if ok else "FAIL  ") + text)
    if not ok:
        failures.append(text)


def basis_matrix(knots, k, t):
    """Values of every B-spline of the knot vector at the parameters t."""
    m = len(knots) - k - 1
    return BSpline(np.asarray(knots, float), np.eye(m), k, extrapolate=True)(t)


def parse_driver(text):
    result = {"curves": {}}
    for line in text.splitlines():
        f = line.split()
        if not f:
            continue
        if f[0] in ("boundary_fit", "surface_fit"):
            result[f[0]] = (int(f[1]), float(f[2]))
        elif f[0] == "degree":
            result["degree"] = int(f[1])
        elif f[0] == "curve":
            b, M = int(f[1]), int(f[2])
            values = [float(v) for v in f[3:]]
            k = result["degree"]
            m = M - k - 1
            result["curves"][b] = (np.array(values[:M]), np.array(values[M:M + 3 * m]).reshape(m, 3))
        elif f[0] == "surface":
            N1, N2, k1, k2 = map(int, f[1:5])
            v = [float(x) for x in f[5:]]
            m1, m2 = N1 - k1 - 1, N2 - k2 - 1
            t1, t2 = np.array(v[:N1]), np.array(v[N1:N1 + N2])
            net = np.array(v[N1 + N2:N1 + N2 + 3 * m1 * m2]).reshape(m2, m1, 3)  # [j][i]
            result["surface"] = (t1, t2, k1, k2, net)
    return result


def evaluate_surface(surface, u, v):
    t1, t2, k1, k2, net = surface
    bu, bv = basis_matrix(t1, k1, u), basis_matrix(t2, k2, v)
    return np.einsum("ai,bj,jic->bac", bu, bv, net)  # [v][u][xyz]


def sphere_distance(p):
    return np.abs(np.linalg.norm(p, axis=-1) - 1.0)


def reference_distance(points, inner1, inner2):
    """Largest distance from the sphere of scipy's least-squares bicubic z(x, y)."""
    x, y, z = points[:, 0], points[:, 1], points[:, 2]
    tx = np.linspace(-0.5, 0.5, inner1 + 2)[1:-1]
    ty = np.linspace(-0.5, 0.5, inner2 + 2)[1:-1]
    spline = LSQBivariateSpline(x, y, z, tx, ty, kx=3, ky=3, bbox=[-0.5, 0.5, -0.5, 0.5])
    g = np.linspace(-0.5, 0.5, SAMPLES)
    zz = spline(g, g)  # [x][y]
    xx, yy = np.meshgrid(g, g, indexing="ij")
    return float(np.max(np.abs(np.sqrt(xx * xx + yy * yy + zz * zz) - 1.0)))


def check_edges(result):
    surface = result["surface"]
    k = result["degree"]
    t = np.linspace(0.0, 1.0, 101)
    t1, t2 = surface[0], surface[1]
    lo1, hi1 = t1[surface[2]], t1[-surface[2] - 1]
    lo2, hi2 = t2[surface[3]], t2[-surface[3] - 1]
    one = np.array([hi1]), np.array([hi2])
    zero = np.array([lo1]), np.array([lo2])
    u = lo1 + (hi1 - lo1) * t
    v = lo2 + (hi2 - lo2) * t
    # Edges: curve 1 along v = 0, curve 2 along u = 1, curve 3 along v = 1
    # backwards, curve 4 along u = 0 backwards.
    edges = {
        1: evaluate_surface(surface, u, zero[1])[0],
        2: evaluate_surface(surface, one[0], v)[:, 0],
        3: evaluate_surface(surface, u[::-1], one[1])[0],
        4: evaluate_surface(surface, zero[0], v[::-1])[:, 0],
    }
    for b in range(1, 5):
        knots, control = result["curves"][b]
        c = BSpline(knots, control, k)(knots[k] + (knots[-k - 1] - knots[k]) * t)
        gap = float(np.max(np.abs(c - edges[b])))
        check(gap <= EDGE_LIMIT, f"curve {b} equals the surface edge: largest gap {gap:.3g} (limit {EDGE_LIMIT})")


NODE = re.compile(r"node\s+(\d+) at \(\s*(\S+?),\s*(\S+?),\s*(\S+?)\)")


def check_commands(hexforge, commands, folder):
    nodes = 6 * 6 * 2
    case = os.path.join(folder, "face_on_fit.hf")
    with open(commands) as f:
        text = f.read()
    with open(case, "w") as f:
        f.write("block 1 6;1 6;1 2;-0.45 0.45;-0.45 0.45;0 1;\n")
        f.write(text)
        f.write("cdinfo\nsdinfo\nsfi 1 2; 1 2; -2; sd 7\nmerge\n")
        for n in range(1, nodes + 1):
            f.write(f"la locnd {n}\n")
        f.write("end\n")
    env = dict(os.environ, HOME=folder, TMPDIR=folder)
    env.pop("DISPLAY", None)
    run = subprocess.run([hexforge, "-nogui", "i=face_on_fit.hf"], cwd=folder, env=env,
                         capture_output=True, text=True, timeout=120)
    out = run.stdout
    check("NORMAL TERMINATION" in out, "the saved commands run to a normal termination")
    curve = [l for l in out.splitlines() if re.search(r"curve\s+12 has", l)]
    check(bool(curve) and re.search(r"and\s+4 segments", curve[-1]) is not None,
          f"cdinfo lists curve 12 with 4 segments: {curve[-1].strip() if curve else 'no line'}")
    check(re.search(r"surface number\s+7 is", out) is not None, "sdinfo lists surface 7")
    top = []
    for m in NODE.finditer(out):
        p = np.array([float(m.group(i)) for i in (2, 3, 4)])
        if p[2] > 0.5:
            top.append(p)
    check(len(top) == 36, f"the face has 36 nodes off the plane z = 0 ({len(top)} found)")
    if top:
        worst = float(np.max(sphere_distance(np.array(top))))
        check(worst <= SPHERE_LIMIT, f"the face's nodes lie within {SPHERE_LIMIT} of the sphere: largest {worst:.3g}")


def check_fit(driver, hexforge, folder, points_file, tolerance):
    print(f"-- mean tolerance {tolerance}")
    commands = os.path.join(folder, f"fit_commands_{tolerance}.hf")
    run = subprocess.run([driver, points_file, str(tolerance), commands, "12", "7"],
                         capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        check(False, f"the driver ran (exit {run.returncode})")
        return
    result = parse_driver(run.stdout)
    check(result.get("boundary_fit", (-1,))[0] == 0, f"the boundary fit succeeds: {result.get('boundary_fit')}")
    check(result.get("surface_fit", (-1,))[0] == 0, f"the surface fit succeeds: {result.get('surface_fit')}")
    if "surface" not in result or len(result["curves"]) != 4:
        check(False, "the tail holds the four curves and the fitted surface")
        return
    surface = result["surface"]
    t1, t2, k1, k2, net = surface
    print(f"fitted surface: {len(t1)} x {len(t2)} knots, {net.shape[1]} x {net.shape[0]} control points")
    u = np.linspace(t1[k1], t1[-k1 - 1], SAMPLES)
    v = np.linspace(t2[k2], t2[-k2 - 1], SAMPLES)
    ours = float(np.max(sphere_distance(evaluate_surface(surface, u, v))))
    check(ours <= SPHERE_LIMIT, f"the fitted surface lies within {SPHERE_LIMIT} of the sphere: largest {ours:.3g}")
    points = np.loadtxt(points_file)[:, :3]
    reference = reference_distance(points, len(t1) - 2 * (k1 + 1), len(t2) - 2 * (k2 + 1))
    check(ours <= REFERENCE_FACTOR * reference,
          f"within {REFERENCE_FACTOR} times scipy's least-squares spline: {ours:.3g} against {reference:.3g}")
    check_edges(result)
    check_commands(hexforge, commands, folder)


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    driver, make_points, hexforge = argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, make_points, folder, "sphere_441.dat"], check=True)
        points_file = os.path.join(folder, "sphere_441.dat")
        for tolerance in TOLERANCES:
            check_fit(driver, hexforge, folder, points_file, tolerance)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
