#!/usr/bin/env bash
# Saves killed at every step: the library preloaded (failing_calls.cpp)
# counts the calls of a save that change a file or the folder, and a run is
# killed (SIGKILL, as a crash or a power loss) before the first of them and
# after each in turn; then the next save of the same files runs. Each kind
# of save (a grid file renamed over its old one, a grid file of two names
# written in place, the TASCflow pair, the pair whose .bcf has two names,
# so that one half is renamed and the other copied in) on each kind of file
# system the library emulates. After the kill the target is under its own
# name, byte for byte its old or its new content, with its mode, and a
# pair's two files are of one run; after the next save the files are the
# next save's, no hidden file is left that its transcript does not name,
# and no other file of the folder changed (a note, another file of the
# hidden names' pattern, a second name).
#
#   killed_saves.sh HEXFORGE FAILING_CALLS_LIBRARY
#
# Coverage: for each kind of save, every kill point (0 to the count of its
# calls) is run on the file system where the save has the most calls; on
# the others every third point, the starting point moved on from one file
# system to the next, so that each point of a kind runs on about a third of
# them; a file system whose steps are those of one already run gets every
# sixth. HF_KILLED_SAVES_ALL=1 runs every point everywhere.
#
# Each kill point prints "ok - ..." or "not ok - ..." with what was wrong;
# a kill point whose only faults are those `known` below excuses (in the
# state the kill left, never after the next save) is printed as "ok - known
# failure: ..." and does not fail the script. The runs go four at a time.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=preload_lib.sh
source "$here/preload_lib.sh" "$@"

# The file systems, by the switches of the library that make them, from the
# table that KilledLayoutSaves reads too.
declare -A systems=()
system_order=() modeless=()
while read -r name modes switches; do
  [[ -z $name || $name == \#* ]] && continue
  systems[$name]=$switches
  system_order+=("$name")
  # Those that keep no modes: the mode the file has below the emulation is
  # none that a user of such a file system sees.
  [ "$modes" = modeless ] && modeless+=("$name")
done < "$here/../../support/emulated_file_systems.txt"
[ ${#system_order[@]} -ge 6 ] || fail "the table of emulated file systems has ${#system_order[@]} lines"
kinds=(rename in_place pair pair_copy)

# Known failures: the faults that a kill leaves which no program can
# prevent, each "KINDS|FAULT" (bash globs): KINDS the kinds of save, FAULT
# what the check after the kill finds. Only the state the kill left is
# excused, and only by these faults: every check after the next save, its
# exit status and what it leaves must pass wherever the run was killed.
known=(
  # Killed inside the copy into a file written in place (between its blocks):
  # the file is part new, part old, the one window that no program can close.
  "in_place|after the kill: g.geo is neither old new_big (*"
  # Killed between the pair's two renames: t.grd new, t.bcf old, a moment
  # that no program can close (the next save writes both).
  "pair*|after the kill: t.grd is new, t.bcf is old"
  # No t.grd: its old file renamed aside where the file system makes no
  # second name, the new one not yet in (the next save puts it back).
  "pair*|after the kill: no t.grd"
)

grid() { printf '%s\nblock 1 %s ; 1 %s ; 1 %s ; 0 1 ; 0 1.5 ; 0 2 ;\nendpart\nmerge\nwrite\n' "$@"; }
# The killed save's and the next save's content: 4 and 5 nodes along i (the
# .bcf of both is the same); for the grid written in place ("_big") grids of
# more than one block of its copy (64 KiB). The old files hold a line of text.
for writer in cfx4 tascflow; do
  grid "$writer" 4 3 3 > "new_$writer.hf"
  grid "$writer" 5 3 3 > "next_$writer.hf"
done
grid cfx4 12 12 12 > new_big_cfx4.hf
grid cfx4 13 12 12 > next_big_cfx4.hf
mkdir refs
for f in geo grd bcf; do printf 'old %s\n' "$f" > "refs/old.$f"; done
for content in new next; do
  timeout 60 "$hexforge" -nogui "i=${content}_cfx4.hf" "o=refs/$content.geo" < /dev/null > /dev/null 2>&1 &&
    timeout 60 "$hexforge" -nogui "i=${content}_big_cfx4.hf" "o=refs/${content}_big.geo" < /dev/null > /dev/null 2>&1 &&
    timeout 60 "$hexforge" -nogui "i=${content}_tascflow.hf" "o=refs/$content" < /dev/null > /dev/null 2>&1 ||
    fail "the $content grids were not written"
done
[ "$(wc -c < refs/new_big.geo)" -gt 65536 ] || fail "the grid written in place is not past one block of its copy"

# writer_of KIND, output_of KIND, targets_of KIND: the writer, the o= name
# and the files a save of KIND writes.
writer_of() { case $1 in rename | in_place) echo cfx4 ;; *) echo tascflow ;; esac; }
output_of() { case $1 in rename | in_place) echo target/g.geo ;; *) echo target/t ;; esac; }
targets_of() { case $1 in rename | in_place) echo g.geo ;; *) echo t.grd t.bcf ;; esac; }
# The files of another name that are in place (a hard link).
second_of() { case $1 in in_place) echo g.geo ;; pair_copy) echo t.bcf ;; esac; }
# The contents' suffix of KIND.
big_of() { [ "$1" = in_place ] && echo _big; }
ref_of() { case $2 in *.geo) echo "refs/$1.geo" ;; *.grd) echo "refs/$1.grd" ;; *.bcf) echo "refs/$1.bcf" ;; esac; }

