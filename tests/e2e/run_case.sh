#!/usr/bin/env bash
# Runs one end-to-end case through the hexforge binary and compares its
# transcript with the checked-in expectation.
#
#   run_case.sh HEXFORGE CASE.hf [--update]
#
# The case runs in its own folder as `hexforge -nogui i=CASE.hf`, or with the
# arguments of CASE.args when that file exists; standard input is CASE.stdin
# or empty.  CASE.typed is typed at a terminal instead (a pseudo-terminal of
# script(1)): the program then keeps its console, and its prompts are part of
# the transcript.  HOME and TMPDIR point at fresh folders (CASE.options becomes the
# preferences file), so the user's settings never leak in and every scratch
# file left behind is caught; CASE.env holds VAR=value lines that are set after
# them (a TMPDIR of the case's own).  The transcript is standard output followed by
# "[exit N]"; the line after the version line of the banner is masked.
set -uo pipefail
hexforge=$1
case_file=$2
update=${3:-}
case_dir=$(cd "$(dirname "$case_file")" && pwd)
base=$(basename "$case_file" .hf)
expected="$case_dir/$base.expected"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.hexforge" "$work/tmp"
[ -f "$case_dir/$base.options" ] && cp "$case_dir/$base.options" "$work/home/.hexforge/options"

args=(-nogui "i=$base.hf")
if [ -f "$case_dir/$base.args" ]; then
  read -r -a args < "$case_dir/$base.args"
fi
stdin=/dev/null
[ -f "$case_dir/$base.stdin" ] && stdin="$case_dir/$base.stdin"
typed=""
[ -f "$case_dir/$base.typed" ] && typed="$case_dir/$base.typed"
case_env=()
if [ -f "$case_dir/$base.env" ]; then
  mapfile -t case_env < "$case_dir/$base.env"
fi

# HEXFORGE_E2E_KEEP_DISPLAY=1 (the runs under Xvfb) keeps the X display, so
# the program opens real windows; otherwise it always runs headless.
display_env=(-u DISPLAY)
[ "${HEXFORGE_E2E_KEEP_DISPLAY:-}" = 1 ] && [ -n "${DISPLAY:-}" ] && display_env=("DISPLAY=$DISPLAY")

actual="$work/actual"
if [ -n "$typed" ]; then
  # Only standard input is the terminal; the output goes to the files as usual.
  printf -v command '%q ' "$hexforge" "${args[@]}"
  (
    cd "$case_dir" &&
    env -u HEXFORGE_STORE "${display_env[@]}" HOME="$work/home" TMPDIR="$work/tmp" "${case_env[@]}" \
      timeout 60 script -qec "$command > '$work/stdout' 2> '$work/stderr'" /dev/null < "$typed" > /dev/null
  )
else
  (
    cd "$case_dir" &&
    env -u HEXFORGE_STORE "${display_env[@]}" HOME="$work/home" TMPDIR="$work/tmp" "${case_env[@]}" \
      timeout 60 "$hexforge" "${args[@]}" < "$stdin"
  ) > "$work/stdout" 2> "$work/stderr"
fi
status=$?
awk 'masked == 1 { print "<notice>"; masked = 0; next }
     /^ HEXFORGE VERSION/ { masked = 1 }
     { print }' "$work/stdout" > "$actual"
cat "$work/stderr" >> "$actual"
echo "[exit $status]" >> "$actual"

left=$(ls -A "$work/tmp")
if [ -n "$left" ]; then
  echo "[temporary files left behind: $left]" >> "$actual"
fi

if [ "$update" = "--update" ]; then
  cp "$actual" "$expected"
  exit 0
fi
if ! diff -u "$expected" "$actual"; then
  echo "case $base: transcript differs from $expected" >&2
  exit 1
fi
