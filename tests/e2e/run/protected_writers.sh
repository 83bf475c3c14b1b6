#!/usr/bin/env bash
# Writers against files the user may not write and names as long as a folder
# takes: a grid file, the binary IGES cache and a Viewpoint pair refuse a
# write-protected target with their message and the reason and leave it
# whole; grid files of the longest names are written. Old files that a new
# file renamed over them would change (a folder the user may not write, a
# second name, another user's file, a group the user is not in) are written
# where they stand and keep their owner and group; a whole new file written
# by root keeps another user's owner and group. Nothing hidden or cut is
# left beside the targets; of the hidden files beside a target, a save
# removes only those that a stopped save of the user left.
#
#   protected_writers.sh HEXFORGE
#
# The user runs are an ordinary user's: as root (where every file may be
# written) they drop to nobody with setpriv, in a folder of nobody's, and a
# file of root's stands for another user's. As an ordinary user that case is
# left out (there is no other user to own the file).
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=check_lib.sh
source "$here/check_lib.sh"

ordinary=65534
as_user=()
other_user=0
mkdir user
if [ "$(id -u)" = 0 ]; then
  if ! command -v setpriv > /dev/null; then
    echo "not ok - setpriv (util-linux) is needed to run as an ordinary user"
    exit 1
  fi
  as_user=(setpriv "--reuid=$ordinary" "--regid=$ordinary" --clear-groups --)
  other_user=1
  chmod 711 "$work"
  chown "$ordinary:$ordinary" user home tmp
