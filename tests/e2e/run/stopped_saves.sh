#!/usr/bin/env bash
# Saves on file systems unlike ours and saves after one that was stopped:
# where chmod fails (a FUSE FAT mount) or every file shows 0777 (exFAT) a
# save is written; a TASCflow pair is one save, so that two runs saving it
# at once end with the halves of one run, and two pairs cross-linked wait
# for each other in turn, never for ever; what a SIGKILL between a pair's
# renames left beside its files the next save removes, puts back or tells;
# a hidden file of the leftover pattern that no save of the user's left
# (another user's, a second name of the user's notes) is kept.
#
#   stopped_saves.sh HEXFORGE FAILING_CALLS_LIBRARY
#
# File systems are emulated, signals raised at exact steps, by the library
# preloaded (failing_calls.cpp), never by timing. Another user's file needs
# root: missing, it is a failure under CI, else the case is skipped with a
# word.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=preload_lib.sh
source "$here/preload_lib.sh" "$@"

# only FILES... WHAT: the folder holds these files and no other.
only() {
  local what=${*: -1} want have
  want=$(printf '%s\n' "${@:1:$#-1}" | sort)
  have=$(ls -A | sort)
  [ "$want" = "$have" ] || fail "$what: the folder holds $(echo "$have" | tr '\n' ' ')"
}

