#!/usr/bin/env bash
# OCCT's hammer.iges damaged seven ways, each read in turn by one command file
# in a scratch folder: a digit of a NURBS parameter line made "X", the file cut
# in half, a directory line cut to 60 columns, a parameter data pointer past
# the parameter section and one inside a record, a group member not an integer
# and a parameter record ended early by its record delimiter. Each refusal names the file's line and, in
# the parameter section, the entity's DE number and type.
#
#   damaged_hammer.sh HEXFORGE HAMMER_IGES [--update]
#
# Exits 77 (a skipped test) when HAMMER_IGES is missing, unless CI=true.
set -uo pipefail
hexforge=$1
hammer=$2
update=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$hammer" ]; then
  echo "damaged_hammer: $hammer missing (Debian occt-misc)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$hammer" "$work" <<'PY'
import sys
lines = open(sys.argv[1], newline="").read().split("\n")
out = sys.argv[2]

def write(name, body):
    open(f"{out}/{name}", "w", newline="").write("\n".join(body))

def changed(number, old, new):
    body = list(lines)
    assert body[number - 1].startswith(old), body[number - 1]
    body[number - 1] = new + body[number - 1][len(old):]
    return body

# Line 1381: parameter data of the B-spline curve (type 126) of DE 11.
write("bad_digit.iges", changed(1381, "3.532117878E-016", "3.5X2117878E-016"))
write("cut_in_half.iges", lines[:6400])
cut = list(lines)
cut[799] = cut[799][:60]  # a directory line: its section letter is lost
write("short_directory_line.iges", cut)
# Line 1314: the B-spline surface (type 128) of DE 5 ends after one value.
write("premature_record.iges", changed(1314, "-2.93838206E-003,", "-2.93838206E-003;"))
# Line 46: the parameter data pointer of DE 41 (a type 126 curve) made to
# point past the parameter section.
write("pointer_past_section.iges", changed(46, "     126     370", "     12699999999"))
# The same pointer made to name the second line of its record.
write("pointer_inside_record.iges", changed(46, "     126     370", "     126     371"))
# Line 1308: a member of the group of DE 1 that is not an integer.
write("group_member_bad.iges", changed(1308, "402,45,3,29,", "402,45,3,2X,"))
PY
cp "$here/damaged_hammer.cmds" "$work/damaged_hammer.hf"
[ -f "$here/damaged_hammer.expected" ] && cp "$here/damaged_hammer.expected" "$work/"
if [ "$update" = "--update" ]; then
  "$here/../run_case.sh" "$hexforge" "$work/damaged_hammer.hf" --update
  cp "$work/damaged_hammer.expected" "$here/"
  exit 0
fi
"$here/../run_case.sh" "$hexforge" "$work/damaged_hammer.hf"
