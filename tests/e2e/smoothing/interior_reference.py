"""Reference placements of a region's interior nodes, computed in numpy from
its boundary nodes, to check the transfinite and relaxation kernels against.

Written from the formulas of the kernels, not from their code:
- tf_block: the arc-length blended three-dimensional Coons formula, whose
  face points are found by inverting the bilinear map of every face cell
  (Newton on all cells at once) instead of a bucket search and a cell walk;
- tf_face: the face Coons patch with the crossing-point rule for the node
  parameters and the boundary edges sampled at those parameters;
- relax_face: sweeps of the equipotential face scheme in a local tangent
  plane, with the plain average where no plane can be formed.

Arrays are indexed [i, j, k, component]; regions are given by their index
ranges counted from 0, ends included.
"""
import numpy as np


def cartesian(nodes, kind):
    """Cartesian points of stored triples: kind 'cyl' holds (r, theta deg, z)."""
    if kind != "cyl":
        return nodes
    r, t, z = nodes[..., 0], np.radians(nodes[..., 1]), nodes[..., 2]
    return np.stack([r * np.cos(t), r * np.sin(t), z], axis=-1)


def arc_parameters(points):
    """Normalised chord-length parameters along the first axis of points."""
    seg = np.linalg.norm(np.diff(points, axis=0), axis=-1)
    s = np.concatenate([np.zeros((1,) + seg.shape[1:]), np.cumsum(seg, axis=0)])
    total = s[-1]
    n = points.shape[0] - 1
    index = np.arange(n + 1).reshape((-1,) + (1,) * (s.ndim - 1)) / n
    out = np.where(total > 0, s / np.where(total > 0, total, 1), index)
    out[-1] = 1.0
    return out


def face_point(pts, P, Q, p, q):
    """Point of a face grid (pts[a, b, 3]) whose parameters (P, Q) are (p, q):
    the bilinear map of each cell whose parameter box holds the pair is
    inverted by Newton; the cell with local coordinates in 0..1 and the
    smallest residual gives the point."""
    par = np.stack([P, Q], axis=-1)
    corners = [par[:-1, :-1], par[1:, :-1], par[1:, 1:], par[:-1, 1:]]
    lo, hi = np.minimum.reduce(corners), np.maximum.reduce(corners)
    target = np.array([p, q])
    ia, ib = np.nonzero(np.all((lo - 1e-9 <= target) & (target <= hi + 1e-9), axis=-1))
    k00, k10, k11, k01 = (c[ia, ib] for c in corners)
    a = np.full(ia.shape, 0.5)
    b = np.full(ia.shape, 0.5)
    for _ in range(8):
        A, B = a[:, None], b[:, None]
        f = (1 - A) * (1 - B) * k00 + A * (1 - B) * k10 + A * B * k11 + (1 - A) * B * k01 - target
        fa = (1 - B) * (k10 - k00) + B * (k11 - k01)
        fb = (1 - A) * (k01 - k00) + A * (k11 - k10)
        det = fa[:, 0] * fb[:, 1] - fa[:, 1] * fb[:, 0]
        det[det == 0] = 1e-300
        a = np.minimum(np.maximum(a - (f[:, 0] * fb[:, 1] - f[:, 1] * fb[:, 0]) / det, -1), 2)
        b = np.minimum(np.maximum(b - (fa[:, 0] * f[:, 1] - fa[:, 1] * f[:, 0]) / det, -1), 2)
    A, B = a[:, None], b[:, None]
    res = np.linalg.norm((1 - A) * (1 - B) * k00 + A * (1 - B) * k10 + A * B * k11
                         + (1 - A) * B * k01 - target, axis=-1)
    outside = np.maximum(np.maximum(np.maximum(-a, a - 1), np.maximum(-b, b - 1)), 0)
    best = np.argmin(res + outside)
    a, b, ia, ib = a[best], b[best], ia[best], ib[best]
    return ((1 - a) * (1 - b) * pts[ia, ib] + a * (1 - b) * pts[ia + 1, ib]
            + a * b * pts[ia + 1, ib + 1] + (1 - a) * b * pts[ia, ib + 1])


