#!/usr/bin/env bash
# Writers against the files around them: a grid file never replaces a file
# the run has read, a signal during a write leaves no partial file beside the
# target, a grid file named as standard output goes into its pipe or socket
# or through its descriptor into the file it is redirected to, TASCflow files
# are refused a folder and say why a full disk failed them, and a picture
# that cannot be written leaves no cut or empty file.
#
#   hostile_writers.sh HEXFORGE
#
# Each check prints "ok - what" or "not ok - what" with the transcript; the
# script fails when one check did. Every run has a time limit.
set -uo pipefail
hexforge=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=check_lib.sh
source "$here/check_lib.sh"

block='block 1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;'

# A grid file over a file the run has read and closed: an INCLUDE file, the
# STL data file of a surface. Refused as over the command file; the files
# stay as they were.
printf 'c included\n' > inc.hf
cp inc.hf inc.copy
printf 'cfx4\ninclude inc.hf\n%s\nendpart\nmerge\nwrite\n' "$block" > over_include.hf
timeout 30 "$hexforge" -nogui i=over_include.hf o=inc.hf < /dev/null > out.txt 2>&1
check "a grid file over an INCLUDE file read is refused" out.txt $? 1 \
  '^ error - cannot write grid file inc\.hf$' '^   File read by this run$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
unchanged inc.hf inc.copy "a grid file over an INCLUDE file read"
cp "$here/../facets/Plate.stl" plate.stl
cp plate.stl plate.copy
printf 'cfx4\nsd 1 stl plate.stl ;\n%s\nendpart\nmerge\nwrite\n' "$block" > over_data.hf
timeout 30 "$hexforge" -nogui i=over_data.hf o=plate.stl < /dev/null > out.txt 2>&1
check "a grid file over the STL data file read is refused" out.txt $? 1 \
  '^ error - cannot write grid file plate\.stl$' '^   File read by this run$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
unchanged plate.stl plate.copy "a grid file over the STL data file read"
# The binary IGES cache that useiges read is kept as well.
cp "$here/../iges_files/118-000.igs" model.igs
printf 'igesfile model.igs\nsaveiges model.bin\nmerge\nend\n' > save_cache.hf
timeout 30 "$hexforge" -nogui i=save_cache.hf < /dev/null > out.txt 2>&1 || fail "saveiges model.bin: exit $?"
cp model.bin cache.copy
printf 'cfx4\nuseiges model.bin\n%s\nendpart\nmerge\nwrite\n' "$block" > over_cache.hf
timeout 30 "$hexforge" -nogui i=over_cache.hf o=model.bin < /dev/null > out.txt 2>&1
check "a grid file over the IGES cache read is refused" out.txt $? 1 '^ error - cannot write grid file model\.bin$'
unchanged model.bin cache.copy "a grid file over the IGES cache read"
# o= the command file itself, or a link to it: refused with the reason,
# the command file kept.
cp over_include.hf cmd.copy
ln -s over_include.hf to-cmd
for name in over_include.hf to-cmd; do
  timeout 30 "$hexforge" -nogui i=over_include.hf "o=$name" < /dev/null > out.txt 2>&1
  check "a grid file over the command file ($name) is refused with the reason" out.txt $? 1 \
    "^ error - cannot write grid file $name\$" '^   File read by this run$' '^       1 ERROR\(S\)$'
  unchanged over_include.hf cmd.copy "a grid file over the command file ($name)"
done
[ -L to-cmd ] || fail "the link to the command file is no longer a link"
rm to-cmd

# A grid file beside the files read is written.
timeout 30 "$hexforge" -nogui i=over_data.hf o=grid.hf < /dev/null > out.txt 2>&1
check "a grid file beside the files read is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'

