#!/usr/bin/env bash
# The display connection as a person meets it. dropped_once: the program
# starts on a display that drops its first connection, as an X server does
# while it resets after its last client left (reset_once_proxy.py in front
# of the real display); it connects again, opens its command window and
# takes a typed "merge" and "end". dropped_once_wm: the same under twm. no_server: a
# display where no server answers; the program names the display and the
# cause on one line and runs its command file without windows. no_name: a
# DISPLAY that cannot name a display (no ":" and number) is told at once, with
# what it lacks, and never tried again; so are no_number, a host with no
# display number ("host:"), and no_host, a host the resolver does not know
# ("nosuchhost.invalid:0"), with the resolver's answer.
# Run under run_under_xvfb.sh with HEXFORGE_XVFB_SCREEN=1024x768x24;
# arguments: the hexforge binary and the session.
set -u
binary=$1
session=$2
# shellcheck source=session_lib.sh
source "$(dirname "$0")/session_lib.sh"
session_begin "display_connection_sessions.sh $session" xdotool xwininfo python3
real_display=$DISPLAY

# unused_display: a display number that neither a socket file nor an
# abstract socket claims.
unused_display() {
  local n=${real_display#:}
  n=$((n + 100))
  while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix; do
    n=$((n + 1))
  done
  echo "$n"
}
proxy_number=$(unused_display)

case $session in
  dropped_once | dropped_once_wm)
    [ "$session" = dropped_once_wm ] && start_twm
    python3 "$session_dir/reset_once_proxy.py" "$proxy_number" "${real_display#:}" 1 \
      "$work/proxy_ready" "$work/proxy_log" 2>"$work/proxy_err" &
    proxy=$!
    trap 'kill "$proxy" 2>/dev/null; session_cleanup' EXIT
    end=$((SECONDS + session_wait))
    until [ -s "$work/proxy_ready" ]; do
      kill -0 "$proxy" 2>/dev/null || fail "the proxy did not start: $(cat "$work/proxy_err")"
      [ "$SECONDS" -lt "$end" ] || fail "the proxy did not listen within $session_wait seconds"
      sleep 0.1
    done
    DISPLAY=:$proxy_number start_program "$binary"
    wait_window command_window 'Control Phase' --onlyvisible
    [ "$(head -n 1 "$work/proxy_log")" = dropped ] || fail "the first connection was not the program's"
    grep -qx forwarded "$work/proxy_log" || fail "the program did not connect again"
    grep -q '^Hexforge: the display' "$work/out" && fail "a retried connection was reported: $(grep '^Hexforge: the display' "$work/out")"
    shoot "$command_window" "$work/command.xwd"
    keep_session_shot command "display_${session}"
    [ "$(count_in_shot "$work/command.xwd" lit)" -gt 0 ] || fail "the command window shows nothing"
    focus_window "$command_window"
    enter_line 'merge' 15 0.5
    enter_line 'end' 15 0.5
    end_normally '"end"'
    grep -qx 'hexforge: display x11' "$work/out" || fail "the program did not report the X11 display"
    ;;
  no_server)
    printf 'block 1 2;1 2;1 2;0 1;0 1;0 1;\nmerge\nend\n' >"$work/c.hf"
    (cd "$work" && DISPLAY=:$proxy_number HOME="$work" HEXFORGE_REPORT_DISPLAY=1 timeout 60 "$binary" i=c.hf \
      </dev/null >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status without a server"
    grep -qx '  NORMAL TERMINATION' "$work/out" || fail "the command file did not run to its end"
    grep -qx 'hexforge: display headless' "$work/err" || fail "not headless: $(cat "$work/err")"
    said=$(grep -c '^Hexforge: the display' "$work/err")
    [ "$said" -eq 1 ] || fail "the display was named $said times: $(cat "$work/err")"
    grep -qE "^Hexforge: the display \":$proxy_number\" cannot be opened \\(no X server accepted a connection in [0-9]+ attempts over 2 s(: .+)?\\): the run goes on without windows\$" \
      "$work/err" || fail "the line does not name the display and the cause: $(cat "$work/err")"
    ;;
  no_name | no_number | no_host)
    # Each names no display it could reach, and says why at once.
    case $session in
      no_name)
        name=nonsense
        why='the name has no ":" followed by a display number, as ":0" and "host:0.0" have' ;;
      no_number)
        name=host:
        why='no display number follows the last ":" of the name, as in ":0"' ;;
      no_host)
        name=nosuchhost.invalid:0
        why='the host "nosuchhost.invalid" cannot be found: ' ;;
    esac
    printf 'block 1 2;1 2;1 2;0 1;0 1;0 1;\nmerge\nend\n' >"$work/c.hf"
    started=$(date +%s%N)
    (cd "$work" && DISPLAY=$name HOME="$work" HEXFORGE_REPORT_DISPLAY=1 timeout 60 "$binary" i=c.hf \
      </dev/null >"$work/out" 2>"$work/err")
    status=$?
    took_ms=$((($(date +%s%N) - started) / 1000000))
    [ "$status" -eq 0 ] || fail "exit status $status with DISPLAY=$name"
    grep -qx '  NORMAL TERMINATION' "$work/out" || fail "the command file did not run to its end"
    grep -qx 'hexforge: display headless' "$work/err" || fail "not headless: $(cat "$work/err")"
    said=$(grep -c '^Hexforge: the display' "$work/err")
    [ "$said" -eq 1 ] || fail "the display was named $said times: $(cat "$work/err")"
    line=$(grep '^Hexforge: the display' "$work/err")
    prefix="Hexforge: the display \"$name\" cannot be opened ($why"
    suffix='): the run goes on without windows'
    [ "${line:0:${#prefix}}" = "$prefix" ] && [ "${line: -${#suffix}}" = "$suffix" ] ||
      fail "the line does not say why DISPLAY=$name names no display: $line"
    # The host's look-up answer follows its cause.
    [ "$session" != no_host ] || [ ${#line} -gt $((${#prefix} + ${#suffix})) ] ||
      fail "the look-up's answer is missing: $line"
    [ "$session" = no_host ] || [ "$line" = "$prefix$suffix" ] || fail "more than the cause: $line"
    # The retries of a failed connection last 2 s; a name is judged at once.
    [ "$took_ms" -lt 1500 ] || fail "the start took $took_ms ms: the name was tried again"
    ;;
  *)
    fail "unknown session $session"
    ;;
esac
echo "display_connection_sessions.sh $session: passed"
