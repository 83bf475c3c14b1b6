#!/usr/bin/env bash
# The signals a run meets outside a terminal's Control+C: a closed session
# (SIGHUP) ends it as a termination request; a standard output without a
# reader and a file size limit are write errors, and the run goes on to
# write (or refuse) its files; a scratch file past the limit is a write error
# that ends the run. A signal during a grid written to standard output says
# so after the cut grid, on lines of its own. A signal during a PostScript
# picture leaves no cut file under the family's name; one between the
# renames of the TASCflow pair leaves both files new. Old files stay whole in
# every case.
#
#   ending_signals.sh HEXFORGE FAILING_CALLS_LIBRARY
#
# Each check prints "ok - what" or "not ok - what" with the transcript; the
# script fails when one check did. Every run has a time limit, and every wait
# for a run is for a file it makes, never a fixed time. A signal during a
# write, or between the renames, is raised by the run itself at that step,
# through the library preloaded (failing_calls.cpp), so that however slowly a
# loaded machine runs it, the run cannot pass the step before the signal.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=preload_lib.sh
source "$here/preload_lib.sh" "$@"

# await_file PID GLOB: waits until a file matching GLOB exists while PID runs
# ($run_wait s at most); prints the first name found, nothing when none came.
await_file() {
  local pid=$1 glob=$2 found="" deadline=$((SECONDS + run_wait))
  while [ $SECONDS -lt $deadline ] && running "$pid"; do
    found=$(compgen -G "$glob" | head -n 1) && break
  done
  printf '%s' "$found"
}

# signal_in_write SIGNAL BYTES NAMES OUT CMDFILE [ARGS...]: runs the command
# file into OUT with SIGNAL raised by the run itself once a write takes a
# file whose name holds one of NAMES ("|" between them) to BYTES bytes or
# more. Sets status (the run's exit status).
signal_in_write() {
  local signal=$1 bytes=$2 names=$3 out=$4 file=$5
  shift 5
  # In a subshell whose own word of a run killed is not wanted.
  (HF_FAIL_CALL=none HF_RAISE_CALL=fwrite HF_RAISE_BYTES=$bytes HF_RAISE_NAME=$names \
    HF_RAISE_SIGNAL="$(kill -l "$signal")" LD_PRELOAD=$preload \
    timeout "$run_wait" "$hexforge" -nogui "i=$file" "$@" < /dev/null > "$out" 2>&1; exit $?) 2> /dev/null
  status=$?
}
# The new file of a save of g.hf: hidden beside it, or unnamed in its folder.
new_grid_file="$PWD/.g.hf|$PWD/#"

# no_hidden_left WHAT: no hidden replacement beside the grid file.
no_hidden_left() {
  local left
  left=$(compgen -G '.g.hf*') && fail "$1 left $left" && rm -f .g.hf*
}

printf 'old grid\n' > g.hf
cp g.hf g.copy

# SIGHUP at the first write of the new grid file (a 72^3 block, about
# 17 MB): the termination request's message, exit 128 + 1, the old grid
# file whole.
printf 'cfx4\nblock 1 72 ; 1 72 ; 1 72 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > big.hf
signal_in_write HUP 1 "$new_grid_file" out.txt big.hf o=g.hf
check "SIGHUP during a write ends the run as a termination request" out.txt $status 129 \
  '^Termination request received$'
no_hidden_left "SIGHUP during a write"
unchanged g.hf g.copy "SIGHUP during a write"

# A batch queue's SIGUSR1 or SIGUSR2 before it ends a job, and a wrapper's
# alarm, once the new grid file passes 1 MB: termination requests, exit
# 128 + the signal, the old grid file whole and nothing hidden left.
for signal in USR1 USR2 ALRM; do
  signal_in_write "$signal" 1000000 "$new_grid_file" out.txt big.hf o=g.hf
  check "SIG$signal during a write ends the run as a termination request" out.txt $status \
    $((128 + $(kill -l "$signal"))) '^Termination request received$'
  no_hidden_left "SIG$signal during a write"
  unchanged g.hf g.copy "SIG$signal during a write"
done

