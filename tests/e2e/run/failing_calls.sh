#!/usr/bin/env bash
# Writers whose sync, close or rename fails, as on a network file system or
# a failing disk: a library preloaded into the run (failing_calls.cpp) makes
# the call fail for the file named. The write is a failure said with the
# file and the reason, the old files stay whole (both of the TASCflow pair)
# and are said to be, and no new file, hidden or in place, is left. Two
# saves of one name at once, one held at its rename by the library, are
# both written.
#
#   failing_calls.sh HEXFORGE FAILING_CALLS_LIBRARY
#
# Each check prints "ok - what" or "not ok - what" with the transcript; the
# script fails when one check did. Every run has a time limit.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=preload_lib.sh
source "$here/preload_lib.sh" "$@"

# failing_run CALL NAME CMDFILE ARGS...: runs the command file into out.txt
# with CALL failing for files whose name holds NAME.
failing_run() {
  local call=$1 name=$2 file=$3
  shift 3
  HF_FAIL_CALL=$call HF_FAIL_NAME=$name LD_PRELOAD=$preload \
    timeout 60 "$hexforge" -nogui "i=$file" "$@" < /dev/null > out.txt 2>&1
}
# leaves WHAT FILES...: the folder holds exactly these files.
leaves() {
  local what=$1
  shift
  local want have
  want=$(printf '%s\n' "$@" | sort)
  have=$(ls -A | sort)
  [ "$want" = "$have" ] || fail "$what left: $(echo "$have" | tr '\n' ' ')"
}

mkdir run
cd run || exit 1
block='block 1 4 ; 1 3 ; 1 3 ; 0 1 ; 0 1.5 ; 0 2 ;'
printf 'cfx4\n%s\nendpart\nmerge\nwrite\n' "$block" > cfx4.hf
printf 'tascflow\n%s\nendpart\nmerge\nwrite\n' "$block" > pair.hf
printf 'old grid\n' > g.hf
printf 'old grd\n' > t.grd
printf 'old bcf\n' > t.bcf
for f in g.hf t.grd t.bcf; do cp "$f" "$f.copy"; done
all=(cfx4.hf pair.hf g.hf t.grd t.bcf g.hf.copy t.grd.copy t.bcf.copy out.txt)

# The library is in the run: without a failing call the files are written.
failing_run fclose nothing cfx4.hf o=new.g
check "a run with the library preloaded writes its grid" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
[ -s new.g ] || fail "a run with the library preloaded wrote no grid"
rm -f new.g

# The CFX4 grid file: a sync (of any file: "/" is in every name), a close
# or a rename that fails.
for call in fsync fclose rename; do
  name=g.hf
  [ "$call" = fsync ] && name=/
  failing_run "$call" "$name" cfx4.hf o=g.hf
  check "a failed $call of the grid file is a failed write" out.txt $? 1 \
    '^ error - cannot write grid file g\.hf$' '^   Input/output error$' '^       0 OUTPUT FILE\(S\) WRITTEN$' \
    '^       1 ERROR\(S\)$'
  unchanged g.hf g.hf.copy "a failed $call of the grid file"
  leaves "a failed $call of the grid file" "${all[@]}"
done

# The TASCflow pair: the sync of the first file synced (the .bcf), the close
# of either file, or the rename of the .bcf (after the .grd's), failing.
# Neither new file is put in place.
for failure in 'fsync / t.bcf' 'fclose t.bcf t.bcf' 'fclose t.grd t.grd' 'rename t.bcf t.bcf'; do
  read -r call name file <<< "$failure"
  failing_run "$call" "$name" pair.hf o=t
  check "a failed $call of $file leaves the old pair, and says so" out.txt $? 1 \
    "^ Could not close file: $file: Input/output error: the old file is whole\$" \
    '^       0 OUTPUT FILE\(S\) WRITTEN$' '^       1 ERROR\(S\)$'
  unchanged t.grd t.grd.copy "a failed $call of $file"
  unchanged t.bcf t.bcf.copy "a failed $call of $file"
  leaves "a failed $call of $file" "${all[@]}"
done

# The sync of the .bcf (the first file synced) finding a full disk: the
# pair is old, and said so as for the grid files.
HF_FAIL_ERRNO=28 failing_run fsync / pair.hf o=t
check "a full disk at the close of the .bcf says that the old file is whole" out.txt $? 1 \
  '^ Could not close file: t\.bcf: No space left on device: the old file is whole$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
unchanged t.grd t.grd.copy "a full disk at the close of the .bcf"
unchanged t.bcf t.bcf.copy "a full disk at the close of the .bcf"
leaves "a full disk at the close of the .bcf" "${all[@]}"

# Two runs saving one name at once: the first is held (SIGSTOP, raised by
# the library) at its rename, its new file named and closed; a second save
# of the name in that moment leaves the first's new file, which is still
# locked, and both are written, the first's grid last. The old file is
# mode 0600, as a stopped save's file is: only the lock tells them apart.
printf 'cfx4\nblock 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > second.hf
timeout 60 "$hexforge" -nogui i=cfx4.hf o=first.ref < /dev/null > /dev/null 2>&1
printf 'old grid\n' > race.g
chmod 600 race.g
HF_FAIL_CALL=none HF_RAISE_CALL=before_rename HF_RAISE_NAME=race.g HF_RAISE_SIGNAL=19 LD_PRELOAD=$preload \
  "$hexforge" -nogui i=cfx4.hf o=race.g < /dev/null > first.txt 2>&1 &
first=$!
if stopped "$first"; then
  timeout 60 "$hexforge" -nogui i=second.hf o=race.g < /dev/null > out.txt 2>&1
  check "a save of a name while another save of it renames" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  kill -s CONT "$first"
else
  fail "the first save of race.g never stopped at its rename"
fi
wait "$first"
check "the save held at its rename while another saved the name" first.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
cmp -s race.g first.ref || fail "two saves of one name at once: race.g is not the first's grid, renamed last"
left=$(compgen -G '.race.g.hf*') && fail "two saves of one name at once left $left"
rm -f race.g first.ref second.hf first.txt

[ -n "$(ls -A "$TMPDIR")" ] && fail "left in TMPDIR: $(ls -A "$TMPDIR")"
[ "$failures" -eq 0 ]
