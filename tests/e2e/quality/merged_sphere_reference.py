#!/usr/bin/env python3
"""Checks the merge-phase measures after tp against the grid file the same
job writes: the bricks as merged, worked out by numpy from the vertices of
the TASCflow GRD file (every vertex at its merged node's place).

The job: a 16 x 16 x 16-brick block over the box of the faceted sphere of
sphere_six_bands.stl, its six faces fitted to the sphere, the interior by
tf, so that bricks near the block's corners fold; merged, then joined by tp
at no tolerance, 0.01 and 0.03 (136 and 1328 nodes deleted), then "measure
jacobian", "measure volume", "measure warp", "tmass" and "write" under
"tascflow".  At each tolerance the count of bricks with a negative Jacobian,
the range of the relative Jacobians (det / sigma^3 at the eight two-point
Gauss points, sigma the middle singular value of the tangent matrix), the
range of the brick volumes, the range of the warpage (the fold of each face
along either diagonal, 0 for a face two of whose corners tp joined, which
the file shows as one vertex), and the total volume, mass (each Gauss
point's share on its nearest corner) and centroid of tmass must be those of
the file.

    merged_sphere_reference.py HEXFORGE
"""
import os
import re
import shutil
import sys
import tempfile

import numpy as np

from grd_bricks import gauss_tangents, nodes, run  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))

RANGE = re.compile(r"measure ranges from\s+(\S+)\s+to\s+(\S+)")
NEGATIVE = re.compile(r"warning -\s+(\d+) elements have a negative Jacobian")
TOTAL = re.compile(r" VOLUME =\s+(\S+)")
MASS = re.compile(r" MASS =\s+(\S+)")
CENTROID = re.compile(r"x =\s+(\S+) y =\s+(\S+) z =\s+(\S+)")
DELETED = re.compile(r"(\d+) nodes were deleted by tolerancing")
TOLERANCES = [None, "0.01", "0.03"]
SURFACE = "sphere_six_bands.stl"
# The file's eight digits against the 32-bit coordinates measured.
REL_TOL = 1e-4


def job(tolerance):
    faces = ["sf 1 1 1 1 2 2 sd 1", "sf 2 1 1 2 2 2 sd 1", "sf 1 1 1 2 1 2 sd 1",
             "sf 1 2 1 2 2 2 sd 1", "sf 1 1 1 2 2 1 sd 1", "sf 1 1 2 2 2 2 sd 1"]
    # The surface file is named from the job's folder, where main() copies
    # it: a path of the checkout could pass the 80 columns a line holds.
    lines = ["tascflow", f"sd 1 stl {SURFACE} ;",
             "block 1 17;1 17;1 17;0.201366 0.998632;-0.0986336 0.698634;-0.4 0.4;"]
    lines += faces + ["tf 1 1 1 2 2 2", "endpart", "merge"]
    if tolerance is not None:
        lines.append(f"tp {tolerance}")
    return lines + ["measure jacobian", "measure volume", "measure warp", "tmass", "write"]


# Corner c of a brick (from 0) and the Gauss point nearest it: r + 2 s + 4 t
# in the order of gauss_tangents.
CORNER_POINTS = [0, 1, 3, 2, 4, 5, 7, 6]


def corners(p):
    """The vertices of every brick, [8, bricks, 3], corner order 1-8."""
    c = [p[:-1, :-1, :-1], p[1:, :-1, :-1], p[1:, 1:, :-1], p[:-1, 1:, :-1],
         p[:-1, :-1, 1:], p[1:, :-1, 1:], p[1:, 1:, 1:], p[:-1, 1:, 1:]]
    return np.stack([x.reshape(-1, 3) for x in c])


# The faces of a brick in the order of the warpage, corners from 1.
FACES = [(1, 2, 3, 4), (5, 6, 7, 8), (2, 3, 7, 6), (1, 5, 8, 4), (1, 2, 6, 5), (3, 4, 8, 7)]


def unit(v):
    """v divided by its length; the null vector stays null."""
    n = np.linalg.norm(v, axis=-1, keepdims=True)
    with np.errstate(invalid="ignore", divide="ignore"):
        return np.where(n > 0, v / n, 0.0)


def warpage(p, joined):
    """The two fold angles of every brick face, in degrees: between the
    normals of the triangles on either diagonal. With joined, a face two of
    whose corners are one vertex has none (0): after tp only joined nodes
    share a place."""
    c = corners(p)
    angles = []
    for face in FACES:
        q = [c[i - 1] for i in face]
        repeated = np.zeros(q[0].shape[0], dtype=bool)
        if joined:
            for i in range(4):
                for j in range(i + 1, 4):
                    repeated |= np.all(q[i] == q[j], axis=-1)
        for a, b in (((q[1], q[0], q[3]), (q[3], q[2], q[1])), ((q[0], q[1], q[2]), (q[2], q[3], q[0]))):
            n1 = unit(np.cross(a[0] - a[1], a[2] - a[1]))
            n2 = unit(np.cross(b[0] - b[1], b[2] - b[1]))
            fold = np.degrees(np.arccos(np.clip((n1 * n2).sum(axis=-1), -1.0, 1.0)))
            angles.append(np.where(repeated, 0.0, fold))
    return np.stack(angles)


