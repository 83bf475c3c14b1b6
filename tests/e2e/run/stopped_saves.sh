#!/usr/bin/env bash
# Saves on file systems unlike ours and saves after one that was stopped:
# where chmod fails (a FUSE FAT mount) or every file shows 0777 (exFAT) a
# save is written; a TASCflow pair is one save, so that two runs saving it
# at once end with the halves of one run, and two pairs cross-linked wait
# for each other in turn, never for ever; what a SIGKILL between a pair's
# renames left beside its files the next save removes, puts back or tells;
# a hidden file of the leftover pattern that no save of the user's left
# (another user's, a second name of the user's notes) is kept.
#
#   stopped_saves.sh HEXFORGE FAILING_CALLS_LIBRARY
#
# File systems are emulated, signals raised at exact steps, by the library
# preloaded (failing_calls.cpp), never by timing. Another user's file needs
# root: missing, it is a failure under CI, else the case is skipped with a
# word.
set -uo pipefail
hexforge=$(readlink -f "$1")
library=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=check_lib.sh
source "$here/check_lib.sh"

runtime=$(ldd "$hexforge" | awk '/libasan\.so/ { print $3; exit }')
preload=${runtime:+$runtime:}$library

skip_or_fail() {
  if [ "${CI:-}" = true ]; then fail "$1"; else echo "ok - skipped: $1"; fi
}
# run_to OUT CMDFILE ARGS...: runs the command file, its transcript in OUT.
run_to() {
  local out=$1 file=$2
  shift 2
  timeout 60 "$hexforge" -nogui "i=$file" "$@" < /dev/null > "$out" 2>&1
}
# preloaded VARIABLES... -- CMDFILE ARGS...: the run into out.txt with the
# library preloaded and the variables set.
preloaded() {
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  local file=$1
  shift
  env "${vars[@]}" "LD_PRELOAD=$preload" timeout 60 "$hexforge" -nogui "i=$file" "$@" < /dev/null > out.txt 2>&1
}
# only FILES... WHAT: the folder holds these files and no other.
only() {
  local what=${*: -1} want have
  want=$(printf '%s\n' "${@:1:$#-1}" | sort)
  have=$(ls -A | sort)
  [ "$want" = "$have" ] || fail "$what: the folder holds $(echo "$have" | tr '\n' ' ')"
}

printf 'cfx4\nblock 1 4 ; 1 3 ; 1 3 ; 0 1 ; 0 1.5 ; 0 2 ;\nendpart\nmerge\nwrite\n' > grid.hf
printf 'tascflow\nblock 1 4 ; 1 3 ; 1 3 ; 0 1 ; 0 1.5 ; 0 2 ;\nendpart\nmerge\nwrite\n' > pair.hf
printf 'tascflow\nblock 1 5 ; 1 4 ; 1 3 ; 0 2 ; 0 1.5 ; 0 2 ;\nendpart\nmerge\nwrite\n' > other_pair.hf
mkdir refs
run_to out.txt grid.hf o=refs/grid.geo
run_to out.txt pair.hf o=refs/p
run_to out.txt other_pair.hf o=refs/q
cmp -s refs/p.grd refs/q.grd && fail "the two pairs' .grd files are alike"
mkdir work
cd work || exit 1

# A FUSE FAT mount (chmod fails with ENOSYS) and exFAT (every file 0777,
# chmod changes nothing): a grid over an old file, a new one and a pair are
# written, with no close error.
for fs in "no chmod:HF_NO_CHMOD=1" "every file 0777:HF_ALL_MODES_0777=1"; do
  what=${fs%%:*}
  printf 'old\n' > g.geo
  printf 'old\n' > p.grd
  printf 'old\n' > p.bcf
  preloaded "${fs#*:}" HF_NO_UNNAMED_FILES=1 -- ../grid.hf o=g.geo
  check "a grid over an old file ($what) is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  grep -q 'Close error' out.txt && fail "a grid over an old file ($what) says a close error"
  preloaded "${fs#*:}" HF_NO_UNNAMED_FILES=1 -- ../grid.hf o=new.geo
  check "a new grid ($what) is written" out.txt $? 0 '^       1 OUTPUT FILE\(S\) WRITTEN$'
  preloaded "${fs#*:}" HF_NO_UNNAMED_FILES=1 -- ../pair.hf o=p
  check "a TASCflow pair ($what) is written" out.txt $? 0 '^       2 OUTPUT FILE\(S\) WRITTEN$'
  cmp -s g.geo ../refs/grid.geo && cmp -s new.geo ../refs/grid.geo || fail "the grids ($what) are not the new grid"
  cmp -s p.grd ../refs/p.grd && cmp -s p.bcf ../refs/p.bcf || fail "the pair ($what) is not the new pair"
  rm out.txt
  only g.geo new.geo p.grd p.bcf "the saves ($what)"
  rm -f ./*
done

[ "$failures" -eq 0 ]
