#!/usr/bin/env bash
# Times the fitted-cylinder job against Gmsh's transfinite cylinder of the
# same counts and grading. Ours: an N x N x 2N block whose four side faces
# are fitted to a unit cylinder (`sfi` onto `sd 1 cy 0 0 0 0 0 1 1`), graded
# along its axis (`res ... k 1.05`), its interior filled by `tf`, merged,
# measured (`measure jacobian`) and written under `cfx4`. Gmsh's: one
# transfinite volume bounded by two discs of four quarter arcs (N elements
# each, the corners at 45 degrees off the axes, as the block's corners land)
# and four cylindrical patches, the four axial lines of 2N elements with the
# progression 1.05, every surface recombined, "Mesh 3;", the mesh saved
# (msh 4.1, Gmsh's own format); a second Gmsh column adds its
# Plugin(AnalyseMeshQuality) with the Jacobian determinant of every hex
# (its measure of the same thing, on Bezier coefficients of the element,
# far more work a hex than our eight corner Jacobians: shown beside, not in
# the ratio). Both with THREADS threads (default 4), RUNS interleaved
# rounds (default 5): a round runs each job once, in turn; medians.
#
# The meshes are checked first, at N = 10 and 20: every node of Gmsh's mesh
# has one of ours within 2e-6 (the grid file's seven digits), the node and
# hex counts and the bounding boxes agree, and so does the volume of the
# hexes (from the msh file and from our grid file) to 1e-6; at the timed
# sizes the counts and the bounding boxes.
#
# Usage: bench/run_fitted_cylinder_gmsh.sh [path/to/hexforge]
#   SIZES="40 80" (N; 40 is 136 k hexes, 80 is 1 M), RUNS=5, THREADS=4
source "$(dirname "$0")/fitted_cylinder_common.sh"
command -v gmsh > /dev/null || { echo "no gmsh on the PATH" >&2; exit 1; }
runs="${RUNS:-5}"
sizes="${SIZES:-40 80}"
threads="${THREADS:-4}"

case_file() {  # $1 = N
  local n=$1
  echo "cfx4"
  fitted_cylinder_lines "$n"
  printf '%s\n' "tf 1 1 1 2 2 2" "endpart" "merge" "measure jacobian" "write"
}

gmsh_geo() {  # $1 = N, $2 = "quality" to add the Jacobian plugin, $3 = the msh format option line
  local n=$1
  cat <<GEO
c = Sqrt(0.5);
Point(1) = {0, 0, 0}; Point(2) = {-c, -c, 0}; Point(3) = {c, -c, 0}; Point(4) = {c, c, 0}; Point(5) = {-c, c, 0};
Point(11) = {0, 0, 2}; Point(12) = {-c, -c, 2}; Point(13) = {c, -c, 2}; Point(14) = {c, c, 2}; Point(15) = {-c, c, 2};
Circle(1) = {2, 1, 3}; Circle(2) = {3, 1, 4}; Circle(3) = {4, 1, 5}; Circle(4) = {5, 1, 2};
Circle(11) = {12, 11, 13}; Circle(12) = {13, 11, 14}; Circle(13) = {14, 11, 15}; Circle(14) = {15, 11, 12};
Line(21) = {2, 12}; Line(22) = {3, 13}; Line(23) = {4, 14}; Line(24) = {5, 15};
Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};
Curve Loop(2) = {11, 12, 13, 14}; Plane Surface(2) = {2};
Curve Loop(3) = {1, 22, -11, -21}; Surface(3) = {3};
Curve Loop(4) = {2, 23, -12, -22}; Surface(4) = {4};
Curve Loop(5) = {3, 24, -13, -23}; Surface(5) = {5};
Curve Loop(6) = {4, 21, -14, -24}; Surface(6) = {6};
Surface Loop(1) = {1, 2, 3, 4, 5, 6}; Volume(1) = {1};
Transfinite Curve {1, 2, 3, 4, 11, 12, 13, 14} = $((n + 1));
Transfinite Curve {21, 22, 23, 24} = $((2 * n + 1)) Using Progression 1.05;
Transfinite Surface {1} = {2, 3, 4, 5}; Transfinite Surface {2} = {12, 13, 14, 15};
Transfinite Surface {3:6}; Recombine Surface {1:6};
Transfinite Volume {1} = {2, 3, 4, 5, 12, 13, 14, 15};
Mesh 3;
GEO
  if [ "${2:-}" = quality ]; then
    printf '%s\n' "Plugin(AnalyseMeshQuality).JacobianDeterminant = 1;" "Plugin(AnalyseMeshQuality).IGEMeasure = 0;" \
      "Plugin(AnalyseMeshQuality).ICNMeasure = 0;" "Plugin(AnalyseMeshQuality).CreateView = 0;" \
      "Plugin(AnalyseMeshQuality).DimensionOfElements = 3;" "Plugin(AnalyseMeshQuality).Run;"
  fi
  echo "${3:-}"
  echo 'Save "cyl.msh";'
}

