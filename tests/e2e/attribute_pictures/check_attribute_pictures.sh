#!/usr/bin/env bash
# The number and set pictures of the draw picture: runs a cube without
# windows, writes each picture to a PostScript family file, greps its
# captions and labels, and has Ghostscript read every file.
#
#   check_attribute_pictures.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$work" || exit 1
printf '%s\n' "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" "nset 2 1 1 2 2 2 = front" endpart merge \
  "la nodes" "postscri nn" draw "caption off" "postscri nc" draw "caption on" \
  "la 3d" "postscri ee" draw "la nodeset ghost" "postscri ns" draw \
  "la nodeset front" "postscri nf" draw \
  "la fraces" "postscri ff" draw "la onset front 1 3" "postscri os" draw "la onset front 2 2" draw end > case.hf
env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1
grep -qxF "  NORMAL TERMINATION" out || fail "no normal termination"

shows() { grep -c " ($2) show$" "$1"; }
# Node numbers: the caption and each of the 8 labels once.
[ "$(shows nn001 'Hexforge draw of node numbers')" = 1 ] || fail "node numbers: no caption"
for n in 1 2 3 4 5 6 7 8; do
  [ "$(shows nn001 "$n")" = 1 ] || fail "node numbers: label $n not once"
done
# caption off: the labels alone.
[ "$(grep -c '(Hexforge.*) show$' nc001)" = 0 ] || fail "caption off: a caption is drawn"
for n in 1 2 3 4 5 6 7 8; do
  [ "$(shows nc001 "$n")" = 1 ] || fail "caption off: label $n not once"
done
# 3D elements: the caption and the element number on the visible faces.
[ "$(shows ee001 'Hexforge draw 3D elements')" = 1 ] || fail "3d: no caption"
[ "$(shows ee001 1)" -ge 3 ] || fail "3d: fewer than 3 face labels"
# An unknown set: its caption alone.
grep -q '(Hexforge Draw Node Set ghost *) show$' ns001 || fail "node set ghost: no caption"
[ "$(grep -c ') show$' ns001)" = 4 ] || fail "node set ghost: more than the caption and the triad"
# The face x = 2: four merged numbers of the set, each with a cross.
grep -q '(Hexforge Draw Node Set front *) show$' nf001 || fail "node set front: no caption"
[ "$(grep -cE ' \([1-8]\) show$' nf001)" = 4 ] || fail "node set front: not 4 labels"
# Members 1 to 3 of the ordered set, labelled k.m in two colours and
# joined by two segments; an interval of one member: the warning.
grep -q '(Hexforge Draw Ordered Node Set front *) show$' os001 || fail "ordered node set: no caption"
[ "$(grep -cE ' \([1-3]\. \) show$' os001)" = 3 ] && [ "$(grep -cE ' \(  [1-8]\) show$' os001)" = 3 ] ||
  fail "ordered node set: not 3 labels"
[ "$(grep -c ' l$' os001)" = "$(( $(grep -c ' l$' ns001) + 2 ))" ] || fail "ordered node set: not 2 segments"
grep -qF " warning - no segments in the specified interval" out || fail "ordered node set: no warning"
# Free faces: the six faces of the cube, red.
[ "$(shows ff001 'Hexforge draw brick free faces')" = 1 ] || fail "free faces: no caption"

# The labels of a shown plane and curve.
mkdir geometry && cd geometry || exit 1
printf '%s\n' "curd 1 lp3 0.2 0.2 1 0.8 0.8 1 ; ;" "sd 1 plan 0 0 1 0 0 1" \
  "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" endpart merge "dcd 1" "dsd 1" \
  "la crv" "postscri cv" draw "la crvpt" "postscri cp" draw "la sd" "postscri sd" draw \
  "la sdpt" "postscri sp" draw "la se" "postscri se" draw end > case.hf