# SIGTERM during a grid written through o=/dev/stdout into the transcript's
# file, once that passes 1 MB: the grid stops inside a line, and the message
# stands on a line of its own and says that the file written there is cut
# short.
signal_in_write TERM 1000000 "$PWD/out.txt" out.txt big.hf o=/dev/stdout
check "SIGTERM during a grid to standard output is said on lines of its own" out.txt $status 143 \
  '^Termination request received$' '^the file written to standard output is cut short$'
[ "$(tail -n 1 out.txt)" = 'the file written to standard output is cut short' ] ||
  fail "SIGTERM during a grid to standard output: the transcript ends with '$(tail -n 1 out.txt)'"
[ "$(stat -c %s out.txt)" -ge 1000000 ] ||
  fail "SIGTERM during a grid to standard output: the transcript holds $(stat -c %s out.txt) bytes, not 1 MB of grid"

# SIGKILL during a write: where the folder makes unnamed files (O_TMPFILE,
# linked through /proc) the new file has no name until it is whole, so
# nothing is left beside the old one.
makes_unnamed=$(python3 -c '
import os
try:
    fd = os.open(".", os.O_TMPFILE | os.O_WRONLY, 0o600)
    print(1 if os.path.exists("/proc/self/fd/%d" % fd) else 0)
except (OSError, AttributeError):
    print(0)' 2>/dev/null)
signal_in_write KILL 1000000 "$new_grid_file" out.txt big.hf o=g.hf
if [ "$status" != 137 ]; then
  fail "SIGKILL during a write: the run ended with exit $status, not by the signal"
elif [ "$makes_unnamed" = 1 ]; then
  no_hidden_left "SIGKILL during a write"
  echo "ok - SIGKILL during a write leaves no new file"
else
  echo "ok - SIGKILL during a write (skipped: this folder makes no unnamed files)"
  rm -f .g.hf*
fi
unchanged g.hf g.copy "SIGKILL during a write"

# An ending signal as the TASCflow pair is put in place over an old pair,
# raised the moment t.grd has been replaced, between the two renames: the
# signals are held across both renames, so both files are new, the run ends
# by the signal, and nothing hidden is left.
printf 'tascflow\nblock 1 9 ; 1 8 ; 1 7 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > small_pair.hf
for signal in TERM HUP INT QUIT USR1 USR2 ALRM; do
  printf 'old grd\n' > t.grd
  printf 'old bcf\n' > t.bcf
  HF_FAIL_CALL=none HF_RAISE_CALL=rename HF_RAISE_NAME=t.grd HF_RAISE_SIGNAL="$(kill -l "$signal")" \
    LD_PRELOAD=$preload timeout "$run_wait" "$hexforge" -nogui i=small_pair.hf o=t < /dev/null > out.txt 2>&1
  status=$?
  what="SIG$signal as the TASCflow pair is put in place"
  grd=new bcf=new
  [ "$(cat t.grd)" = 'old grd' ] && grd=old
  [ "$(cat t.bcf)" = 'old bcf' ] && bcf=old
  if [ "$grd" != new ] || [ "$bcf" != new ]; then
    fail "$what left the $grd t.grd beside the $bcf t.bcf"
  else
    check "$what leaves both files new" out.txt $status $((128 + $(kill -l "$signal"))) \
      '^(Termination request|Control\+C|Control\+Break) received$'
  fi
  left=$(compgen -G '.t.*') && fail "$what left $left" && rm -f .t.*
done
printf 'tascflow\nblock 1 81 ; 1 81 ; 1 81 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > pair.hf
# Both new files are synced while unnamed and then named one right after the
# other: the .bcf's new file gets its name only after the .grd's has one, so
# its hidden name no longer waits out the .grd's sync, when a SIGKILL would
# leave it. The names' order as the folder's events (inotify) give it.
printf 'old grd\n' > t.grd
printf 'old bcf\n' > t.bcf
"$hexforge" -nogui i=pair.hf o=t < /dev/null > out.txt 2>&1 &
pid=$!
order=$(python3 - "$pid" "$run_wait" <<'EOF'
import ctypes, os, select, struct, sys, time
libc = ctypes.CDLL(None, use_errno=True)
IN_CREATE, IN_MOVED_TO = 0x100, 0x80
fd = libc.inotify_init1(os.O_NONBLOCK)
libc.inotify_add_watch(fd, b".", IN_CREATE | IN_MOVED_TO)
pid, named, deadline = int(sys.argv[1]), [], time.monotonic() + float(sys.argv[2])
def running():  # the run is not this script's child: a zombie has ended
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False
while time.monotonic() < deadline:
    alive = running()
    if select.select([fd], [], [], 0.1)[0]:
        data = os.read(fd, 65536)
        at = 0
        while at < len(data):
            _, mask, _, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16:at + 16 + length].rstrip(b"\0").decode()
            at += 16 + length
            if mask & IN_CREATE and name.startswith((".t.grd.hf", ".t.bcf.hf")):
                named.append(name[3:6])
    elif not alive:
        break
print(" ".join(dict.fromkeys(named)))
EOF
)
wait "$pid"
check "the TASCflow pair written for the order of its names" out.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
case $order in
  "grd bcf") echo "ok - the .bcf's new file is named only once the .grd's is whole and named" ;;
  *) fail "the new files of the TASCflow pair were named in the order: ${order:-none seen}" ;;
