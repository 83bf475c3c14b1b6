#!/usr/bin/env bash
# Picture files of the merge-phase pictures: runs small command files
# through the hexforge binary in a fresh folder and checks the transcript and
# the EPS files they write.
#
#   check_pictures.sh HEXFORGE files   the files' content and the families
#   check_pictures.sh HEXFORGE tools   the files pass gs, epstool and tiffinfo
set -uo pipefail
hexforge=$(readlink -f "$1")
mode=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run NAME: runs $work/NAME/case.hf there; the transcript goes to out.
run() {
  (cd "$work/$1" && env -u DISPLAY HOME="$work/$1" timeout 60 "$hexforge" -nogui i=case.hf > out 2>&1)
  echo "[exit $?]" >> "$work/$1/out"
}
# new_case NAME LINES...: a folder with the command file of the lines.
new_case() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "$@" > "$work/$name/case.hf"
}
has_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"; }
cube="block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;"
# The line-tos of the mesh: between the line width and the triad's first text.
mesh_lines() { awk '/setlinewidth/ { on = 1; next } / show$/ && n > 0 { exit } on && / l$/ { print; n++ }' "$1"; }

check_files() {
  new_case draw "$cube" merge "postscri cube" draw end
  run draw
  local f=$work/draw/cube001
  [ -f "$f" ] || { fail "draw wrote no cube001"; return; }
  grep -q "cannot open physical window" "$work/draw/out" && fail "draw asked for a window"
  has_line "$work/draw/out" "  NORMAL TERMINATION"
  [ "$(head -1 "$f")" = "%!PS-Adobe-2.0 EPSF-2.0" ] || fail "first line"
  has_line "$f" "%%BoundingBox:     18   108   594   684"
  has_line "$f" "%%BeginPreview:  256  256 1  256"
  [ "$(grep -c '^%[0-9a-f]\{64\}$' "$f")" = 256 ] || fail "256 preview lines of 64 digits"
  has_line "$f" "  0.00 setlinewidth"
  grep -q ' m (Hexforge Draw) show$' "$f" || fail "caption"
  for letter in X Y Z; do grep -q " m ($letter) show$" "$f" || fail "triad letter $letter"; done
  [ "$(mesh_lines "$f" | wc -l)" = 24 ] || fail "24 mesh line-tos in draw"
  for corner in "184.29   274.29" "427.71   517.71" "198.07   288.07" "413.93   503.93"; do
    grep -q "^ *${corner} [lm]$" "$f" || fail "corner $corner"
  done
  [ "$(tail -7 "$f" | tr '\n' '|')" = "stroke|/Courier-Bold findfont    12. scalefont setfont|  1.50 setlinewidth|stroke|showpage|%%Trailer|end|" ] ||
    [ "$(tail -5 "$f" | tr '\n' '|')" = "stroke|showpage|%%Trailer|end|%%EOF|" ] || fail "trailer"
  [ "$(tail -1 "$f")" = "%%EOF" ] || fail "last line %%EOF"
  grep -q $'\r' "$f" && fail "carriage return in cube001"

  # poor leaves out the back faces: only the face z = 1 stays.
  new_case poor "$cube" merge "postscri cube" poor end
  run poor
  local lines
  lines=$(awk '/setlinewidth/ { on = 1; next } / show$/ && n > 0 { exit } on && / [lm]$/ { print $1, $2; n++ }' \
    "$work/poor/cube001" | sort -u | tr '\n' '|')
  [ "$(mesh_lines "$work/poor/cube001" | wc -l)" = 4 ] || fail "poor: 4 mesh line-tos"
  [ "$lines" = "184.29 274.29|184.29 517.71|427.71 274.29|427.71 517.71|" ] || fail "poor keeps face z = 1: $lines"

  # Families: existing numbers are skipped; off and on start again at 001.
  new_case family "$cube" merge "postscri fam" draw draw "postscri off" "postscri on" draw end
  : > "$work/family/fam001"
  run family
  for n in 002 003 004; do [ -s "$work/family/fam$n" ] || fail "family: fam$n"; done
  [ -s "$work/family/fam001" ] && fail "family: fam001 was overwritten"
  [ -e "$work/family/fam005" ] && fail "family: fam005"

  new_case noplot "$cube" merge "postscri np" nopl draw end
  run noplot
  [ -e "$work/noplot/np001" ] && fail "nopl wrote a picture"

  new_case missing "$cube" merge "postscri nofolder/fam" draw draw end
  run missing
  [ "$(grep -c '^ error - cannot open a postrcript file in family$' "$work/missing/out")" = 1 ] || fail "missing: message once"
  has_line "$work/missing/out" "   nofolder/fam001: No such file or directory"
  has_line "$work/missing/out" "         choose another family name"
  has_line "$work/missing/out" "  ERROR TERMINATION"
  grep -q "^ *1 ERROR(S)" "$work/missing/out" || fail "missing: 1 ERROR(S)"

  for z in "zf 0" "zb -1"; do
    new_case zoom "$cube" merge "$z" end
    run zoom
    has_line "$work/zoom/out" " error - illegal zoom factor"
    grep -q "This error was found on line number" "$work/zoom/out" || fail "$z: input error"
    rm -rf "$work/zoom"
  done

  # Pans and zooms move the picture; each asks for the default picture
  # (poor) once the line is used up.
  new_case moved "$cube" merge "postscri mv" "zf 2" draw "u 0.1" draw end
  run moved
  [ "$(mesh_lines "$work/moved/mv002" | wc -l)" = 24 ] || fail "zoomed picture"
  grep -q '^   62.58   152.58 [lm]$' "$work/moved/mv002" || fail "zf 2 doubles the picture"
  [ -s "$work/moved/mv004" ] || fail "u redraws"
  cmp -s <(mesh_lines "$work/moved/mv002") <(mesh_lines "$work/moved/mv004") && fail "u did not move the picture"

  # The exploded picture without offsets draws the model as draw does.
  new_case exploded "$cube" merge "postscri ex" draw exp draw end
  run exploded
  [ "$(mesh_lines "$work/exploded/ex003" | wc -l)" = 24 ] || fail "exploded: 24 mesh line-tos"
  cmp -s <(mesh_lines "$work/exploded/ex001") <(mesh_lines "$work/exploded/ex003") || fail "exploded moved the model"

  new_case binary "epsf on msb xyres 8 ;" "$cube" merge "postscri bin" draw end
  run binary
  f=$work/binary/bin001
  [ "$(od -An -tx1 -N4 "$f" | tr -d ' ')" = c5d0d3c6 ] || fail "binary magic"
  [ "$(od -An -tx1 -j28 -N4 "$f" | tr -d ' ')" = ffff4d4d ] || fail "binary checksum and MM"
  local ps_offset tiff_length ps_length
  ps_offset=$(od -An -tu4 -j4 -N4 --endian=little "$f" | tr -d ' ')
  ps_length=$(od -An -tu4 -j8 -N4 --endian=little "$f" | tr -d ' ')
  tiff_length=$(od -An -tu4 -j24 -N4 --endian=little "$f" | tr -d ' ')
  [ "$ps_offset" = $((30 + tiff_length)) ] || fail "PostScript at 30 + TIFF length"
  [ "$(stat -c %s "$f")" = $((ps_offset + ps_length)) ] || fail "PostScript length"
  [ "$(tail -c +$((ps_offset + 1)) "$f" | head -1)" = "%!PS-Adobe-2.0 EPSF-2.0" ] || fail "PostScript section start"
  tail -c +$((ps_offset + 1)) "$f" | grep -qx showpage && fail "binary has showpage"
  tail -c +$((ps_offset + 1)) "$f" | grep -q BeginPreview && fail "binary has preview lines"

  new_case title "title a(b)c\\d" "$cube" merge "postscri t" draw end
  run title
  grep -q ' m (a\\(b\\)c\\\\d) show$' "$work/title/t001" || fail "escaped title"
}

