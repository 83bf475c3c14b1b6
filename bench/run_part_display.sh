#!/usr/bin/env bash
# Times the part-phase display picture of a 100 x 100 x 100-brick block with
# a PostScript family set (PartDisplayPicture; PartDisplayPictureNoFile
# without it) against its floor, the 60,000 outer faces filled into a
# 512 x 512 16-bit buffer (PlainBlockFaceFill), in one run of hf_benchmarks;
# the best of $RUNS (default 5) repetitions each, the repetitions of the three
# interleaved in random order so that a change of the machine's load falls on
# all of them. Aim: the picture at most 4 times its floor. The picture runs
# on one thread.
# Usage: bench/run_part_display.sh [path/to/hf_benchmarks]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
benchmarks="$(realpath "${1:-$here/../build/hf_benchmarks}")"
runs="${RUNS:-5}"
"$benchmarks" --benchmark_filter='^(PartDisplayPicture|PartDisplayPictureNoFile|PlainBlockFaceFill)$' \
  --benchmark_format=json --benchmark_min_time=0.2 --benchmark_repetitions="$runs" \
  --benchmark_enable_random_interleaving=true 2>/dev/null |
  THP="$(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)" \
  LOAD="$(cut -d' ' -f1-3 /proc/loadavg)" RUNS="$runs" python3 -c '
import json, os, sys
best = {}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("run_type") == "iteration":
        best[b["name"]] = min(best.get(b["name"], 1e30), b["cpu_time"])
f = best["PlainBlockFaceFill"]
print("thp %s, load %s, best of %s, 1 thread" % (os.environ["THP"], os.environ["LOAD"], os.environ["RUNS"]))
for name in ("PartDisplayPicture", "PartDisplayPictureNoFile"):
    print("%s %.1f ms, floor %.1f ms (fill), ratio %.2f (aim 4)" % (name, best[name], f, best[name] / f))
'