def digits_reach(p, j):
    """How far each Gauss point's determinant [8, bricks] may lie from that
    of the nodes the file printed with tangents j: each coordinate within
    half a unit of its eighth digit, so each tangent component within the
    largest unit along its axis among the brick's corners; the first-order
    terms along each axis and the products of the tangents' moves."""
    c = corners(p)
    with np.errstate(divide="ignore"):
        unit = np.where(c != 0, 10.0 ** (np.floor(np.log10(np.abs(c))) - 7), 0.0).max(axis=0)[None]
    a, b, d = j[..., 0], j[..., 1], j[..., 2]
    first = (unit * (np.abs(np.cross(b, d)) + np.abs(np.cross(d, a)) + np.abs(np.cross(a, b)))).sum(axis=-1)
    move = np.linalg.norm(unit, axis=-1)
    lengths = np.linalg.norm(a, axis=-1) + np.linalg.norm(b, axis=-1) + np.linalg.norm(d, axis=-1)
    return first + move ** 2 * lengths + move ** 3


def reference(p, joined):
    j = gauss_tangents(p)
    det = np.linalg.det(j)
    # tmass lumps each Gauss point's share (det / 8, density 1) on the
    # corner it lies nearest.
    lumped = det[CORNER_POINTS] / 8.0
    mass = lumped.sum()
    centroid = (lumped[..., None] * corners(p)).sum(axis=(0, 1)) / mass
    sigma = np.linalg.svd(j, compute_uv=False)[..., 1]
    with np.errstate(divide="ignore", invalid="ignore"):
        relative = det / sigma ** 3
    volume = det.sum(axis=0) / 8.0
    # "measure volume" negates the volume of a brick more of whose points
    # are negative than not; tmass adds the bricks' absolute volumes.
    signed = np.where((det < 0).sum(axis=0) > 4, -volume, volume)
    # A Gauss point within the file's rounding of 0 (against the brick's
    # largest) could count either way; the bounds of the count allow for it.
    # So does a brick flat to the file's digits, every point within what
    # they may move it (tp leaves such slivers: 15 9 2 at 0.03, whose
    # points the 32-bit nodes hold at 7e-13 and more, the file at -3e-13
    # at one, against a reach of 6e-11): its largest is no scale.
    scale = np.abs(det).max(axis=0)
    least = det.min(axis=0)
    flat = (np.abs(det) <= digits_reach(p, j)).all(axis=0)
    warp = warpage(p, joined)
    return {
        "negative": (int(((least < -1e-5 * scale) & ~flat).sum()), int((least < 1e-5 * scale).sum())),
        "warp": (warp.min(), warp.max()),
        "jacobian": (np.nanmin(relative), np.nanmax(relative)),
        "volume": (signed.min(), signed.max()),
        "total": np.abs(volume).sum(),
        "mass": mass,
        "centroid": centroid,
    }


def close(got, want, floor=0.0):
    return abs(got - want) <= REL_TOL * abs(want) + floor


def main():
    hexforge = os.path.abspath(sys.argv[1])
    failures = []
    for tolerance in TOLERANCES:
        name = f"tp {tolerance}" if tolerance else "no tp"
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(os.path.join(here, SURFACE), folder)
            transcript = run(hexforge, folder, job(tolerance))
            want = reference(nodes(os.path.join(folder, "b.grd")), tolerance is not None)
        ranges = [(float(a), float(b)) for a, b in RANGE.findall(transcript)]
        negative = NEGATIVE.findall(transcript)
        total = TOTAL.findall(transcript)
        deleted = DELETED.findall(transcript)
        mass = MASS.findall(transcript)
        centroid = CENTROID.findall(transcript)
        if len(ranges) != 3 or len(negative) != 1 or len(total) != 1 or len(mass) != 1 or not centroid:
            failures.append(f"{name}: unexpected transcript\n{transcript}")
            continue
        count = int(negative[0])
        low, high = want["negative"]
        volume_floor = 1e-3 * max(abs(want["volume"][0]), abs(want["volume"][1]))
        checks = [
            ("bricks with a negative Jacobian", low <= count <= high, f"{count}; file {low} to {high}"),
            ("relative Jacobian range", close(ranges[0][0], want["jacobian"][0], 1e-5)
             and close(ranges[0][1], want["jacobian"][1], 1e-5),
             f"{ranges[0]}; file {want['jacobian']}"),
            ("volume range", close(ranges[1][0], want["volume"][0], volume_floor)
             and close(ranges[1][1], want["volume"][1], volume_floor),
             f"{ranges[1]}; file {want['volume']}"),
            ("warpage range", close(ranges[2][0], want["warp"][0], 0.01) and close(ranges[2][1], want["warp"][1], 0.01),
             f"{ranges[2]}; file {want['warp']}"),
            ("tmass volume", close(float(total[0]), want["total"]), f"{total[0]}; file {want['total']:.6e}"),
            ("tmass mass", close(float(mass[0]), want["mass"]), f"{mass[0]}; file {want['mass']:.6e}"),
            ("tmass centroid", all(close(float(g), w, 1e-5) for g, w in zip(centroid[0], want["centroid"])),
             f"{centroid[0]}; file {tuple(round(w, 6) for w in want['centroid'])}"),
        ]
        print(f"{name} ({deleted[0] if deleted else 0} nodes deleted):")
        for what, ok, text in checks:
            print(f"  {what}: {text}{'' if ok else '  <- differs'}")
            if not ok:
                failures.append(f"{name}: {what}")
    if failures:
        print("FAILED:\n" + "\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