check_tools() {
  command -v gs > /dev/null || { echo "gs is not installed" >&2; exit 1; }
  local n=0
  for res in 16 100 256 512; do
    for bin in off on; do
      n=$((n + 1))
      new_case "t$n" "epsf $bin xyres $res ;" "title a(b)c\\d" "$cube" merge "postscri p" draw poor end
      run "t$n"
      for f in "$work/t$n/p001" "$work/t$n/p002"; do
        out=$(cd "$work/t$n" && gs -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -o out.png "$f" 2>&1)
        [ $? = 0 ] || fail "gs exit for $f ($res, $bin)"
        grep -q Error <<< "$out" && fail "gs error for $f ($res, $bin)"
        if [ "$bin" = on ]; then
          epstool --test-eps "$f" 2>&1 | grep -q '^PASS' || fail "epstool --test-eps $f ($res)"
          (cd "$work/t$n" && epstool --quiet --extract-preview "$f" preview.tif > /dev/null 2>&1)
          info=$(tiffinfo "$work/t$n/preview.tif" 2>/dev/null)
          grep -q "Image Width: $((res < 16 ? 16 : res)) Image Length: $((res < 16 ? 16 : res))" <<< "$info" ||
            fail "tiffinfo size ($res)"
          grep -q "Bits/Sample: 1" <<< "$info" || fail "tiffinfo bits ($res)"
          grep -q "min-is-black" <<< "$info" || fail "tiffinfo photometric ($res)"
        fi
      done
      text=$(cd "$work/t$n" && gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=txtwrite -o - p001 2>/dev/null)
      grep -qF 'a(b)c\d' <<< "$text" || fail "txtwrite reads the title back ($res, $bin)"
    done
  done
}

