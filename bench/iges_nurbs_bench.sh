#!/usr/bin/env bash
# Times nurbsd over a generated IGES file of 200 NURBS surfaces (entity 128,
# bicubic, 20 x 20 control points, wavy) against a plain tensor-product
# evaluation of the same grid points. The program runs the file with and
# without nurbsd; the difference of their CPU times (user + system, the
# median of interleaved rounds) is the time of nurbsd. The grid parameters
# and points come from a binary IGES cache that saveiges writes once; the
# floor (bench/iges_nurbs_tensor_eval.cpp) evaluates each point alone and
# checks it against the stored one. Prints ns a grid point of both and their
# ratio.
# Usage: bench/iges_nurbs_bench.sh [path/to/hexforge]   (ROUNDS=7, SURFACES=200)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hexforge="$(realpath "${1:-$here/../build-rel/hexforge}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rounds=${ROUNDS:-7}
surfaces=${SURFACES:-200}

g++ -O2 -std=c++20 -ffp-contract=off -o "$work/tensor_eval" "$here/iges_nurbs_tensor_eval.cpp"

# The IGES file and the control nets of the floor.
python3 - "$work" "$surfaces" <<'EOF'
import math, sys
work, count = sys.argv[1], int(sys.argv[2])
n, p = 20, 3
knots = [0.0] * (p + 1) + [i / (n - p) for i in range(1, n - p)] + [1.0] * (p + 1)
directory, parameters, nets = [], [], []
def number(v):
    return ("%.6f" % v).rstrip("0") if v != int(v) else "%d." % int(v)
for s in range(count):
    pts = []
    for j in range(n):
        for i in range(n):
            x, y = i + 0.1 * math.sin(j + s), j + 0.1 * math.cos(i + s)
            z = 2.0 * math.sin(0.6 * i + 0.1 * s) * math.cos(0.45 * j) + 0.05 * s
            pts.append((x, y, z))
    fields = ["128", str(n - 1), str(n - 1), str(p), str(p), "0", "0", "1", "0", "0"]
    fields += [number(k) for k in knots] + [number(k) for k in knots]
    fields += ["1."] * (n * n)
    for q in pts:
        fields += [number(c) for c in q]
    fields += ["0.", "1.", "0.", "1."]
    # Parameter lines of 64 columns, breaking only after a delimiter.
    de = 2 * s + 1
    lines, line = [], ""
    for k, f in enumerate(fields):
        item = f + (";" if k == len(fields) - 1 else ",")
        if len(line) + len(item) > 64:
            lines.append(line)
            line = ""
        line += item
    lines.append(line)
    first = len(parameters) + 1
    for l in lines:
        parameters.append("%-64s %7dP%7d" % (l, de, len(parameters) + 1))
    directory.append("%8d%8d%8d%8d%8d%8d%8d%8d%8sD%7d" % (128, first, 0, 0, 0, 0, 0, 0, "00000000", de))
    directory.append("%8d%8d%8d%8d%8d%32sD%7d" % (128, 0, 0, len(lines), 0, "", de + 1))
    nets.append("%d %d %d %d\n%s\n%s\n%s\n" % (n, n, p, p, " ".join(map(repr, knots)), " ".join(map(repr, knots)),
                                               "\n".join("%r %r %r" % q for q in pts)))
with open(work + "/nets.igs", "w") as f:
    f.write("%-72sS%7d\n" % ("generated NURBS surfaces", 1))
    f.write("%-72sG%7d\n" % ("1H,,1H;,4Hgen,;", 1))
    for l in directory + parameters:
        f.write(l + "\n")
    f.write("S%7dG%7dD%7dP%7d%40sT%7d\n" % (1, 1, len(directory), len(parameters), "", 1))
with open(work + "/nets.txt", "w") as f:
    f.writelines(nets)
EOF

printf 'igesfile nets.igs\n' > "$work/base.hf"
printf 'igesfile nets.igs\nnurbsd 1 %d 1 ;\n' "$surfaces" > "$work/nurbsd.hf"
printf 'igesfile nets.igs\nnurbsd 1 %d 1 ;\nsaveiges grids.bin\n' "$surfaces" > "$work/save.hf"

cpu_time() {  # user + system CPU seconds of one run of a command file in $work
  python3 "$here/run_cpu_seconds.py" "$hexforge" "$work" "$1"
}

cpu_time save.hf > /dev/null
grep -q "NORMAL TERMINATION" "$work/out" || { cat "$work/out"; exit 1; }

# The grids of the cache file: per record n1 (along v), n2 (along u), the
# points and, after the cell list, n, the n2 u values and the n1 v values.
python3 - "$work" <<'EOF'
import struct, sys
work = sys.argv[1]
data = open(work + "/grids.bin", "rb").read()
records, at = [], 0
while at < len(data):
    record, first = b"", True
    while at < len(data):
        (length,) = struct.unpack_from("<I", data, at)
        if not first and not length >> 31:
            break
        n = length & 0x7FFFFFFF
        record += data[at + 4:at + 4 + n]
        at += 8 + n
        first = False
    records.append(record)
out = []
for record in records[1:]:
    if len(record) < 26 * 4:
        continue  # positions, keys and the end record
    w = struct.unpack("<%di" % (len(record) // 4), record)
    f = lambda k: struct.unpack("<f", struct.pack("<i", w[k]))[0]
    n1, n2 = round(f(0)), round(f(1))
    cells = round(f(8)) * round(f(9)) * round(f(10))
    listed = round(f(11))
    p = n1 * n2
    tail = 26 + 3 * p + cells + 2 + listed + 1
    u = [f(tail + k) for k in range(n2)]
    v = [f(tail + n2 + k) for k in range(n1)]
    pts = []
    for k in range(p):
        pts.append("%r %r %r" % (f(26 + k), f(26 + p + k), f(26 + 2 * p + k)))
    out.append("%d %d\n%s\n%s\n%s\n" % (n2, n1, " ".join(map(repr, u)), " ".join(map(repr, v)), "\n".join(pts)))
open(work + "/grids.txt", "w").writelines(out)
EOF

# Interleaved rounds: the run without nurbsd, the run with it, the floor.
base=() with=() floor=()
for _ in $(seq "$rounds"); do
  base+=("$(cpu_time base.hf)")
  with+=("$(cpu_time nurbsd.hf)")
  floor+=("$("$work/tensor_eval" "$work/nets.txt" "$work/grids.txt" 3)")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
points=$(printf '%s\n' "${floor[0]}" | awk '{ print $2 }')
deviation=$(printf '%s\n' "${floor[0]}" | awk '{ print $6 }')
floor_ns=$(printf '%s\n' "${floor[@]}" | awk '{ print $4 }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
base_s=$(median "${base[@]}")
with_s=$(median "${with[@]}")
nurbsd_ns=$(awk -v a="$with_s" -v b="$base_s" -v n="$points" 'BEGIN { printf "%.1f", (a - b) * 1e9 / n }')
echo "surfaces $surfaces, grid points $points, largest distance floor/stored $deviation"
echo "CPU s, base runs:   ${base[*]}"
echo "CPU s, nurbsd runs: ${with[*]}"
echo "floor ns a point:   $(printf '%s\n' "${floor[@]}" | awk '{ printf "%s ", $4 }')"
echo "nurbsd ns a grid point (median): $nurbsd_ns"
echo "plain tensor-product ns a point (median): $floor_ns"
awk -v a="$nurbsd_ns" -v b="$floor_ns" 'BEGIN { printf "nurbsd / plain evaluation per grid point: %.2f\n", a / b }'
