#!/usr/bin/env bash
# TASCflow GRD and BCF files written by "write" under the tascflow format:
# runs small command files in a fresh folder, checks their transcripts and
# reads the files back with the independent reader of tests/io/tasclib.
#
#   tascflow_files.sh HEXFORGE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tascflow_lib.sh"
# check NAME PYTHON: runs the Python lines with grd and bcf read from NAME's files.
check() {
  (cd "$work/$1" && PYTHONPATH="$reader_dir" python3 - <<PY) || fail "$1: file check failed"
import grd_reader
grd = grd_reader.read_grd("b.grd")
bcf = grd_reader.read_bcf("b.bcf")
$2
PY
}

one_block="block 1 2 3 ; 1 2 ; 1 2 ; 0 1 2 ; 0 1 ; 0 1 ;"
two_blocks="block 1 3 5 ; 1 2 ; 1 2 ; 0 1 2 ; 0 1 ; 0 1 ;"

run one tascflow "$one_block" endpart merge write
out=$work/one/out
has_line "$out" " creating TASCFLOW GRD and BCF files"
has_line "$out" " Writing GRD file to: b.grd"
has_line "$out" " Writing BCF file to: b.bcf"
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
has_line "$out" "  NORMAL TERMINATION"
[ "$(cat "$work/one/b.bcf" 2>/dev/null)" = "$(printf 'BOB3D_BCF\n0')" ] || fail "one: b.bcf is not BOB3D_BCF and 0"
check one '
lines = open("b.grd").read().split("\n")
assert lines[0] == "F DUD Universal file".ljust(80), lines[0]
assert lines[1] == "     1"
assert grd["subgrids"] == [] and grd["topology"] == [] and grd["regions"] == []
assert [a["code"] for a in grd["arrays"]] == [101, 102, 103]
assert all(a["bounds"] == [1, 3, 1, 2, 1, 2] and len(a["values"]) == 12 for a in grd["arrays"])
assert grd["arrays"][0]["values"][:3] == [0.0, 1.0, 2.0], grd["arrays"][0]["values"]
assert bcf == {"regions": [], "objects": []}
'

run two tascflow "$two_blocks" "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" endpart merge write
out=$work/two/out
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
check two '
table = grd["subgrids"]
assert [s["label"] for s in table] == ["MAIN", "GRID2"], table
assert table[1]["record"][:5] == [3, 3, 1, 0, 0], table[1]
padding, interfaces = grd["topology"]
assert padding["$$$TFE"]["pointer"] == [1, 3, 3], padding
assert interfaces["$$$INT"]["counts"] == [1, 52], interfaces
assert interfaces["$$$FAC"]["counts"] == [1, 12]
x = grd["arrays"][0]["values"]
assert len(x) == 24 and x[:6] == [0.0, 0.5, 1.0, 1.0, 1.5, 2.0], x
assert [o["name"] for o in bcf["objects"]] == ["EMBEDD_BLOCK_OFF"], bcf
assert bcf["objects"][0]["boxes"] == [[3, 1, 1, 3, 1, 1]]
'

# With the interface switch off the shared face is written as the two sides' regions.
run regions tascflow "tascint off" "$two_blocks" "supblk 1 1 1 2 2 2" "supblk 2 1 1 3 2 2" endpart merge write
has_line "$work/regions/out" "       2 OUTPUT FILE(S) WRITTEN"
check regions '
labels = [r["label"].strip() for r in grd["regions"]] + [r["label"].strip() for r in bcf["regions"]]
labels += [r["name"].strip() for r in bcf["regions"]]
assert "INTERFACE1_A" in labels and "INTERFACE1_B" in labels, labels
'

