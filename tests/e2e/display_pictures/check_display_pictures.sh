#!/usr/bin/env bash
# Hidden-line display pictures: runs small command files through the
# hexforge binary without windows and checks the family files they write,
# that Ghostscript reads them, and that lines behind a nearer block are gone.
#
#   check_display_pictures.sh HEXFORGE      exit 77 when gs is not installed
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 77; }
command -v python3 > /dev/null || { echo "python3 is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
run_case() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "$@" > "$work/$name/case.hf"
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
  echo "[exit $?]" >> "$work/$name/out"
}
has_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"; }
# render FILE: FILE.pgm at 72 dpi, failing on any Ghostscript error.
render() {
  [ -s "$1" ] || { fail "no file $1"; return 1; }
  out=$(gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pgmraw -r72 -dEPSCrop -sOutputFile="$1.pgm" "$1" 2>&1)
  [ $? = 0 ] || { fail "gs exit for $1: $out"; return 1; }
  grep -q Error <<< "$out" && { fail "gs error for $1: $out"; return 1; }
  return 0
}
is_display_file() {
  [ "$(head -1 "$1")" = "%!PS-Adobe-2.0 EPSF-2.0" ] || fail "$1 header"
  grep -q '(Hexforge display) show' "$1" || fail "$1 caption"
  [ "$(tail -1 "$1")" = "%%EOF" ] || fail "$1 ends with %%EOF"
}
segments() { grep -c ' l$\| s$\|lineto' "$1"; }

big="block 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 1 ; 0 1 ;"
small="block 1 2 ; 1 2 ; 1 2 ; 0.25 0.75 ; 0.25 0.75 ; 2 3 ;"

# Two blocks, the small one in front: disp, poor, then disp after reso 1024.
run_case blocks "$big" endpart "$small" endpart merge "postscri dd" disp "postscri pp" poor \
  "reso 1024" "postscri rr" disp end
has_line "$work/blocks/out" "  NORMAL TERMINATION"
for f in dd001 rr001; do is_display_file "$work/blocks/$f"; done
for f in dd001 pp001 rr001; do render "$work/blocks/$f"; done
d=$(segments "$work/blocks/dd001"); p=$(segments "$work/blocks/pp001"); r=$(segments "$work/blocks/rr001")
# More than the triad's three lines, and no more than poor draws: a line
# partly hidden is drawn as its visible stretches.
[ "$d" -gt 3 ] && [ "$d" -le "$p" ] || fail "disp segments $d, poor segments $p"
[ "$r" -gt 3 ] && [ "$r" -le "$p" ] || fail "disp after reso 1024: $r segments, poor $p"
box="283 329 373 419"
ink() { python3 "$here/ink_in_box.py" "$1" "$1.pgm" $box; }
[ "$(ink "$work/blocks/dd001")" = 0 ] || fail "disp draws lines hidden by the small block"
[ "$(ink "$work/blocks/rr001")" = 0 ] || fail "disp after reso 1024 draws hidden lines"
[ "$(ink "$work/blocks/pp001")" -gt 0 ] || fail "poor has no lines behind the small block"
# The big block's edges that stay in sight around the small block: ink in a
# 3 x 3 pixel box about each of three points on them.
for point in "306 363.03" "306 350" "248.07 396"; do
  read -r px py <<< "$point"
  cx=$(printf '%.0f' "$px") cy=$(printf '%.0f' "$py")
  [ "$(python3 "$here/ink_in_box.py" "$work/blocks/dd001" "$work/blocks/dd001.pgm" $((cx - 1)) $((cx + 1)) \
        $((cy - 1)) $((cy + 1)))" -gt 0 ] || fail "disp: no ink at ($px, $py)"
done

# The draw picture with a shown sphere and a shown curve writes at least
# 1000 more line-tos than after rasd and racd took them away.
run_case shown "sd 1 sphe 0.5 0.5 0.5 0.8" "curd 1 lp3 0 0 1 1 0 1 1 1 1 ; ;" "$big" endpart merge \
  "dsd 1" "dcd 1" "postscri ws" draw "rasd" "racd" "postscri wo" draw end
