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
# lean X0 X1 [OFF]: the lines placing the top corners of a block from x = X0
# to X1 leant 89 degrees over its base in y, the block OFF (whole) off in y
# and z.
lean() {
  local y0=${3:-0}.9998477 y1=$((${3:-0} + 1)).999848 z=${3:-0}.01745241
  printf '%s\n' "pa 1 1 2 xyz $1 $y0 $z" "pa 1 2 2 xyz $1 $y1 $z" "pa 2 1 2 xyz $2 $y0 $z" "pa 2 2 2 xyz $2 $y1 $z"
}