esac
rm -f .t.*

# Standard output a pipe whose reader is gone before the run starts (a run
# piped into head): the run writes its grid as with a transcript, says once on
# standard error that the transcript stopped, and ends as it would.
printf 'cfx4\nblock 1 9 ; 1 8 ; 1 7 ; 0 1 ; 0 1.5 ; 0 2 ;\nendpart\nmerge\nwrite\n' > small.hf
timeout "$run_wait" "$hexforge" -nogui i=small.hf o=ref.hf < /dev/null > ref.txt 2>&1
check "a grid written with its transcript" ref.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
mkfifo out.fifo
exec 3<> out.fifo 4> out.fifo
exec 3<&-
timeout "$run_wait" "$hexforge" -nogui i=small.hf o=g.hf < /dev/null >&4 2> err.txt
status=$?
exec 4>&-
rm out.fifo
check "a run without a reader of its transcript goes on" err.txt $status 0 \
  '^Hexforge: standard output cannot be written \(Broken pipe\): the transcript stops here, the run goes on$'
[ "$(wc -l < err.txt)" -eq 1 ] || fail "the stopped transcript is said once: $(cat err.txt)"
cmp -s g.hf ref.hf || fail "a run without a reader of its transcript: g.hf is not the grid written with it"
no_hidden_left "a run without a reader of its transcript"
cp g.copy g.hf

# A file size limit (as batch queues set) below the grid's size: the write
# fails as on a full disk, is reported and counted, and the old grid file
# stays; the transcript, smaller than the limit, is whole.
# The grid (a 150 x 150 x 2 block, about 2 MB) is twice the limit, its
# scratch records less than it.
printf 'cfx4\nblock 1 150 ; 1 150 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > over_limit.hf
(ulimit -f 1000 && exec timeout "$run_wait" "$hexforge" -nogui i=over_limit.hf o=g.hf < /dev/null) > out.txt 2>&1
check "a grid past the file size limit is a write error" out.txt $? 1 \
  '^ error - cannot write grid file g\.hf' '^       0 OUTPUT FILE\(S\) WRITTEN$' '^       1 ERROR\(S\)$' \
  '^  ERROR TERMINATION$'
no_hidden_left "a grid past the file size limit"
unchanged g.hf g.copy "a grid past the file size limit"

# A file size limit below what a scratch file needs (the element records of
# a 40^3 block): the failed write, met when a read first puts the records
# written before it on the file, is said as a write error with its reason,
# counted, and the run ends with error termination, leaving no file.
printf 'cfx4\nblock 1 40 ; 1 40 ; 1 40 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > scratch_limit.hf
(ulimit -f 1000 && exec timeout "$run_wait" "$hexforge" -nogui i=scratch_limit.hf o=g.hf < /dev/null) > out.txt 2>&1
check "a scratch file past the file size limit is a write error" out.txt $? 1 \
  '^ Error : Write error on unit number +[0-9]+ \(iostat= +27\)$' '^   File too large$' '^       1 ERROR\(S\)$' \
  '^  ERROR TERMINATION$'
