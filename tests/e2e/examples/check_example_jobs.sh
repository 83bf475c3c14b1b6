#!/usr/bin/env bash
# The example jobs of examples/ run as the README runs them: the transcript
# must equal the expected one, and the files they write are read by independent readers. The CFD
# channel's CFX4 grid goes through OpenFOAM's cfx4ToFoam and checkMesh
# ("Mesh OK.", the patches as flowint names them, no "defaultFaces"), its
# TASCflow grid through grd_reader.py (the regions as namreg names them);
# the NASTRAN bracket's picture through Ghostscript.
#
#   check_example_jobs.sh HEXFORGE [--update]
set -uo pipefail
hexforge=$(readlink -f "$1")
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$here/../../../examples" && pwd)
reader_dir=$(cd "$here/../../io/tasclib" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
. "$here/../cfd/foam_lib.sh"
for tool in gs; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done
foam_installed || { echo "OpenFOAM (cfx4ToFoam, checkMesh) is not installed" >&2; exit 77; }

# The jobs run as the README writes them, in a copy of the repository's
# layout: examples/ beside build/hexforge (a link to the program under test).
# Their data files are opened from the current folder, so the README runs
# them from examples/ ("(cd examples && ../build/hexforge -nogui i=NAME.hf)");
# first_run.hf reads none and runs from the root ("build/hexforge -nogui
# i=examples/first_run.hf").
repo=$work/repo
mkdir -p "$repo/build" "$repo/home"
cp -r "$examples" "$repo/examples"
ln -s "$hexforge" "$repo/build/hexforge"

# run_job FOLDER NAME EXPECTED ARGS...: runs "ARGS..." in $repo/FOLDER and
# compares the transcript (the line after the version masked, "[exit N]"
# appended) with EXPECTED.
run_job() {
  local folder=$1 name=$2 expected=$3
  shift 3
  (cd "$repo/$folder" && env -u DISPLAY HOME="$repo/home" timeout 120 "$@" < /dev/null > "$work/$name.stdout" 2>&1)
  local status=$?
  awk 'masked == 1 { print "<notice>"; masked = 0; next }
       /^ HEXFORGE VERSION/ { masked = 1 }
       { print }' "$work/$name.stdout" > "$work/$name.transcript"
  echo "[exit $status]" >> "$work/$name.transcript"
  if [ "$update" = --update ] && [ "$expected" = "$here/$name.transcript" ]; then
    cp "$work/$name.transcript" "$expected"
  elif ! diff -u "$expected" "$work/$name.transcript" >&2; then
    fail "$name: the transcript differs"
  fi
}

# readme_shows LINE: the README's "Example jobs" show LINE as a command.
readme=$here/../../../README.md
readme_shows() {
  grep -qxF "    $1" "$readme" || fail "the README does not show the command \"$1\""
}

# run_example NAME: examples/NAME.hf run from examples/, as the README shows
# it, its transcript compared with NAME.transcript.
run_example() {
  readme_shows "(cd examples && ../build/hexforge -nogui i=$1.hf)"
  run_job examples "$1" "$here/$1.transcript" ../build/hexforge -nogui "i=$1.hf"
}

readme_shows "build/hexforge -nogui i=examples/first_run.hf"
run_job . first_run "$here/first_run.expected" build/hexforge -nogui i=examples/first_run.hf

# The README's lines of the example jobs pasted into one shell at the root
# of a fresh copy: each line runs where the one before left the shell, and
# every job ends normally.
pasted=$work/pasted
mkdir -p "$pasted/build"
cp -r "$examples" "$pasted/examples"
ln -s "$hexforge" "$pasted/build/hexforge"
awk '/^## Example jobs/ { section = 1; next }
     section && /^## / { exit }
     section && /^    / { sub(/^    /, ""); print; shown = 1; next }
     section && shown && NF { exit }' "$readme" > "$work/pasted.sh"
[ "$(wc -l < "$work/pasted.sh")" -eq 3 ] || fail "the README's example jobs are not three lines: $(cat "$work/pasted.sh")"
(cd "$pasted" && env -u DISPLAY HOME="$repo/home" timeout 300 bash "$work/pasted.sh" < /dev/null > "$work/pasted.out" 2>&1)
[ "$(grep -cx '  NORMAL TERMINATION' "$work/pasted.out")" -eq 3 ] ||
  fail "the README's example lines pasted as one block do not all run: $(grep -v '^ ' "$work/pasted.out" | head -n 5)"

run_example channel_cfd
grid=$repo/examples/channel_cfd.geo
[ -f "$grid" ] || fail "channel_cfd: no channel_cfd.geo"
# 16 x 4 x 8 cells; inlet and outlet 4 x 8 faces, floor and roof 16 x 4,
# the two sides 16 x 8 each.
[ -f "$grid" ] && check_mesh "$grid" 512 765 in 32 out 32 floor 64 roof 64 side 256
for log in "$work"/foam.*/check.log; do
  grep -q defaultFaces "$log" && fail "channel_cfd: checkMesh finds faces without a patch (defaultFaces)"
done
(cd "$repo/examples" && PYTHONPATH="$reader_dir" /usr/bin/python3 - <<'PY') || fail "channel_cfd: the TASCflow grid does not read back"
import grd_reader
grd = grd_reader.read_grd("channel_cfd.grd")
xs, ys, zs = (a["values"] for a in grd["arrays"])
assert [a["code"] for a in grd["arrays"]] == [101, 102, 103]
assert len(xs) == len(ys) == len(zs) == 17 * 5 * 9, len(xs)
assert min(xs) == 0 and max(xs) == 4 and min(ys) == 0 and max(ys) == 1
# The floor is no lower than the STL's flat part, the bump reaches up to
# 0.15, and the roof rises over the middle to about 1.33.
assert -1e-6 <= min(zs) and 1.3 < max(zs) < 1.34, (min(zs), max(zs))
# The regions namreg names, in capitals (flowint's patches are the CFX4
# grid's only): one subregion each, the sides two, every one a face of the
# 17 x 5 x 9 nodes of the block.
regions = {r["label"]: sorted(s["limits"] for s in r["subregions"]) for r in grd["regions"]}
assert regions == {
    "IN": [[1, 1, 1, 5, 1, 9]],
    "OUT": [[17, 17, 1, 5, 1, 9]],
    "FLOOR": [[1, 17, 1, 5, 1, 1]],
    "ROOF": [[1, 17, 1, 5, 9, 9]],
    "SIDE": [[1, 17, 1, 1, 1, 9], [1, 17, 5, 5, 1, 9]],
}, regions
PY

run_example bracket
picture=$repo/examples/bracket001
if [ ! -f "$picture" ]; then
  fail "bracket: no picture file bracket001"
else
  gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pgmraw -r36 -dEPSCrop -sOutputFile="$work/bracket.pgm" "$picture" \
    > "$work/gs.log" 2>&1 || fail "bracket: Ghostscript does not read bracket001"
  # The mesh lines darken a part of the page, but not most of it.
  /usr/bin/python3 - "$work/bracket.pgm" <<'PY' || fail "bracket: the picture shows no mesh"
import sys
data = open(sys.argv[1], "rb").read()
fields, at = [], 0
while len(fields) < 4:  # P5, width, height, maximum; "#" comments between
    while data[at:at + 1].isspace():
        at += 1
    if data[at:at + 1] == b"#":
        at = data.index(b"\n", at)
        continue
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
w, h = int(fields[1]), int(fields[2])
pixels = data[at + 1: at + 1 + w * h]
dark = sum(1 for p in pixels if p < 128)
assert 200 < dark < w * h // 4, (dark, w * h)
PY
fi

exit $((failures > 0))