# clear_folder: the work folder emptied, hidden files too.
clear_folder() { rm -rf ./* ./.[!.]*; }
# wait_or_kill PID: waits for the run started in the background (not under
# timeout, so that its stop is seen) 60 s at most, then kills it; its status.
wait_or_kill() {
  local deadline=$((SECONDS + 60))
  while running "$1" && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  running "$1" && kill -s KILL "$1"
  wait "$1"
}

# saved_at_once CALL NAME FIRST SECOND WHAT WAITED [PATTERN...]: run A saves
# ../pair.hf as FIRST, held (SIGSTOP) by the library at CALL on a file whose
# name holds NAME; run B saves ../other_pair.hf as SECOND until its
# transcript has a line matching WAITED (or it ends), then A goes on. Both
# runs must write their pair, B's transcript match every PATTERN too. The
# runs are started through the command of the array `runner` (none: as
# they are).
saved_at_once() {
  local call=$1 name=$2 first_output=$3 second_output=$4 what=$5 waited=$6 first second deadline
  shift 6
  HF_RAISE_CALL=$call HF_RAISE_NAME=$name HF_RAISE_SIGNAL=19 LD_PRELOAD=$preload \
    "${runner[@]}" "$hexforge" -nogui i=../pair.hf "o=$first_output" < /dev/null > first.txt 2>&1 &
  first=$!
  if stopped "$first"; then
    timeout 60 "${runner[@]}" "$hexforge" -nogui i=../other_pair.hf "o=$second_output" < /dev/null > second.txt 2>&1 &
    second=$!
    deadline=$((SECONDS + run_wait))
    until grep -Eq -- "$waited" second.txt || ! running "$second" ||
      [ $SECONDS -ge $deadline ]; do sleep 0.02; done
    kill -s CONT "$first"
    wait "$second"
    check "$what: the second run ends" second.txt $? 0 "$@" '^       2 OUTPUT FILE\(S\) WRITTEN$'
  else
    fail "$what: the first run never stopped"
  fi
  wait_or_kill "$first"
  check "$what: the first run ends" first.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
}

runner=()
printf 'cfx4\nblock 1 4 ; 1 3 ; 1 3 ; 0 1 ; 0 1.5 ; 0 2 ;\nendpart\nmerge\nwrite\n' > grid.hf
printf 'tascflow\nblock 1 4 ; 1 3 ; 1 3 ; 0 1 ; 0 1.5 ; 0 2 ;\nendpart\nmerge\nwrite\n' > pair.hf
# Two blocks glued: its .bcf holds an interface, where the other's is empty.
printf 'tascflow\nblock 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nblock 1 3 ; 1 3 ; 1 3 ; 1 2 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > other_pair.hf
mkdir refs
run_to out.txt grid.hf o=refs/grid.geo
run_to out.txt pair.hf o=refs/p
run_to out.txt other_pair.hf o=refs/q
{ cmp -s refs/p.grd refs/q.grd || cmp -s refs/p.bcf refs/q.bcf; } && fail "the two pairs have a half alike"
mkdir work
cd work || exit 1

# A FUSE FAT mount (chmod fails with ENOSYS) and exFAT (every file 0777,
# chmod changes nothing): a grid over an old file, a new one and a pair are
# written, with no close error.
for fs in "no chmod:HF_NO_CHMOD=1" "every file 0777:HF_ALL_MODES_0777=1"; do
  what=${fs%%:*}
  printf 'old\n' > g.geo
  printf 'old\n' > p.grd
  printf 'old\n' > p.bcf
  preloaded "${fs#*:}" HF_NO_UNNAMED_FILES=1 -- ../grid.hf o=g.geo
  check "a grid over an old file ($what) is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  grep -q 'Close error' out.txt && fail "a grid over an old file ($what) says a close error"
  preloaded "${fs#*:}" HF_NO_UNNAMED_FILES=1 -- ../grid.hf o=new.geo
  check "a new grid ($what) is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  preloaded "${fs#*:}" HF_NO_UNNAMED_FILES=1 -- ../pair.hf o=p
  check "a TASCflow pair ($what) is written" out.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
  cmp -s g.geo ../refs/grid.geo && cmp -s new.geo ../refs/grid.geo || fail "the grids ($what) are not the new grid"
  cmp -s p.grd ../refs/p.grd && cmp -s p.bcf ../refs/p.bcf || fail "the pair ($what) is not the new pair"
  rm out.txt
  only g.geo new.geo p.grd p.bcf "the saves ($what)"
  clear_folder
done

# One pair saved by two runs at once: run A held (SIGSTOP) just before its
# first rename, or once its .grd is renamed over; run B saving the same
# pair waits for A and says so, then puts both its halves in: the pair is
# B's whole, not B's .grd beside A's .bcf.
for call in before_rename rename; do
  printf 'old\n' > p.grd
  printf 'old\n' > p.bcf
  saved_at_once "$call" p.grd p p "two saves of one pair at once ($call)" \
    '^ waiting for another save of p\.(grd|bcf) to end$' '^ waiting for another save of p\.(grd|bcf) to end$'
  cmp -s p.grd ../refs/q.grd && cmp -s p.bcf ../refs/q.bcf ||
    fail "two saves of one pair at once ($call): the halves are not both the second run's"
  rm -f first.txt second.txt
  only p.grd p.bcf "two saves of one pair at once ($call)"
  clear_folder
done

# Between its renames a pair save holds the lock of the half not yet
# renamed too: run A held once its .grd is renamed over, p.bcf (still old)
# is locked against any other save of it.
printf 'old\n' > p.grd
printf 'old\n' > p.bcf
HF_RAISE_CALL=rename HF_RAISE_NAME=p.grd HF_RAISE_SIGNAL=19 LD_PRELOAD=$preload \
  "$hexforge" -nogui i=../pair.hf o=p < /dev/null > first.txt 2>&1 &
first=$!
if stopped "$first"; then
  flock -n p.bcf true && fail "a pair save between its renames: p.bcf is not locked"
  kill -s CONT "$first"
else
  fail "a pair save between its renames: the run never stopped"
fi
wait_or_kill "$first"
check "a pair save between its renames ends" first.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
rm -f first.txt
clear_folder

# Where the file system takes no flock (ENOLCK: an NFS mount without its
# lock service) the pair is saved and the half that could not be locked
# is told.
printf 'old\n' > p.grd
printf 'old\n' > p.bcf
preloaded HF_FAIL_CALL=flock HF_FAIL_NAME=/p.bcf HF_FAIL_ERRNO=37 -- ../pair.hf o=p
check "a pair whose .bcf takes no lock is saved and told" out.txt $? 0 \
  '^ the pair of p\.bcf could not be locked against another save$' '^   No locks available$' \
  '^       2 OUTPUT FILE\(S\) WRITTEN$'
rm out.txt
clear_folder

# A pair save waits only for saves of its own files: neither a lock that
# another program holds on the folder (flock(1)) nor a save of another pair
# of the folder held between its renames makes the save of b wait.
for f in a.grd a.bcf b.grd b.bcf; do printf 'old\n' > "$f"; done
exec {folder_lock}< .
flock "$folder_lock"
run_to out.txt ../other_pair.hf o=b
check "a pair saved while another program locks its folder" out.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
grep -q waiting out.txt && fail "a pair saved while another program locks its folder: $(grep waiting out.txt)"
exec {folder_lock}<&-
saved_at_once rename a.grd a b "a pair saved while another pair of its folder is between its renames" '^$never'
grep -q waiting second.txt && fail "a pair saved while another pair of its folder is between its renames: $(grep waiting second.txt)"
cmp -s b.grd ../refs/q.grd && cmp -s b.bcf ../refs/q.bcf && cmp -s a.grd ../refs/p.grd && cmp -s a.bcf ../refs/p.bcf ||
  fail "a pair saved while another pair of its folder is between its renames: the pairs are not the runs' own"
rm -f out.txt first.txt second.txt
only a.grd a.bcf b.grd b.bcf "pairs of one folder saved at once"
clear_folder

# A folder its user may write but not read (0300): the pair is locked all
# the same, by its files. Run A held between its renames, run B saving the
# same pair waits for it, and the pair is B's whole. Run as another user
# where this one (root) reads every folder.
mkdir ../unreadable
unreadable_folder=$(cd ../unreadable && pwd)
if [ "$(id -u)" = 0 ]; then
  chmod 711 "$work"
  chown 65534:65534 ../unreadable
  mkdir ../unreadable/tmp
  chown 65534:65534 ../unreadable/tmp
  runner=(env TMPDIR="$unreadable_folder/tmp" setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
cd ../unreadable/ || exit 1
printf 'old\n' > p.grd
printf 'old\n' > p.bcf
[ "$(id -u)" = 0 ] && chown 65534:65534 p.grd p.bcf
chmod 300 .
saved_at_once rename p.grd p p "two saves of one pair at once in a folder of mode 0300" \
  '^ waiting for another save of p\.(grd|bcf) to end$' '^ waiting for another save of p\.(grd|bcf) to end$'
cmp -s p.grd ../refs/q.grd && cmp -s p.bcf ../refs/q.bcf ||
  fail "two saves of one pair at once in a folder of mode 0300: the halves are not both the second run's"
chmod 700 .
rm -f first.txt second.txt
runner=()
cd ../work || exit 1

# Two pairs cross-linked (a.grd is b.bcf, a.bcf is b.grd: both written in
# place) saved at once: run A held (SIGSTOP) once it has locked the first of
# its two files, run B saves the other pair; then A goes on. Both end (locks
# taken in each pair's own order would have B hold A's second file while it
# waits for the first, and both would wait until the time limit), and each
# file holds one pair's half.
printf 'old\n' > a.grd
printf 'old\n' > a.bcf
ln a.grd b.bcf
ln a.bcf b.grd
saved_at_once flock '/a.grd|/a.bcf' a b "two cross-linked pairs saved at once" '^ waiting for another save' \
  '^ waiting for another save of (\./)?b\.(grd|bcf) to end$'
{ cmp -s a.grd ../refs/p.grd && cmp -s a.bcf ../refs/p.bcf; } || { cmp -s b.grd ../refs/q.grd && cmp -s b.bcf ../refs/q.bcf; } ||
  fail "two cross-linked pairs saved at once: neither pair is whole"
rm -f first.txt second.txt
only a.grd a.bcf b.grd b.bcf "two cross-linked pairs saved at once"
clear_folder

# A pair saved over an old pair without a name swap, killed (SIGKILL) at
# its first rename. With hard links the old .grd keeps a hidden second
# name, which the next save removes, so that it is written by rename again
# (one link), not in place for good.
printf 'old\n' > p.grd
printf 'old\n' > p.bcf
(preloaded HF_NO_RENAME_EXCHANGE=1 HF_RAISE_CALL=before_rename HF_RAISE_NAME=p.grd HF_RAISE_SIGNAL=9 -- \
  ../pair.hf o=p) 2> /dev/null
[ "$(stat -c %h p.grd)" = 2 ] || fail "the kill at the pair's first rename left p.grd of $(stat -c %h p.grd) links, not 2"
run_to out.txt ../pair.hf o=p
check "the save after a kill at the pair's first rename removes the second name" out.txt $? 0 \
  '^ removed \./\.p\.grd\.hf[0-9a-f]{8}, a second name of p\.grd left by a stopped save$' \
  '^       2 OUTPUT FILE\(S\) WRITTEN$'
cmp -s p.grd ../refs/p.grd && cmp -s p.bcf ../refs/p.bcf || fail "the save after a kill at the first rename: the pair is not new"
[ "$(stat -c %h p.grd)" = 1 ] || fail "the save after a kill at the first rename left p.grd of $(stat -c %h p.grd) links"
rm out.txt
only p.grd p.bcf "the save after a kill at the pair's first rename"
# Without hard links (vfat) the old .grd is renamed aside first: killed
# then, the folder holds no p.grd. The next save puts it back before
# anything else, and says so.
(preloaded HF_NO_RENAME_EXCHANGE=1 HF_NO_HARD_LINKS=1 HF_RAISE_CALL=rename HF_RAISE_NAME=/.p.grd.hf \
  HF_RAISE_SIGNAL=9 -- ../other_pair.hf o=p) 2> /dev/null
[ -e p.grd ] && fail "the kill after the old .grd was renamed aside left p.grd"
preloaded HF_NO_RENAME_EXCHANGE=1 HF_NO_HARD_LINKS=1 -- ../other_pair.hf o=p
check "the save after a kill with the old .grd aside puts it back" out.txt $? 0 \
  '^ put p\.grd back from \./\.p\.grd\.hf[0-9a-f]{8}, where a stopped save had left it$' \
  '^       2 OUTPUT FILE\(S\) WRITTEN$'
cmp -s p.grd ../refs/q.grd && cmp -s p.bcf ../refs/q.bcf || fail "the save after a kill with the old .grd aside: the pair is not new"
rm out.txt
only p.grd p.bcf "the save after a kill with the old .grd aside"
clear_folder

# exFAT (every file 0777, no unnamed files, no hard links, no rename
# flags): a save's new file is made under a hidden name that marks it as
# the save's own from its making. Killed as soon as it is made (empty), or
# once written, just before its rename, the next save removes it.
exfat=(HF_ALL_MODES_0777=1 HF_NO_UNNAMED_FILES=1 HF_NO_HARD_LINKS=1 HF_NO_RENAME_FLAGS=1)
for kill in "as it is made:HF_COUNT_NAME=.g.geo.hf HF_KILL_AT_CALL=1" \
  "before its rename:HF_RAISE_CALL=before_rename HF_RAISE_NAME=g.geo HF_RAISE_SIGNAL=9"; do
  what="the save after a kill on exFAT ${kill%%:*}"
  printf 'old\n' > g.geo
  # shellcheck disable=SC2086
  (preloaded "${exfat[@]}" ${kill#*:} -- ../grid.hf o=g.geo) 2> /dev/null
  left=$(compgen -G '.g.geo.hf*') || fail "$what: the kill left no hidden file"
  preloaded "${exfat[@]}" -- ../grid.hf o=g.geo
  check "$what removes the new file" out.txt $? 0 \
    "^ removed \./${left//./\\.}, left by a stopped save of g\.geo$" '^       1 OUTPUT FILE\(S\) WRITTEN$'
  grep -q ' kept ' out.txt && fail "$what: $(grep ' kept ' out.txt)"
  cmp -s g.geo ../refs/grid.geo || fail "$what: g.geo is not new"
  rm out.txt
  only g.geo "$what"
done
clear_folder

# Without unnamed files a save's new file is made under a hidden name:
# killed right after that file is made, it is already 0600, so that the
# next save knows it for its own and removes it.
printf 'old\n' > g.geo
(preloaded HF_NO_UNNAMED_FILES=1 HF_COUNT_NAME=.g.geo.hf HF_KILL_AT_CALL=1 -- ../grid.hf o=g.geo) 2> /dev/null
left=$(compgen -G '.g.geo.hf*') || fail "the kill as the new file is made left no hidden file"
run_to out.txt ../grid.hf o=g.geo
check "the save after a kill as the new file was made removes it" out.txt $? 0 \
  "^ removed \./${left//./\\.}, left by a stopped save of g\.geo$" '^       1 OUTPUT FILE\(S\) WRITTEN$'
rm out.txt
only g.geo "the save after a kill as the new file was made"
clear_folder

# Hidden files of the leftover pattern that no save of the user's left:
# a second name of the user's notes (0600) and another user's file (0600)
# are kept, untold.
printf 'old\n' > g.geo
printf 'my notes\n' > notes
chmod 600 notes
ln notes .g.geo.hf0123abcd
run_to out.txt ../grid.hf o=g.geo
check "a hidden second name of the user's notes is kept" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
grep -q 'hf0123abcd' out.txt && fail "a hidden second name of the user's notes is told"
[ "$(cat .g.geo.hf0123abcd)" = 'my notes' ] && [ "$(stat -c %h notes)" = 2 ] ||
  fail "a hidden second name of the user's notes was not kept"
rm -f out.txt .g.geo.hf0123abcd
if [ "$(id -u)" = 0 ]; then
  printf 'theirs\n' > .g.geo.hf89abcdef
  chmod 600 .g.geo.hf89abcdef
  chown 65534:65534 .g.geo.hf89abcdef
  run_to out.txt ../grid.hf o=g.geo
  check "another user's hidden file of the leftover pattern is kept" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  grep -q 'hf89abcdef' out.txt && fail "another user's hidden file of the leftover pattern is told"
  [ "$(cat .g.geo.hf89abcdef)" = theirs ] || fail "another user's hidden file of the leftover pattern was not kept"
  rm -f out.txt .g.geo.hf89abcdef
else
  skip_or_fail "another user's file needs root to make"
fi
clear_folder

[ "$failures" -eq 0 ]
