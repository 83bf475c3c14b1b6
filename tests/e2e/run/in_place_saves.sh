#!/usr/bin/env bash
# Saves written where the old file stands (a file of two names, one with an
# ACL), which a failure must not cut: the new content goes whole to a file
# aside first, the target's new length is reserved, and only then is it
# copied in, with the ending signals held. A file size limit or a full disk
# (a 64 KiB tmpfs) before the copy leaves the old file whole and says so; a
# failure in the copy says the file is cut; a signal before the copy leaves
# the old file, one during it the whole new one (also the time limits'
# signals). A full disk beside the file puts the aside in TMPDIR; where no
# room is found the close error says where and why. A failed copy into one
# file of a TASCflow pair puts the other's old file back; a hidden old file
# that a SIGKILL left is removed by the next save. Outputs of one command
# that name one regular file (the TASCflow pair, the two files of wrvpsd)
# are refused before anything is written; /dev/null takes both. An ACL is
# kept.
#
#   in_place_saves.sh HEXFORGE FAILING_CALLS_LIBRARY
#
# The signals and the failed copy are made at an exact step by the library
# preloaded (failing_calls.cpp), never by timing. The full disk needs root
# (a tmpfs mounted), the ACL setfacl: either missing is a failure under CI,
# else the case is skipped with a word.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=preload_lib.sh
source "$here/preload_lib.sh" "$@"
trap 'for m in full scratch; do mountpoint -q "$work/$m" && umount "$work/$m"; done; jobs -p | xargs -r kill 2>/dev/null; rm -rf "$work"' EXIT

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