# A signal while the grid file is written: the run ends with the signal's
# message, the old grid file is whole and no hidden partial file is left. The
# grid (a 72^3 block, about 17 MB) takes long enough to write that the
# new file is seen open before the write ends.
printf 'cfx4\nblock 1 72 ; 1 72 ; 1 72 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > big.hf
printf 'old grid\n' > g.hf
cp g.hf g.copy
for signal in TERM INT; do
  "$hexforge" -nogui i=big.hf o=g.hf < /dev/null > out.txt 2>&1 &
  pid=$!
  seen=$(await_new_file "$pid" .)
  if [ -n "$seen" ]; then kill -s "$signal" "$pid"; else kill -s KILL "$pid" 2>/dev/null; fi
  wait "$pid"
  status=$?
  if [ -z "$seen" ]; then
    fail "SIG$signal during a write: the write was never seen in progress (exit $status)"
    continue
  fi
  case $signal in
    TERM) check "SIGTERM during a write" out.txt $status 143 '^Termination request received$' ;;
    INT) check "SIGINT during a write" out.txt $status 130 '^Control\+C received$' ;;
  esac
  left=$(compgen -G '.g.hf*') && fail "SIG$signal during a write left $left" && rm -f .g.hf*
  unchanged g.hf g.copy "SIG$signal during a write"
  cp g.copy g.hf
done

# o= a symbolic link, as the shell's ">" takes it: a link to a file not made
# yet writes the file in its folder and stays a link; a link into a missing
# folder and a loop of links are refused with the reason, the links kept.
mkdir results
ln -s results/grid.g to-new
ln -s nowhere/grid.g to-missing
ln -s loop-b loop-a
ln -s loop-a loop-b
printf 'cfx4\n%s\nendpart\nmerge\nwrite\n' "$block" > small.hf
timeout 30 "$hexforge" -nogui i=small.hf o=to-new < /dev/null > out.txt 2>&1
check "a grid file through a link to a file not made yet" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
[ -L to-new ] || fail "a grid file through a link to a file not made yet: the link was replaced"
[ -s results/grid.g ] || fail "a grid file through a link to a file not made yet: results/grid.g was not written"
timeout 30 "$hexforge" -nogui i=small.hf o=to-missing < /dev/null > out.txt 2>&1
check "a grid file through a link into a missing folder is refused" out.txt $? 1 \
  '^ error - cannot write grid file to-missing$' "^   No such file or directory: the file's folder does not exist$"
timeout 30 "$hexforge" -nogui i=small.hf o=loop-a < /dev/null > out.txt 2>&1
check "a grid file through a loop of links is refused" out.txt $? 1 \
  '^ error - cannot write grid file loop-a$' '^   Too many levels of symbolic links$'
for l in to-new to-missing loop-a loop-b; do [ -L "$l" ] || fail "the link $l is no longer a link"; done
left=$(compgen -G '.*.hf*') && fail "the links left $left"

# o= standard output by its names (/dev/stdout, /dev/fd/1, /proc/self/fd/1,
# whose last link reads "pipe:[N]" or "socket:[N]"), into a pipe and into a
# socket: the grid is written into it as the shell's "> /dev/stdout" writes,
# with no hidden file and no rename, the transcript around it.
printf 'cfx4\n%s\nendpart\nmerge\nwrite\n' "$block" > to_stdout.hf
timeout 30 "$hexforge" -nogui i=to_stdout.hf o=ref.g < /dev/null > /dev/null 2>&1 || fail "the reference grid: exit $?"
# grid_in TRANSCRIPT: the grid file's lines as they stand in the transcript.
grid_in() { sed -n '/^\/\* GRID FILE FOR/,/LAST LINE OF GRID FILE/p' "$1"; }
for name in /dev/stdout /dev/fd/1 /proc/self/fd/1; do
  timeout 30 "$hexforge" -nogui i=to_stdout.hf "o=$name" < /dev/null 2>&1 | cat > out.txt
  check "a grid file into a pipe as o=$name" out.txt "${PIPESTATUS[0]}" 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  cmp -s <(grid_in out.txt) ref.g || fail "a grid file into a pipe as o=$name: the grid is not the one written to a file"
  python3 - "$hexforge" "$name" > out.txt <<'EOF'
import socket, subprocess, sys
ours, theirs = socket.socketpair()
run = subprocess.Popen([sys.argv[1], "-nogui", "i=to_stdout.hf", "o=" + sys.argv[2]], stdin=subprocess.DEVNULL,
                       stdout=theirs, stderr=subprocess.STDOUT)
