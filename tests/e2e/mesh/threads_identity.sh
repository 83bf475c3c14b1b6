#!/usr/bin/env bash
# The mesh does not depend on the worker count: two graded parts (the first
# of eight sub-blocks with a warped corner), merged with a tolerance, run with
# threads=1, 3 and 6, give the same transcript (counts, mass table, nearest
# nodes with their numbers and coordinates) and byte-identical TASCflow GRD
# and BCF files (every node's coordinates, in the merged numbering).
#
#   threads_identity.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

counts="1 3 6"
for n in $counts; do
  mkdir -p "$work/t$n/home" "$work/t$n/tmp"
  printf '%s\n' "c two graded parts, merged with a tolerance" "tascflow" \
    "block 1 21 41; 1 17 37; 1 25 45; 0 1 3; 0 2 3; 0 1.5 3;" \
    "res 1 1 1 2 2 2 i 1.05" "res 2 1 1 3 3 3 j 0.96" "res 1 2 2 3 3 3 k 1.04" \
    "pb 3 3 3 3 3 3 xyz 3.4 3.3 3.2" "endpart" \
    "block 1 13; 1 37; 1 45; 3 4; 0 3; 0 3;" "res 1 1 1 2 2 2 i 1.1" "res 1 1 1 2 2 2 k 1.04" "endpart" \
    "merge" "tp 0.0001" "info" "mass" \
    "ajnp 0.5 0.5 0.5" "ajnp 1.7 2.1 0.9" "ajnp 2.9 1.1 2.6" "ajnp 3 1.5 1.5" "ajnp 3.6 2.8 2.7" \
    "write" > "$work/t$n/case.hf"
  (cd "$work/t$n" && env -u DISPLAY HOME="$work/t$n/home" TMPDIR="$work/t$n/tmp" \
     timeout 300 "$hexforge" -nogui threads=$n i=case.hf o=grid > out 2>&1)
  echo "[exit $?]" >> "$work/t$n/out"
done

out1="$work/t1/out"
grep -q "NORMAL TERMINATION" "$out1" || fail "threads=1 run did not end normally"
grep -q "82368 linear solids" "$out1" || fail "threads=1 run does not count 82368 bricks"
grep -q "nearest node is" "$out1" || fail "threads=1 run found no nearest node"
for f in grid.grd grid.bcf; do
  [ -s "$work/t1/$f" ] || fail "threads=1 wrote no $f"
done
for n in $counts; do
  [ "$n" = 1 ] && continue
  diff "$out1" "$work/t$n/out" > /dev/null || fail "transcripts of threads=1 and threads=$n differ"
  for f in grid.grd grid.bcf; do
    cmp -s "$work/t1/$f" "$work/t$n/$f" || fail "$f differs between threads=1 and threads=$n"
  done
done
[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || { cat "$out1"; echo "0 passed, 1 failed"; }
exit $((failures > 0))