# Full disks: tmpfs of 64 KiB (16 pages). The new grids: 23916 bytes (6
# pages) and 46364 (12). The scratch folder (TMPDIR) is on the root disk
# with room, or a full tmpfs of its own, or a folder of the full one.
# mount_full NAME: a fresh 64 KiB tmpfs at NAME, open to every user.
mount_full() {
  mountpoint -q "$1" && umount "$1"
  mkdir -p "$1" && mount -t tmpfs -o size=64k,mode=1777 tmpfs "$1"
}
# old_linked_of FILE BYTES: FILE holds BYTES old bytes (a copy in $work/old.copy, off the full disk)
# and has a second name FILE.second.
old_linked_of() {
  rm -f "$1" "$1.second"
  head -c "$2" /dev/zero | tr '\0' o > "$1"
  cp "$1" "$work/old.copy"
  ln "$1" "$1.second"
}
# room_lines TRANSCRIPT: the lines of a save that found no room, in one line.
room_lines() { grep -E '^   (no room|nor in|it is written in place|\(the file)' "$1" | tr '\n' '|'; }
if [ "$(id -u)" = 0 ] && mount_full full && mount_full scratch; then
  grid 8 > fits.hf
  grid 10 > grows.hf
  run_to out.txt fits.hf o=fits.ref
  run_to out.txt grows.hf o=grows.ref
  [ "$(wc -c < fits.ref)" = 23916 ] && [ "$(wc -c < grows.ref)" = 46364 ] ||
    fail "the full disk's grids are $(wc -c < fits.ref) and $(wc -c < grows.ref) bytes, not 23916 and 46364"
  cd full || exit 1
  # A new grid that fits where the old file is, its aside not beside it
  # (50000 old bytes leave 3 pages): the aside goes to the scratch folder.
  # One whose aside fits but takes the room its length needs (4000 old
  # bytes): the aside moves there for the reservation. Both are written.
  for c in 50000:fits 4000:grows; do
    old=${c%%:*} name=${c#*:}
    old_linked_of g.geo "$old"
    run_to ../out.txt "../$name.hf" o=g.geo
    check "a grid in place on a full disk, $old old bytes, is written with its aside in TMPDIR" ../out.txt $? 0 \
      '^       1 OUTPUT FILE\(S\) WRITTEN$'
    both_names g.geo "../$name.ref" "a grid in place on a full disk, $old old bytes"
    (cd .. && nothing_beside "a grid in place on a full disk, $old old bytes")
  done
  # The same with TMPDIR a full disk too: the old file stays, and the close
  # error names the unit as it was open, the folders without room, the
  # bytes and why the file is written in place.
  head -c 65536 /dev/zero > ../scratch/filler 2> /dev/null
  old_linked_of g.geo 50000
  TMPDIR=../scratch run_to ../out.txt ../fits.hf o=g.geo
  check "a grid in place on a full disk with TMPDIR full says where room is missing" ../out.txt $? 1 \
    '^ Error : Close error on unit number +33 \(iostat= +20028\)$' '^   file=g\.geo$' \
    '^   No space left on device: the old file is whole$' \
    '^   no room for the new content \(23916 bytes\) beside the old file in$' '^   .*/full$' \
    '^   nor in the scratch folder .*scratch$' '^   it is written in place, as it has two names \(a hard link\)$' \
    '^ error - cannot write grid file g\.geo$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
  grep -q 'Unopened file' ../out.txt && fail "a grid in place with TMPDIR full: its unit is said unopened"
  both_names g.geo "$work/old.copy" "a grid in place on a full disk with TMPDIR full"
  [ "$(ls -A ../scratch)" = filler ] || fail "a grid in place with TMPDIR full left $(ls -A ../scratch)"
  # TMPDIR a folder of the full disk: the aside fits, the reservation does not.
  mkdir -p tmp
  old_linked_of g.geo 4000
  TMPDIR=tmp run_to ../out.txt ../grows.hf o=g.geo
  check "a grid in place whose reservation finds no room says where" ../out.txt $? 1 \
    '^ Error : Close error on unit number +33 \(iostat= +20028\)$' '^   file=g\.geo$' \
    '^   access=SEQUENTIAL, form=FORMATTED$' '^   No space left on device: the old file is whole$' \
    '^   no room for the new content \(46364 bytes\) over the old \(4000 bytes\) in$' \
    '^   it is written in place, as it has two names \(a hard link\)$'
  grep -q 'Unopened file' ../out.txt && fail "a grid in place whose reservation finds no room: its unit is said unopened"
  both_names g.geo "$work/old.copy" "a grid in place whose reservation finds no room"
  rmdir tmp
  # A plain file (renamed over when whole) on the full disk: the old file is whole, and said so.
  rm -f g.geo g.geo.second
  head -c 50000 /dev/zero | tr '\0' o > g.geo
  cp g.geo "$work/old.copy"
  run_to ../out.txt ../fits.hf o=g.geo
  check "a plain grid on a full disk says that the old file is whole" ../out.txt $? 1 \
    '^   No space left on device$' '^   the old file is whole: it is written over only when complete$' \
    '^ error - cannot write grid file g\.geo$'
  cmp -s g.geo "$work/old.copy" || fail "a plain grid on a full disk: g.geo was changed"
  run_to ../out.txt ../small.hf o=g.geo
  check "a grid that the full disk holds is written" ../out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  cmp -s g.geo ../small.ref || fail "a grid that the full disk holds: g.geo is not the new grid"
  cd .. || exit 1
  # The folder not writable (an ordinary user's file in root's folder) and
  # TMPDIR a full disk: the failure names the scratch folder, not the
  # grid file's disk.
  if command -v setpriv > /dev/null; then
    chmod 711 "$work"
    mkdir -p theirs
    cp fits.hf theirs/
    head -c 50000 /dev/zero | tr '\0' o > theirs/g.geo
    cp theirs/g.geo "$work/old.copy"
    chown 65534:65534 theirs/g.geo
    (cd theirs && HOME=$work/theirs TMPDIR=$work/scratch timeout 60 setpriv --reuid=65534 --regid=65534 \
      --clear-groups -- "$hexforge" -nogui i=fits.hf o=g.geo < /dev/null) > out.txt 2>&1
    check "a grid in a folder not writable with TMPDIR full names the scratch folder" out.txt $? 1 \
      '^   No space left on device: the old file is whole$' \
      '^   no room for the new content \(23916 bytes\) in the scratch folder$' '^   .*/scratch$' \
      '^   \(the file.s folder takes no new file\)$' '^   it is written in place, as its folder takes no new file$'
    cmp -s theirs/g.geo "$work/old.copy" || fail "a grid in a folder not writable with TMPDIR full: g.geo was changed"
    [ "$(ls -A scratch)" = filler ] || fail "a grid in a folder not writable with TMPDIR full left $(ls -A scratch)"
  else
    skip_or_fail "setpriv (util-linux) is needed to run as an ordinary user"
  fi
  umount full
  umount scratch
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

# The time limits' signals (SIGXCPU as a batch queue's CPU limit sends it,
# SIGVTALRM, SIGPROF) and SIGSYS after the copy's first block: held as the
# other ending signals are, the run ends by the signal once the file is whole.
for signal in XCPU VTALRM PROF SYS; do
  number=$(kill -l "$signal")
  message='^Termination request received$'
  [ "$signal" = SYS ] && message='^Error: Unknown signal$'
  old_linked g.geo
  preloaded HF_FAIL_CALL=none HF_RAISE_CALL=pwrite HF_RAISE_NAME=g.geo "HF_RAISE_SIGNAL=$number" -- large.hf o=g.geo
  check "SIG$signal during the copy into a grid in place waits for its end" out.txt $? $((128 + number)) "$message"
  both_names g.geo large.ref "SIG$signal during the copy into a grid in place"
  nothing_beside "SIG$signal during the copy into a grid in place"
done

# The copy into the .grd of a TASCflow pair (hard-linked) failing at its
# first write, after the plain .bcf was renamed over: the .bcf gets its old
# file back, so that the pair is both old. Also where the file system swaps
# no names (NFS, CIFS: the old .bcf kept as a second name) and where it has
# neither that nor hard links nor unnamed files (vfat: the old .bcf renamed
# aside first), also where no rename takes a flag either (exFAT).
for fs in exchange:HF_FAIL_ERRNO=5 nfs:HF_NO_RENAME_EXCHANGE=1 \
  vfat:HF_NO_RENAME_EXCHANGE=1,HF_NO_HARD_LINKS=1,HF_NO_UNNAMED_FILES=1 \
  exfat:HF_NO_RENAME_FLAGS=1,HF_NO_HARD_LINKS=1,HF_NO_UNNAMED_FILES=1; do
  IFS=, read -r -a vars <<< "${fs#*:}"
  fs=${fs%%:*}
  old_linked t.grd
  rm -f t.bcf t.bcf.second
  head -c 20000 /dev/zero | tr '\0' b > t.bcf
  cp t.bcf t.bcf.copy
  # "/t.grd": the target, not its aside (".t.grd.hf...", named where no file is unnamed).
  preloaded HF_FAIL_CALL=pwrite HF_FAIL_NAME=/t.grd "${vars[@]}" -- large_pair.hf o=t
  check "a failed copy into the .grd of a pair ($fs) keeps the old .bcf" out.txt $? 1 \
    '^ Could not close file: t\.grd: Input/output error: the old file is whole$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
  both_names t.grd t.grd.copy "a failed copy into the .grd of a pair ($fs)"
  cmp -s t.bcf t.bcf.copy || fail "a failed copy into the .grd of a pair ($fs) left t.bcf new beside the old t.grd"
  nothing_beside "a failed copy into the .grd of a pair ($fs)"
done

# Two runs copying into one file of two names at once: the first held
# (SIGSTOP, raised by the library) after its copy's first block; the second
# waits for it, says so, and copies after it, so that the file is the
# second's grid whole.
grid 17 > larger.hf
run_to out.txt larger.hf o=larger.ref
old_linked g.geo
HF_FAIL_CALL=none HF_RAISE_CALL=pwrite HF_RAISE_NAME=g.geo HF_RAISE_SIGNAL=19 LD_PRELOAD=$preload \
  "$hexforge" -nogui i=large.hf o=g.geo < /dev/null > first.txt 2>&1 &
first=$!
if stopped "$first"; then
  timeout 60 "$hexforge" -nogui i=larger.hf o=g.geo < /dev/null > second.txt 2>&1 &
  second=$!
  deadline=$((SECONDS + run_wait))
  until grep -q '^ waiting for another save of g\.geo to end$' second.txt || ! running "$second" ||
    [ $SECONDS -ge $deadline ]; do sleep 0.02; done
  kill -s CONT "$first"
  wait "$second"
  check "the second of two copies into one file waits for the first" second.txt $? 0 \
    '^ waiting for another save of g\.geo to end$' '^       1 OUTPUT FILE\(S\) WRITTEN$'
else
  fail "the first copy into g.geo never stopped"
fi
wait "$first"
check "the first of two copies into one file" first.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
both_names g.geo larger.ref "two copies into one file at once"
nothing_beside "two copies into one file at once"
rm -f first.txt second.txt

# A file system that tells no size (ramfs: statvfs reports no blocks) and
# reserves none: a grid in place that grows the file is tried, and written.
old_linked g.geo
preloaded HF_FAIL_CALL=fallocate HF_FAIL_NAME=g.geo HF_FAIL_ERRNO=95 HF_NO_FILE_SYSTEM_SIZE=1 -- large.hf o=g.geo
check "a grid in place on a file system of no size is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
both_names g.geo large.ref "a grid in place on a file system of no size"
nothing_beside "a grid in place on a file system of no size"

# SIGKILL during the copy into the .bcf (hard-linked) after the plain .grd
# was renamed over: the old .grd waits under its hidden name, which no
# program could remove then; the next save of the pair removes it.
rm -f t.grd t.grd.second
head -c 20000 /dev/zero | tr '\0' g > t.grd
old_linked t.bcf
(preloaded HF_FAIL_CALL=none HF_RAISE_CALL=pwrite HF_RAISE_NAME=t.bcf HF_RAISE_SIGNAL=9 -- large_pair.hf o=t) 2> /dev/null
compgen -G '.t.grd.hf*' > /dev/null ||
  fail "SIGKILL during the copy into the .bcf left no old .grd under a hidden name: the removal is not tried"
run_to out.txt large_pair.hf o=t
check "the save after a SIGKILL during the pair's copy" out.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
cmp -s t.grd pair_ref.grd || fail "the save after a SIGKILL during the pair's copy: t.grd is not new"
both_names t.bcf pair_ref.bcf "the save after a SIGKILL during the pair's copy"
nothing_beside "the save after a SIGKILL during the pair's copy"

# The sync after a whole copy failing: the new content is in place (both
# names), and the run says that it may not be on the disk, not that the
# file is cut.
old_linked g.geo
preloaded HF_FAIL_CALL=fsync HF_FAIL_NAME=g.geo -- large.hf o=g.geo
check "a failed sync after a whole copy says the content is in place" out.txt $? 1 \
  '^   Input/output error: the new content is in place but may not be on the disk$'
grep -Eq 'the file is cut|it ends at byte' out.txt && fail "a failed sync after a whole copy is told as a cut file"
both_names g.geo large.ref "a failed sync after a whole copy"
nothing_beside "a failed sync after a whole copy"

# The same in the .grd of a TASCflow pair (hard-linked) beside a plain
# .bcf: the .grd's new content is in place, so the renamed .bcf stays new.
old_linked t.grd
rm -f t.bcf t.bcf.second
printf 'old bcf\n' > t.bcf
preloaded HF_FAIL_CALL=fsync HF_FAIL_NAME=t.grd -- large_pair.hf o=t
check "a failed sync after the whole copy of a pair's .grd says its content is in place" out.txt $? 1 \
  '^ Could not close file: t\.grd: Input/output error$' '^ Its new content is in place but may not be on the disk\.$'
both_names t.grd pair_ref.grd "a failed sync after the whole copy of a pair's .grd"
cmp -s t.bcf pair_ref.bcf || fail "a failed sync after the whole copy of a pair's .grd: t.bcf is not new"
nothing_beside "a failed sync after the whole copy of a pair's .grd"

# Outputs that reach one device are no file written over: wrvpsd to
# /dev/null twice, and a TASCflow pair whose names link to /dev/null.
cp "$here/../facets/Plate.stl" plate.stl
printf 'sd 1 stl plate.stl ;\nwrvpsd 1 plate /dev/null /dev/null\nmerge\nend\n' > devnull.hf
run_to out.txt devnull.hf
check "wrvpsd to /dev/null twice is written" out.txt $? 0 '^  NORMAL TERMINATION$'
grep -q 'name one file' out.txt && fail "wrvpsd to /dev/null twice is refused as one file"
rm -f n.grd n.bcf
ln -s /dev/null n.grd
ln -s /dev/null n.bcf
run_to out.txt pair.hf o=n
check "a TASCflow pair linked to /dev/null is written" out.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
[ -L n.grd ] && [ -L n.bcf ] || fail "a TASCflow pair linked to /dev/null: a link was replaced"
rm -f n.grd n.bcf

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
