#!/usr/bin/env bash
# The display and view pictures do not depend on the worker count: a merged
# block drawn by disp and view with a picture family open, run with threads=1
# and threads=8, writes byte-identical picture files (the creation date line
# aside) and the same transcript. Only disp writes a family file; the view's
# banded image is compared through its raster file in
# tests/graphics/display/view_image_threads_test.cpp.
#
#   threads_identity.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for n in 1 8; do
  mkdir -p "$work/t$n"
  printf '%s\n' "c two blocks, the small one in front" \
    "block 1 5 ; 1 4 ; 1 6 ; 0 1 ; 0 1 ; 0 1.5 ;" "endpart" \
    "block 1 3 ; 1 3 ; 1 3 ; 0.25 0.75 ; 0.25 0.75 ; 2 3 ;" "endpart" "merge" \
    "postscri pict" "disp" "view" "end" > "$work/t$n/case.hf"
  (cd "$work/t$n" && env -u DISPLAY HOME="$work/t$n" timeout 120 "$hexforge" -nogui threads=$n i=case.hf > out 2>&1)
  echo "[exit $?]" >> "$work/t$n/out"
done
grep -q "NORMAL TERMINATION" "$work/t1/out" || fail "threads=1 run did not end normally"
diff <(grep -v -e "threads" "$work/t1/out") <(grep -v -e "threads" "$work/t8/out") > /dev/null ||
  fail "transcripts differ"
files=$(cd "$work/t1" && ls | grep -v -x -e case.hf -e out)
[ -n "$files" ] || fail "no picture file written"
for f in $files; do
  [ -f "$work/t8/$f" ] || { fail "threads=8 wrote no $f"; continue; }
  cmp -s <(grep -av '^%%CreationDate' "$work/t1/$f") <(grep -av '^%%CreationDate' "$work/t8/$f") ||
    fail "$f differs between threads=1 and threads=8"
done
[ -f "$work/t1/hfimage.ps" ] && ! cmp -s "$work/t1/hfimage.ps" "$work/t8/hfimage.ps" && fail "hfimage.ps differs"
echo "files compared: $files"
[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
