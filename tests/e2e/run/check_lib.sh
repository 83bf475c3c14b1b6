# The checks shared by the run scripts of this folder (hostile_writers.sh,
# special_inputs.sh): a private work folder with its own HOME and TMPDIR, and
# the "ok - what" / "not ok - what" lines they print. Sourced after the
# script has set `here`; the script ends with [ "$failures" -eq 0 ].

work=$(mktemp -d)
trap 'jobs -p | xargs -r kill 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/tmp"
cd "$work" || exit 1
export HOME="$work/home" TMPDIR="$work/tmp"
unset DISPLAY HEXFORGE_STORE
failures=0
# With check_tmpdir_clean=1 every check also fails on what a run left in
# TMPDIR, and empties it.
check_tmpdir_clean=${check_tmpdir_clean:-0}

# check WHAT TRANSCRIPT STATUS WANTED_STATUS PATTERN...: the status and every
# pattern (an extended regular expression) must match the transcript.
check() {
  local what=$1 transcript=$2 status=$3 wanted=$4
  shift 4
  local fault=""
  [ "$status" = "$wanted" ] || fault="exit $status, not $wanted"
  for pattern in "$@"; do
    grep -Eq -- "$pattern" "$transcript" || fault="$fault; no line matches '$pattern'"
  done
  if [ "$check_tmpdir_clean" = 1 ] && [ -n "$(ls -A "$TMPDIR")" ]; then
    fault="$fault; left in TMPDIR: $(ls -A "$TMPDIR")"
    rm -rf "${TMPDIR:?}"/*
  fi
  if [ -z "$fault" ]; then
    echo "ok - $what"
  else
    echo "not ok - $what: $fault"
    sed 's/^/    | /' "$transcript"
    failures=$((failures + 1))
  fi
}
# fail WHAT: a check that found its fault itself.
fail() {
  echo "not ok - $1"
  failures=$((failures + 1))
}
# unchanged FILE COPY WHAT: FILE is still byte for byte its COPY.
unchanged() {
  cmp -s "$1" "$2" || fail "$3: $1 was changed"
}

# The longest wait for a file a run makes, in seconds of the clock: a wait
# ends when the file comes or the run ends, so only a run that hangs meets
# it, however slowly a loaded machine runs the program.
run_wait=${HEXFORGE_RUN_WAIT:-900}

# running PID: the process exists and has not ended (a child that ended
# stays a zombie until it is waited for, and kill -0 still finds it).
running() {
  local stat
  read -r stat 2>/dev/null < "/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# await_new_file PID FOLDER [BYTES]: waits while PID runs ($run_wait s at
# most) until it holds open a new file of FOLDER of BYTES or more (1 when not
# given): a hidden replacement (".NAME.hf...") or, where the folder makes
# them, an unnamed file ("#INODE (deleted)"); prints the name found,
# nothing when none came.
await_new_file() {
  local pid=$1 folder bytes=${3:-1} deadline=$((SECONDS + run_wait)) fd name
  folder=$(readlink -f "$2")
  while [ $SECONDS -lt $deadline ] && running "$pid"; do
    # One listing a round: "FD -> NAME" for each open file.
    while read -r fd name; do
      case $name in
        "$folder"/.*.hf*|"$folder/#"*" (deleted)")
          if [ "$(stat -L -c %s "/proc/$pid/fd/$fd" 2>/dev/null || echo 0)" -ge "$bytes" ]; then
            printf '%s' "$name"
            return
          fi
          ;;
      esac
    done < <(find "/proc/$pid/fd" -mindepth 1 -printf '%f %l\n' 2>/dev/null)
  done
}

# stopped PID: waits ($run_wait s at most) until PID is stopped (SIGSTOP);
# false when it ended instead.
stopped() {
  local deadline=$((SECONDS + run_wait)) stat
  while [ $SECONDS -lt $deadline ]; do
    read -r stat 2>/dev/null < "/proc/$1/stat" || return 1
    stat=${stat##*) }
    case ${stat%% *} in T) return 0 ;; Z) return 1 ;; esac
    sleep 0.02
  done
  return 1
}