# The ASCII preview against Ghostscript's ink at 32 dpi (256 x 256 pixels),
# texts left out: every pixel of either has one of the other within a pixel.
check_preview_ink() {
  new_case ink "caption off" "triad off" "block 1 3 ; 1 3 ; 1 2 ; 0 1 ; 0 2 ; 0 1 ;" merge "postscri ink" draw end
  run ink
  (cd "$work/ink" && gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pbm -r32 -dEPSCrop -o ink.pbm ink001 > /dev/null 2>&1) ||
    { fail "gs pbm"; return; }
  awk -v list="$work/ink/ink.pbm" '
    FNR == NR && /^%[0-9a-f]+$/ && rows < 256 {
      for (i = 2; i <= length($0); i++) {
        d = index("0123456789abcdef", substr($0, i, 1)) - 1
        for (b = 3; b >= 0; b--) { p[rows, 4 * (i - 2) + 3 - b] = int(d / 2 ^ b) % 2 }
      }
      rows++
      next
    }
    END {
      while ((getline line < list) > 0) {
        if (line ~ /^#/ || line ~ /^P1/) continue
        if (!sized) { sized = 1; continue }
        gsub(/[^01]/, "", line)
        for (i = 1; i <= length(line); i++) { k = n++; q[int(k / 256), k % 256] = substr(line, i, 1) + 0 }
      }
      bad = 0
      for (r = 0; r < 256; r++) for (c = 0; c < 256; c++) {
        if (p[r, c] == 1 && !near(q, r, c)) bad++
        if (q[r, c] == 1 && !near(p, r, c)) bad++
      }
      if (n != 65536 || bad > 0) { print "preview and ink differ: " bad " pixels of " n; exit 1 }
    }
    function near(a, r, c,   i, j) {
      for (i = -1; i <= 1; i++) for (j = -1; j <= 1; j++) if (a[r + i, c + j] == 1) return 1
      return 0
    }' "$work/ink/ink001" || fail "preview within 1 pixel of the ink"
}

case $mode in
  files) check_files ;;
  tools) check_tools; check_preview_ink ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all picture checks passed"