env -u DISPLAY HOME="$work/geometry" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1
grep -qxF "  NORMAL TERMINATION" out || fail "geometry: no normal termination"
[ "$(shows cv001 'Hexforge DRAW Defined Curves')" = 1 ] && [ "$(shows cv001 1)" = 1 ] || fail "curve numbers"
# Curve points: c. in white and p in green for both ends.
[ "$(shows cp001 '1\. ')" = 2 ] && [ "$(shows cp001 '  2')" = 1 ] || fail "curve points"
[ "$(shows sd001 'Hexforge DRAW Defined Surfaces')" = 1 ] && [ "$(shows sd001 1)" = 1 ] || fail "surface numbers"
[ "$(shows sp001 'Hexforge Defined Surfaces Points')" = 1 ] || fail "surface points: no caption"
[ "$(shows sp001 '1\.   ')" -ge 4 ] || fail "surface points: fewer than the 4 corners"
for e in 1 2 3 4; do [ "$(shows se001 "1\\.$e")" = 1 ] || fail "surface edge 1.$e not once"; done
cd "$work" || exit 1

# Load and condition records: print-block crosses and numbers on the face
# x = 2, a hexagon at the y-moment, the two diagonals of the outlet face.
mkdir records && cd records || exit 1
printf '%s\n' "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" "npb 2 1 1 2 2 2" "mom 1 1 1 1 1 1 0 2.0 y" \
  "ol 2 1 1 2 2 2" endpart merge "postscri no" draw "co npb" "postscri pb" draw "co mom 0 y" "postscri mo" draw \
  "co mom 0 x" "postscri mx" draw "co ol" "postscri ol" draw end > case.hf
env -u DISPLAY HOME="$work/records" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1
grep -qxF "  NORMAL TERMINATION" out || fail "records: no normal termination"
lines() { grep -c ' l$' "$1"; }
base=$(lines no001)
[ "$(shows pb001 'Hexforge draw nodal print blocks')" = 1 ] || fail "print blocks: no caption"
[ "$(grep -cE ' \([5-8]\) show$' pb001)" = 4 ] && [ "$(lines pb001)" = $((base + 8)) ] || fail "print blocks: not 4 crossed nodes"
[ "$(shows mo001 'Hexforge draw y-moments  0')" = 1 ] && [ "$(lines mo001)" = $((base + 6)) ] || fail "y-moment: no hexagon"
[ "$(lines mx001)" = "$base" ] || fail "x-moment: a node is marked"
[ "$(shows ol001 'Hexforge draw outlets')" = 1 ] && [ "$(lines ol001)" = $((base + 2)) ] || fail "outlets: not two diagonals"
cd "$work" || exit 1

# Parts and element conditions: each part's number once; the print-block
# and heat-generation faces outlined and numbered (back faces left out in
# poor); print blocks of a model without any: the warning and the caption.
mkdir conditions && cd conditions || exit 1
printf '%s\n' "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" "epb 1 1 1 2 2 2" "vhg 1 1 1 2 2 2 3 2.0" endpart \
  "block 1 2 ; 1 2 ; 1 2 ; 2 3 ; 0 1 ; 0 1 ;" endpart merge "la parts" "postscri pa" draw "co epb" "postscri ep" draw \
  "co vhg 3" "postscri vh" draw "postscri vp" poor end > case.hf
env -u DISPLAY HOME="$work/conditions" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1
grep -qxF "  NORMAL TERMINATION" out || fail "conditions: no normal termination"
[ "$(shows pa001 'Hexforge DRAW Parts')" = 1 ] && [ "$(shows pa001 1)" = 1 ] && [ "$(shows pa001 2)" = 1 ] ||
  fail "parts: not each part number once"