def edge_point(pts, S, t):
    """Point of an edge polyline pts[e, 3] with parameters S at parameter t."""
    return np.array([np.interp(t, S, pts[:, d]) for d in range(3)])


def tf_block(nodes, box, kind="cart"):
    """Interior of the block box = (i1, j1, k1, i2, j2, k2) of nodes[i, j, k, 3]
    (stored coordinates) placed from its six faces; returns the whole array."""
    i1, j1, k1, i2, j2, k2 = box
    X = nodes[i1:i2 + 1, j1:j2 + 1, k1:k2 + 1].astype(float)
    C = cartesian(X, kind)
    ni, nj, nk = X.shape[:3]
    # Parameters of the face grid lines: U along i on the j and k faces, V
    # along j on the i and k faces, W along k on the i and j faces.
    Uj = [arc_parameters(C[:, m]) for m in (0, -1)]              # [i, k]
    Uk = [arc_parameters(C[:, :, m]) for m in (0, -1)]           # [i, j]
    Vi = [arc_parameters(C[m]) for m in (0, -1)]                 # [j, k]
    Vk = [arc_parameters(np.swapaxes(C[:, :, m], 0, 1)).T for m in (0, -1)]   # [i, j]
    Wi = [arc_parameters(np.moveaxis(C[m], 1, 0)).T for m in (0, -1)]         # [j, k]
    Wj = [arc_parameters(np.moveaxis(C[:, m], 1, 0)).T for m in (0, -1)]      # [i, k]
    out = X.copy()
    L = lambda t: (1 - t, t)
    corner = {(a, b, c): X[(0, -1)[a], (0, -1)[b], (0, -1)[c]] for a in (0, 1) for b in (0, 1) for c in (0, 1)}
    for i in range(1, ni - 1):
        xi = i / (ni - 1)
        for j in range(1, nj - 1):
            eta = j / (nj - 1)
            for k in range(1, nk - 1):
                zeta = k / (nk - 1)
                u = ((1 - eta) * Uj[0][i, k] + eta * Uj[1][i, k] + (1 - zeta) * Uk[0][i, j] + zeta * Uk[1][i, j]
                     - (1 - zeta) * ((1 - eta) * Uj[0][i, 0] + eta * Uj[1][i, 0])
                     - zeta * ((1 - eta) * Uj[0][i, -1] + eta * Uj[1][i, -1]))
                v = ((1 - xi) * Vi[0][j, k] + xi * Vi[1][j, k] + (1 - zeta) * Vk[0][i, j] + zeta * Vk[1][i, j]
                     - (1 - zeta) * ((1 - xi) * Vi[0][j, 0] + xi * Vi[1][j, 0])
                     - zeta * ((1 - xi) * Vi[0][j, -1] + xi * Vi[1][j, -1]))
                w = ((1 - xi) * Wi[0][j, k] + xi * Wi[1][j, k] + (1 - eta) * Wj[0][i, k] + eta * Wj[1][i, k]
                     - (1 - eta) * ((1 - xi) * Wi[0][0, k] + xi * Wi[1][0, k])
                     - eta * ((1 - xi) * Wi[0][-1, k] + xi * Wi[1][-1, k]))
                F = [face_point(X[0], Vi[0], Wi[0], v, w), face_point(X[-1], Vi[1], Wi[1], v, w),
                     face_point(X[:, 0], Uj[0], Wj[0], u, w), face_point(X[:, -1], Uj[1], Wj[1], u, w),
                     face_point(X[:, :, 0], Uk[0], Vk[0], u, v), face_point(X[:, :, -1], Uk[1], Vk[1], u, v)]
                p = (1 - u) * F[0] + u * F[1] + (1 - v) * F[2] + v * F[3] + (1 - w) * F[4] + w * F[5]
                for b in (0, 1):
                    for c in (0, 1):
                        # i edges at (j, k) = (b, c), j edges at (i, k), k edges at (i, j)
                        p -= L(v)[b] * L(w)[c] * edge_point(X[:, (0, -1)[b], (0, -1)[c]], Uj[b][:, (0, -1)[c]], u)
                        p -= L(u)[b] * L(w)[c] * edge_point(X[(0, -1)[b], :, (0, -1)[c]], Vi[b][:, (0, -1)[c]], v)
                        p -= L(u)[b] * L(v)[c] * edge_point(X[(0, -1)[b], (0, -1)[c], :], Wi[b][(0, -1)[c], :], w)
                for (a, b, c), P in corner.items():
                    p += L(u)[a] * L(v)[b] * L(w)[c] * P
                out[i, j, k] = p
    whole = nodes.astype(float).copy()
    whole[i1:i2 + 1, j1:j2 + 1, k1:k2 + 1] = out
    return whole