# A part of 5 x 4 x 3 nodes (ni, nj and nk all different), whole and cut by
# supblk into three blocks each of its own dimensions: every value of the X,
# Y and Z arrays is compared with its node's position, found through the
# subgrid records where there are several blocks. Node (i, j, k) of the part
# lies at (xs[i], ys[j], zs[k]).
uneven="block 1 2 3 4 5 ; 1 2 3 4 ; 1 2 3 ; 0 1 3 6 10 ; 0 2 5 9 ; 0 4 9 ;"
positions='
xs, ys, zs = [0, 1, 3, 6, 10], [0, 2, 5, 9], [0, 4, 9]
def check_positions(grd, blocks):
    """blocks: the part bounds (i1, i2, j1, j2, k1, k2) of each subgrid in order."""
    arrays = grd["arrays"]
    assert [a["code"] for a in arrays] == [101, 102, 103], arrays
    b = arrays[0]["bounds"]
    assert all(a["bounds"] == b for a in arrays), [a["bounds"] for a in arrays]
    size = (b[1], b[3], b[5])
    records = [s["record"] for s in grd["subgrids"]] or [[size[0], 0, 1, 0, 0, size[1], 0, 0, 1, 0, size[2], 0, 0, 0, 1]]
    assert len(records) == len(blocks), records
    seen = set()
    for r, (i1, i2, j1, j2, k1, k2) in zip(records, blocks):
        assert (r[0], r[5], r[10]) == (i2 - i1 + 1, j2 - j1 + 1, k2 - k1 + 1), (r, i1, i2, j1, j2, k1, k2)
        for kl in range(1, r[10] + 1):
            for jl in range(1, r[5] + 1):
                for il in range(1, r[0] + 1):
                    g = [r[5 * d + 1] + r[5 * d + 2] * il + r[5 * d + 3] * jl + r[5 * d + 4] * kl for d in range(3)]
                    assert all(1 <= g[d] <= size[d] for d in range(3)), (r, il, jl, kl, g)
                    at = (g[0] - 1) + size[0] * ((g[1] - 1) + size[1] * (g[2] - 1))
                    assert at not in seen, (r, g)
                    seen.add(at)
                    want = (xs[i1 + il - 2], ys[j1 + jl - 2], zs[k1 + kl - 2])
                    got = tuple(a["values"][at] for a in arrays)
                    assert all(abs(p - q) <= 1e-6 * max(1, abs(q)) for p, q in zip(got, want)), \
                        ("local", il, jl, kl, "global", g, "holds", got, "node at", want)
    return len(seen)
'
run uneven_one tascflow "$uneven" endpart merge write
has_line "$work/uneven_one/out" "       2 OUTPUT FILE(S) WRITTEN"
check uneven_one "$positions"'
assert grd["arrays"][0]["bounds"] == [1, 5, 1, 4, 1, 3], grd["arrays"][0]["bounds"]
assert check_positions(grd, [(1, 5, 1, 4, 1, 3)]) == 60
'
run uneven_three tascflow "$uneven" "supblk 1 1 1 2 4 3" "supblk 2 1 1 5 2 3" "supblk 2 2 1 5 4 3" endpart merge write
has_line "$work/uneven_three/out" "       2 OUTPUT FILE(S) WRITTEN"
lacks_line "$work/uneven_three/out" "         - part of block already used (or deleted)"
check uneven_three "$positions"'
assert [s["label"] for s in grd["subgrids"]] == ["MAIN", "GRID2", "GRID3"], grd["subgrids"]
assert check_positions(grd, [(1, 2, 1, 4, 1, 3), (2, 5, 1, 2, 1, 3), (2, 5, 2, 4, 1, 3)]) == 24 + 24 + 36
'

# Half-metre cells at 4.8e6: the GRD file's eight digits keep 0.1 m there,
# but the 32-bit coordinates only 0.5 m, so write warns of the 36 y edges
# with that resolution; the same block near the origin writes no warning.
run far tascflow "block 1 3 ; 1 5 ; 1 3 ; 581400 581410 ; 4785400 4785402 ; 1000 1010 ;" endpart merge write
has_line "$work/far/out" " warning - 36 edges under 10 x resolution 5.0E-01: move model near origin"
has_line "$work/far/out" "       2 OUTPUT FILE(S) WRITTEN"
run near tascflow "block 1 3 ; 1 5 ; 1 3 ; 0 10 ; 0 2 ; 0 10 ;" endpart merge write
has_line "$work/near/out" "       2 OUTPUT FILE(S) WRITTEN"
! grep -q "^ warning" "$work/near/out" || fail "near: the block near the origin is warned of"

