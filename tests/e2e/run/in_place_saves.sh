#!/usr/bin/env bash
# Saves written where the old file stands (a file of two names, one with an
# ACL), which a failure must not cut: the new content goes whole to a file
# aside first, the target's new length is reserved, and only then is it
# copied in, with the ending signals held. A file size limit or a full disk
# (a 64 KiB tmpfs) before the copy leaves the old file whole and says so; a
# failure in the copy says the file is cut; a signal before the copy leaves
# the old file, one during it the whole new one. Outputs of one command that
# name one file (the TASCflow pair, the two files of wrvpsd) are refused
# before anything is written. An ACL is kept.
#
#   in_place_saves.sh HEXFORGE FAILING_CALLS_LIBRARY
#
# The signals and the failed copy are made at an exact step by the library
# preloaded (failing_calls.cpp), never by timing. The full disk needs root
# (a tmpfs mounted), the ACL setfacl: either missing is a failure under CI,
# else the case is skipped with a word.
set -uo pipefail
hexforge=$(readlink -f "$1")
library=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=check_lib.sh
source "$here/check_lib.sh"
trap 'mountpoint -q "$work/full" && umount "$work/full"; jobs -p | xargs -r kill 2>/dev/null; rm -rf "$work"' EXIT

runtime=$(ldd "$hexforge" | awk '/libasan\.so/ { print $3; exit }')
preload=${runtime:+$runtime:}$library

# skip_or_fail WHAT: a case this machine cannot run; a failure under CI.
skip_or_fail() {
  if [ "${CI:-}" = true ]; then fail "$1"; else echo "ok - skipped: $1"; fi
}
# run_to OUT CMDFILE ARGS...: runs the command file, its transcript in OUT.
run_to() {
  local out=$1 file=$2
  shift 2
  timeout 60 "$hexforge" -nogui "i=$file" "$@" < /dev/null > "$out" 2>&1
}
# preloaded VARIABLES... -- CMDFILE ARGS...: the run into out.txt with the
# library preloaded and the variables set.
preloaded() {
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  local file=$1
  shift
  env "${vars[@]}" "LD_PRELOAD=$preload" timeout 60 "$hexforge" -nogui "i=$file" "$@" < /dev/null > out.txt 2>&1
}
# old_linked FILE...: each FILE holds old content of 20000 bytes (a copy in
# FILE.copy) and has a second name FILE.second.
old_linked() {
  for f in "$@"; do
    rm -f "$f" "$f.second"
    head -c 20000 /dev/zero | tr '\0' o > "$f"
    cp "$f" "$f.copy"
    ln "$f" "$f.second"
  done
}
# both_names FILE WANT WHAT: both names of FILE hold WANT's bytes.
both_names() {
  cmp -s "$1" "$2" || fail "$3: $1 is not $2 ($(wc -c < "$1") bytes)"
  cmp -s "$1.second" "$2" || fail "$3: the second name of $1 is not $2"
}
# nothing_beside WHAT: no hidden file left in the folder, nothing in TMPDIR.
nothing_beside() {
  local left
  left=$(compgen -G '.*.hf*') && fail "$1 left $left"
  [ -n "$(ls -A "$TMPDIR")" ] && fail "$1 left in TMPDIR: $(ls -A "$TMPDIR")"
}

grid() { printf 'cfx4\nblock 1 %s ; 1 %s ; 1 %s ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' "$1" "$1" "$1"; }
grid 16 > large.hf
grid 6 > small.hf
printf 'tascflow\nblock 1 4 ; 1 3 ; 1 3 ; 0 1 ; 0 1.5 ; 0 2 ;\nendpart\nmerge\nwrite\n' > pair.hf
printf 'tascflow\nblock 1 16 ; 1 16 ; 1 16 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > large_pair.hf
run_to out.txt large.hf o=large.ref
run_to out.txt small.hf o=small.ref
run_to out.txt large_pair.hf o=pair_ref
[ "$(wc -c < large.ref)" -gt 131072 ] || fail "the large grid is not past two blocks of the copy"

# A file size limit under the new grid (40 KiB): the file aside
# meets it, so the old file is whole, and the run says so.
old_linked g.geo
(ulimit -f 40 && trap '' XFSZ && exec timeout 60 "$hexforge" -nogui i=large.hf o=g.geo < /dev/null) > out.txt 2>&1
check "a grid in place past the file size limit keeps the old file" out.txt $? 1 \
  '^ error - cannot write grid file g\.geo$' '^   File too large$' \
  '^   the old file is whole: it is written over only when complete$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
both_names g.geo g.geo.copy "a grid in place past the file size limit"
nothing_beside "a grid in place past the file size limit"