def tf_face(face, kind="cart"):
    """Interior of a face grid face[u, v, 3] (stored coordinates) placed from
    its four edges: chord-length edge parameters, the crossing-point node
    parameters, and the Coons patch of the edges sampled at them."""
    X = face.astype(float)
    C = cartesian(X, kind)
    nu, nv = X.shape[0] - 1, X.shape[1] - 1
    sS, sN = arc_parameters(C[:, 0]), arc_parameters(C[:, -1])     # u along the v = start and end edges
    sW, sE = arc_parameters(C[0, :]), arc_parameters(C[-1, :])     # v along the u = start and end edges
    out = X.copy()
    c00, c10, c01, c11 = X[0, 0], X[-1, 0], X[0, -1], X[-1, -1]
    for a in range(1, nu):
        for b in range(1, nv):
            ua, du = sS[a], sN[a] - sS[a]
            va, dv = sW[b], sE[b] - sW[b]
            f = 1 / (1 - du * dv)
            u, v = (ua + va * du) * f, (va + ua * dv) * f
            S, N = edge_point(X[:, 0], sS, u), edge_point(X[:, -1], sN, u)
            W, E = edge_point(X[0, :], sW, v), edge_point(X[-1, :], sE, v)
            out[a, b] = ((1 - u) * W + u * E + (1 - v) * S + v * N
                         - ((1 - u) * (1 - v) * c00 + u * (1 - v) * c10 + (1 - u) * v * c01 + u * v * c11))
    return out


# In-plane neighbours 1..8 of a face node as offsets (first, second direction).
FACE_NEIGHBOURS = [(1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0)]


def _unit(v):
    n = np.dot(v, v)
    return (v / np.sqrt(n), True) if n > 0 else (v, False)


def relax_face_sweep(X, w):
    """One equipotential sweep of the interior of a face grid X[a, b, 3]: every
    interior node moves from the source positions, weighted by w."""
    out = X.copy()
    for a in range(1, X.shape[0] - 1):
        for b in range(1, X.shape[1] - 1):
            P = [X[a, b]] + [X[a + da, b + db] for da, db in FACE_NEIGHBOURS]
            frame = None
            for (ha, ta), (hb, tb) in (((5, 1), (7, 3)), ((6, 2), (8, 4))):
                va, oka = _unit(P[ha] - P[ta])
                vb, okb = _unit(P[hb] - P[tb])
                n, okn = _unit(np.cross(va, vb))
                if oka and okb and okn:
                    frame = (va, n)
                    break
            average = (1 - w) * P[0] + (w * 0.125) * sum(P[1:])
            if frame is None:
                out[a, b] = average
                continue
            va, n = frame
            t1, _ = _unit(va - np.dot(va, n) * n)
            t2 = np.cross(n, t1)
            loc = {m: (np.dot(t1, P[m] - P[1]), np.dot(t2, P[m] - P[1])) for m in (2, 4, 6, 8)}
            xxi = np.array([(loc[8][0] - loc[4][0]) / 2, (loc[8][1] - loc[4][1]) / 2])
            xeta = np.array([(loc[2][0] - loc[6][0]) / 2, (loc[2][1] - loc[6][1]) / 2])
            A, Cc, B = np.dot(xeta, xeta), np.dot(xxi, xxi), np.dot(xxi, xeta) / 2
            S = A + Cc
            if max(abs(A), abs(B), abs(Cc)) * 3.16e-18 >= abs(S):
                out[a, b] = average
                continue
            q = 0.5 / S
            out[a, b] = (1 - w) * P[0] + w * (A * q * (P[4] + P[8]) + Cc * q * (P[2] + P[6])
                                              + B * q * (P[3] + P[7] - P[1] - P[5]))
    return out