fi
# user_run CMDFILE ARGS...: runs the command file in the user's folder as the user.
user_run() {
  local file=$1
  shift
  (cd user && timeout 30 "${as_user[@]}" "$hexforge" -nogui "i=$file" "$@" < /dev/null) > out.txt 2>&1
}
# leaves FILES...: the user's folder holds exactly these files.
leaves() {
  local what=$1
  shift
  local want have
  want=$(printf '%s\n' "$@" | sort)
  have=$(cd user && ls -A | sort)
  [ "$want" = "$have" ] || fail "$what left: $(echo "$have" | tr '\n' ' ')"
}
# protect FILE: an old file of the user's, mode 444, and a copy to compare.
protect() {
  printf 'old %s\n' "$1" > "user/$1"
  cp "user/$1" "$1.copy"
  [ ${#as_user[@]} -gt 0 ] && chown "$ordinary:$ordinary" "user/$1"
  chmod 444 "user/$1"
}

block='block 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 1 ; 0 1 ;'
printf 'cfx4\n%s\nendpart\nmerge\nwrite\n' "$block" > user/c.hf
[ ${#as_user[@]} -gt 0 ] && chown "$ordinary:$ordinary" user/c.hf

# A write-protected grid file: refused with the reason, the old file whole,
# mode 444.
protect g
user_run c.hf o=g
check "a grid file over a protected file is refused" out.txt $? 1 \
  '^ error - cannot write grid file g$' '^   Permission denied$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
unchanged user/g g.copy "a grid file over a protected file"
[ "$(stat -c %a user/g)" = 444 ] || fail "a grid file over a protected file: mode $(stat -c %a user/g)"
leaves "a grid file over a protected file" c.hf g

# Another user's protected file in the user's folder: refused the same, and
# it keeps its owner.
if [ "$other_user" = 1 ]; then
  printf 'root grid\n' > user/r
  cp user/r r.copy
  chmod 444 user/r
  user_run c.hf o=r
  check "a grid file over another user's protected file is refused" out.txt $? 1 \
    '^ error - cannot write grid file r$' '^   Permission denied$'
  unchanged user/r r.copy "a grid file over another user's protected file"
  [ "$(stat -c %u user/r)" = 0 ] || fail "another user's protected file changed owner"
  leaves "a grid file over another user's protected file" c.hf g r
fi

# The binary IGES cache and a Viewpoint pair over protected files: the input
# error of their open, with the reason; the old files whole.
cp "$here/../iges_files/118-000.igs" user/model.igs
cp "$here/../facets/Plate.stl" user/plate.stl
protect cb
protect v.nod
protect v.ele
printf 'igesfile model.igs\nsaveiges cb\nmerge\nend\n' > user/save.hf
printf 'sd 1 stl plate.stl ;\nwrvpsd 1 donut v.nod v.ele\nmerge\nend\n' > user/vp.hf
chmod 644 user/*.hf user/model.igs user/plate.stl
user_run save.hf
check "saveiges over a protected cache is refused" out.txt $? 1 \
  '^ error - cannot create IGES binary file$' '^   Permission denied$' '^  ERROR TERMINATION$'
unchanged user/cb cb.copy "saveiges over a protected cache"
user_run vp.hf
check "wrvpsd over protected files is refused" out.txt $? 1 \
  '^ error - cannot open file$' '^   Permission denied$' '^  ERROR TERMINATION$'
unchanged user/v.nod v.nod.copy "wrvpsd over a protected node file"
unchanged user/v.ele v.ele.copy "wrvpsd over a protected element file"
others=(c.hf g save.hf vp.hf model.igs plate.stl cb v.nod v.ele)
[ "$other_user" = 1 ] && others+=(r)
leaves "saveiges and wrvpsd over protected files" "${others[@]}"

# Names of 244 and 255 characters (the longest a folder takes), over old
# files: written, and nothing hidden is left. Under tascflow the base makes
# NAME.grd and NAME.bcf of 255.
for length in 244 255; do
  name=$(printf "%${length}s" '' | tr ' ' n)
  printf 'old\n' > "user/$name"
  [ ${#as_user[@]} -gt 0 ] && chown "$ordinary:$ordinary" "user/$name"
  user_run c.hf "o=$name"
  check "a grid file of a $length-character name is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  [ -s "user/$name" ] || fail "the $length-character grid file is empty"
  [ "$(cat "user/$name")" = old ] && fail "the $length-character grid file is the old one"
  leaves "a grid file of a $length-character name" "${others[@]}" "$name"
  rm -f "user/$name"
done
base=$(printf '%251s' '' | tr ' ' t)
printf 'tascflow\n%s\nendpart\nmerge\nwrite\n' "$block" > user/t.hf
chmod 644 user/t.hf
user_run t.hf "o=$base"
check "TASCflow files of 255-character names are written" out.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
leaves "TASCflow files of 255-character names" "${others[@]}" t.hf "$base.grd" "$base.bcf"

rm -f "user/$base.grd" "user/$base.bcf"

# inode_of FILE: its device and inode.
inode_of() { stat -c '%d:%i' "$1"; }
# A folder the user may not write, holding a file the user may write: the
# file is written where it stands, as a shell's ">" writes it.
mkdir ro
printf 'old f\n' > ro/f
printf 'old cache\n' > ro/cb
[ ${#as_user[@]} -gt 0 ] && chown "$ordinary:$ordinary" ro/f ro/cb
chmod 666 ro/f
chmod 644 ro/cb
chmod 555 ro
was=$(inode_of ro/f)
user_run c.hf o=../ro/f
check "a grid file in a folder the user may not write is written in place" out.txt $? 0 \
  '^       1 OUTPUT FILE\(S\) WRITTEN$' '^  NORMAL TERMINATION$'
head -n 1 ro/f | grep -q 'old f' && fail "a grid file in a folder the user may not write: the old file stays"
[ "$(inode_of ro/f)" = "$was" ] || fail "a grid file in a folder the user may not write is another file"
[ "$(ls -A ro | tr '\n' ' ')" = "cb f " ] || fail "a grid file in a folder the user may not write left: $(ls -A ro)"
# The binary IGES cache there, the same.
printf 'igesfile model.igs\nsaveiges ../ro/cb\nmerge\nend\n' > user/save_ro.hf
chmod 644 user/save_ro.hf
user_run save_ro.hf
check "saveiges in a folder the user may not write is written in place" out.txt $? 0 '^  NORMAL TERMINATION$'
grep -q 'old cache' ro/cb && fail "saveiges in a folder the user may not write: the old file stays"
[ "$(ls -A ro | tr '\n' ' ')" = "cb f " ] || fail "saveiges in a folder the user may not write left: $(ls -A ro)"
rm user/save_ro.hf
# A picture family there: refused with the reason, and at once.
printf '%s\nendpart\nmerge\npostscri ../ro/pic\ndisp\ndisp\nend\n' "$block" > user/p.hf
[ ${#as_user[@]} -gt 0 ] && chown "$ordinary:$ordinary" user/p.hf
user_run p.hf
check "a picture family in a folder the user may not write says why" out.txt $? 1 \
  '^ error - cannot open a postrcript file in family$' \
  "^   \.\./ro/pic001: Permission denied: the file's folder may not be written$" '^       1 ERROR\(S\)$'
[ "$(ls -A ro | tr '\n' ' ')" = "cb f " ] || fail "a picture family in a folder the user may not write left: $(ls -A ro)"
rm user/p.hf
chmod 755 ro
# Another user's file of mode 666 in a sticky folder, where a rename over
# it is not permitted: written in place, its owner kept.
if [ "$other_user" = 1 ]; then
  mkdir st
  chmod 1777 st
  printf 'root r\n' > st/r
  chmod 666 st/r
  was=$(inode_of st/r)
  user_run c.hf o=../st/r
  check "a grid file over another user's file in a sticky folder is written in place" out.txt $? 0 \
    '^       1 OUTPUT FILE\(S\) WRITTEN$'
  grep -q 'root r' st/r && fail "a grid file over another user's file in a sticky folder: the old file stays"
  [ "$(inode_of st/r):$(stat -c %u:%g st/r)" = "$was:0:0" ] ||
    fail "a grid file over another user's file in a sticky folder: $(stat -c '%i %U:%G' st/r)"
  [ "$(ls -A st)" = r ] || fail "a grid file in a sticky folder left: $(ls -A st)"
fi
# Names longer than the folder takes: a name of 258 bytes, two-byte
# characters between two letters (so that the message's 80 columns end
# inside one), and a TASCflow base whose .grd and .bcf pass 255. Refused
# with the reason before anything is written; the message never cuts a
# character.
long=n$(printf '\xc3\xa9%.0s' $(seq 128))n
user_run c.hf "o=$long"
check "a grid file of a 258-byte name is refused" out.txt $? 1 '^ error - cannot write grid file ' \
  '^   File name too long$' '^       1 ERROR\(S\)$'
iconv -f UTF-8 -t UTF-8 out.txt > /dev/null 2>&1 || fail "the refusal of a 258-byte name cuts a character"
leaves "a grid file of a 258-byte name" "${others[@]}" t.hf
base=$(printf '%252s' '' | tr ' ' t)
user_run t.hf "o=$base"
check "TASCflow files of a 252-byte base are refused" out.txt $? 1 \
  '^ error - cannot write grid file t+$' '^   File name too long$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
grep -q 'TASCflow Database Interface' out.txt && fail "the over-long TASCflow name is a library error"
leaves "TASCflow files of a 252-byte base" "${others[@]}" t.hf

# Old files a rename would change: a grid file of two names (both show the
# new grid), another user's file and one of a group the user is not in (a
# new file could take neither owner nor group). Each is written where it
# stands, keeping its names, owner and group.
mkdir kept
[ ${#as_user[@]} -gt 0 ] && chown "$ordinary:$ordinary" kept
printf 'old linked\n' > kept/linked
ln kept/linked kept/second-name
targets=(linked)
if [ "$other_user" = 1 ]; then
  chown "$ordinary:$ordinary" kept/linked
  printf 'old root\n' > kept/root
  chmod 666 kept/root
  printf 'old users\n' > kept/users
  chown "$ordinary:users" kept/users
  chmod 664 kept/users
  targets+=(root users)
fi
cp user/c.hf kept/c.hf
for name in "${targets[@]}"; do
  was="$(inode_of "kept/$name") $(stat -c %U:%G "kept/$name")"
  (cd kept && timeout 30 "${as_user[@]}" "$hexforge" -nogui i=c.hf "o=$name" < /dev/null) > out.txt 2>&1
  check "a grid file over '$name' is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  grep -q '^old' "kept/$name" && fail "a grid file over '$name': the old file stays"
  now="$(inode_of "kept/$name") $(stat -c %U:%G "kept/$name")"
  [ "$now" = "$was" ] || fail "a grid file over '$name' is written in place as $now, not $was"
done
cmp -s kept/linked kept/second-name || fail "a grid file of two names: the second name keeps the old file"
[ "$(ls -A kept | sort | tr '\n' ' ')" = "$(printf '%s\n' c.hf second-name "${targets[@]}" | sort | tr '\n' ' ')" ] ||
  fail "the grid files written in place left: $(ls -A kept)"
# Root's save of another user's file: a whole new file, renamed over the
# old, with the old one's owner, group and mode.
if [ "$other_user" = 1 ]; then
  printf 'old theirs\n' > kept/theirs
  chown "$ordinary:users" kept/theirs
  chmod 640 kept/theirs
  was=$(inode_of kept/theirs)
  (cd kept && timeout 30 "$hexforge" -nogui i=c.hf o=theirs < /dev/null) > out.txt 2>&1
  check "root's grid file over another user's file is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  grep -q '^old' kept/theirs && fail "root's grid file over another user's file: the old file stays"
  [ "$(inode_of kept/theirs)" != "$was" ] || fail "root's grid file over another user's file is not a new file"
  [ "$(stat -c '%U:%G %a' kept/theirs)" = "nobody:users 640" ] ||
    fail "root's grid file over another user's file is $(stat -c '%U:%G %a' kept/theirs), not nobody:users 640"
fi

# Files of a save's hidden name beside its target: only one that a stopped
# save of the user left (the user's, mode 0600, one link) is removed, once
# the save goes ahead, and the run names it. The user's own notes of that
# name stay, so does another user's file in a shared folder (mode 777),
# and a save that is refused ("Permission denied") removes nothing.
mkdir left
printf 'old g\n' > left/g
printf 'notes\n' > left/.g.hf0123abcd
printf 'left\n' > left/.g.hf0123abce
chmod 644 left/.g.hf0123abcd
chmod 600 left/.g.hf0123abce
cp user/c.hf left/c.hf
[ ${#as_user[@]} -gt 0 ] && chown -R "$ordinary:$ordinary" left
(cd left && timeout 30 "${as_user[@]}" "$hexforge" -nogui i=c.hf o=g < /dev/null) > out.txt 2>&1
check "a save removes the file a stopped save left beside it, and says so" out.txt $? 0 \
  '^ removed \./\.g\.hf0123abce, left by a stopped save of g$' '^       1 OUTPUT FILE\(S\) WRITTEN$'
[ -e left/.g.hf0123abcd ] || fail "a save removed the user's notes of a hidden name"
[ -e left/.g.hf0123abce ] && fail "a save left the file a stopped save left"
grep -q 'removed.*0123abcd' out.txt && fail "a save says it removed the user's notes"
printf 'left\n' > left/.g.hf0123abce
chmod 600 left/.g.hf0123abce
[ ${#as_user[@]} -gt 0 ] && chown "$ordinary:$ordinary" left/.g.hf0123abce
chmod 444 left/g
(cd left && timeout 30 "${as_user[@]}" "$hexforge" -nogui i=c.hf o=g < /dev/null) > out.txt 2>&1
check "a refused save removes nothing beside its target" out.txt $? 1 \
  '^ error - cannot write grid file g$' '^   Permission denied$'
[ -e left/.g.hf0123abce ] || fail "a refused save removed a file beside its target"
grep -q '^ removed' out.txt && fail "a refused save says it removed a file"
if [ "$other_user" = 1 ]; then
  mkdir shared
  chmod 777 shared
  printf 'root notes\n' > shared/.g.hf0123abcd
  chmod 644 shared/.g.hf0123abcd
  cp user/c.hf shared/c.hf
  chmod 644 shared/c.hf
  (cd shared && timeout 30 "${as_user[@]}" "$hexforge" -nogui i=c.hf o=g < /dev/null) > out.txt 2>&1
  check "a save in a shared folder is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  [ -e shared/.g.hf0123abcd ] || fail "a save in a shared folder removed another user's file"
  grep -q '^ removed' out.txt && fail "a save in a shared folder says it removed another user's file"
fi

[ -n "$(ls -A "$TMPDIR")" ] && fail "left in TMPDIR: $(ls -A "$TMPDIR")"
[ "$failures" -eq 0 ]