grep -q 'Read error' out.txt && fail "a scratch file past the file size limit is reported as a read error"
no_hidden_left "a scratch file past the file size limit"
unchanged g.hf g.copy "a scratch file past the file size limit"
[ -n "$(ls -A "$TMPDIR")" ] && fail "a scratch file past the file size limit left in TMPDIR: $(ls -A "$TMPDIR")"

# SIGTERM during a picture of a PostScript family: the pictures drawn before
# are whole, the one being drawn is removed (its number free for the next
# run), and a file of the family's name the run did not write is kept.
# whole_picture FILE: the picture ends with its trailer.
whole_picture() { grep -q '^showpage' "$1" && [ "$(tail -c 6 "$1")" = '%%EOF' ]; }
mkdir pictures
cd pictures || exit 1
printf 'old picture\n' > pic002
cp pic002 ../pic002.copy
{
  printf 'block 1 40 ; 1 40 ; 1 40 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\npostscri pic\n'
  for _ in 1 2 3 4 5 6; do printf 'disp\n'; done
  printf 'end\n'
} > many.hf
printf 'block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\npostscri pic\ndisp\nend\n' > one.hf
# The signal comes the moment pic003 has its name, raised by the run itself.
HF_FAIL_CALL=none HF_RAISE_CALL=link HF_RAISE_NAME=pic003 HF_RAISE_SIGNAL=15 LD_PRELOAD=$preload \
  timeout "$run_wait" "$hexforge" -nogui i=many.hf < /dev/null > ../out.txt 2>&1
check "SIGTERM during a picture ends the run" ../out.txt $? 143 '^Termination request received$'
whole_picture pic003 || fail "SIGTERM during a picture: pic003, named before it, is not whole"
unchanged pic002 ../pic002.copy "SIGTERM during a picture"
whole_picture pic001 || fail "SIGTERM during a picture: pic001, drawn before, is not whole"
# A name of the family is seen only when its picture is whole: the signal
# goes at the moment the first new name is seen, which must then be whole.
# The pictures (of a 150^3 block, about 10 MB) take long enough to write
# that one written under its name is seen cut first.
rm -f pic001 pic003 pic00[4-9]
printf 'block 1 150 ; 1 150 ; 1 150 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\npostscri pic\ndisp\ndisp\nend\n' > large.hf
"$hexforge" -nogui i=large.hf < /dev/null > ../out.txt 2>&1 &
pid=$!
seen=$(await_file "$pid" 'pic00[13-9]')
whole=0
[ -n "$seen" ] && whole_picture "$seen" && whole=1
kill -s TERM "$pid" 2>/dev/null
wait "$pid"
if [ -z "$seen" ]; then
  fail "a picture seen under its name: none was seen"
elif [ "$whole" = 1 ]; then
  echo "ok - a picture is seen under its name only when whole"
else
  fail "a picture seen under its name: $seen was not whole when seen"
fi
for f in pic*; do
  [ "$f" = pic002 ] || whole_picture "$f" || fail "SIGTERM as a picture is named left $f cut ($(wc -c < "$f") bytes)"
done
for f in pic*; do
  [ "$f" = pic002 ] || whole_picture "$f" || fail "SIGTERM during a picture left $f cut ($(wc -c < "$f") bytes)"
done
# The next run draws the first free number: the family has no gap.
timeout "$run_wait" "$hexforge" -nogui i=one.hf < /dev/null > ../out.txt 2>&1
check "the next run of the family" ../out.txt $? 0 '^  NORMAL TERMINATION$'
count=$(compgen -G 'pic[0-9][0-9][0-9]' | wc -l)
for ((n = 1; n <= count; ++n)); do
  f=$(printf 'pic%03d' "$n")
  [ "$f" = pic002 ] || whole_picture "$f" || fail "after the next run of the family $f is not a whole picture"
done
unchanged pic002 ../pic002.copy "the next run of the family"
cd .. || exit 1

[ -n "$(ls -A "$TMPDIR")" ] && fail "left in TMPDIR: $(ls -A "$TMPDIR")"
[ "$failures" -eq 0 ]