def relax_face(X, sweeps, w):
    for _ in range(sweeps):
        X = relax_face_sweep(X, w)
    return X


def _spacing_control(A, B):
    """The control value at a node between squared intervals A (before) and B (after)."""
    c = 0.25 * np.log(25.0)
    if A == 0 or B == 0:
        raise ValueError("coincident boundary nodes are not part of these fixtures")
    if A == B:
        return 0.0
    if B >= 25 * A:
        return -c
    if A >= 25 * B:
        return c
    return 0.25 * np.log(A / B)


def elliptic_controls(X):
    """Control functions P (first direction) and Q (second) of a face grid
    X[a, b, 3]: the spacing law of the two boundary edges along each
    direction, blended linearly across the face."""
    na, nb = X.shape[0], X.shape[1]
    sq = lambda p, q: float(np.dot(p - q, p - q))
    P = np.zeros((na, nb))
    Q = np.zeros((na, nb))
    for b in (0, nb - 1):
        for a in range(1, na - 1):
            P[a, b] = _spacing_control(sq(X[a, b], X[a - 1, b]), sq(X[a + 1, b], X[a, b]))
    for a in (0, na - 1):
        for b in range(1, nb - 1):
            Q[a, b] = _spacing_control(sq(X[a, b], X[a, b - 1]), sq(X[a, b + 1], X[a, b]))
    for a in range(1, na - 1):
        for b in range(1, nb - 1):
            t = b / (nb - 1)
            P[a, b] = t * P[a, -1] + (1 - t) * P[a, 0]
            t = a / (na - 1)
            Q[a, b] = t * Q[-1, b] + (1 - t) * Q[0, b]
    return P, Q


def _turn(d1, d2):
    """Angle from direction d1 to d2 in the plane, negative counter-clockwise."""
    n1, n2 = np.hypot(*d1), np.hypot(*d2)
    if n1 == 0 or n2 == 0:
        return 0.0
    angle = np.arccos(np.clip(np.dot(d1, d2) / (n1 * n2), -1, 1))
    return -angle if d1[0] * d2[1] - d1[1] * d2[0] > 0 else angle


def elliptic_face_sweep(X, P, Q, w):
    """One elliptic sweep (Winslow with control functions, fold-over back-off)
    of the interior of a Cartesian face grid X[a, b, 3]."""
    out = X.copy()
    for a in range(1, X.shape[0] - 1):
        for b in range(1, X.shape[1] - 1):
            C = X[a, b]
            N = [None] + [X[a + da, b + db] for da, db in FACE_NEIGHBOURS]
            frame = None
            for (h1, t1_), (h2, t2_), limit in (((1, 5), (7, 3), 0.0025), ((6, 2), (8, 4), 0.0)):
                e1, ok1 = _unit(N[h1] - N[t1_])
                e2, ok2 = _unit(N[h2] - N[t2_])
                n = np.cross(e1, e2)
                if ok1 and ok2 and np.dot(n, n) > limit:
                    frame = (e1, n / np.linalg.norm(n))
                    break
            average = (1 - w) * C + 0.125 * w * sum(N[1:])
            if frame is None:
                out[a, b] = average
                continue
            e1, n = frame
            t1, _ = _unit(e1 - np.dot(e1, n) * n)
            t2 = np.cross(n, t1)
            uv = lambda p: np.array([np.dot(t1, p - C), np.dot(t2, p - C)])
            loc = [None] + [uv(p) for p in N[1:]]
            ra, rb = (loc[8] - loc[4]) / 2, (loc[2] - loc[6]) / 2
            alpha, gamma, beta = np.dot(rb, rb), np.dot(ra, ra), np.dot(ra, rb)
            D = alpha + gamma
            if abs(D) <= 3.16e-18 * max(abs(gamma), abs(beta / 2), abs(alpha)):
                out[a, b] = average
                continue
            p, q = P[a, b], Q[a, b]
            star = (alpha * ((1 + p) * N[8] + (1 - p) * N[4]) + gamma * ((1 + q) * N[2] + (1 - q) * N[6])
                    - (beta / 2) * (N[1] + N[5] - N[3] - N[7])) / (2 * D)
            omega = w
            for tries in range(7):
                T = omega * star + (1 - omega) * C
                tuv = uv(T)
                total = sum(_turn(loc[m] - tuv, loc[m % 8 + 1] - tuv) for m in range(1, 9))
                if abs(total) >= 1.0 or tries == 6:
                    break
                omega *= 0.75
            out[a, b] = T
    return out