# An i edge of 0.01 at 1e6, which the 32-bit coordinates hold as none: the
# block's corner edges collapse in the GRD file as in a CFX4 one, and write
# says so as the CFX4 write does. A full turn of a cylinder, whose seam
# closes the block on itself, is a matter of cfx4ToFoam alone.
run collapsed tascflow "block 1 2 ; 1 2 3 ; 1 2 ; 1000000 1000000.01 ; 0 1 2 ; 0 1 ;" endpart merge write
out=$work/collapsed/out
has_line "$out" " warning - super block     1 of part     1 has a corner edge of no length"
has_line "$out" "   coordinates may have rounded its length away (build the model near"
has_line "$out" "   the origin), or its corners were put on one point (move one off the other)"
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
check collapsed '
x = grd["arrays"][0]["values"]
assert len(x) == 12 and set(x) == {1000000.0}, x
'
# An i edge of 0.0625 there, one step of the 32-bit coordinates: the GRD
# file's eight digits print its ends apart, so no corner edge collapses
# (the CFX4 file's seven print them alike and warn of it); its edges are
# still too short for the resolution there.
run printed_apart tascflow "block 1 2 ; 1 2 3 ; 1 2 ; 1000000 1000000.0625 ; 0 1 2 ; 0 1 ;" endpart merge write
out=$work/printed_apart/out
has_line "$out" " warning - 6 edges under 10 x resolution 1.0E-01: move model near origin"
lacks_line "$out" " warning - super block     1 of part     1 has a corner edge of no length"
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
run full_turn tascflow "cylinder 1 3 ; 1 4 7 10 13 ; 1 3 ; 0.5 1 ; 30 120 210 300 390 ; 0 1 ;" endpart merge write
has_line "$work/full_turn/out" "       2 OUTPUT FILE(S) WRITTEN"
! grep -q "^ warning" "$work/full_turn/out" || fail "full_turn: a TASCflow block closed on itself is warned of"

run flat tascflow "block 1 3 5 ; 1 2 ; 1 ; 0 1 2 ; 0 1 ; 0 ;" "supblk 1 1 1 2 2 1" "supblk 2 1 1 3 2 1" endpart merge write
out=$work/flat/out
has_line "$out" " TASCflow Database Interface Error  3 in routine TWGDIM."
[ "$(grep -c "Error  3 in routine TWGDIM" "$out")" = 1 ] || fail "flat: the 30103 lines are not written once"
has_line "$out" "       1 ERROR(S)"
[ -e "$work/flat/b.grd" ] && fail "flat: b.grd written"
[ -e "$work/flat/b.bcf" ] && fail "flat: b.bcf written"

# Two parts joined by a tolerance merge meet in an interface, as the two
# blocks of one part cut there do: the GRD file is that part's, byte for byte.
run joined tascflow "block 1 3 ; 1 2 ; 1 2 ; 0 2 ; 0 1 ; 0 1 ;" endpart \
  "block 1 2 ; 1 2 ; 1 2 ; 2 3 ; 0 1 ; 0 1 ;" endpart merge "tp 0.01" write
has_line "$work/joined/out" "    4 nodes merged between parts   1 and   2"
has_line "$work/joined/out" "       2 OUTPUT FILE(S) WRITTEN"
check joined '
padding, interfaces = grd["topology"]
assert interfaces["$$$INT"]["counts"] == [1, 52], interfaces
assert interfaces["$$$FAC"]["counts"] == [1, 12], interfaces
'
lacks_line "$work/joined/out" " warning - parts 1 and 2 share merged nodes that no interface joins:"
# Parts that touch along an edge only share merged nodes no interface can
# join: said, with the parts.
run edge tascflow "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" endpart \
  "block 1 2 ; 1 2 ; 1 2 ; 1 2 ; 1 2 ; 0 1 ;" endpart merge "tp 0.01" write