theirs.close()
ours.settimeout(30)
got = b""
while chunk := ours.recv(65536):
    got += chunk
sys.stdout.write(got.decode(errors="replace"))
sys.exit(run.wait(timeout=30))
EOF
  check "a grid file into a socket as o=$name" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  cmp -s <(grid_in out.txt) ref.g || fail "a grid file into a socket as o=$name: the grid is not the one written to a file"
done
left=$(compgen -G '.*.hf*') && fail "the grids into standard output left $left"

# o= standard output or error by its names with the output redirected to a
# file (">> log", "> f" around other commands, "2>", a log since removed):
# the grid is written through the run's own descriptor where it stands, so
# the log keeps its earlier lines, the transcript and what the shell writes
# after the run, in order; nothing is made beside it.
# in_order FILE PATTERN...: each pattern matches a line after the last one's.
in_order() {
  local file=$1 at=0 n
  shift
  for pattern in "$@"; do
    n=$(tail -n +$((at + 1)) "$file" | grep -n -m1 -E -- "$pattern" | cut -d: -f1)
    [ -n "$n" ] || return 1
    at=$((at + n))
  done
}
for name in /dev/stdout /dev/fd/1 /proc/self/fd/1; do
  printf 'earlier\n' > log
  timeout 30 "$hexforge" -nogui i=to_stdout.hf "o=$name" < /dev/null >> log 2>&1
  check "a grid file into a log (>> log) as o=$name" log $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  cmp -s <(grid_in log) ref.g || fail "a grid file into a log as o=$name: the grid is not the one written to a file"
  in_order log '^earlier$' '^ creating CFX4 output file$' '^/\* GRID FILE FOR' 'LAST LINE OF GRID FILE' \
    '^  NORMAL TERMINATION$' || fail "a grid file into a log as o=$name: the log is not in order"
done
{ echo a; timeout 30 "$hexforge" -nogui i=to_stdout.hf o=/dev/stdout < /dev/null; echo "b $?"; } > log 2>&1
check "a grid file into the shell's output between two commands" log 0 0 '^b 0$'
cmp -s <(grid_in log) ref.g || fail "a grid file between two commands: the grid is not the one written to a file"
in_order log '^a$' '^/\* GRID FILE FOR' 'LAST LINE OF GRID FILE' '^  NORMAL TERMINATION$' '^b 0$' ||
  fail "a grid file between two commands: the output is not in order"
{ echo e >&2; timeout 30 "$hexforge" -nogui i=to_stdout.hf o=/dev/stderr < /dev/null; echo "f $?" >&2; } > out.txt 2> err.txt
check "a grid file into standard error (2> err) as o=/dev/stderr" out.txt 0 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
cmp -s err.txt <(echo e; cat ref.g; echo "f 0") || fail "a grid file into standard error: the file is not e, the grid, f 0"
exec 4> removed.log
rm removed.log
timeout 30 "$hexforge" -nogui i=to_stdout.hf o=/dev/stdout < /dev/null >&4 2>&1
status=$?
cat /dev/fd/4 > out.txt
exec 4>&-
check "a grid file into a removed log as o=/dev/stdout" out.txt $status 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
cmp -s <(grid_in out.txt) ref.g || fail "a grid file into a removed log: the grid is not the one written to a file"
left=$(compgen -G '*deleted*') && fail "a grid file into a removed log made $left"
# The run's own scratch file by its descriptor (the first the run opens) is
# refused as a file the run reads: no file named "... (deleted)" is made.
timeout 30 "$hexforge" -nogui i=to_stdout.hf o=/proc/self/fd/3 < /dev/null > out.txt 2>&1 3>&-
check "a grid file over the run's scratch file is refused" out.txt $? 1 \
  '^ error - cannot write grid file /proc/self/fd/3$' '^   File read by this run$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
[ -n "$(ls -A "$TMPDIR")" ] && fail "a grid file over the run's scratch file left $(ls -A "$TMPDIR")"
left=$(compgen -G '.*.hf*') && fail "the grids into held files left $left"

