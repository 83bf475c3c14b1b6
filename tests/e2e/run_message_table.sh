#!/usr/bin/env bash
# Runs every row of a message table through the hexforge binary and checks
# that its transcript carries the row's message line.
#
#   run_message_table.sh HEXFORGE TABLE [--error-termination]
#
# A row is a line "message:" followed by the message line exactly as the
# program writes it (its leading blank included), an optional line "args:"
# with arguments put before "-nogui i=row.hf", and the lines of the command
# file, up to a line "end of row". Lines starting with "#" outside a row are
# comments. Each row runs in a fresh folder with its own HOME and TMPDIR, as
# the end-to-end cases do; every row whose message is missing is shown with
# its transcript, and the status is 1 when any is. With --error-termination
# every row must also end its transcript with "  ERROR TERMINATION" and exit
# with status 1 (tables of input errors that end the command file).
set -uo pipefail
hexforge=$1
table=$2
error_termination=0
[ "${3:-}" = "--error-termination" ] && error_termination=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rows=0
failed=0
message=""
args=()
in_row=0
: > "$work/row.hf"

run_row() {
  rows=$((rows + 1))
  local dir="$work/row$rows"
  mkdir -p "$dir/home/.hexforge" "$dir/tmp"
  mv "$work/row.hf" "$dir/row.hf"
  (
    cd "$dir" &&
    env -u HEXFORGE_STORE -u DISPLAY HOME="$dir/home" TMPDIR="$dir/tmp" \
      timeout 60 "$hexforge" "${args[@]}" -nogui i=row.hf < /dev/null
  ) > "$dir/transcript" 2>&1
  local status=$?
  local ended=1
  if [ $error_termination = 1 ] &&
     { [ "$(tail -n 1 "$dir/transcript")" != "  ERROR TERMINATION" ] || [ $status -ne 1 ]; }; then
    ended=0
  fi
  if ! grep -qxF -- "$message" "$dir/transcript" || [ $ended = 0 ]; then
    failed=$((failed + 1))
    if [ $ended = 0 ]; then
      echo "row $rows: no error termination with exit 1 (exit $status); the transcript:"
    else
      echo "row $rows: no line \"$message\" (exit $status); the transcript:"
    fi
    sed 's/^/    /' "$dir/transcript"
  fi
  : > "$work/row.hf"
}

while IFS= read -r line || [ -n "$line" ]; do
  if [ $in_row = 0 ]; then
    case $line in
      message:*) message=${line#message:}; args=(); in_row=1 ;;
      '#'*|'') ;;
      *) echo "$table: a line outside a row: $line" >&2; exit 2 ;;
    esac
    continue
  fi
  case $line in
    args:*) read -r -a args <<< "${line#args:}" ;;
    'end of row') run_row; in_row=0 ;;
    *) printf '%s\n' "$line" >> "$work/row.hf" ;;
  esac
done < "$table"
if [ $in_row = 1 ]; then
  echo "$table: the last row has no \"end of row\"" >&2
  exit 2
fi

echo "$rows rows, $failed without their message"
[ $failed = 0 ]
