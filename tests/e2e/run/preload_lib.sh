# The start shared by the run scripts of this folder that preload the
# failing-calls library (failing_calls.cpp) into their runs, called as
# SCRIPT HEXFORGE FAILING_CALLS_LIBRARY: the checks of check_lib.sh, the
# program and the library by their full paths, and `preload`, the
# LD_PRELOAD that puts the library into a run. Sourced after the script has
# set `here`, with the script's arguments.

hexforge=$(readlink -f "$1")
library=$(readlink -f "$2")

# shellcheck source=check_lib.sh
source "$here/check_lib.sh"

# A sanitizer's runtime that the program links stays first among the
# libraries preloaded, as it asks.
runtime=$(ldd "$hexforge" | awk '/libasan\.so/ { print $3; exit }')
preload=${runtime:+$runtime:}$library

# skip_or_fail WHAT: a case this machine cannot run; a failure under CI.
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
