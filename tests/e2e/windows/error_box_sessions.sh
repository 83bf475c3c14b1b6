#!/usr/bin/env bash
# A command file that stops on an error in a run with windows: the box
# "Hexforge Error" shows its advice and the error's lines (the message, the
# line number, file and text of the line), which a person can read before
# any command window opened; Return on the box ends the run with status 1.
# file_error: without a window manager; file_error_wm: under twm.
# missing_file: a command file that does not exist; the box and standard
# error name it and why, as they do an error inside a file. missing_tmpdir:
# a scratch folder (TMPDIR) that is not there; the box and standard error
# name the scratch file's unit, the folder and why. long_path: an
# error in a long line of a command file named by a 90-character path, on a
# 1024 x 768 screen: the box stays on the screen, its lines wrapped, the
# faulty end of the line in view.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# arguments: the hexforge binary and the session.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "error_box_sessions.sh $session" xdotool xwininfo python3

# The box's geometry, on the screen (1024 x 768) whole.
box_on_screen() {
  local l t w h
  read -r l t w h < <(geometry "$box")
  [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ $((l + w)) -le 1024 ] && [ $((t + h)) -le 768 ] ||
    fail "the box ($w x $h at $l, $t) leaves the 1024 x 768 screen"
}
# end_on_return: Return on the box ends the program with status 1.
end_on_return() {
  focus_window "$box"
  xdotool key Return
  local end=$((SECONDS + session_wait))
  while kill -0 "$program" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
  kill -0 "$program" 2>/dev/null && fail "the program did not end after Return on the box"
  wait "$program"
  local status=$?
  program=""
  [ "$status" -eq 1 ] || fail "exit status $status after the box"
}

# start_apart ENV... -- ARGS...: the program in the work folder with standard
# error apart from standard output (which has the lines already); waits for
# the error box and reads it.
start_apart() {
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
  (cd "$work" && exec env HOME="$work" HEXFORGE_REPORT_DISPLAY=1 "${envs[@]}" "$binary" "$@" \
    </dev/null >"$work/out" 2>"$work/err") &
  program=$!
  wait_window box 'Hexforge Error' --onlyvisible
  sleep 0.5
  window_text "$box" box dark
  keep_session_shot box "error_box_${session}"
}

# standard_error_has LINE...: each line stands whole in standard error.
standard_error_has() {
  local line
  for line in "$@"; do
    grep -qxF -- "$line" "$work/err" || fail "standard error lacks \"$line\": $(cat "$work/err")"
  done
}

case $session in
  file_error) ;;
  file_error_wm) start_twm ;;
  missing_file)
    start_apart -- nosuchfile.hf
    window_shows box 'Consult the Console Window'
    window_shows box 'Hexforge : Error : Cannot open specified input file'
    window_shows box '(file = nosuchfile.hf)'
    window_shows box 'No such file or directory'
    end_on_return
    grep -qx '  ERROR TERMINATION' "$work/out" || fail "no error termination"
    standard_error_has ' Hexforge : Error : Cannot open specified input file' \
      '                    (file = nosuchfile.hf)' '                    No such file or directory'
    echo "error_box_sessions.sh $session: passed"
    exit 0
    ;;
  missing_tmpdir)
    # A scratch folder that is not there: the first scratch file of the
    # run cannot be made.
    printf 'block 1 2;1 2;1 2;0 1;0 1;0 1;\nmerge\nend\n' >"$work/c.hf"
    start_apart TMPDIR=./no_such_scratch_folder -- c.hf
    window_shows box 'Consult the Console Window'
    window_shows box 'Hexforge : Error : Cannot create temporary file'
    window_shows box '(unit = 87)'
    window_shows box './no_such_scratch_folder: No such file or directory'
    end_on_return
    grep -qx '  ERROR TERMINATION' "$work/out" || fail "no error termination"
    standard_error_has ' Hexforge : Error : Cannot create temporary file' '                    (unit = 87)' \
      '                    ./no_such_scratch_folder: No such file or directory'
    echo "error_box_sessions.sh $session: passed"
    exit 0
    ;;
  long_path)
    long=$work/a_folder_whose_long_name_makes_the_path_of_the_command_file_ninety_characters
    long=${long:0:85}  # and "/c.hf": 90 characters
    [ ${#long} -eq 85 ] || fail "the folder $long is not 85 characters"
    mkdir -p "$long"
    printf 'c a block, then a long line whose last keyword is none\nblock 1 3;1 3;1 3;0 1;0 1;0 1;\n%s\nmerge\nend\n' \
      'mate 1  mate 1  mate 1  mate 1  mate 1  mate 1  mate 1  mate 1  nosuch 1 2' >"$long/c.hf"
    start_program "$binary" "i=$long/c.hf"
    wait_window box 'Hexforge Error' --onlyvisible
    sleep 0.5
    box_on_screen
    window_text "$box" box dark
    keep_session_shot box "error_box_${session}"
    window_shows box 'error - keyword nosuch   is not a recognized command'
    # The place is wrapped: its start, then the path after a folder, then
    # the line with its faulty end.
    grep -qF 'line 3 of ' "$work/box.rows" || fail "the box does not name the line: $(tr '\n' '|' <"$work/box.rows")"
    grep -qE 'c\.hf:( |$)' "$work/box.rows" || fail "the box does not show the file: $(tr '\n' '|' <"$work/box.rows")"
    grep -qE 'nosuch 1 2$' "$work/box.rows" || fail "the faulty end of the line is not in the box: $(tr '\n' '|' <"$work/box.rows")"
    end_on_return
    grep -qxF "line 3 of $long/c.hf: mate 1  mate 1  mate 1  mate 1  mate 1  mate 1  mate 1  mate 1  nosuch 1 2" "$work/out" ||
      fail "standard error does not name the line whole"
    echo "error_box_sessions.sh $session: passed"
    exit 0
    ;;
  *) fail "unknown session $session" ;;
esac
printf 'c a block, then a keyword that is none\nblock 1 3;1 3;1 3;0 1;0 1;0 1;\nnosuch 1 2\nmerge\nend\n' >"$work/c.hf"
start_program "$binary" i=c.hf
wait_window box 'Hexforge Error' --onlyvisible
sleep 0.5
window_text "$box" box dark
keep_session_shot box "error_box_${session}"
window_shows box 'Consult the Console Window'
window_shows box 'And/Or the Session File'
window_shows box 'error - keyword nosuch   is not a recognized command'
window_shows box 'line 3 of c.hf: nosuch 1 2'
grep -q 'Control Phase' <(xdotool search --onlyvisible --name '.*' getwindowname %@ 2>/dev/null) &&
  fail "a command window is open beside the box"

focus_window "$box"
xdotool key Return
end=$((SECONDS + session_wait))
while kill -0 "$program" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not end after Return on the box"
wait "$program"
status=$?
program=""
[ "$status" -eq 1 ] || fail "exit status $status after the box"
grep -qx '  ERROR TERMINATION' "$work/out" || fail "no error termination"
grep -qx 'line 3 of c.hf: nosuch 1 2' "$work/out" || fail "standard error does not name the line"
echo "error_box_sessions.sh $session: passed"