def elliptic_face(X, sweeps, w):
    P, Q = elliptic_controls(X)
    for _ in range(sweeps):
        X = elliptic_face_sweep(X, P, Q, w)
    return X


def relax_block_sweep(X, w):
    """One three-dimensional equipotential sweep of the interior of X[i, j, k, 3]:
    each node goes to the Winslow point of its 18 face and edge neighbours,
    the metric weights being the cofactors of the central differences."""
    out = X.copy()
    for i in range(1, X.shape[0] - 1):
        for j in range(1, X.shape[1] - 1):
            for k in range(1, X.shape[2] - 1):
                p = lambda di, dj, dk: X[i + di, j + dj, k + dk]
                r = [(p(1, 0, 0) - p(-1, 0, 0)) / 2, (p(0, 1, 0) - p(0, -1, 0)) / 2, (p(0, 0, 1) - p(0, 0, -1)) / 2]
                a = [np.cross(r[1], r[2]), np.cross(r[2], r[0]), np.cross(r[0], r[1])]
                G = [[np.dot(a[m], a[n]) for n in range(3)] for m in range(3)]
                num = (G[0][0] * (p(1, 0, 0) + p(-1, 0, 0)) + G[1][1] * (p(0, 1, 0) + p(0, -1, 0))
                       + G[2][2] * (p(0, 0, 1) + p(0, 0, -1))
                       + G[0][1] / 2 * (p(1, 1, 0) - p(1, -1, 0) - p(-1, 1, 0) + p(-1, -1, 0))
                       + G[0][2] / 2 * (p(1, 0, 1) - p(1, 0, -1) - p(-1, 0, 1) + p(-1, 0, -1))
                       + G[1][2] / 2 * (p(0, 1, 1) - p(0, 1, -1) - p(0, -1, 1) + p(0, -1, -1)))
                den = 2 * (G[0][0] + G[1][1] + G[2][2])
                out[i, j, k] = (1 - w) * X[i, j, k] + w * num / den
    return out


def relax_block(X, sweeps, w):
    for _ in range(sweeps):
        X = relax_block_sweep(X, w)
    return X


def face_pass(Q):
    """Inner nodes of a face cell Q[a, b, 3] placed from its four edges by the
    index-weighted Coons patch whose edge bulges are scaled down to the
    cross-section through the node where that is the shorter."""
    out = Q.copy()
    na, nb = Q.shape[0] - 1, Q.shape[1] - 1
    dist = lambda p, q: float(np.linalg.norm(p - q))
    la1, la2 = dist(Q[0, 0], Q[-1, 0]), dist(Q[0, -1], Q[-1, -1])
    lb1, lb2 = dist(Q[0, 0], Q[0, -1]), dist(Q[-1, 0], Q[-1, -1])
    for a in range(1, na):
        alpha = (na - a) / na
        ca = dist(Q[a, 0], Q[a, -1])
        for b in range(1, nb):
            beta = (nb - b) / nb
            cb = dist(Q[0, b], Q[-1, b])

            def deflated(node, length, section, c0, c1, weight):
                if length <= section:
                    return node
                f = section / length
                return f * node + (1 - f) * (weight * c0 + (1 - weight) * c1)
            e1 = deflated(Q[0, b], lb1, ca, Q[0, 0], Q[0, -1], beta)
            e2 = deflated(Q[-1, b], lb2, ca, Q[-1, 0], Q[-1, -1], beta)
            f1 = deflated(Q[a, 0], la1, cb, Q[0, 0], Q[-1, 0], alpha)
            f2 = deflated(Q[a, -1], la2, cb, Q[0, -1], Q[-1, -1], alpha)
            out[a, b] = (alpha * e1 + (1 - alpha) * e2
                         - beta * (alpha * Q[0, 0] + (1 - alpha) * Q[-1, 0] - f1)
                         - (1 - beta) * (alpha * Q[0, -1] + (1 - alpha) * Q[-1, -1] - f2))
    return out