[ "$(shows ep001 'Hexforge draw element print blocks')" = 1 ] && [ "$(shows ep001 1)" -ge 3 ] || fail "element print blocks"
[ "$(shows vh001 'Hexforge draw volumetric heat generation     3')" = 1 ] || fail "heat generation: caption"
[ "$(shows vp001 1)" -ge 1 ] && [ "$(shows vp001 1)" -lt "$(shows vh001 1)" ] || fail "heat generation: poor keeps the back faces"
cd "$work" || exit 1
printf '%s\n' "block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;" endpart merge "co epb" "postscri en" draw end > none.hf
env -u DISPLAY HOME="$work" timeout 60 "$hexforge" -nogui i=none.hf > none.out 2>&1
grep -qF " warning - no element print blocks draw" none.out || fail "element print blocks: no warning"
[ "$(grep -c ') show$' en001)" = 4 ] || fail "element print blocks: more than the caption and the triad"

# Initial velocities on the 9 nodes of the top of a 2 x 2 x 1 block: an
# arrow of three strokes each under the largest speed; ALE smoothing along
# i: a segment across each of the 6 middle nodes.
mkdir motion && cd motion || exit 1
printf '%s\n' "block 1 2 3 ; 1 2 3 ; 1 2 ; 0 1 2 ; 0 1 2 ; 0 1 ;" "sc 1 1 1 3 3 2 i" "ve 1 1 2 3 3 2 1 2 0" endpart \
  merge "postscri no" draw "co sc" "postscri sc" draw "co ve" "postscri ve" draw end > case.hf
env -u DISPLAY HOME="$work/motion" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1
grep -qxF "  NORMAL TERMINATION" out || fail "motion: no normal termination"
base=$(lines no001)
[ "$(shows ve001 'Hexforge draw initial velocities at  2.236E+00')" = 1 ] || fail "initial velocities: caption"
[ "$(lines ve001)" = $((base + 27)) ] || fail "initial velocities: not 9 arrows"
[ "$(shows sc001 'Hexforge draw ALE smoothing constraints')" = 1 ] && [ "$(lines sc001)" = $((base + 6)) ] ||
  fail "ALE smoothing: not 6 segments"
cd "$work" || exit 1

# Shell normals of a tilted 2 x 2 sheet: an arrow of three strokes a shell;
# its thickness: twelve slab edges a shell; springs of a model without any:
# the caption of all of them, and the warning for a definition it does not
# have.
mkdir shells && cd shells || exit 1
printf '%s\n' "block 1 3 ; 1 3 ; 1 ; 0 1 ; 0 1 ; 0 ;" "th 1 1 1 2 2 1 0.2" endpart merge "rx 30" "postscri no" draw \
  "co n" "postscri sn" draw "co thic" "postscri st" draw "co sp -1" "postscri sp" draw "co sp 1" draw end > case.hf
env -u DISPLAY HOME="$work/shells" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1
grep -qxF "  NORMAL TERMINATION" out || fail "shells: no normal termination"
[ "$(shows sn001 'Hexforge draw shell normals')" = 1 ] || fail "shell normals: caption"
[ "$(lines sn001)" = $(($(lines no001) + 12)) ] || fail "shell normals: not 4 arrows"
[ "$(shows st001 'Hexforge draw shell thickness')" = 1 ] || fail "shell thickness: caption"
[ "$(lines st001)" = $(($(lines no001) + 48)) ] || fail "shell thickness: not 4 slabs"
[ "$(shows sp001 'Hexforge draw All Springs/Dampers')" = 1 ] || fail "springs: caption"
[ "$(grep -cxF " warning - Springs/Dampers does not exist" out)" = 2 ] || fail "springs: not one warning a picture"
cd "$work" || exit 1

for f in shells/sn001 shells/st001 shells/sp001 motion/ve001 motion/sc001 conditions/pa001 conditions/ep001 conditions/vh001 en001 records/pb001 records/mo001 records/ol001 nn001 nc001 ee001 ns001 nf001 ff001 geometry/cv001 geometry/cp001 geometry/sd001 geometry/sp001 geometry/se001; do
  gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=/dev/null "$f" > /dev/null 2>&1 ||
    fail "gs cannot read $f"
done
[ "$failures" = 0 ] || { cat out >&2; exit 1; }
echo "attribute pictures: all checks passed"
