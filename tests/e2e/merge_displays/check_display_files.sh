#!/usr/bin/env bash
# Picture files of the annotations and of the curve window: runs small
# command files through the hexforge binary without windows in a fresh folder
# and checks the transcript, the files, and that Ghostscript reads them.
#
#   check_display_files.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run_case NAME LINES...: a folder with the command file of the lines, run there.
run_case() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "$@" > "$work/$name/case.hf"
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
  echo "[exit $?]" >> "$work/$name/out"
}
has_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"; }
passes_gs() {
  [ -s "$1" ] || { fail "no file $1"; return; }
  out=$(cd "$(dirname "$1")" && gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$1" 2>&1)
  [ $? = 0 ] || fail "gs exit for $1: $out"
  grep -q Error <<< "$out" && fail "gs error for $1: $out"
}
cube="block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;"

# A caption defined in the control phase and a circle in the merge phase,
# both drawn over the merged model.
run_case annotation "ad 1 cap Hello world" "$cube" merge "ad 2 circle 0.1" "postscri ann" draw end
has_line "$work/annotation/out" "  NORMAL TERMINATION"
grep -q ' m (Hello world) show$' "$work/annotation/ann001" || fail "caption in ann001"
passes_gs "$work/annotation/ann001"

# raad leaves the caption out of the next picture.
run_case hidden "ad 1 cap Hello world" "$cube" merge raad "postscri hid" draw end
grep -q '(Hello world) show' "$work/hidden/hid001" && fail "raad: caption still drawn"

# The curve window without windows: lcv 0 opens the next file of the family
# in the control and in the merge phase; the picture ends empty.
run_case curves "postscri cw" "lcv 0" "$cube" merge "lcv 0" end
grep -q "cannot open curve window" "$work/curves/out" && fail "lcv asked for a window"
has_line "$work/curves/out" "  ERROR TERMINATION"
for f in cw001 cw002; do
  passes_gs "$work/curves/$f"
  [ "$(tail -1 "$work/curves/$f")" = "%%EOF" ] || fail "$f ends with %%EOF"
done

# noplot: lcv draws nothing and opens no file.
run_case noplot "postscri np" nopl "lcv 0" end
[ -e "$work/noplot/np001" ] && fail "nopl: lcv wrote a picture"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all display file checks passed"
