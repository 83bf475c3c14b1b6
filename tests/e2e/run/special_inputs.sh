#!/usr/bin/env bash
# Input that no checked-in transcript can stand for: FIFOs written by another
# process, standard input as the command file, input without line ends, a
# terminal, and signals that end a run.
#
#   special_inputs.sh HEXFORGE HEXFORGE_STORE_TOOL
#
# Each check prints "ok - what" or "not ok - what" with the transcript; the
# script fails when one check did. Every run has a time limit, so a hang is a
# failure, not a stuck test.
set -uo pipefail
hexforge=$1
store_tool=$2
here=$(cd "$(dirname "$0")" && pwd)

check_tmpdir_clean=1
# shellcheck source=check_lib.sh
source "$here/check_lib.sh"

printf 'dc 6*7\nmerge\nend\n' > model.hf

# A HEXFORGE_THREADS value that is no count warns with the count used (every
# core, so the number depends on the machine); a valid threads= wins over it.
HEXFORGE_THREADS=x timeout 30 "$hexforge" -nogui i=model.hf < /dev/null > out.txt 2>&1
check "an invalid HEXFORGE_THREADS warns" out.txt $? 0 \
  '^ Hexforge : Warning : Invalid HEXFORGE_THREADS value \(1 to 1024\)$' \
  '^            Using Thread Count : [1-9][0-9]*$' '^  NORMAL TERMINATION$'
HEXFORGE_THREADS=x timeout 30 "$hexforge" -nogui threads=3 i=model.hf < /dev/null > out.txt 2>&1
check "threads= is read before HEXFORGE_THREADS" out.txt $? 0 '^  NORMAL TERMINATION$'
grep -q 'Warning' out.txt && fail "threads=3 with HEXFORGE_THREADS=x warns"

# A FIFO as the command file, written by another process.
mkfifo commands.fifo
(printf 'dc 2+3\nmerge\nend\n' > commands.fifo) &
timeout 30 "$hexforge" -nogui i=commands.fifo < /dev/null > out.txt 2>&1
check "a FIFO command file" out.txt $? 0 '^ =  5\.000000E\+00$' '^  NORMAL TERMINATION$'

# A FIFO named by "include".
mkfifo include.fifo
printf 'include include.fifo\ndc 1+1\nmerge\nend\n' > includes_fifo.hf
(printf 'dc 4+4\n' > include.fifo) &
timeout 30 "$hexforge" -nogui i=includes_fifo.hf < /dev/null > out.txt 2>&1
check "a FIFO INCLUDE file" out.txt $? 0 '^ =  8\.000000E\+00$' '^ =  2\.000000E\+00$' '^  NORMAL TERMINATION$'

# A FIFO in place of the preferences file is not read: no writer is waited
# for, and the run goes on with the default settings.
mkdir -p "$HOME/.hexforge"
mkfifo "$HOME/.hexforge/options"
timeout 30 "$hexforge" -nogui i=model.hf < /dev/null > out.txt 2>&1
check "a FIFO as the preferences file" out.txt $? 0 '^ HEXFORGE VERSION' '^ =  4\.200000E\+01$' \
  '^  NORMAL TERMINATION$'
rm -f "$HOME/.hexforge/options"

# "i=/dev/stdin" on a pipe, and a pipe without "i=": both are command files.
printf 'dc 3*3\nmerge\nend\n' | timeout 30 "$hexforge" -nogui i=/dev/stdin > out.txt 2>&1
check "i=/dev/stdin on a pipe" out.txt $? 0 '^ =  9\.000000E\+00$' '^  NORMAL TERMINATION$'
printf 'bogus\nmerge\nend\n' | timeout 30 "$hexforge" -nogui > out.txt 2>&1
check "an error on piped standard input ends the run" out.txt $? 1 \
  'bogus    is not a recognized command' '^standard input$' '^  ERROR TERMINATION$'

# Input without line ends is given up, never read for ever.
timeout 30 "$hexforge" -nogui < /dev/zero > out.txt 2>&1
check "standard input on /dev/zero" out.txt $? 1 'line of more than 65536 characters' \
  '^  ERROR TERMINATION$'
timeout 30 "$hexforge" -nogui i=model.hf < /dev/zero > out.txt 2>&1
check "the console on /dev/zero after the command file" out.txt $? 0 '^ =  4\.200000E\+01$' '^  NORMAL TERMINATION$'
head -c 70000 /dev/zero | tr '\0' 'x' > endless.hf
timeout 30 "$hexforge" -nogui i=endless.hf < /dev/null > out.txt 2>&1
check "a command file line of 70000 characters" out.txt $? 1 'line of more than 65536 characters' \
  '^endless.hf$' '^  ERROR TERMINATION$'

# Data files of the surface readers come through the opener of command files
# too: a FIFO is read to its end (a binary STL without a size to check its
# count against), and a text STL without "endsolid" is said to end early.
facets=$here/../facets
plate() {
  printf 'solid plate\n'
  printf 'facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 1 1 0\n endloop\nendfacet\n'
  printf 'facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 1 0\n  vertex 0 1 0\n endloop\nendfacet\n'
}
cp "$facets/HalfDonut.stl" donut.stl
mkfifo plate.fifo donut.fifo
printf 'sd 1 stl plate.fifo ;\nsd 2 bstl donut.fifo ;\nsdinfo\nmerge\nend\n' > fifo_data.hf
(plate > plate.fifo; cat donut.stl > donut.fifo) &
timeout 30 "$hexforge" -nogui i=fifo_data.hf < /dev/null > out.txt 2>&1
check "STL data files from FIFOs" out.txt $? 0 \
  '^ warning - STL file ends without endsolid after       2 facets$' '^  NORMAL TERMINATION$'

