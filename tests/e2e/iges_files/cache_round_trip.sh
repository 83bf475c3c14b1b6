#!/usr/bin/env bash
# The binary IGES cache round trip writes its cache file: the command file
# runs in a scratch folder through run_case.sh, beside copies of the IGES
# files it reads. A second case then uses that cache with the grid record of
# its first surface damaged.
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
cp "$here/cache_damaged.cmds" "$work/cache_damaged.hf"
for c in cache_round_trip cache_damaged; do
  [ -f "$here/$c.expected" ] && cp "$here/$c.expected" "$work/"
done

# Header word 1 (the point count along the first index) of the first data
# record := 0.0; the record framing stays whole.
damage() {
  python3 - "$work/cache.bin" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at, record = 0, 0
while at < len(data):
    first, start = True, at
    while at < len(data):
        (length,) = struct.unpack_from("<I", data, at)
        if not first and not length >> 31:
            break
        at += 8 + (length & 0x7FFFFFFF)
        first = False
    record += 1
    if record == 4:  # the header, a position, a key, then the data
        struct.pack_into("<f", data, start + 4, 0.0)
        break
open(sys.argv[1], "wb").write(bytes(data))
PY
}

status=0
if [ "$update" = "--update" ]; then
  "$here/../run_case.sh" "$hexforge" "$work/cache_round_trip.hf" --update
  damage
  "$here/../run_case.sh" "$hexforge" "$work/cache_damaged.hf" --update
  cp "$work/cache_round_trip.expected" "$work/cache_damaged.expected" "$here/"
  exit 0
fi
"$here/../run_case.sh" "$hexforge" "$work/cache_round_trip.hf" || status=1
damage
"$here/../run_case.sh" "$hexforge" "$work/cache_damaged.hf" || status=1
exit $status
