#!/usr/bin/env bash
# Runs every row of a table of surface definition errors through the hexforge
# binary: each row's transcript must carry its message line and end the
# command file with "  ERROR TERMINATION" and exit status 1.
#
#   run_error_table.sh HEXFORGE TABLE
#
# A row is a line "message:" with the message line exactly as written (its
# leading blank included), then the lines of the command file up to a line
# "end of row". Lines starting with "#" outside a row are comments.
set -uo pipefail
hexforge=$1
table=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rows=0
failed=0
message=""
in_row=0

run_row() {
  rows=$((rows + 1))
  local dir="$work/row$rows"
  mkdir -p "$dir/home/.hexforge" "$dir/tmp"
  mv "$work/row.hf" "$dir/row.hf"
  (
    cd "$dir" &&
    env -u HEXFORGE_STORE -u DISPLAY HOME="$dir/home" TMPDIR="$dir/tmp" \
      timeout 60 "$hexforge" -nogui i=row.hf < /dev/null
  ) > "$dir/transcript" 2>&1
  local status=$?
  if ! grep -qxF -- "$message" "$dir/transcript" || [ "$(tail -n 1 "$dir/transcript")" != "  ERROR TERMINATION" ] ||
     [ "$status" -ne 1 ]; then
    failed=$((failed + 1))
    echo "row $rows: expected \"$message\", error termination and exit 1; exit $status, transcript:"
    cat "$dir/transcript"
  fi
}

while IFS= read -r line || [ -n "$line" ]; do
  if [ "$in_row" -eq 0 ]; then
    case "$line" in
      "message:"*) message=${line#message:}; in_row=1; : > "$work/row.hf" ;;
    esac
  elif [ "$line" = "end of row" ]; then
    run_row
    in_row=0
  else
    printf '%s\n' "$line" >> "$work/row.hf"
  fi
done < "$table"

echo "$rows rows, $failed failed"
[ "$failed" -eq 0 ] && [ "$rows" -gt 0 ]
