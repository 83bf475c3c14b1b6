#!/usr/bin/env bash
# readmesh nastran of a small-field deck of a block
# (99 x 101 x 100 nodes: 999,900 GRID cards, 970,200 CHEXA cards of one
# continuation each)
# against its floor, nastran_read_floor (the same cards split into fields and
# converted with from_chars, no model built, a process of its own), and
# against meshio's NASTRAN reader (when the module is there).
#
#   run_nastran_read.sh [hexforge [nastran_read_floor]]
#
# The read's time is the CPU time (user + system) of "readmesh nastran",
# "endpart" and "merge" less that of "merge" alone (the merge phase's load of
# the part is in it; no command file ends in the part phase without an
# error); meshio's is the CPU time
# of its read call. RUNS rounds (default 5), each round every program once in
# turn; medians. N (default 100) sets the nodes a side. BEFORE=path times a
# second hexforge binary (an earlier build) in the same rounds.
set -euo pipefail
hexforge=${1:-build/hexforge}
floor=${2:-$(dirname "$hexforge")/nastran_read_floor}
runs=${RUNS:-5}
n=${N:-100}
[ -x "$hexforge" ] || { echo "no hexforge binary at $hexforge" >&2; exit 1; }
[ -x "$floor" ] || { echo "no nastran_read_floor at $floor" >&2; exit 1; }
hexforge=$(cd "$(dirname "$hexforge")" && pwd)/$(basename "$hexforge")
floor=$(cd "$(dirname "$floor")" && pwd)/$(basename "$floor")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$n" "$work/block.bdf" <<'PY'
import sys
n = int(sys.argv[1])
# Grid ids stop at 999,999: n - 1 by n + 1 by n nodes.
nx, ny, nz = n - 1, n + 1, n
out = open(sys.argv[2], "w")
out.write("SOL 101\nCEND\nBEGIN BULK\n")
h = 1.0 / n
lines = []
for k in range(nz):
    for j in range(ny):
        for i in range(nx):
            g = 1 + i + nx * (j + ny * k)
            lines.append("GRID    %-8d%-8d%-8.5f%-8.5f%-8.5f\n" % (g, 0, i * h, j * h, k * h))
out.write("".join(lines))
lines = []
e = 0
for k in range(nz - 1):
    for j in range(ny - 1):
        for i in range(nx - 1):
            e += 1
            a = 1 + i + nx * (j + ny * k)
            c = [a, a + 1, a + 1 + nx, a + nx]
            c += [x + nx * ny for x in c]
            lines.append("CHEXA   %-8d%-8d%-8d%-8d%-8d%-8d%-8d%-8d+H%-6X\n" % (e, 1, *c[:6], e))
            lines.append("+H%-6X%-8d%-8d\n" % (e, c[6], c[7]))
out.write("".join(lines))
out.write("PSOLID  1       1\nMAT1    1       2.1+5           0.3\nENDDATA\n")
PY
printf 'readmesh nastran block.bdf\nendpart\nmerge\nend\n' > "$work/read.hf"
printf 'merge\nend\n' > "$work/base.hf"

cpu_of() {  # command...: user + system seconds
  /usr/bin/time -f "%U %S" -o "$work/time" "$@" > "$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }
  awk '{ print $1 + $2 }' "$work/time"
}
hexforge_cpu() {  # binary file
  ( cd "$work" && HOME="$work" TMPDIR="$work" cpu_of "$1" -nogui "i=$2" )
}
has_meshio=0
/usr/bin/python3 -c 'import meshio' 2> /dev/null && has_meshio=1
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/floor.t"; : > "$work/read.t"; : > "$work/meshio.t"; : > "$work/before.t"
before=${BEFORE:-}
[ -z "$before" ] || before=$(cd "$(dirname "$before")" && pwd)/$(basename "$before")
read_minus_base() {  # binary: CPU of the read run less that of the base run
  local read_t base_t
  read_t=$(hexforge_cpu "$1" read.hf)
  grep -q "NORMAL TERMINATION" "$work/out" || { echo "the read run failed" >&2; cat "$work/out" >&2; exit 1; }
  base_t=$(hexforge_cpu "$1" base.hf)
  echo "$read_t - $base_t" | bc -l
}
for ((r = 0; r < runs; r++)); do
  cpu_of "$floor" "$work/block.bdf" | cat >> "$work/floor.t"
  read_minus_base "$hexforge" >> "$work/read.t"
  [ -z "$before" ] || read_minus_base "$before" >> "$work/before.t"
  if [ $has_meshio = 1 ]; then
    /usr/bin/python3 -c 'import sys, time, meshio
t = time.process_time(); m = meshio.read(sys.argv[1], file_format="nastran"); t = time.process_time() - t
print(t)' "$work/block.bdf" >> "$work/meshio.t"
  fi
done
fl=$(median < "$work/floor.t")
rd=$(median < "$work/read.t")
printf 'deck: %d GRID, %d CHEXA (with a continuation each), %d rounds, medians of CPU seconds\n' \
  $(((n - 1) * (n + 1) * n)) $(((n - 2) * n * (n - 1))) "$runs"
printf 'floor (split + from_chars)   %8.3f s\n' "$fl"
printf 'readmesh + endpart + merge   %8.3f s   read / floor %6.2f (at most 3 wanted)\n' "$rd" "$(echo "$rd / $fl" | bc -l)"
if [ -n "$before" ]; then
  bf=$(median < "$work/before.t")
  printf 'BEFORE binary                %8.3f s   before / floor %6.2f\n' "$bf" "$(echo "$bf / $fl" | bc -l)"
fi
if [ $has_meshio = 1 ]; then
  ms=$(median < "$work/meshio.t")
  printf 'meshio.read                  %8.3f s   read / meshio %6.2f\n' "$ms" "$(echo "$rd / $ms" | bc -l)"
fi
echo "threads: 1 (the reader is serial); cores: $(nproc); transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown); load: $(cut -d' ' -f1-3 /proc/loadavg)"