# A full disk: a tmpfs of 64 KiB (16 pages) that holds the old file (5
# pages). A grid of 12 pages cannot be put aside; one of 9 can, but its
# reservation (4 pages more) fails; one of 3 is written.
if [ "$(id -u)" = 0 ] && mkdir full && mount -t tmpfs -o size=64k tmpfs full; then
  grid 10 > aside.hf
  grid 9 > reserve.hf
  run_to out.txt aside.hf o=aside.ref
  run_to out.txt reserve.hf o=reserve.ref
  pages() { echo $((($(wc -c < "$1") + 4095) / 4096)); }
  [ "$(pages aside.ref)" -gt 11 ] && [ "$(pages reserve.ref)" -le 11 ] && [ "$(pages reserve.ref)" -gt 8 ] ||
    fail "the full disk's grids are $(pages aside.ref) and $(pages reserve.ref) pages, not over 11 and 9 to 11"
  cd full || exit 1
  for f in aside:'No space left on device' reserve:'No space left on device: the old file is whole'; do
    name=${f%%:*} reason=${f#*:}
    rm -f g.geo g.geo.second
    cp ../g.geo.copy g.geo
    ln g.geo g.geo.second
    run_to ../out.txt "../$name.hf" o=g.geo
    check "a grid in place on a full disk ($name) keeps the old file" ../out.txt $? 1 \
      '^ error - cannot write grid file g\.geo$' "^   $reason\$" '^       0 OUTPUT FILE\(S\) WRITTEN$'
    [ "$name" = aside ] && check "the full disk's old file is said whole" ../out.txt 1 1 \
      '^   the old file is whole: it is written over only when complete$'
    both_names g.geo ../g.geo.copy "a grid in place on a full disk ($name)"
    nothing_beside "a grid in place on a full disk ($name)"
  done
  run_to ../out.txt ../small.hf o=g.geo
  check "a grid in place that the full disk holds is written" ../out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  both_names g.geo ../small.ref "a grid in place that the full disk holds"
  cd .. || exit 1
  umount full
else
  skip_or_fail "a full disk needs root to mount a tmpfs"
fi

# A failure in the copy (its second block) over an old file longer than the
# new: the file is cut where the copy stopped, no old tail behind it, and
# the run says so.
old_linked g.geo
head -c 300000 /dev/zero | tr '\0' o > g.geo
preloaded HF_FAIL_CALL=pwrite HF_FAIL_NAME=g.geo HF_FAIL_AFTER=1 -- large.hf o=g.geo
check "a failed copy into a grid in place says the file is cut" out.txt $? 1 \
  '^ error - cannot write grid file g\.geo$' '^   Input/output error: the file is cut$' \
  '^   it ends at byte 65536, where the copy into it stopped$'
[ "$(wc -c < g.geo)" = 65536 ] && cmp -s g.geo <(head -c 65536 large.ref) ||
  fail "a failed copy into a grid in place: g.geo is not the new grid's first 65536 bytes ($(wc -c < g.geo))"
nothing_beside "a failed copy into a grid in place"
# The same in the .grd of a TASCflow pair in place, copied first: the .bcf
# is then not copied, and stays old.
old_linked t.grd t.bcf
preloaded HF_FAIL_CALL=pwrite HF_FAIL_NAME=t.grd HF_FAIL_AFTER=1 -- large_pair.hf o=t
check "a failed copy into the .grd of a TASCflow pair in place says it is cut" out.txt $? 1 \
  '^ Could not close file: t\.grd: Input/output error: the file is cut$' \
  '^ It ends at byte 65536, where the copy into it stopped\.$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
cmp -s t.grd <(head -c 65536 pair_ref.grd) || fail "a failed copy into the .grd of a pair: t.grd is not the new one's start"
both_names t.bcf t.bcf.copy "a failed copy into the .grd of a TASCflow pair in place"
nothing_beside "a failed copy into the .grd of a TASCflow pair in place"

# Signals at an exact step: SIGTERM as the reservation begins (before the
# copy) leaves the old file; one after the copy's first block ends the run
# once the file is whole. The same for the TASCflow pair, both in place.
old_linked g.geo
preloaded HF_FAIL_CALL=none HF_RAISE_CALL=fallocate HF_RAISE_NAME=g.geo HF_RAISE_SIGNAL=15 -- large.hf o=g.geo
check "SIGTERM before the copy into a grid in place" out.txt $? 143 '^Termination request received$'
both_names g.geo g.geo.copy "SIGTERM before the copy into a grid in place"
nothing_beside "SIGTERM before the copy into a grid in place"
old_linked g.geo
preloaded HF_FAIL_CALL=none HF_RAISE_CALL=pwrite HF_RAISE_NAME=g.geo HF_RAISE_SIGNAL=15 -- large.hf o=g.geo
check "SIGTERM during the copy into a grid in place waits for its end" out.txt $? 143 '^Termination request received$'
both_names g.geo large.ref "SIGTERM during the copy into a grid in place"
nothing_beside "SIGTERM during the copy into a grid in place"
for step in fallocate:t.bcf:old pwrite:t.grd:new; do
  IFS=: read -r call name state <<< "$step"
  old_linked t.grd t.bcf
  preloaded HF_FAIL_CALL=none "HF_RAISE_CALL=$call" "HF_RAISE_NAME=$name" HF_RAISE_SIGNAL=15 -- large_pair.hf o=t
  check "SIGTERM at the $call of $name in a TASCflow pair in place" out.txt $? 143 '^Termination request received$'
  if [ "$state" = old ]; then
    both_names t.grd t.grd.copy "SIGTERM at the $call of $name"
    both_names t.bcf t.bcf.copy "SIGTERM at the $call of $name"
  else
    both_names t.grd pair_ref.grd "SIGTERM at the $call of $name"
    both_names t.bcf pair_ref.bcf "SIGTERM at the $call of $name"
  fi
  nothing_beside "SIGTERM at the $call of $name"
done

# The TASCflow pair's .bcf a folder: refused before the .grd is touched.
old_linked a.grd
mkdir a.bcf
run_to out.txt pair.hf o=a
check "a TASCflow pair whose .bcf is a folder is refused" out.txt $? 1 \
  '^ error - cannot write grid file a\.bcf$' '^   Is a directory$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
both_names a.grd a.grd.copy "a TASCflow pair whose .bcf is a folder"
grep -q 'Writing GRD file' out.txt && fail "a TASCflow pair whose .bcf is a folder: the .grd was written"
rmdir a.bcf

# Outputs of one command that name one file: the TASCflow pair through a
# hard link, a symbolic link, or a link to the other's name not made yet;
# wrvpsd's node and element files named alike or linked. Refused with both
# names before anything is written.
cp "$here/../facets/Plate.stl" plate.stl
for kind in hard soft ahead; do
  rm -f o.grd o.bcf
  head -c 20000 /dev/zero | tr '\0' o > o.copy
  case $kind in
    hard) cp o.copy o.grd && ln o.grd o.bcf ;;
    soft) cp o.copy o.grd && ln -s o.grd o.bcf ;;
    ahead) ln -s o.grd o.bcf ;;
  esac
  how='they are two names of it \(a link\): the second would be written over the first'
  [ "$kind" = ahead ] && how='one name once links are followed: the second would be written over the first'
  run_to out.txt pair.hf o=o
  check "a TASCflow pair of one file ($kind link) is refused" out.txt $? 1 \
    '^ error - o\.grd and o\.bcf name one file$' "^   $how\$" '^       0 OUTPUT FILE\(S\) WRITTEN$'
  grep -q 'File read by this run' out.txt && fail "a TASCflow pair of one file ($kind link) blames a file read"
  if [ "$kind" = ahead ]; then
    [ -e o.grd ] && fail "a TASCflow pair of one file ($kind link) made o.grd"
  else
    unchanged o.grd o.copy "a TASCflow pair of one file ($kind link)"
  fi
