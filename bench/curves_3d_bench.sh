#!/usr/bin/env bash
# 3D curve figures: (a) cur of ten 2 001-node edges on a helix of 1 000 and
# of 100 000 points (and cure of the same edges, which then run along the
# whole helix), (b) 200 and 2 000 lp3 pieces of 500 points joined on one
# curve. Each case is timed with and without its measured step, so the
# figures leave out reading the command file. Given a second binary (one
# that projects by scanning the whole polyline), the nodes of an edge along
# the whole long helix are compared with its nodes at 200 points.
#
#   curves_3d_bench.sh HEXFORGE [REFERENCE]   (Release builds; REFERENCE built
#   with -DHEXFORGE_POLYLINE_SCAN=ON)
set -euo pipefail
hexforge=$(realpath "$1")
reference=${2:+$(realpath "$2")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import math
import os
def pieces(n, f):
    f.write('curd 1\n')
    for p in range(n):
        f.write('lp3\n')
        for k in range(500):
            x = p * 500 + k
            f.write(f'{x} {math.sin(x * 0.01):.5f} 0\n')
        f.write('; ;\n')
for n in (200, 2000):
    with open(f'pieces_{n}.hf', 'w') as f:
        pieces(n, f)
    with open(f'pieces_{n}_base.hf', 'w') as f:
        pieces(1, f)
        for p in range(1, n):  # the same input read, one piece stored
            f.write('c ' + 'x' * 60 + '\n')
for m in (1000, 100000):
    for cur in (True, False):
        with open(f'helix_{m}{"" if cur else "_base"}.hf', 'w') as f:
            f.write('curd 1 lp3\n')
            for k in range(m):
                t = k / (m - 1)
                f.write(f'{math.cos(t * 62.83185):.6f} {math.sin(t * 62.83185):.6f} {10 * t:.6f}\n')
            # Ten i-edges of 2 001 nodes, one a j index, each laid on the helix.
            f.write('; ;\nblock 1 2001;\n' + ' '.join(str(j) for j in range(1, 11)) + ';\n1 2; 0 10;\n' +
                    ' '.join(f'{0.1 * j:.1f}' for j in range(10)) + ';\n0 1;\n')
            if cur:
                for j in range(1, 11):
                    f.write(f'cur 1 {j} 1 2 {j} 1 1\n')
            f.write('endpart\nmerge\nend\n')
    # The same edges by cure, their ends on the helix's ends: each edge
    # runs along the whole helix.
    with open(f'helix_{m}.hf') as cur_file, open(f'helix_{m}_whole.hf', 'w') as f:
        f.write(cur_file.read().replace('\ncur 1 ', '\ncure 1 '))
    os.symlink(f'helix_{m}_base.hf', f'helix_{m}_whole_base.hf')
# The long helix again, one edge along all of it (cure), with the nodes
# nearest to 200 points of the helix.
with open('helix_100000_base.hf') as base, open('helix_check.hf', 'w') as f:
    f.write(base.read().replace('endpart\nmerge\nend\n', 'cure 1 1 1 2 1 1 1\nendpart\nmerge\n').replace(
        ' '.join(str(j) for j in range(1, 11)) + ';', '1 2;').replace(
        ' '.join(f'{0.1 * j:.1f}' for j in range(10)) + ';', '0 1;'))
    for k in range(200):
        t = (k + 0.5) / 200
        f.write(f'ajnp {math.cos(t * 62.83185):.6f} {math.sin(t * 62.83185):.6f} {10 * t:.6f}\n')
    f.write('end\n')
PY
# The least of three runs: the machine is shared, and a run only loses time.
seconds() {
  local best=
  for _ in 1 2 3; do
    local t
    t=$(/usr/bin/time -f %U+%S "$hexforge" -nogui "i=$1.hf" 2>&1 >/dev/null | tail -1 | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}
# CPU seconds (user + system, the least of three runs) with and without the
# measured step, and the step's cost a node (ten edges of 2 001) or a piece.
for c in helix_1000:20010 helix_100000:20010 helix_1000_whole:20010 helix_100000_whole:20010 \
         pieces_200:200 pieces_2000:2000; do
  name=${c%%:*} count=${c##*:}
  with=$(seconds "$name") base=$(seconds "${name}_base")
  echo "$name $with s (base $base s): $(echo "scale=2; ($with - $base) * 1000000 / $count" | bc) us each"
done
if [ -n "$reference" ]; then
  "$hexforge" -nogui i=helix_check.hf > new.txt 2>&1 || true
  "$reference" -nogui i=helix_check.hf > reference.txt 2>&1 || true
  if diff -q <(grep -A1 'nearest node' new.txt) <(grep -A1 'nearest node' reference.txt) > /dev/null; then
    echo "helix_100000: the same nodes as the reference at $(grep -c 'nearest node' new.txt) points"
  else
    echo "helix_100000: nodes DIFFER from the reference"
  fi
fi
echo "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled)"
