#!/usr/bin/env bash
# The binary IGES cache round trip writes its cache file: the command file
# runs in a scratch folder through run_case.sh, beside copies of the IGES
# files it reads.
#
#   cache_round_trip.sh HEXFORGE [--update]
set -uo pipefail
hexforge=$1
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/nentity.igs" "$here/118-000.igs" "$work/"
cp "$here/cache_round_trip.cmds" "$work/cache_round_trip.hf"
[ -f "$here/cache_round_trip.expected" ] && cp "$here/cache_round_trip.expected" "$work/"
if [ "$update" = "--update" ]; then
  "$here/../run_case.sh" "$hexforge" "$work/cache_round_trip.hf" --update
  cp "$work/cache_round_trip.expected" "$here/"
  exit 0
fi
"$here/../run_case.sh" "$hexforge" "$work/cache_round_trip.hf"
