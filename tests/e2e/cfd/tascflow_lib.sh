# The shared start of the TASCflow file checks: sourced with HEXFORGE as $1
# and $here set to this folder. Sets hexforge, reader_dir (the independent
# GRD and BCF readers), a work folder removed at exit and the failure count,
# and gives the helpers below.
hexforge=$(readlink -f "$1")
reader_dir=$(cd "$here/../../io/tasclib" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run NAME LINES...: the command file of the lines, run with o=b in its folder.
run() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  printf '%s\n' "$@" > "$work/$name/case.hf"
  (cd "$work/$name" && env -u DISPLAY HOME="$work/$name" timeout 120 "$hexforge" -nogui i=case.hf o=b > out 2>&1)
  echo "[exit $?]" >> "$work/$name/out"
}
has_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"; }
lacks_line() { ! grep -qxF -- "$2" "$1" || fail "$1 has the line '$2'"; }