# Both meshes' node and hex counts and bounding boxes; with "full" also the
# volume of the hexes and, for every Gmsh node, the nearest of ours.
compare_meshes() {  # $1 = msh 2 file, $2 = our grid file, $3 = "full" or "counts"
  python3 - "$@" <<'PY'
import sys
msh, grd, mode = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(msh).read()
lines = text.split('$Nodes\n')[1].split('$EndNodes')[0].split('\n')
count = int(lines[0])
ids = {}
for l in lines[1:1 + count]:
    t = l.split()
    ids[t[0]] = (float(t[1]), float(t[2]), float(t[3]))
hexes = [l.split() for l in text.split('$Elements\n')[1].split('$EndElements')[0].split('\n')[1:] if l and l.split()[1] == '5']
# The nodes of the hexes (the file also holds the two centres of the arcs).
used = {n for h in hexes for n in h[-8:]}
ids = {n: p for n, p in ids.items() if n in used}
count = len(ids)
# Our grid file: the block line gives the cells a direction, then the vertex lines, i fastest.
g = open(grd).read().split('\n')
ni, nj, nk = (int(v) + 1 for v in g[3].split()[1:4])
start = next(n for n, l in enumerate(g) if l.startswith('/* VERTEX')) + 1
ours = [tuple(float(v) for v in g[start + n].split()) for n in range(ni * nj * nk)]
cells = (ni - 1) * (nj - 1) * (nk - 1)
def box(points):
    return [f(p[a] for p in points) for f in (min, max) for a in range(3)]
box_gap = max(abs(a - b) for a, b in zip(box(ids.values()), box(ours)))
ok = count == len(ours) and len(hexes) == cells and box_gap <= 2e-6
report = "nodes %d/%d, hexes %d/%d, bounding boxes %.2g apart" % (count, len(ours), len(hexes), cells, box_gap)
if mode == "full":
    def hex_volume(p):  # six tetrahedra around the diagonal 0-6, corners counterclockwise below, then above
        def tet(a, b, c, d):
            u = [b[i] - a[i] for i in range(3)]; v = [c[i] - a[i] for i in range(3)]; w = [d[i] - a[i] for i in range(3)]
            return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0])) / 6
        t = [(0, 1, 2, 6), (0, 2, 3, 6), (0, 3, 7, 6), (0, 7, 4, 6), (0, 4, 5, 6), (0, 5, 1, 6)]
        return abs(sum(tet(p[a], p[b], p[c], p[d]) for a, b, c, d in t))
    peer_volume = sum(hex_volume([ids[n] for n in h[-8:]]) for h in hexes)
    def at(i, j, k): return ours[(k * nj + j) * ni + i]
    volume = sum(hex_volume([at(i, j, k), at(i + 1, j, k), at(i + 1, j + 1, k), at(i, j + 1, k),
                             at(i, j, k + 1), at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)])
                 for k in range(nk - 1) for j in range(nj - 1) for i in range(ni - 1))
    cell = {}
    for p in ours:
        cell.setdefault(tuple(int(round(c / 1e-3)) for c in p), []).append(p)
    worst = 0.0
    for p in ids.values():
        key = tuple(int(round(c / 1e-3)) for c in p)
        best = min((max(abs(a - b) for a, b in zip(p, q))
                    for di in (-1, 0, 1) for dj in (-1, 0, 1) for dk in (-1, 0, 1)
                    for q in cell.get((key[0] + di, key[1] + dj, key[2] + dk), [])), default=1.0)
        worst = max(worst, best)
    ok = ok and worst <= 2e-6 and abs(volume - peer_volume) <= 1e-6 * peer_volume
    report += ", volume %.7f/%.7f, farthest Gmsh node from ours %.2g" % (peer_volume, volume, worst)
