#!/usr/bin/python3
"""Compares the fitting numerics with numpy and scipy.

Usage: fit_reference_check.py DUMP_PROGRAM [DUMP_PROGRAM ...]

Each program prints one JSON object a line with its inputs and our results;
the line's "kind" selects the checker below. A checker returns a list of
failure texts (empty when the line agrees with the reference). The exit
status is 1 when any line fails or a kind has no checker.
"""

import json
import subprocess
import sys

import numpy as np
from scipy.interpolate import BSpline, insert

CHECKERS = {}


def checker(kind):
    def register(function):
        CHECKERS[kind] = function
        return function
    return register


def close(name, ours, reference, tol):
    ours = np.asarray(ours, dtype=float)
    reference = np.asarray(reference, dtype=float)
    if ours.shape != reference.shape:
        return [f"{name}: shape {ours.shape} against {reference.shape}"]
    if ours.size == 0:
        return []
    error = float(np.max(np.abs(ours - reference)))
    if not error <= tol:
        return [f"{name}: largest difference {error:.3g} over {tol:.3g}"]
    return []


def column_major(values, rows, cols):
    return np.asarray(values, dtype=float).reshape(cols, rows).T


@checker("gauss_legendre")
def check_gauss_legendre(case):
    n, a, b = int(case["n"]), case["a"], case["b"]
    t, wt = np.polynomial.legendre.leggauss(n)
    xm, xl = 0.5 * (a + b), 0.5 * (b - a)
    tag = f"gauss n={n} [{a}, {b}]"
    return (close(tag + " nodes", case["nodes"], xm + xl * t, 3e-7) +
            close(tag + " weights", case["weights"], xl * wt, 3e-7))


@checker("bspline_basis_row")
def check_bspline_basis_row(case):
    t = np.asarray(case["knots"], dtype=float)
    nb, x = int(case["nb"]), case["x"]
    k = len(t) - nb - 1
    row = BSpline.design_matrix(np.array([x]), t, k).toarray()[0]
    # The span (from 1): knots(s) <= x < knots(s + 1), the right end in the
    # last span nb.
    span = nb if x >= t[-1] else int(np.searchsorted(t, x, side="right"))
    weights = case["weights"]
    if weights and weights[0] != 0.0:
        row = row * np.asarray(weights)
        row = row / row.sum()
    tag = f"basis k={k} x={x}" + (" rational" if weights else "")
    failures = close(tag, case["values"], row, 5e-7)
    if int(case["span"]) != span:
        failures.append(f"{tag}: span {case['span']} against {span}")
    return failures


@checker("singular_value_decomposition")
def check_singular_value_decomposition(case):
    m, n = int(case["m"]), int(case["n"])
    tag = f"svd {m}x{n}"
    if int(case["status"]) != 0:
        return [f"{tag}: status {case['status']}"]
    a = column_major(case["a"], m, n)
    u = column_major(case["u"], m, n)
    v = column_major(case["v"], n, n)
    w = np.asarray(case["w"], dtype=float)
    reference = np.linalg.svd(a, compute_uv=False)
    scale = max(1.0, float(reference[0]))
    failures = []
    if np.any(w < 0):
        failures.append(f"{tag}: negative singular value")
    failures += close(tag + " sorted values", np.sort(w)[::-1], reference, 2e-5 * scale)
    failures += close(tag + " reconstruction", u @ np.diag(w) @ v.T, a, 2e-5 * scale)
    failures += close(tag + " V orthogonal", v.T @ v, np.eye(n), 2e-5)
    kept = w > 1e-3 * scale
    failures += close(tag + " U orthogonal", (u[:, kept].T @ u[:, kept]), np.eye(int(kept.sum())), 2e-5)
    return failures


@checker("solve_by_singular_values")
def check_solve_by_singular_values(case):
    m, n, tol = int(case["m"]), int(case["n"]), case["tol"]
    tag = f"solve {m}x{n} tol={tol:.3g}"
    if int(case["status"]) != 0:
        return [f"{tag}: status {case['status']}"]
    a = column_major(case["a"], m, n)
    b = np.asarray(case["b"], dtype=float).reshape(m, 3)
    x0 = np.asarray(case["x0"], dtype=float).reshape(n, 3)
    x = np.asarray(case["x"], dtype=float).reshape(n, 3)
    reference = np.linalg.pinv(a, rcond=tol) @ b
    scale = max(1.0, float(np.max(np.abs(reference))))
    return close(tag, x - x0, reference, 2e-5 * scale)


def record_arrays(record):
    n1, n2, k1, k2 = (int(record[key]) for key in ("N1", "N2", "k1", "k2"))
    m1, m2 = n1 - k1 - 1, n2 - k2 - 1
    net = np.asarray(record["net"], dtype=float).reshape(m2, m1, 3)  # [j, i, c]
    return np.asarray(record["t1"]), np.asarray(record["t2"]), k1, k2, net


