#!/usr/bin/env bash
# A line typed into the command window past its 80 columns, as a person
# types it: the line runs in pieces of at most 80 columns, and where it was
# cut is said before the first piece runs. refused_rest: in a block, a line
# whose first command is refused (" error - illegal index direction") is
# dropped whole: its piece past the cut ("de 1 1 1 2 2 2 ; draw") never runs,
# so the block keeps its element through the merge ("info"); a "$" comment
# past the cut stays a comment to the end of its line. Then in the
# merge phase a long line of "distance" commands runs every piece, the one
# cut in two read across the cut. Standard output and the command window's rows
# (read back glyph by glyph) are both checked.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# arguments: the hexforge binary and the session.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "long_line_sessions.sh $session" xdotool xwininfo xwd python3
command_window=""

case $session in
  refused_rest)
    start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    sleep 0.5
    type_line 'block 1 2;1 2;1 2;0 1;0 1;0 1;'
    long='res 1 1 1 2 2 2 q 1.2 ; res 1 1 1 2 2 2 j 1.15000 ; res 1 1 1 2 2 2 k 0.95000 ; de 1 1 1 2 2 2 ; draw'
    [ ${#long} -eq 101 ] || fail "the long line is ${#long} characters"
    focus_command_window
    enter_line "$long"
    wait_for_text 'error - illegal index direction'
    sleep 0.5
    window_text "$command_window" refused
    keep_session_shot refused "long_lines_$session"
    window_shows refused 'warning - typed line longer than 80 columns: cut after column 80'
    window_shows refused 'error - illegal index direction'
    # The first piece is read and refused; its rest and the piece after the
    # cut are dropped.
    grep -qxF ' block>res 1 1 1 2 2 2 q 1.2 ; res 1 1 1 2 2 2 j 1.15000 ; res 1 1 1 2 2 2 k 0.95000 ; ' "$work/out" ||
      fail "the first piece was not read as typed: $(grep -F 'res 1 1 1' "$work/out" | head -n 1)"
    grep -qxF ' warning - typed line longer than 80 columns: cut after column 80' "$work/out" ||
      fail "the cut was not said on standard output"
    grep -qxF ' error - illegal index direction' "$work/out" || fail "the first command was not refused"
    grep -qF 'de 1 1 1 2 2 2 ; draw' <(grep -vF 'res 1 1 1' "$work/out") &&
      fail "the piece past the cut ran after the refusal: $(grep -F 'de 1 1 1' "$work/out")"
    # A "$" comment runs to the end of the typed line: past column 80 it is
    # still the comment, no cut is said, and its tail never runs.
    comment='res 1 1 1 2 2 2 i 1.2 $ a long comment typed on and on to pass the eighty columns of a line'
    [ ${#comment} -eq 91 ] || fail "the comment line is ${#comment} characters"
    type_line "$comment"
    window_text "$command_window" comment
    keep_session_shot comment "long_lines_$session"
    grep -qF 'keyword columns' "$work/comment.rows" "$work/out" &&
      fail "the comment's tail ran as a command: $(grep -F 'columns' "$work/out" | tr '\n' '|')"
    grep -qxF ' block>columns of a line' "$work/out" && fail "the comment's tail was read as a line"
    [ "$(grep -cF 'typed line longer than 80 columns' "$work/out")" -eq 1 ] ||
      fail "a cut was said inside the comment: $(grep -F 'typed line longer' "$work/out" | tr '\n' '|')"
    # What is typed next runs as typed: nothing of the long line is left.
    type_line 'endpart'
    type_line 'merge'
    type_line 'info'
    grep -qxF '         1 linear solids' "$work/out" ||
      fail "the block lost its element: $(grep -F 'linear solids' "$work/out")"
    # A long line that nothing refuses runs every piece; the cut falls
    # inside a command, which reads on into the next piece.
    type_line 'distance 0 0 0 3 4 0 ; distance 0 0 0 6 8 0 ; distance 0 0 0 9 12 0 ; distance 0 0 0 12 16 0 ; distance 0 0 0 15 20 0'
    grep -qxF ' warning - typed line longer than 80 columns: cut after column 79' "$work/out" ||
      fail "the second cut was not said"
    for d in 5.0 10.0 15.0 20.0 25.0; do
      grep -qE "^ distance = +$d\$" "$work/out" || fail "the distance $d was not answered: $(grep -F 'distance =' "$work/out")"
    done
    focus_command_window
    enter_line 'end' 15 0.5
    end_normally '"end"'
    ;;
  *) fail "unknown session $session" ;;
esac
echo "long_line_sessions.sh $session: passed"