has_line "$work/shown/out" "  NORMAL TERMINATION"
for f in ws001 wo001; do render "$work/shown/$f"; done
with=$(grep -c ' l$' "$work/shown/ws001") without=$(grep -c ' l$' "$work/shown/wo001")
[ "$((with - without))" -ge 1000 ] || fail "draw with dsd 1 and dcd 1: $with line-tos, without: $without"

# An empty model: the picture is the caption alone, still a valid file.
run_case empty merge "postscri em" disp end
has_line "$work/empty/out" "  NORMAL TERMINATION"
is_display_file "$work/empty/em001"
render "$work/empty/em001"

# The case files of this folder and of view_pictures/, run with a picture
# family after "merge". run_file NAME FILE FAMILY.
run_file() {
  mkdir -p "$work/$1"
  sed "/^merge\$/a postscri $3" "$2" > "$work/$1/case.hf"
  (cd "$work/$1" && env -u DISPLAY HOME="$work/$1" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
  has_line "$work/$1/out" "  NORMAL TERMINATION"
}
# display_two_blocks: the three display pictures (the default raster, 1024
# and 10 pixels) are valid files; the raster of 1024 hides the same lines as
# the default one, and the smallest raster still draws the blocks.
run_file two_blocks "$here/display_two_blocks.hf" tb
for f in tb001 tb002 tb003; do
  is_display_file "$work/two_blocks/$f"
  render "$work/two_blocks/$f"
done
[ "$(segments "$work/two_blocks/tb001")" = "$(segments "$work/two_blocks/tb002")" ] ||
  fail "display_two_blocks: raster 1024 draws other lines than the default raster"
[ "$(segments "$work/two_blocks/tb003")" -ge 12 ] || fail "display_two_blocks: the raster of 10 pixels lost the blocks"
# display_small_raster_labels: on the raster of 10 pixels the index labels
# of "la ijk1" are drawn with the picture's caption.
run_file small_labels "$here/display_small_raster_labels.hf" sl
labelled="$work/small_labels/sl002"
grep -qF '(Hexforge display reduced indices) show' "$labelled" || fail "display_small_raster_labels: no caption"
grep -qF '(1    ) show' "$labelled" || fail "display_small_raster_labels: no index label"
render "$labelled"
# view_with_family: the view picture opens no family file (and without a
# raster image mode no hfimage.ps either): the folder holds the case alone.
run_file view_family "$here/../view_pictures/view_with_family.hf" vf
left=$(cd "$work/view_family" && ls | grep -v -x -e case.hf -e out | tr '\n' ' ')
[ -z "$left" ] || fail "view_with_family wrote $left"
# view_family_warned_once: two view pictures, no file and one warning.
run_file view_once "$here/../view_pictures/view_family_warned_once.hf" vo
left=$(cd "$work/view_once" && ls | grep -v -x -e case.hf -e out | tr '\n' ' ')
[ -z "$left" ] || fail "view_family_warned_once wrote $left"
[ "$(grep -c 'warning - view writes no file' "$work/view_once/out")" = 1 ] ||
  fail "view_family_warned_once: not one warning"
# The redraw of a rotation writes the family's one file; the view after it
# adds none and says so.
run_case view_after_rotation "block 1 5;1 4;1 3;0 2;0 1;0 1;" endpart merge "postscri vw" "rx -30 ry 20" view end
left=$(cd "$work/view_after_rotation" && ls | grep -v -x -e case.hf -e out | tr '\n' ' ')
[ "$left" = "vw001 " ] || fail "view_after_rotation wrote '$left', not vw001 alone"
has_line "$work/view_after_rotation/out" " warning - view writes no file of the PostScript family in image mode 0"
has_line "$work/view_after_rotation/out" "       1 WARNING(S)"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all display picture checks passed"