done
rm -f o.grd o.bcf
for kind in alike hard; do
  rm -f v.nod v.ele
  printf 'old vp\n' > v.nod
  cp v.nod v.copy
  names="v.nod v.nod"
  [ "$kind" = hard ] && ln v.nod v.ele && names="v.nod v.ele"
  printf 'sd 1 stl plate.stl ;\nwrvpsd 1 plate %s\nmerge\nend\n' "$names" > vp.hf
  run_to out.txt vp.hf
  check "wrvpsd of one file ($kind) is refused" out.txt $? 1 "^ error - ${names/ / and } name one file\$" \
    '^  ERROR TERMINATION$'
  unchanged v.nod v.copy "wrvpsd of one file ($kind)"
done
rm -f v.nod v.ele

# An ACL (u:1000:rw) on the old grid: it is written where it stands and
# keeps the ACL whole: user 1000 may still write it, the mask is as it was.
if command -v setfacl > /dev/null && command -v getfacl > /dev/null; then
  printf 'old grid\n' > acl.geo
  chmod 640 acl.geo
  if setfacl -m u:1000:rw acl.geo; then
    acl=$(getfacl -cp acl.geo) inode=$(stat -c %i acl.geo)
    run_to out.txt small.hf o=acl.geo
    check "a grid over a file with an ACL is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
    cmp -s acl.geo small.ref || fail "a grid over a file with an ACL: acl.geo is not the new grid"
    [ "$(getfacl -cp acl.geo)" = "$acl" ] || fail "a grid over a file with an ACL: its ACL is now $(getfacl -cp acl.geo | tr '\n' ' ')"
    [ "$(stat -c %i acl.geo)" = "$inode" ] || fail "a grid over a file with an ACL is another file"
    nothing_beside "a grid over a file with an ACL"
  else
    skip_or_fail "this file system takes no ACL"
  fi
else
  skip_or_fail "setfacl (the acl package) is needed for the ACL case"
fi

[ "$failures" -eq 0 ]