# The BCF file named by a link to a descriptor of the run, the GRD being
# written among them: each is refused as a file of the run's own, and no
# GRD is left. The run starts with no descriptor but 0 to 2, and the links
# go past the last it holds (no such file), so that the GRD's is tried.
printf 'tascflow\n%s\nendpart\nmerge\nwrite\n' "$block" > held.hf
past_the_last=0
for n in $(seq 3 40); do
  ln -sfn "/proc/self/fd/$n" held.bcf
  (for fd in /proc/"$BASHPID"/fd/*; do m=${fd##*/}; [ "$m" -gt 2 ] && eval "exec $m>&-"; done
   exec timeout 30 "$hexforge" -nogui i=held.hf o=held < /dev/null > out.txt 2>&1)
  status=$?
  if grep -qx ' Could not open file: held\.bcf: No such file or directory' out.txt; then
    past_the_last=1
    [ "$status" -eq 1 ] || fail "TASCflow files with the BCF a link to no descriptor ($n): exit $status"
  else
    check "TASCflow files with the BCF a link to descriptor $n of the run are refused" out.txt $status 1 \
      '^ Could not open file: held\.bcf: File read by this run$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
  fi
  [ -e held.grd ] && fail "TASCflow files with the BCF a link to descriptor $n left held.grd" && rm held.grd
  [ -L held.bcf ] || fail "TASCflow files with the BCF a link to descriptor $n: held.bcf is no longer a link"
done
[ "$past_the_last" -eq 1 ] || fail "the BCF links did not go past the run's last descriptor"
rm held.bcf
left=$(compgen -G '.*.hf*') && fail "the BCF links to descriptors left $left"

# TASCflow files named after a folder ("sl/") are refused as a CFX4 grid
# file over a folder is, instead of writing the hidden sl/.grd and sl/.bcf.
mkdir sl
printf 'tascflow\n%s\nendpart\nmerge\nwrite\n' "$block" > pair.hf
timeout 30 "$hexforge" -nogui i=pair.hf o=sl/ < /dev/null > out.txt 2>&1
check "TASCflow files named after a folder are refused" out.txt $? 1 '^ error - cannot write grid file sl/$' \
  '^   Is a directory$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
[ -z "$(ls -A sl)" ] || fail "TASCflow files named after a folder wrote $(ls -A sl)"
# TASCflow files onto a full disk (a .grd that is /dev/full) say why.
ln -s /dev/full full.grd
printf 'tascflow\nblock 1 12 ; 1 12 ; 1 12 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\nmerge\nwrite\n' > full_pair.hf
timeout 30 "$hexforge" -nogui i=full_pair.hf o=full < /dev/null > out.txt 2>&1
check "TASCflow files onto a full disk say why" out.txt $? 1 '^ Unable to write GRD file\.$' \
  '^ Could not write file: full\.grd: No space left on device$' '^       0 OUTPUT FILE\(S\) WRITTEN$'
[ -L full.grd ] || fail "TASCflow files onto a full disk: full.grd is no longer a link"
[ -e full.bcf ] && fail "TASCflow files onto a full disk left full.bcf"
rm full.grd

# Pictures onto a full disk (a file size limit stands for it): every picture
# fails with its reason and is counted, and no cut or empty picture file
# stays.
mkdir pictures
printf '%s\nendpart\nmerge\npostscri pic\ndisp\ndisp\ndisp\nend\n' "$block" > pictures/full.hf
(cd pictures && ulimit -f 4 && trap '' XFSZ && exec timeout 30 "$hexforge" -nogui i=full.hf < /dev/null) > out.txt 2>&1
check "pictures onto a full disk are counted" out.txt $? 1 '^ error - cannot write PostScript file pic001$' \
  '^ error - cannot write PostScript file pic003$' '^   File too large$' '^       3 ERROR\(S\)$'
left=$(cd pictures && ls | grep -v -x full.hf)
[ -z "$left" ] || fail "pictures onto a full disk left: $left"

[ -n "$(ls -A "$TMPDIR")" ] && fail "left in TMPDIR: $(ls -A "$TMPDIR")"
[ "$failures" -eq 0 ]
