#!/usr/bin/env bash
# The wireframe picture of a block part shows what is shown of the parts
# finished before it. The second part overlaps the first; "postscri pw",
# then: "poor" pw001 (part 2 alone), "ap 1" pw002 (part 1's outline added),
# "labels parts" pw003 (the number 1 at part 1 under the caption "Hexforge
# draw parts", which takes the place of "Hexforge draw"), "rp 1" pw004
# (part 1 gone again, lines as in pw001, no number). Ghostscript reads each
# file.
#
#   check_finished_part_overlays.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "check_finished_part_overlays.sh: gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

printf '%s\n' "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;" endpart "block 1 3; 1 3; 1 3; 0.5 1.5; 0 1; 0 1;" \
  "postscri pw" poor "ap 1" "labels parts" "rp 1" endpart merge end > "$work/case.hf"
(cd "$work" && env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
grep -qxF "  NORMAL TERMINATION" "$work/out" || fail "the run did not end normally"
files=$(cd "$work" && ls pw0* 2> /dev/null | tr '\n' ' ')
[ "$files" = "pw001 pw002 pw003 pw004 " ] || fail "picture files '$files', not pw001 to pw004"
for f in pw001 pw002 pw003 pw004; do
  [ -f "$work/$f" ] || { fail "$f: not written"; continue; }
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pgmraw -r72 -dEPSCrop -sOutputFile="$work/$f.pgm" "$work/$f" \
    > /dev/null 2>&1 || fail "$f: Ghostscript failed"
done
has_show() { grep -qF "($2) show" "$work/$1"; }
lines() { grep -c ' l$' "$work/$1"; }
has_show pw001 "1" && fail "pw001: a part number without labels"
[ "$(lines pw002)" -gt "$(lines pw001)" ] || fail "pw002: no outline of part 1 ($(lines pw002) lines)"
has_show pw003 "Hexforge draw parts" || fail "pw003: no part label caption"
has_show pw003 "Hexforge draw" && fail "pw003: the program caption under a label picture"
has_show pw003 "1" || fail "pw003: part 1 not labelled"
[ "$(lines pw004)" -eq "$(lines pw001)" ] || fail "pw004: part 1 still drawn ($(lines pw004) lines)"
has_show pw004 "1" && fail "pw004: a removed part labelled"
[ "$failures" -eq 0 ] || { cat "$work/out" >&2; exit 1; }
echo "finished part overlays: ok"