has_line "$work/edge/out" " warning - parts 1 and 2 share merged nodes that no interface joins:"
has_line "$work/edge/out" "   the TASCflow file holds the blocks unjoined there"
has_line "$work/edge/out" "       1 WARNING(S)"
run cut_there tascflow "block 1 3 4 ; 1 2 ; 1 2 ; 0 2 3 ; 0 1 ; 0 1 ;" "supblk 1 1 1 2 2 2" endpart merge write
cmp -s "$work/joined/b.grd" "$work/cut_there/b.grd" || fail "joined: b.grd differs from the part cut at x = 2"

# Recorded faces are one within a thousandth of the face's largest diagonal
# (1.80 here, the face leant in y): a bb transformation that lays part 2's
# face 0.05 % of it off part 1's (0.0009 in x) makes an interface; 0.5 %
# off (0.009), most of part 2's first layer of cells (0.01) away, leaves
# both sides unpaired, each a region of its own, and nothing is said.
for apart in 0.000901 0.009; do
  run "apart_$apart" tascflow "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" "pa 2 1 2 xyz 1 0.5 1" \
    "pa 2 2 2 xyz 1 1.5 1" "bb 2 1 1 2 2 2 1 ;" endpart \
    "block 1 2 3 ; 1 2 ; 1 2 ; 1 1.01 2 ; 0 1 ; 0 1 ;" "bb 1 1 1 1 2 2 1 mx -$apart ;" endpart merge write
  has_line "$work/apart_$apart/out" "       2 OUTPUT FILE(S) WRITTEN"
  has_line "$work/apart_$apart/out" "  NORMAL TERMINATION"
done
check apart_0.000901 '
assert abs(grd["arrays"][0]["values"][2] - 1.000901) < 1e-6, grd["arrays"][0]["values"]
padding, interfaces = grd["topology"]
assert interfaces["$$$INT"]["counts"] == [1, 52], interfaces
assert grd["regions"] == [], grd["regions"]
'
check apart_0.009 '
assert abs(grd["arrays"][0]["values"][2] - 1.009) < 1e-6, grd["arrays"][0]["values"]
assert [list(t) for t in grd["topology"]] == [["$$$TFE"]], grd["topology"]
assert [(r["label"], r["subregions"][0]["limits"], r["subregions"][0]["block"]) for r in grd["regions"]] == [
    ("UNPAIRED_1_1", [2, 2, 1, 2, 1, 2], "MAIN"), ("UNPAIRED_1_2", [1, 1, 1, 2, 1, 2], "GRID2")], grd["regions"]
'

# A quarter cylinder from the axis cut across it: the glue record's faces
# have their edge on the axis at one point, so no interface takes them, and
# the remedy told is that of a cylinder part's core.
run core_cut tascflow "cylinder 1 3 ; 1 4 ; 1 3 5 ; 0 1 ; 0 90 ; 0 1 2 ;" "supblk 1 1 1 2 2 2" endpart merge write
out=$work/core_cut/out
has_line "$out" " warning - blocks of part 1 meet in faces that no interface joins:"
has_line "$out" "   its edge on the axis is one point: mesh a core on the axis as a block part"
has_line "$out" "       2 OUTPUT FILE(S) WRITTEN"
check core_cut '
assert [list(t) for t in grd["topology"]] == [["$$$TFE"]], grd["topology"]
assert [r["label"] for r in grd["regions"]] == ["UNPAIRED1_1", "UNPAIRED1_2"], grd["regions"]
'

# Elements deleted by delem after the parts were cut: refused, with that reason.
run delem tascflow "$two_blocks" endpart merge "delem lb 1 ;" write
out=$work/delem/out
has_line "$out" " error - cannot write grid files: delem deleted elements of the super blocks"
has_line "$out" "   1 element was deleted after the parts were cut;"
[ -e "$work/delem/b.grd" ] && fail "delem: b.grd written"