# prepare CASE KIND: the folder CASE/target with the old files of KIND (mode
# 0644), their second names, a note and a file of the hidden names' pattern
# that no save made (0644); the list of the other files as they are in
# CASE/others.
prepare() {
  local case=$1 kind=$2 f
  mkdir -p "$case/target" "$case/tmp"
  for f in $(targets_of "$kind"); do
    cp "$(ref_of old "$f")" "$case/target/$f"
    chmod 644 "$case/target/$f"
  done
  for f in $(second_of "$kind"); do ln "$case/target/$f" "$case/target/$f.second"; done
  printf 'notes\n' > "$case/target/notes.txt"
  printf 'mine\n' > "$case/target/.$(targets_of "$kind" | cut -d' ' -f1).hf0badf00d"
  chmod 644 "$case/target/notes.txt" "$case/target/".*.hf0badf00d
  others "$case" "$kind" > "$case/others"
}
# others CASE KIND: the files of the folder other than the targets, the
# hidden files of the saves and the second names, each with its mode and
# its content's sum.
others() {
  local case=$1 kind=$2 path name names=() skip f
  skip=" $(targets_of "$kind") "
  for f in $(second_of "$kind"); do skip+="$f.second "; done
  for path in "$case"/target/* "$case"/target/.*; do
    name=${path##*/}
    [ -f "$path" ] && [[ $skip != *" $name "* ]] || continue
    case $name in *.hf0badf00d) ;; .*.hf????????) continue ;; esac
    names+=("$name")
  done
  (cd "$case/target" && paste -d' ' <(stat -c '%n %a' "${names[@]}") <(md5sum "${names[@]}" | cut -d' ' -f1))
}
# hidden CASE: the hidden files of the saves left in the folder.
hidden() {
  local name
  for name in "$1"/target/.*.hf*; do
    name=${name##*/}
    [ -e "$1/target/$name" ] && [ "$name" = "${name%.hf0badf00d}" ] && echo "$name"
  done
}

# shares WORDS WORDS: the two lists have a word in common.
shares() {
  local word
  for word in $1; do [[ " $2 " == *" $word "* ]] && return 0; done
  return 1
}
# whole CASE KIND SYSTEM WHEN ALLOWED...: the targets are under their own
# names, each with one content of ALLOWED (the same for both files of a
# pair), mode 0644 where SYSTEM keeps modes, and their second names; the
# other files unchanged. Prints what is wrong.
whole() {
  local case=$1 kind=$2 system=$3 when=$4 f content found of_pair="" mode now
  shift 4
  for f in $(targets_of "$kind"); do
    if [ ! -e "$case/target/$f" ]; then
      echo "$when: no $f"
      continue
    fi
    found=""
    for content in "$@"; do cmp -s "$case/target/$f" "$(ref_of "$content" "$f")" && found+=" $content"; done
    if [ -z "$found" ]; then
      echo "$when: $f is neither $* ($(wc -c < "$case/target/$f") bytes)"
    elif [ -n "$of_pair" ] && ! shares "$of_pair" "$found"; then
      echo "$when: t.grd is$of_pair, t.bcf is$found"
    fi
    of_pair=$found
    mode=$(stat -c %a "$case/target/$f")
    [[ " ${modeless[*]} " == *" $system "* ]] || [ "$mode" = 644 ] || echo "$when: $f has mode $mode"
  done
  for f in $(second_of "$kind"); do
    [ "$case/target/$f" -ef "$case/target/$f.second" ] || echo "$when: $f is no longer $f.second"
  done
  now=$(others "$case" "$kind")
  [ "$now" = "$(cat "$case/others")" ] ||
    echo "$when: other files changed: $(diff "$case/others" <(echo "$now") | grep '^[<>]' | tr '\n' ' ')"
}

# save CASE KIND SYSTEM CONTENT TRANSCRIPT VARIABLES...: a save of CONTENT
# into CASE/target on SYSTEM, the library's variables set; its exit status.
save() {
  local case=$1 kind=$2 system=$3 content=$4 transcript=$5
  shift 5
  # The shell that tells of the kill is one whose words go nowhere. The
  # leak check at the end, which the other tests make, is left out of these
  # hundreds of runs: it takes longer than the run.
  # shellcheck disable=SC2086
  ( (cd "$case" && env ${systems[$system]} "$@" TMPDIR="$case/tmp" LD_PRELOAD="$preload" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 60 "$hexforge" \
    -nogui "i=$work/${content}_$(writer_of "$kind").hf" "o=$(output_of "$kind")" < /dev/null > "$transcript" 2>&1) ) \
    2> /dev/null
}

# steps CALLS: the calls of the list CALLS as the kill points tell them,
# one a line: the call and its file (".g.geo.hf*" for a hidden name,
# "unnamed" for a file made unnamed in the folder), "#2" added where the same
# call on the same file came before.
steps() {
  awk '{ printf "%s", $2; for (i = 3; i <= NF; i++) printf " %s", $i; print "" }' "$1" |
    sed -E "s#[^ ]*/target/\#[0-9]+ \(deleted\)#unnamed#g; s#[^ ]*/target/##g; s#[^ ]*/target( |\$)#unnamed\1#g" |
    sed -E 's#\.hf[0-9a-f]{8}#.hf*#g; s# \(deleted\)##g; s#/proc/self/fd/[0-9]+#unnamed#g' | awk '{ seen[$0]++; print $0 (seen[$0] > 1 ? " #" seen[$0] : "") }'
}
# step CALLS N: the kill point N: "start", else the N-th of steps CALLS.
step() {
  if [ "$2" = 0 ]; then echo start; else steps "$1" | sed -n "$2p"; fi
}

# kill_point KIND SYSTEM N CALLS: the save killed once its N-th call is done,
# then the next save; prints one line.
kill_point() {
  local kind=$1 system=$2 n=$3 calls=$4 case="$work/cases/$1-$2-$3" killed="" wrong="" status left big
  big=$(big_of "$kind")
  prepare "$case" "$kind"
  save "$case" "$kind" "$system" "new$big" "$case/killed.txt" HF_KILL_AT_CALL="$n" HF_COUNT_NAME="$case/target"
  status=$?
  [ $status = 137 ] || wrong+="the run was not killed (exit $status)"$'\n'
  killed=$(whole "$case" "$kind" "$system" "after the kill" old "new$big")
  save "$case" "$kind" "$system" "next$big" "$case/next.txt"
  status=$?
  [ $status = 0 ] || wrong+="the next save ended with exit $status: $(grep -E 'rror|annot|warn|waiting' "$case/next.txt" | head -3 | tr '\n' ' ')"$'\n'
  wrong+=$(whole "$case" "$kind" "$system" "after the next save" "next$big")$'\n'
  for left in $(hidden "$case"); do
    grep -qF -- "$left" "$case/next.txt" || wrong+="after the next save: $left is left and not named ($(stat -c '%a %h' "$case/target/$left") mode, links)"$'\n'
  done
  [ -z "$(ls -A "$case/tmp")" ] || wrong+="left in TMPDIR: $(ls -A "$case/tmp" | tr '\n' ' ')"$'\n'
  told "$kind on $system killed at $n (after $(step "$calls" "$n"))" "$kind" "$killed" "$wrong" && rm -rf "$case"
}
# told WHAT KIND KILLED WRONG: "ok - WHAT" where nothing is wrong; "ok -
# known failure: ..." where each line of KILLED (what the check after the
# kill found) is a fault that `known` excuses for KIND and WRONG (every
# other check) is empty; else "not ok - ...", false.
told() {
  local what=$1 kind=$2 line pattern excused unexcused=""
  local wrong=${4//$'\n'/}
  if [ -z "$3" ] && [ -z "$wrong" ]; then
    echo "ok - $what"
    return 0
  fi
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    excused=false
    for pattern in "${known[@]}"; do
      # shellcheck disable=SC2053
      [[ $kind == ${pattern%%|*} && $line == ${pattern#*|} ]] && excused=true
    done
    $excused || unexcused+="$line;"
  done <<< "$3"
  if [ -z "$unexcused" ] && [ -z "$wrong" ]; then
    echo "ok - known failure: $what: $(tr '\n' ';' <<< "$3")"
    return 0
  fi
  echo "not ok - $what: $unexcused$(tr '\n' ';' <<< "$4" | sed 's/;;*/;/g')"
  return 1
}

# The calls of each save, counted in a save that is not killed, and the
# points run.
mkdir cases counts results
jobs_at_once=4
declare -A calls
for kind in "${kinds[@]}"; do
  most=here most_calls=0
  for system in "${system_order[@]}"; do
    case="$work/counts/$kind-$system"
    prepare "$case" "$kind"
    save "$case" "$kind" "$system" "new$(big_of "$kind")" "$case/out.txt" HF_COUNT_CALLS_TO="$case/calls" \
      HF_COUNT_NAME="$case/target"
    status=$?
    problems=$(whole "$case" "$kind" "$system" "the counted save" "new$(big_of "$kind")" | tr '\n' ';')
    [ $status = 0 ] || problems+="exit $status: $(grep -E 'rror|annot' "$case/out.txt" | head -3 | tr '\n' ' ')"
    told "a save ($kind) on $system whose calls are counted" "$kind" "" "$problems" > "results/$kind-$system"
    calls[$system]=$(wc -l < "$case/calls" 2>/dev/null || echo 0)
    [ "${calls[$system]}" -gt "$most_calls" ] && most=$system most_calls=${calls[$system]}
  done
  # Every point where the save has the most calls; every third elsewhere,
  # every sixth where the steps are those of a file system already run.
  spread=0 seen=""
  for system in "$most" "${system_order[@]}"; do
    [ "$system" = "$most" ] && [ -n "$seen" ] && continue
    list=$(steps "$work/counts/$kind-$system/calls" | md5sum)
    every=3
    [[ $seen == *"$list"* ]] && every=6
    [ "$system" = "$most" ] || [ "${HF_KILLED_SAVES_ALL:-0}" = 1 ] && every=1
    seen+=" $list"
    for ((n = spread % every; n <= calls[$system]; n += every)); do
      while [ "$(jobs -rp | wc -l)" -ge $jobs_at_once ]; do wait -n; done
      kill_point "$kind" "$system" "$n" "$work/counts/$kind-$system/calls" > "results/$kind-$system-$(printf %03d "$n")" &
    done
    [ $every = 1 ] || spread=$((spread + 1))
  done
done
wait
cat results/*
failures=$((failures + $(cat results/* | grep -c '^not ok')))
[ "$failures" -eq 0 ]
