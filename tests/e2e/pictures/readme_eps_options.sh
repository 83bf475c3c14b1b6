#!/usr/bin/env bash
# The EPS option commands as the README writes them: each `epsf ...` form
# it shows, given in the merge phase and followed on the next line by
# `postscri pic` and `draw`, is taken whole (no error, normal termination)
# and the picture is a binary EPS file with its TIFF preview (the DOS EPS
# header C5 D0 D3 C6), as the README says of `epsf on`.
#
#   readme_eps_options.sh HEXFORGE
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../../README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
n=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mapfile -t forms < <(grep -o '`epsf [^`]*`' "$readme" | tr -d '`' | sort -u)
[ "${#forms[@]}" -gt 0 ] || { echo "FAIL: the README shows no epsf command" >&2; exit 1; }
for form in "${forms[@]}"; do
  dir=$work/run$((++n))
  mkdir -p "$dir"
  printf 'block 1 2;1 2;1 2;0 1;0 1;0 1;\nendpart\nmerge\n%s\npostscri pic\ndraw\nend\n' "$form" > "$dir/c.hf"
  (cd "$dir" && env -u DISPLAY HOME="$dir" timeout 60 "$hexforge" -nogui i=c.hf < /dev/null > out 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "\"$form\": exit status $status: $(grep ' error' "$dir/out")"
  grep -q '^ error' "$dir/out" && fail "\"$form\" then postscri: $(grep '^ error' "$dir/out")"
  grep -qx '  NORMAL TERMINATION' "$dir/out" || fail "\"$form\": no normal termination"
  header=$(head -c 4 "$dir/pic001" 2>/dev/null | od -An -tx1 | tr -d ' \n')
  [ "$header" = c5d0d3c6 ] || fail "\"$form\": pic001 is no binary EPS file (header \"$header\")"
done
exit $((failures > 0))
