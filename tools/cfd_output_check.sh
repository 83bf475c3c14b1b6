#!/usr/bin/env bash
# CFD output check: records what every CFD end-to-end case, CFD check script
# and example makes with one binary (each run's transcript and the sums of
# the files it writes), and compares two such records, so that a change
# meant to keep the output can be shown to keep it byte for byte.
#
#   tools/cfd_output_check.sh record HEXFORGE DIR   runs everything through HEXFORGE into DIR
#   tools/cfd_output_check.sh compare DIR1 DIR2     prints every difference and the counts
#
# The runs go through this script as a stand-in for the binary, keyed by
# their arguments, standard input and command file; the version line's
# neighbour is masked as the cases mask it, and a PostScript file is summed
# without the line that dates it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
self=$here/$(basename "$0")
repo=$(cd "$here/.." && pwd)

# As the stand-in: run the binary, keep the transcript and the sums.
if [ -n "${CFD_CHECK_BINARY:-}" ] && [ "${1:-}" != record ] && [ "${1:-}" != compare ]; then
  dir=$CFD_CHECK_ARCHIVE/$CFD_CHECK_TAG
  mkdir -p "$dir"
  stamp=$(mktemp) input=$(mktemp) output=$(mktemp)
  if [ -t 0 ]; then : > "$input"; terminal=1; else cat > "$input"; terminal=0; fi
  command_file=""
  for a in "$@"; do case "$a" in i=*) command_file=${a#i=} ;; esac; done
  key=$({ printf '%s\n' "$@"; cat "$input"; [ -f "$command_file" ] && cat "$command_file"; } | md5sum | cut -c1-12)
  n=0
  while [ -e "$dir/$key.$n.out" ]; do n=$((n + 1)); done
  sleep 0.01
  if [ $terminal = 1 ]; then "$CFD_CHECK_BINARY" "$@" > "$output"; else "$CFD_CHECK_BINARY" "$@" < "$input" > "$output"; fi
  status=$?
  cat "$output"
  { awk 'm == 1 { print "<notice>"; m = 0; next } /^ HEXFORGE VERSION/ { m = 1 } { print }' "$output"
    echo "[exit $status]"; } > "$dir/$key.$n.out"
  # A PostScript file is summed without its time of creation.
  find . -maxdepth 2 -type f -newer "$stamp" ! -name '*.hf' -print0 2>/dev/null | sort -z |
    while IFS= read -r -d '' f; do
      if [ "$(head -c 4 "$f")" = "%!PS" ]; then
        echo "$(grep -av '^%%CreationDate' "$f" | md5sum | cut -d' ' -f1)  $f"
      else
        md5sum "$f"
      fi
    done > "$dir/$key.$n.files"
  rm -f "$stamp" "$input" "$output"
  exit $status
fi

case "${1:-}" in
  record)
    [ $# -eq 3 ] || { echo "usage: $0 record HEXFORGE DIR" >&2; exit 2; }
    export CFD_CHECK_BINARY CFD_CHECK_ARCHIVE CFD_CHECK_TAG
    CFD_CHECK_BINARY=$(readlink -f "$2")
    mkdir -p "$3"
    CFD_CHECK_ARCHIVE=$(readlink -f "$3")
    cfd=$repo/tests/e2e/cfd
    # Four runs at a time: each keys its own records.
    wait_for_room() { while [ "$(jobs -rp | wc -l)" -ge 4 ]; do sleep 0.2; done; }
    for c in "$cfd"/*.hf; do
      wait_for_room
      CFD_CHECK_TAG=case-$(basename "$c" .hf) "$repo/tests/e2e/run_case.sh" "$self" "$c" > /dev/null 2>&1 &
    done
    for s in "$cfd"/*.sh "$cfd"/cfx4_folded_cells_counted.py; do
      case $(basename "$s") in *_lib.sh) continue ;; esac
      if [[ $s == *.py ]]; then runner=python3; else runner=bash; fi
      wait_for_room
      CFD_CHECK_TAG=script-$(basename "$s") $runner "$s" "$self" > /dev/null 2>&1 &
    done
    motor=/usr/share/opencascade/data/stl/motor.stl
    for s in "$cfd"/cfx4_motor_*.py; do
      wait_for_room
      [ -f "$motor" ] && CFD_CHECK_TAG=script-$(basename "$s") python3 "$s" "$self" "$motor" > /dev/null 2>&1 &
    done
    wait
    for e in "$repo"/examples/*.hf; do
      d=$(mktemp -d)
      cp -r "$repo/examples/." "$d/"
      (cd "$d" && CFD_CHECK_TAG=example-$(basename "$e" .hf) HOME=$d "$self" -nogui "i=$(basename "$e")" \
        < /dev/null > /dev/null 2>&1)
      rm -rf "$d"
    done
    echo "recorded $(find "$CFD_CHECK_ARCHIVE" -name '*.out' | wc -l) runs in $CFD_CHECK_ARCHIVE"
    ;;
  compare)
    [ $# -eq 3 ] || { echo "usage: $0 compare DIR1 DIR2" >&2; exit 2; }
    before=$(readlink -f "$2") after=$(readlink -f "$3")
    runs=0 files=0 differences=0
    while read -r f; do
      runs=$((runs + 1))
      if [ ! -f "$after/$f" ]; then echo "not run after: $f"; differences=$((differences + 1)); continue; fi
      cmp -s "$before/$f" "$after/$f" || { echo "transcript differs: $f"; differences=$((differences + 1)); }
      sums=${f%.out}.files
      files=$((files + $(wc -l < "$before/$sums")))
      # The sums alone: some runs name their temporary folders.
      cmp -s <(cut -d' ' -f1 "$before/$sums") <(cut -d' ' -f1 "$after/$sums") ||
        { echo "files differ: $sums"; differences=$((differences + 1)); }
    done < <(cd "$before" && find . -name '*.out' | sort)
    only_after=$(cd "$after" && find . -name '*.out' | while read -r f; do [ -f "$before/$f" ] || echo "$f"; done | wc -l)
    echo "$runs runs, $files files, $differences differences, $only_after runs only after"
    [ "$differences" -eq 0 ]
    ;;
  *)
    echo "usage: $0 record HEXFORGE DIR | compare DIR1 DIR2" >&2
    exit 2
    ;;
esac