# "wrvpsd" and "saveiges" never write over a file the run reads: the command
# file, an INCLUDE file, the IGES file of the model. The file stays as it was.
plate > plate.stl
printf 'sd 1 stl plate.stl ;\nwrvpsd 1 plate writes.hf plate.ele\nmerge\nend\n' > writes.hf
cp writes.hf writes.copy
timeout 30 "$hexforge" -nogui i=writes.hf < /dev/null > out.txt 2>&1
check "wrvpsd over the command file is refused" out.txt $? 1 \
  '^ error - cannot write over a file that this run reads$' '^   file=writes.hf$' '^  ERROR TERMINATION$'
unchanged writes.hf writes.copy "wrvpsd over the command file"
printf 'sd 1 stl plate.stl ;\nwrvpsd 1 plate plate.nod inc.hf\n' > inc.hf
cp inc.hf inc.copy
printf 'include inc.hf\nmerge\nend\n' > includes.hf
timeout 30 "$hexforge" -nogui i=includes.hf < /dev/null > out.txt 2>&1
check "wrvpsd over an INCLUDE file is refused" out.txt $? 1 \
  '^ error - cannot write over a file that this run reads$' '^   file=inc.hf$'
unchanged inc.hf inc.copy "wrvpsd over an INCLUDE file"
cp "$facets/../iges_files/118-000.igs" model.igs
cp model.igs model.copy
printf 'igesfile model.igs\nsaveiges model.igs\nmerge\nend\n' > cache.hf
timeout 30 "$hexforge" -nogui i=cache.hf < /dev/null > out.txt 2>&1
check "saveiges over the IGES file read is refused" out.txt $? 1 \
  '^ error - cannot write over a file that this run reads$' '^   file=model.igs$'
unchanged model.igs model.copy "saveiges over the IGES file read"

# A write that fails (here past a file size limit, as on a full disk) is
# counted as an error, and leaves the files of those names as they were.
printf 'old\n' > donut.nod
printf 'old\n' > donut.ele
cp donut.nod donut.copy
printf 'sd 1 bstl donut.stl ;\nwrvpsd 1 donut donut.nod donut.ele\nmerge\nend\n' > full.hf
(ulimit -f 4; trap '' XFSZ; exec timeout 30 "$hexforge" -nogui i=full.hf < /dev/null) 2>&1 | cat > out.txt
check "a failed wrvpsd write is counted" out.txt "${PIPESTATUS[0]}" 1 '^ Error : Write error on unit number  33' \
  '^ error - cannot write file donut.nod$' '^       1 ERROR\(S\)$'
unchanged donut.nod donut.copy "a failed wrvpsd write"
unchanged donut.ele donut.copy "a failed wrvpsd write"
printf 'old\n' > model.bin
cp model.bin bin.copy
printf 'igesfile model.igs\nigessd 1 1 1 ;\nsaveiges model.bin\nmerge\nend\n' > full_cache.hf
(ulimit -f 4; trap '' XFSZ; exec timeout 30 "$hexforge" -nogui i=full_cache.hf < /dev/null) 2>&1 | cat > out.txt
check "a failed saveiges write is counted" out.txt "${PIPESTATUS[0]}" 1 '^ Error : Write error on unit number  58' \
  '^ error - cannot write IGES binary file$' '^       1 ERROR\(S\)$'
unchanged model.bin bin.copy "a failed saveiges write"
if ls -A | grep -q '^\.donut\|^\.model'; then
  echo "not ok - a failed write left $(ls -A | grep '^\.donut\|^\.model')"
  failures=$((failures + 1))
fi

# Typed input on a terminal keeps the console: an error is shown, the rest of
# the line dropped, and the run goes on.
if command -v script > /dev/null; then
  printf 'bogus\nmerge\nend\n' > typed.txt
  timeout 30 script -qec "'$hexforge' -nogui" /dev/null < typed.txt > out.txt 2>&1
  check "typed errors at a terminal" out.txt $? 0 'bogus    is not a recognized command' \
    'NORMAL TERMINATION'
else
  echo "ok - typed errors at a terminal # skip: no script(1)"
fi

# Signals: every line written before the signal is in the transcript, and the
# copy of a command file taken from a store is never left in TMPDIR. The run
# waits in the open of a FIFO that no one writes, its output not flushed by
# any read of the console.
mkfifo silent.fifo
printf 'dc 6*7\ninclude silent.fifo\n' > waits.hf
"$store_tool" model.hf store.bin waits=waits.hf > /dev/null || echo "not ok - building a store"
for signal in TERM INT KILL; do
  HEXFORGE_STORE="$work/store.bin" "$hexforge" -nogui i=waits < /dev/null > out.txt 2>&1 &
  pid=$!
  # The open of the FIFO is the wait: its process is blocked there.
  for _ in $(seq 300); do
    case $(cat "/proc/$pid/wchan" 2>/dev/null) in wait_for_partner | fifo_open) break ;; esac
    sleep 0.1
  done
  left=$(ls -A "$TMPDIR")
  kill -s "$signal" "$pid"
  wait "$pid" 2>/dev/null
  status=$?
  if [ -n "$left" ]; then
    echo "not ok - SIG$signal: a file in TMPDIR while the run waits: $left"
    failures=$((failures + 1))
  fi
  case $signal in
    TERM) check "SIGTERM keeps the transcript" out.txt $status 143 '^ HEXFORGE VERSION' \
            '^ =  4\.200000E\+01$' '^Termination request received$' ;;
    INT) check "SIGINT keeps the transcript" out.txt $status 130 '^ =  4\.200000E\+01$' \
           '^Control\+C received$' ;;
    KILL) check "kill -9 leaves no copy behind" out.txt $status 137 ;;
  esac
done

[ "$failures" -eq 0 ]