# A FIFO as the base name cannot take the pair: refused before anything is
# opened (a reader of the FIFO would wait), the FIFO left as it was.
mkdir -p "$work/fifo"
mkfifo "$work/fifo/pipe"
printf '%s\n' tascflow "$one_block" endpart merge write > "$work/fifo/case.hf"
(cd "$work/fifo" && env -u DISPLAY HOME="$work/fifo" timeout 60 "$hexforge" -nogui i=case.hf o=pipe > out 2>&1)
echo "[exit $?]" >> "$work/fifo/out"
out=$work/fifo/out
has_line "$out" " error - cannot write grid file pipe"
has_line "$out" "   it names a device or a descriptor: the GRD and BCF files cannot go"
has_line "$out" "       0 OUTPUT FILE(S) WRITTEN"
[ -p "$work/fifo/pipe" ] || fail "fifo: pipe is no longer a FIFO"
[ "$(ls "$work/fifo" | sort | tr '\n' ' ')" = "case.hf out pipe " ] || fail "fifo: files made beside the pipe: $(ls "$work/fifo")"

# The unformatted form through the reader: the framing of every record.
python3 - "$reader_dir" <<'PY' || fail "unformatted: reader check failed"
import struct, sys, tempfile, os
sys.path.insert(0, sys.argv[1])
import grd_reader
def rec(b):
    return struct.pack("<i", len(b)) + b + struct.pack("<i", len(b))
ints = lambda *v: rec(struct.pack("<%di" % len(v), *v))
data = rec(b"U DUD Universal file".ljust(80)) + ints(1)
for code in (101, 102, 103):
    data += ints(code, 6, 100000) + ints(1, 3, 1, 2, 1, 2) + rec(struct.pack("<12f", *range(12)))
assert ints(1) == bytes.fromhex("040000000100000004000000")
path = os.path.join(tempfile.mkdtemp(), "u.grd")
open(path, "wb").write(data)
grd = grd_reader.read_grd(path)
assert not grd["formatted"] and [a["code"] for a in grd["arrays"]] == [101, 102, 103]
assert grd["arrays"][2]["values"] == [float(v) for v in range(12)]
PY

# Thin inside-out cells that tp makes flat: the part's vote wrote the block
# turned; voted again on the merged coordinates it is written with its sound
# cell of volume 0.9991 and the two flat cells of none, and no interface joins
# the block to itself.
run merged_thin_cells tascflow "block 1 2 3 4 ; 1 2 ; 1 2 ;" "1.0009 1.0004 1 2 ;" "0 1 ;" "0 1 ;" endpart \
  merge "tp 0.001" write
has_line "$work/merged_thin_cells/out" "       2 OUTPUT FILE(S) WRITTEN"
check merged_thin_cells '
x, y, z = (a["values"] for a in grd["arrays"])
assert all(a["bounds"] == [1, 4, 1, 2, 1, 2] for a in grd["arrays"])
def volume(i):
    # The centre Jacobian of cell i (corners i..i+1 along each axis, i fastest).
    at = lambda di, dj, dk: (i + di) + 4 * dj + 8 * dk
    corner = lambda d: [c[at(*d)] for c in (x, y, z)]
    def along(axis):
        terms = [0.0, 0.0, 0.0]
        for d in [(a, b, c) for a in (0, 1) for b in (0, 1) for c in (0, 1)]:
            sign = 1 if d[axis] else -1
            terms = [t + sign * v / 4 for t, v in zip(terms, corner(d))]
        return terms
    a, b, c = along(0), along(1), along(2)
    return (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
            a[2] * (b[0] * c[1] - b[1] * c[0]))
volumes = [volume(i) for i in range(3)]
assert abs(volumes[0]) < 1e-9 and abs(volumes[1]) < 1e-9 and abs(volumes[2] - 0.9991) < 1e-6, volumes
assert grd["topology"] == [], grd["topology"]
'

[ "$failures" -eq 0 ] || { echo "$failures failure(s); transcripts in $work" >&2; trap - EXIT; exit 1; }
echo "all TASCflow file checks passed"
