#!/usr/bin/env bash
# 3D curve figures: (a) cur of a 2 001-node edge on a helix of 1 000 and of
# 100 000 points, (b) 200 and 2 000 lp3 pieces of 500 points joined on one
# curve. Each case is timed with and without its measured step, so the
# figures leave out reading the command file.
#
#   curves_3d_bench.sh HEXFORGE   (a Release build)
set -euo pipefail
hexforge=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import math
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
            f.write('; ;\nblock 1 2001; 1 2; 1 2; 0 10; 0 1; 0 1;\n')
            if cur:
                f.write('cur 1 1 1 2 1 1 1\n')
            f.write('endpart\nmerge\nend\n')
PY
seconds() { /usr/bin/time -f %e "$hexforge" -nogui "i=$1.hf" 2>&1 >/dev/null | tail -1; }
for c in helix_1000 helix_100000 pieces_200 pieces_2000; do
  echo "$c $(seconds "$c") s (base $(seconds "${c}_base") s)"
done
echo "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled)"
