#!/usr/bin/python3
"""Compares the fairing kernels with the least-squares optimum numpy builds.

Usage: net_fairing_check.py DUMP_PROGRAM [DUMP_PROGRAM ...]

Adds the checker of kind "net_fairing" to fit_reference_check.py and runs
its main. For the integral energies the reference evaluates the derivative
bases with scipy's BSpline on a Gauss product rule of its own; for the
knot-removal energy each removal functional is the left null vector of
scipy's knot insertion, scaled to -1 at the point the recursion predicts.
The free parameters then come from numpy.linalg.lstsq.
"""

import os
import sys

import numpy as np
from scipy.interpolate import BSpline, insert

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fit_reference_check as ref  # noqa: E402


def fairing_arrays(case):
    t1, t2 = np.asarray(case["t1"], dtype=float), np.asarray(case["t2"], dtype=float)
    k1, k2, c = int(case["k1"]), int(case["k2"]), int(case["c"])
    m1, m2 = len(t1) - k1 - 1, len(t2) - k2 - 1
    before = np.asarray(case["before"], dtype=float).reshape(m2, m1, 3).transpose(1, 0, 2)  # [i, j, c]
    after = np.asarray(case["after"], dtype=float).reshape(m2, m1, 3).transpose(1, 0, 2)
    X = np.asarray(case["X"], dtype=float).reshape(c, m2 - 2, m1 - 2).transpose(2, 1, 0)  # [i', j', q]
    return t1, t2, k1, k2, before, after, X


def gauss_samples(t, n):
    """Nodes and weights of an n-point rule on every interval of positive length."""
    x, w = np.polynomial.legendre.leggauss(n)
    nodes, weights = [], []
    for a, b in zip(t[:-1], t[1:]):
        if b > a:
            nodes.append(a + 0.5 * (b - a) * (1 + x))
            weights.append(0.5 * (b - a) * w)
    return np.concatenate(nodes), np.concatenate(weights)


def basis_derivatives(t, k, x, nu):
    m = len(t) - k - 1
    return BSpline(t, np.eye(m), k)(x, nu=nu)  # [sample, function]


def integral_equations(case, t1, t2, k1, k2, P, X):
    kernel, flags = int(case["kernel"]), int(case["flags"])
    terms = []  # (derivative order along 1, along 2, factor)
    if kernel == 1:
        if flags & 1:
            terms.append((1, 0, 1.0 / k1))
        if flags & 2:
            terms.append((0, 1, 1.0 / k2))
    else:
        if flags & 1 and k1 >= 2:
            terms.append((2, 0, 1.0 / (k1 * (k1 - 1))))
        if flags & 2 and k2 >= 2:
            terms.append((0, 2, 1.0 / (k2 * (k2 - 1))))
        if flags == 3:
            terms.append((1, 1, np.sqrt(0.5) / (k1 * k2)))
    u, wu = gauss_samples(t1, max(k1, k2) + 3)
    v, wv = gauss_samples(t2, max(k1, k2) + 3)
    rows, rhs = [], []
    for nu1, nu2, factor in terms:
        Bu = basis_derivatives(t1, k1, u, nu1) * np.sqrt(wu)[:, None] * factor
        Bv = basis_derivatives(t2, k2, v, nu2) * np.sqrt(wv)[:, None]
        rhs.append(np.einsum("ai,bj,ijc->abc", Bu, Bv, P).reshape(-1, 3))
        rows.append(np.einsum("ai,bj,ijq->abq", Bu[:, 1:-1], Bv[:, 1:-1], X).reshape(-1, X.shape[2]))
    return rows, rhs


def removal_functionals(t, k):
    """(index from 0 of the predicted point, functional over all points) for
    every distinct interior knot at its first occurrence."""
    m = len(t) - k - 1
    out = []
    for r in range(k + 1, m):  # r counts from 0: knot t[r] predicts point r
        if not t[r] > t[r - 1]:
            continue
        reduced = np.delete(t, r)
        T = np.zeros((m, m - 1))
        for col in range(m - 1):
            coefficients = np.concatenate([np.eye(m - 1)[col], np.zeros(k + 1)])
            tn, cn, _ = insert(t[r], (reduced, coefficients, k))
            T[:, col] = cn[:m]
        f = np.linalg.svd(T.T)[2][-1]
        out.append((r, -f / f[r]))
    return out


def removal_equations(t1, t2, k1, k2, P, X):
    m1, m2 = P.shape[0], P.shape[1]
    rows, rhs = [], []
    for _, f in removal_functionals(t1, k1):
        for j in range(1, m2 - 1):
            rhs.append(f @ P[:, j, :])
            rows.append(f[1:-1] @ X[:, j - 1, :])
    for _, f in removal_functionals(t2, k2):
        for i in range(1, m1 - 1):
            rhs.append(f @ P[i, :, :])
            rows.append(f[1:-1] @ X[i - 1, :, :])
    return [np.asarray(rows).reshape(-1, X.shape[2])], [np.asarray(rhs).reshape(-1, 3)]


@ref.checker("net_fairing")
def check_net_fairing(case):
    t1, t2, k1, k2, before, after, X = fairing_arrays(case)
    kernel = int(case["kernel"])
    tag = f"fairing kernel {kernel} flags {case['flags']} degrees {k1},{k2} c={case['c']}"
    if int(case["faired"]) != 1:
        return [f"{tag}: refused"]
    if kernel == 3:
        rows, rhs = removal_equations(t1, t2, k1, k2, before, X)
    else:
        rows, rhs = integral_equations(case, t1, t2, k1, k2, before, X)
    A, b = np.concatenate(rows), np.concatenate(rhs)
    z = np.linalg.lstsq(A, b, rcond=None)[0]  # [q, c]
    reference = before.copy()
    reference[1:-1, 1:-1, :] -= np.einsum("ijq,qc->ijc", X, z)
    move = float(np.max(np.abs(reference - before)))
    failures = [] if move > 1e-3 else [f"{tag}: the reference hardly moves ({move:.3g})"]
    return failures + ref.close(tag, after, reference, 1e-4 * move + 5e-6)


if __name__ == "__main__":
    sys.exit(ref.main(sys.argv[1:]))
