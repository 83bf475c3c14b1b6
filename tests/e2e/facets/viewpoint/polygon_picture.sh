#!/usr/bin/env bash
# Viewpoint polygons of 3 to 6 corners drawn into an EPS file, read back by
# Ghostscript: the middle of every side of every polygon carries ink, and
# the chords across the notch of the pentagon and the inner corner of the L
# hexagon, the diagonals of the quadrilateral and points just outside the
# polygons carry none. A corner taken in the wrong order or left out draws
# a wrong side or misses one. The transcript is compared as a case of its
# own (run_case.sh).
#
#   polygon_picture.sh HEXFORGE [--update]
set -uo pipefail
hexforge=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/polygons.nod" "$here/polygons.ele" "$work/"
cp "$here/polygon_picture.cmds" "$work/polygon_picture.hf"
[ -f "$here/polygon_picture.expected" ] && cp "$here/polygon_picture.expected" "$work/"
if [ "$update" = "--update" ]; then
  "$here/../../run_case.sh" "$hexforge" "$work/polygon_picture.hf" --update
  cp "$work/polygon_picture.expected" "$here/"
  exit 0
fi
"$here/../../run_case.sh" "$hexforge" "$work/polygon_picture.hf" || exit 1
[ -f "$work/pic.eps001" ] || { echo "polygon picture: no pic.eps001" >&2; exit 1; }
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=ppmraw -r100 -dEPSCrop -o "$work/pic.ppm" "$work/pic.eps001" ||
  { echo "polygon picture: gs could not read pic.eps001" >&2; exit 1; }
PYTHONPATH="$here/../.." python3 - "$work/pic.ppm" "$here/polygons.nod" "$here/polygons.ele" <<'PY'
import sys
from ppm_pixels import read_ppm

w, h, pixels = read_ppm(sys.argv[1])
def inked(x, y):
    return min(pixels[3 * (y * w + x):3 * (y * w + x) + 3]) < 128
nodes = {}
for line in open(sys.argv[2]):
    n, x, y, _ = line.split()
    nodes[int(n)] = (float(x), float(y))
polygons = [[nodes[int(v)] for v in line.split()[1:]] for line in open(sys.argv[3])]
# The model-to-pixel map from the ink of the polygons (the middle band of
# the page, clear of the title and the triad) and their extent.
band = range(h // 4, 17 * h // 20)
ink = [(x, y) for y in band for x in range(w) if inked(x, y)]
xs = [p[0] for poly in polygons for p in poly]
ys = [p[1] for poly in polygons for p in poly]
px0, px1 = min(x for x, _ in ink), max(x for x, _ in ink)
py0, py1 = min(y for _, y in ink), max(y for _, y in ink)
sx = (px1 - px0) / (max(xs) - min(xs))
sy = (py1 - py0) / (max(ys) - min(ys))
if abs(sx - sy) > 0.02 * sx:
    sys.exit(f"polygon picture: scales {sx:.2f} and {sy:.2f} pixels a unit differ")
def pixel(p):
    return round(px0 + (p[0] - min(xs)) * sx), round(py1 - (p[1] - min(ys)) * sy)
def ink_near(p, r):
    x, y = pixel(p)
    return any(inked(x + dx, y + dy) for dx in range(-r, r + 1) for dy in range(-r, r + 1))
def mid(a, b, t=0.5):
    return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
tri, quad, notch, ell = polygons
checks = []  # (what, point, inked)
for name, poly in zip(("triangle", "quadrilateral", "pentagon", "hexagon"), polygons):
    for c in range(len(poly)):
        for t in (0.3, 0.7):
            checks.append((f"{name} side {c + 1}", mid(poly[c], poly[(c + 1) % len(poly)], t), True))
centre = lambda poly: (sum(p[0] for p in poly) / len(poly), sum(p[1] for p in poly) / len(poly))
for name, poly in (("triangle", tri), ("quadrilateral", quad)):
    c = centre(poly)
    for n, p in enumerate(poly):  # just outside each corner, away from the middle
        checks.append((f"{name} outside corner {n + 1}", mid(c, p, 1.15), False))
for t in (0.3, 0.5, 0.7):
    checks.append(("quadrilateral diagonal 1-3", mid(quad[0], quad[2], t), False))
    checks.append(("quadrilateral diagonal 2-4", mid(quad[1], quad[3], t), False))
    checks.append(("pentagon chord across the notch", mid(notch[2], notch[4], t), False))
    checks.append(("hexagon chord across the inner corner", mid(ell[2], ell[4], t), False))
checks.append(("pentagon notch", mid(notch[3], mid(notch[2], notch[4]), 0.5), False))
checks.append(("hexagon cut-out corner", mid(ell[3], (ell[2][0], ell[4][1]), 0.5), False))
failed = [f"{what}: {'no ink' if want else 'ink'} at pixel {pixel(p)}"
          for what, p, want in checks if ink_near(p, 1 if want else 2) != want]
for f in failed:
    print("polygon picture:", f, file=sys.stderr)
sys.exit(1 if failed else 0)
PY
