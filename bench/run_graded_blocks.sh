#!/usr/bin/env bash
# Times the graded-block command files (graded_block_N.hf: N x N x N bricks,
# each element 1.02 times the last along every axis, loaded into the merge
# phase) with -nogui, with every core and with one thread, against Gmsh
# meshing the same box and against the floor, a plain loop filling the same
# coordinates and brick node numbers (graded_block_floor). Every size runs
# RUNS rounds (default 5); a round runs each program once, in turn, so that
# the load of the machine falls on all of them alike; the tables show the
# medians of the wall times and the peak memory of the median run. It runs
# once with malloc's huge pages off and once on (GLIBC_TUNABLES=
# glibc.malloc.hugetlb=1, which asks for them by madvise, for every program
# of the round alike: the system's own setting, printed first, cannot be
# changed from here).
#
# The Gmsh box: one transfinite volume of eight points and twelve lines, each
# line along +x, +y or +z with the progression 1.02, so that its nodes are on
# each axis the same set as ours (checked first, at 6 bricks a side, against
# the TASCflow grid file of the same block); recombined, "Mesh 3;" in the
# script, nothing written, `gmsh -nt 1`. Without gmsh on the PATH (the script
# installs nothing) its columns show "-".
#
# Usage: bench/run_graded_blocks.sh [path/to/hexforge [path/to/graded_block_floor]]
#   SIZES="50 100 150 200" (elements a side), RUNS=5, THP="off on",
#   THREADS (the workers of the threaded runs; default every core)
set -euo pipefail
export LC_ALL=C  # a decimal point in the clock and in awk
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build/hexforge}")"
floor="$(realpath "${2:-$(dirname "$hexforge")/graded_block_floor}")"
[ -x "$hexforge" ] || { echo "no hexforge at $hexforge" >&2; exit 1; }
[ -x "$floor" ] || { echo "no graded_block_floor at $floor (configure with -DHEXFORGE_BENCHMARKS=ON)" >&2; exit 1; }
runs="${RUNS:-5}"
sizes="${SIZES:-50 100 150 200}"
thp_modes="${THP:-off on}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
have_gmsh=0
command -v gmsh > /dev/null && have_gmsh=1

# gmsh_geo N [TAIL]: the graded unit cube of the Gmsh runs.
source "$here/gmsh_box.sh"

case_file() {  # the command file of $1 elements a side
  local n=$1
  if [ -f "$here/graded_block_$n.hf" ]; then
    cat "$here/graded_block_$n.hf"
  else
    printf '%s\n' "c a graded block of $n elements a side, loaded into the merge phase" \
      "block 1 $((n + 1)); 1 $((n + 1)); 1 $((n + 1)); 0 1; 0 1; 0 1;" \
      "res 1 1 1 2 2 2 i 1.02" "res 1 1 1 2 2 2 j 1.02" "res 1 1 1 2 2 2 k 1.02" "endpart" "merge" "end"
  fi
}

# The peer's nodes against ours at a small size: on each axis the same
# stations (within 1e-6: the grid file has eight digits, our interiors are
# interpolated in single precision).
check_peer_box() {
  local n=6 dir="$work/check"
  mkdir -p "$dir"
  gmsh_geo "$n" 'Save "box.msh";' > "$dir/box.geo"
  (cd "$dir" && gmsh -nt 1 -format msh2 box.geo - > gmsh.out 2>&1) || { cat "$dir/gmsh.out" >&2; return 1; }
  { echo "tascflow"; case_file "$n" | grep -v -x -e end -e merge -e endpart; echo "endpart"; echo "merge"; echo "write"; } > "$dir/case.hf"
  (cd "$dir" && "$hexforge" -nogui threads=1 i=case.hf o=ours > hexforge.out 2>&1) || { cat "$dir/hexforge.out" >&2; return 1; }
  python3 - "$dir/box.msh" "$dir/ours.grd" <<'PY'
import sys
def stations(values, tol=1e-6):
    out = []
    for v in sorted(values):
        if not out or v - out[-1] > tol:
            out.append(v)
    return out
msh, grd = sys.argv[1], sys.argv[2]
lines = open(msh).read().split('$Nodes\n')[1].split('$EndNodes')[0].split('\n')
count = int(lines[0])
peer = [[float(l.split()[1 + a]) for l in lines[1:1 + count]] for a in range(3)]
# The grid file: four header lines, then every x, every y and every z.
ours = [float(t) for t in open(grd).read().split('\n', 4)[4].split() if 'E' in t]
per_axis = len(ours) // 3
report = []
ok = count == per_axis
for a in range(3):
    p, o = stations(peer[a]), stations(ours[a * per_axis:(a + 1) * per_axis])
    same = len(p) == len(o) and all(abs(x - y) <= 1e-6 for x, y in zip(p, o))
    ok = ok and same
    report.append("%s %d/%d" % ("xyz"[a], len(p), len(o)))
print("peer box check (6 a side, stations gmsh/ours): %s, %d/%d nodes: %s" %
      (", ".join(report), count, per_axis, "the same" if ok else "DIFFERENT"))
sys.exit(0 if ok else 1)
PY
}