print("%s: %s" % (report, "the same" if ok else "DIFFERENT"))
sys.exit(0 if ok else 1)
PY
}

check_size() {  # $1 = N, $2 = "full" or "counts"
  local n=$1 dir="$work/check$1"
  mkdir -p "$dir"
  gmsh_geo "$n" "" 'Mesh.MshFileVersion = 2.2;' > "$dir/cyl.geo"
  case_file "$n" > "$dir/case.hf"
  (cd "$dir" && gmsh -nt "$threads" cyl.geo - > gmsh.out 2>&1) || { cat "$dir/gmsh.out" >&2; return 1; }
  (cd "$dir" && "$hexforge" -nogui "threads=$threads" i=case.hf o=ours.geo > hexforge.out 2>&1) ||
    { cat "$dir/hexforge.out" >&2; return 1; }
  printf 'N = %s, gmsh/ours: ' "$n"
  compare_meshes "$dir/cyl.msh" "$dir/ours.geo" "$2"
  rm -rf "$dir"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "cores: $(nproc), $threads threads each; load average: $(cut -d ' ' -f 1-3 /proc/loadavg);" \
  "system THP: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown);" \
  "medians of $runs interleaved rounds; gmsh $(gmsh --version 2>&1)"
check_size 10 full
check_size 20 full
for n in $sizes; do check_size "$n" counts; done
printf '| %-7s | %-10s | %-12s | %-22s | %-11s | %-20s |\n' hexes "ours (s)" "gmsh (s)" "gmsh with quality (s)" "ours/gmsh" "ours/gmsh w. quality"
echo "|---|---|---|---|---|---|"
for n in $sizes; do
  case_file "$n" > "$work/case.hf"
  gmsh_geo "$n" > "$work/cyl.geo"
  gmsh_geo "$n" quality > "$work/cylq.geo"
  : > "$work/ours"; : > "$work/gmsh"; : > "$work/gmshq"
  for _ in $(seq "$runs"); do
    (cd "$work" && time_once "$work/ours" "$hexforge" -nogui "threads=$threads" i=case.hf o=ours.geo)
    (cd "$work" && time_once "$work/gmsh" gmsh -nt "$threads" cyl.geo -)
    (cd "$work" && time_once "$work/gmshq" gmsh -nt "$threads" cylq.geo -)
  done
  ours=$(median_of "$work/ours")
  gmsh_s=$(median_of "$work/gmsh")
  gmshq=$(median_of "$work/gmshq")
  hexes=$((n * n * 2 * n))
  printf '| %-7s | %-10s | %-12s | %-22s | %-11s | %-20s |\n' \
    "$(awk -v b=$hexes 'BEGIN { if (b >= 1e6) printf "%.3g M", b / 1e6; else printf "%d k", b / 1e3 }')" \
    "$ours" "$gmsh_s" "$gmshq" "$(ratio "$ours" "$gmsh_s")" "$(ratio "$ours" "$gmshq")"
done
