#!/usr/bin/env bash
# The example jobs typed or pasted into an interactive shell at a terminal (a
# pseudo-terminal of script(1)), where the program's standard input is the
# terminal: a job that does not end its own run reads the lines that follow
# it, which were meant for the shell. Sessions:
#   readme_block   the README's example lines pasted as one block at the root
#                  of a copy of the repository: every job ends normally, no
#                  line reaches the program (" is not a recognized command")
#                  and none the shell that was meant for the program
#   each_example   every command file of examples/, run from examples/ as
#                  the README runs them and followed by a line for the shell:
#                  each ends its own run; those the README says stop at
#                  "interrupt" wait there for "resume", then run to their end
#   typed_ahead    a job that stops at "interrupt" in the part phase and
#                  again in the merge phase, with "resume", "dc 4" and
#                  "resume" typed ahead for it and a line for the shell after
#                  them: the program takes its three lines and no more
#
#   pasted_at_terminal.sh HEXFORGE SESSION
set -uo pipefail
hexforge=$(readlink -f "$1")
session=$2
here=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$here/../../../examples" && pwd)
readme=$here/../../../README.md
command -v script >/dev/null || { echo "script (util-linux) is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A copy of the repository's layout: examples/ beside build/hexforge.
repo=$work/repo
mkdir -p "$repo/build" "$repo/home"
cp -r "$examples" "$repo/examples"
ln -s "$hexforge" "$repo/build/hexforge"

# at_terminal NAME: the lines of $work/NAME.typed typed ahead into an
# interactive bash at a pseudo-terminal in $repo, all before the first job
# reads anything (as a paste arrives); its screen goes to $work/NAME.screen.
# The typed lines end with a stopper after the shell's "exit": the lines
# that end a program left reading the terminal in the control or the merge
# phase ("merge", "end") and an "exit" for the shell after it, so that such
# a fault ends the session at once rather than at the time limit.
at_terminal() {
  printf '%s\n' merge end exit >>"$work/$1.typed"
  (cd "$repo" && env -u DISPLAY HOME="$repo/home" TERM=dumb \
    timeout 300 script -qec 'bash --norc --noprofile -i' /dev/null <"$work/$1.typed" >"$work/$1.screen" 2>&1)
  local status=$?
  [ "$status" -eq 0 ] || fail "$1: the session at the terminal ended with status $status"
  tr -d '\r' <"$work/$1.screen" >"$work/$1.text"
}
# no_stray_lines NAME: no line typed for the shell reached a program, and no
# line reached the shell that it does not know.
no_stray_lines() {
  grep -n 'is not a recognized command' "$work/$1.text" >&2 &&
    fail "$1: a line meant for the shell reached the program"
  grep -n -e 'command not found' -e 'syntax error' "$work/$1.text" >&2 &&
    fail "$1: a line reached the shell that it does not know"
  return 0
}

case $session in
  readme_block)
    awk '/^## Example jobs/ { section = 1; next }
         section && /^## / { exit }
         section && /^    / { sub(/^    /, ""); print; shown = 1; next }
         section && shown && NF { exit }' "$readme" >"$work/block.typed"
    jobs=$(wc -l <"$work/block.typed")
    [ "$jobs" -eq 3 ] || fail "the README's example jobs are not three lines: $(cat "$work/block.typed")"
    printf '%s\n' 'echo "the block ran: status $?"' exit >>"$work/block.typed"
    at_terminal block
    no_stray_lines block
    [ "$(grep -cx '  NORMAL TERMINATION' "$work/block.text")" -eq "$jobs" ] ||
      fail "the pasted block: not $jobs jobs ended normally: $(grep -c 'NORMAL TERMINATION' "$work/block.text")"
    grep -qx 'the block ran: status 0' "$work/block.text" ||
      fail "the shell did not reach the line after the block with status 0"
    [ -f "$repo/examples/channel_cfd.bcf" ] || fail "the pasted block wrote no channel_cfd.bcf"
    [ -f "$repo/examples/bracket001" ] || fail "the pasted block wrote no bracket001"
    ;;
  each_example)
    # The examples that stop at "interrupt" with their pictures or panel, as
    # the README says, and wait for "resume" at a terminal.
    waiting=" block_pictures plate_and_beams point_set_fit "
    for file in "$examples"/*.hf; do
      name=$(basename "$file" .hf)
      {
        echo "(cd examples && ../build/hexforge -nogui i=$name.hf)"
        [ "${waiting/ $name /}" != "$waiting" ] && echo resume
        echo "echo \"$name ran: status \$?\""
        echo exit
      } >"$work/$name.typed"
      at_terminal "$name"
      no_stray_lines "$name"
      [ "$(grep -cx '  NORMAL TERMINATION' "$work/$name.text")" -eq 1 ] ||
        fail "$name: the job did not end normally: $(grep -v '^ ' "$work/$name.text" | head -n 5)"
      grep -qx "$name ran: status 0" "$work/$name.text" ||
        fail "$name: the shell did not reach the line after the job with status 0"
    done
    ;;
  typed_ahead)
    printf '%s\n' 'block 1 2;1 2;1 2;0 1;0 1;0 1;' 'interrupt ;' endpart merge 'interrupt ;' 'dc 5' end \
      >"$repo/examples/typed_ahead.hf"
    printf '%s\n' '(cd examples && ../build/hexforge -nogui i=typed_ahead.hf)' resume 'dc 4' resume \
      'echo "the job ran: status $?"' exit >"$work/typed.typed"
    at_terminal typed
    no_stray_lines typed
    [ "$(grep -cx '  NORMAL TERMINATION' "$work/typed.text")" -eq 1 ] || fail "the job did not end normally"
    # The typed "dc 4" at the merge phase's prompt, then the file's "dc 5".
    grep -q ' merge> =  4.000000E+00$' "$work/typed.text" ||
      fail "\"dc 4\" was not read at the merge phase's prompt"
    [ "$(grep -c '=  4.000000E+00$' "$work/typed.text")" -eq 1 ] && [ "$(grep -c '=  5.000000E+00$' "$work/typed.text")" -eq 1 ] ||
      fail "the job did not answer \"dc 4\" and then \"dc 5\""
    grep -qx 'the job ran: status 0' "$work/typed.text" ||
      fail "the shell did not reach the line after the job with status 0"
    ;;
  *)
    fail "no session \"$session\""
    ;;
esac
exit $((failures > 0))