# One run of a program: appends "seconds kilobytes" to the file $1 (the wall
# time to the microsecond from the shell's clock, the peak memory from time).
time_once() {
  local into=$1 start end
  shift
  start=$EPOCHREALTIME
  /usr/bin/time -f "%M" -o "$work/time" "$@" > "$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(cat "$work/time")" >> "$into"
}

median_of() {  # "seconds megabytes": the median wall time and the peak memory of that run
  sort -n "$1" | awk '{ t[NR] = $1; m[NR] = $2 } END { i = int((NR + 1) / 2); printf "%s %.1f\n", t[i], m[i] / 1024 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.2f", a / b }'; }

cores=${THREADS:-$(nproc)}
echo "cores: $(nproc), threaded runs: $cores threads; load average: $(cut -d ' ' -f 1-3 /proc/loadavg); system THP: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown);" \
  "medians of $runs interleaved rounds; gmsh: $([ $have_gmsh = 1 ] && gmsh --version 2>&1 || echo none)"
[ $have_gmsh = 1 ] && check_peer_box
for thp in $thp_modes; do
  tunables=""
  [ "$thp" = on ] && tunables="glibc.malloc.hugetlb=1"
  echo
  echo "malloc huge pages $thp"
  printf '| %-6s | %-20s | %-20s | %-9s | %-9s | %-11s | %-11s | %-11s | %-12s |\n' bricks \
    "ours, $cores threads" "ours, 1 thread" "gmsh (s)" "floor (s)" "ours/gmsh" "1 thr/gmsh" "ours/floor" "1 thr/threads"
  echo "|---|---|---|---|---|---|---|---|---|"
  for n in $sizes; do
    case_file "$n" > "$work/case.hf"
    gmsh_geo "$n" > "$work/box.geo"
    : > "$work/all"; : > "$work/one"; : > "$work/gmsh"; : > "$work/floor"
    for _ in $(seq "$runs"); do
      (cd "$work" && GLIBC_TUNABLES="$tunables" time_once "$work/all" "$hexforge" -nogui "threads=$cores" i=case.hf)
      [ $have_gmsh = 1 ] && (cd "$work" && GLIBC_TUNABLES="$tunables" time_once "$work/gmsh" gmsh -nt 1 box.geo -)
      (cd "$work" && GLIBC_TUNABLES="$tunables" time_once "$work/one" "$hexforge" -nogui threads=1 i=case.hf)
      GLIBC_TUNABLES="$tunables" time_once "$work/floor" "$floor" "$n"
    done
    read -r all_s all_mb < <(median_of "$work/all")
    read -r one_s one_mb < <(median_of "$work/one")
    read -r floor_s _ < <(median_of "$work/floor")
    gmsh_s="-"
    [ $have_gmsh = 1 ] && read -r gmsh_s _ < <(median_of "$work/gmsh")
    printf '| %-6s | %-20s | %-20s | %-9s | %-9s | %-11s | %-11s | %-11s | %-12s |\n' \
      "$(awk -v b=$((n * n * n)) 'BEGIN { if (b >= 1e6) printf "%.3g M", b / 1e6; else printf "%d k", b / 1e3 }')" \
      "$all_s s, $all_mb MB" "$one_s s, $one_mb MB" "$gmsh_s" "$floor_s" \
      "$(ratio "$all_s" "$gmsh_s")" "$(ratio "$one_s" "$gmsh_s")" "$(ratio "$all_s" "$floor_s")" "$(ratio "$one_s" "$all_s")"
  done
done
