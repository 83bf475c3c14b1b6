#!/usr/bin/env bash
# Pictures of the merge-phase view commands: runs small command files
# through the hexforge binary in fresh folders and counts the picture files
# that the view animation and the default pictures write.
#
#   check_view_pictures.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run NAME LINES...: the command file of the lines run in its own folder; it
# must go on to its end, closing with $ending (a run that counts an error
# closes with the error termination).
run() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "$@" > "$work/$name/case.hf"
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
  grep -qxF "${ending:-  NORMAL TERMINATION}" "$work/$name/out" ||
    fail "$name did not end as expected: $(cat "$work/$name/out")"
}
# files NAME COUNT: the family pic of the case has exactly COUNT files.
files() {
  local n
  n=$(find "$work/$1" -name 'pic[0-9][0-9][0-9]' | wc -l)
  [ "$n" -eq "$2" ] || fail "$1 wrote $n pictures, not $2"
}
shells="block 1 4;1 5;1;0 3;0 4;0;"

# Two views and four typed frames: six pictures, the last view's included,
# and no default picture after them.
run animation "$shells" endpart merge "postscri pic" "rz 45;" "av poor 2 1 4 2" end
files animation 6

# The same between two saved views that differ: sv 1, rz 45, sv 2.
run saved_views "$shells" endpart merge "sv 1" "rz 45" "sv 2" "postscri pic" "av poor 2 1 4 2" end
files saved_views 6
cmp -s "$work/saved_views/pic001" "$work/saved_views/pic006" && fail "saved_views: the first and last frames are the same"
# Ghostscript reads every frame, when it is installed.
if command -v gs > /dev/null; then
  for f in "$work"/saved_views/pic[0-9][0-9][0-9]; do
    out=$(cd "$work/saved_views" && gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$f" 2>&1) ||
      fail "gs exit for $f: $out"
    grep -q Error <<< "$out" && fail "gs error for $f: $out"
  done
fi

# The same slot twice: the frames only, no extra one.
run same_slot "$shells" endpart merge "postscri pic" "av draw 2 3 2 3" end
files same_slot 3

# With pictures off the first frame is only stored; the next picture draws
# it and the frames left.
run pending "$shells" endpart merge "postscri pic" "noplot" "av poor 2 1 4 2" "plot" "poor" end
files pending 6

# Each view command asks for one default picture when its line is used up;
# fix and unfix ask for none, and a refused scale factor neither.
ending="  ERROR TERMINATION" run defaults "$shells" endpart merge "postscri pic" "rx 30" "scale 2 ry 10" "fix" "unfix" "scale 0" \
    "trans 1 2 0" "center" "restore" end
files defaults 5

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
