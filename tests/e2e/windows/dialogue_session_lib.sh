# shellcheck shell=bash
# Steps shared by the dialogue sessions (sourced after session_lib.sh and
# session_begin): screenshots kept under a name with $shot_prefix, the lit
# green of the field cursor counted, the pointer and the keyboard moved into
# a window, keys typed into the dialogue. The scripts set $command_window and
# $dialogue to the window ids.

keep_shot() {
  [ -n "${HEXFORGE_SESSION_SHOTS:-}" ] || return 0
  keep_png "$work/shot.xwd" "$HEXFORGE_SESSION_SHOTS/${shot_prefix}_$1.png"
}
# Pixels of a lit shade of green (that channel above 95 and twice each other
# one) in a screenshot: the field cursor of the dialogue.
count_green() {
  local width height
  read -r width height < <(pixels "$1" size)
  pixels "$1" colours 0 0 "$width" "$height" 1000 |
    awk '{ split($1, c, ","); if (c[2] > 95 && c[2] > 2 * c[1] && c[2] > 2 * c[3]) n += $2 } END { print n + 0 }'
}
# The pointer into the middle of a window, and the keyboard to it (without
# --sync: a pointer already there would make xdotool wait for a motion that
# never comes).
point_into() {
  local l t w h
  read -r l t w h < <(geometry "$1")
  xdotool mousemove $((l + w / 2)) $((t + h / 2))
  xdotool windowfocus "$1" 2>/dev/null
  sleep 0.3
}
focus_command_window() { point_into "$command_window"; }
# Keys into the dialogue window: each argument is typed, "Return",
# "BackSpace" and "ctrl+..." are pressed as keys.
dialogue_keys() {
  point_into "$dialogue"
  local k
  for k in "$@"; do
    case $k in
      Return | BackSpace | ctrl+*) xdotool key "$k" ;;
      *) xdotool type --delay 20 "$k" ;;
    esac
    sleep 0.2
  done
  sleep 0.3
}