@checker("surface_knot_insertion")
def check_surface_knot_insertion(case):
    direction, u = int(case["direction"]), case["u"]
    t1, t2, k1, k2, net = record_arrays(case["before"])
    a1, a2, _, _, after = record_arrays(case["after"])
    tag = f"insert direction {direction} u={u}"
    t, k = (t1, k1) if direction == 1 else (t2, k2)
    inside = t[0] < u < t[-1]
    if int(case["inserted"]) != int(inside):
        return [f"{tag}: inserted {case['inserted']}"]
    if not inside:
        return (close(tag + " knots 1", a1, t1, 0) + close(tag + " knots 2", a2, t2, 0) +
                close(tag + " net", after, net, 0))
    curves = net if direction == 1 else net.transpose(1, 0, 2)  # [curve, point, c]
    refined = []
    new_knots = None
    for curve in curves:
        columns = []
        for c in range(3):
            padded = np.concatenate([curve[:, c], np.zeros(k + 1)])
            tn, cn, _ = insert(u, (t, padded, k))
            new_knots = tn
            columns.append(cn[:len(tn) - k - 1])
        refined.append(np.stack(columns, axis=1))
    refined = np.asarray(refined)
    if direction == 2:
        refined = refined.transpose(1, 0, 2)
        return (close(tag + " knots 2", a2, new_knots, 1e-7) + close(tag + " knots 1", a1, t1, 0) +
                close(tag + " net", after, refined, 5e-6))
    return (close(tag + " knots 1", a1, new_knots, 1e-7) + close(tag + " knots 2", a2, t2, 0) +
            close(tag + " net", after, refined, 5e-6))


def smoothest_fixed_end_fit(x, y, t, k):
    """The fixed-end least-squares fit whose free directions give the least
    integral of |C'|^2: the limit of a fit regularised by that integral with
    a vanishing weight, in double precision."""
    m = len(t) - k - 1
    b = BSpline.design_matrix(x, t, k).toarray()
    nodes, weights = np.polynomial.legendre.leggauss(k + 2)
    xs, ws = [], []
    for lo, hi in zip(t[:-1], t[1:]):
        if hi > lo:
            xs.extend(lo + (hi - lo) * (nodes + 1) / 2)
            ws.extend((hi - lo) * weights / 2)
    xs, ws = np.asarray(xs), np.asarray(ws)
    d = np.stack([BSpline(t, np.eye(m)[j], k).derivative()(xs) for j in range(m)], axis=1)
    h = d.T @ (ws[:, None] * d)
    ends = np.stack([y[0], y[-1]])
    inner = slice(1, m - 1)
    r = y - b[:, [0, m - 1]] @ ends
    bi = b[:, inner]
    eps = 1e-10 * np.trace(bi.T @ bi) / max(np.trace(h[inner, inner]), 1e-300)
    lhs = bi.T @ bi + eps * h[inner, inner]
    rhs = bi.T @ r - eps * h[inner][:, [0, m - 1]] @ ends
    return np.vstack([y[0], np.linalg.solve(lhs, rhs), y[-1]])


@checker("boundary_chain_fit")
def check_boundary_chain_fit(case):
    """A curve with fixed ends fitted to a chain: scipy's least-squares spline
    on the same knots, the end points weighted so heavily that the ends are
    held at the corners; with fewer chain points than inner control points,
    the smoothest of the least-squares solutions."""
    from scipy.interpolate import make_lsq_spline
    k = int(case["k"])
    t = np.asarray(case["knots"], dtype=float)
    x = np.asarray(case["t"], dtype=float)
    y = np.asarray(case["points"], dtype=float).reshape(-1, 3)
    ours = np.asarray(case["control"], dtype=float).reshape(-1, 3)
    tag = f"boundary chain fit {case['name']}"
    scale = max(1.0, float(np.max(np.abs(y))))
    failures = close(tag + " ends", ours[[0, -1]], y[[0, -1]], 1e-6 * scale)
    if len(x) - 2 < len(t) - k - 3:
        return failures + close(tag + " control", ours, smoothest_fixed_end_fit(x, y, t, k), 2e-5 * scale)
    order = np.argsort(x, kind="stable")
    w = np.ones(len(x))
    w[0] = w[-1] = 1e6
    try:
        spline = make_lsq_spline(x[order], y[order], t, k=k, w=w[order])
    except Exception as error:  # noqa: BLE001 - any scipy refusal is a failure
        return failures + [f"{tag}: scipy refused: {error}"]
    return failures + close(tag + " control", ours, spline.c, 1e-5 * scale)


def main(programs):
    failures, lines = [], 0
    for program in programs:
        output = subprocess.run([program], check=True, capture_output=True, text=True).stdout
        for line in output.splitlines():
            if not line.strip():
                continue
            case = json.loads(line)
            lines += 1
            check = CHECKERS.get(case["kind"])
            failures += check(case) if check else [f"no checker for kind {case['kind']}"]
    for failure in failures:
        print("FAIL", failure)
    print(f"{lines} cases, {len(failures)} failures")
    return 1 if failures or lines == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
