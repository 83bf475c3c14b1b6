#!/usr/bin/env bash
# The Viewpoint round trip: the command file runs in a scratch folder (it
# writes files) through run_case.sh, and the node and element files it wrote
# are compared with the checked-in copies.
#
#   round_trip.sh HEXFORGE [--update]
set -uo pipefail
hexforge=$1
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../Cube.stl" "$work/"
cp "$here/round_trip.cmds" "$work/round_trip.hf"
[ -f "$here/round_trip.expected" ] && cp "$here/round_trip.expected" "$work/"
status=0
if [ "$update" = "--update" ]; then
  "$here/../../run_case.sh" "$hexforge" "$work/round_trip.hf" --update
  cp "$work/round_trip.expected" "$here/"
else
  "$here/../../run_case.sh" "$hexforge" "$work/round_trip.hf" || status=1
fi
for f in cube.nod cube.ele moved.nod moved.ele; do
  if [ "$update" = "--update" ]; then
    cp "$work/$f" "$here/round_trip_$f"
  elif ! diff -u "$here/round_trip_$f" "$work/$f"; then
    echo "round trip: $f differs" >&2
    status=1
  fi
done
exit $status
