#!/usr/bin/env bash
# "refresh" in a cylinder part is a picture command that draws nothing while
# nothing changed: after "postscri pr" the lines refresh, poor, refresh,
# "rx 30", refresh write pr001 ("poor") and pr002 ("rx 30") only, both read
# by Ghostscript, and the run ends normally with no command refused.
#
#   check_cylinder_refresh.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "check_cylinder_refresh.sh: gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

printf '%s\n' "cylinder 1 2; 1 3; 1 2; 1 2; 0 90; 0 1;" "postscri pr" refresh poor refresh "rx 30" refresh \
  endpart merge end > "$work/case.hf"
(cd "$work" && env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
grep -qxF "  NORMAL TERMINATION" "$work/out" || fail "the run did not end normally"
grep -qF "not available" "$work/out" && fail "a command was refused"
files=$(cd "$work" && ls pr0* 2> /dev/null | tr '\n' ' ')
[ "$files" = "pr001 pr002 " ] || fail "picture files '$files', not pr001 and pr002"
for f in pr001 pr002; do
  [ -f "$work/$f" ] || continue
  grep -qF "(Hexforge draw) show" "$work/$f" || fail "$f: not the physical draw picture"
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pgmraw -r72 -dEPSCrop -sOutputFile="$work/$f.pgm" "$work/$f" \
    > /dev/null 2>&1 || fail "$f: Ghostscript failed"
done
[ "$failures" -eq 0 ] || { cat "$work/out" >&2; exit 1; }
echo "cylinder refresh: ok"
