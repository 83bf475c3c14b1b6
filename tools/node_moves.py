#!/usr/bin/env python3
"""Old output against new, node by node: did every node that moved move
toward its law evaluated in double, and none away?

Two ways to give the outputs:

    tools/node_moves.py --old-bin OLD/hexforge --new-bin NEW/hexforge [CASE.hf ...]
        Runs each end-to-end case (a path from here or from tests/e2e;
        every tests/e2e/**/*.hf with an .expected file when none is named; window, store and typed cases are left out) with both
        binaries, each in its own copy of tests/e2e, the way run_case.sh
        does. An "o=/dev/null" in a case's .args becomes o=CASE.grid, so that
        the grid each case writes is compared too. Then compares the two
        transcripts and every file the run wrote.

    tools/node_moves.py --old-dir A --new-dir B
        Compares every file of A with the file of the same relative path
        under B (outputs kept from two runs: the example jobs of examples/,
        whose transcripts tests/e2e/examples/ holds, are compared this way).

    --jobs N     cases run at once (default 5)
    --list       also print every changed number of the files judged

For each changed file it prints its kind (transcript, CFX4 grid, other grid,
picture) and the verdict:
  - a CFX4 grid is read block by block; each straight grid line (i, j or k)
    whose nodes follow a uniform or a geometric law (the ratio recovered as
    the shortest decimal that fits the line, as a user types it, then
    rounded to 32 bits) gets that law evaluated in double between its end
    nodes, and each changed node is "toward" (the new printed coordinates
    nearer the law than the old ones), "away" (farther by more than the law
    is known: half a unit of the ends' last printed digit) or "within" (as
    near as the printed ends can tell). Curved lines and
    lines of another law (both-end laws, density functions, smoothed or
    projected nodes) are "not recoverable": they are counted with the
    largest change in units of the last printed digit.
  - any other file is compared number by number: the text around the
    numbers must be the same, and each changed number is counted with the
    largest change in units of its last printed digit (a transcript prints
    measures of the nodes, not the nodes, so no law is recoverable there).
The exit status is 1 when a node moved away or a file changed beyond its
numbers, else 0. After regenerating expected files, rerun with the old and
new binaries on the same cases and read the summary by kind at the end.
"""
import argparse
import concurrent.futures
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
E2E = os.path.join(REPO, "tests", "e2e")
sys.path.insert(0, os.path.join(E2E, "cfd"))
from cfx4_folded_cells_counted import blocks_of_text  # noqa: E402  (the grid reader of the tests)
NUMBER = re.compile(r"[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:[EeDd][-+]?\d+)?")


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def last_digit_unit(text):
    """The value of one unit in the last printed digit of a number."""
    m = re.match(r"[-+]?(\d*)(?:\.(\d*))?", text)
    decimals = len(m.group(2) or "")
    e = re.search(r"[EeDd]([-+]?\d+)$", text)
    return 10.0 ** (-decimals + (int(e.group(1)) if e else 0))


def kind_of(path, text):
    name = os.path.basename(path)
    if name.endswith(".expected") or name == "transcript":
        return "transcript"
    if "/* VERTEX CO-ORDS" in text:
        return "CFX4 grid"
    if name.endswith((".eps", ".ps", ".ppm", ".png", ".pgm")) or text.startswith("%!PS"):
        return "picture"
    return "other grid"


def split_numbers(text):
    return NUMBER.split(text), NUMBER.findall(text)


# ---------------------------------------------------------------- CFX4 grids
def read_cfx4(text):
    """The blocks of a CFX4 grid: (ni, nj, nk) and the printed vertices, or []."""
    try:
        return [(size, [list(p) for p in points]) for size, points in blocks_of_text(text, str)]
    except ValueError:
        return []


def shortest_ratio(r, fits):
    """The ratio with the fewest significant digits (as typed) that fits."""
    for digits in range(1, 8):
        candidate = float("%.*g" % (digits, r))
        if candidate > 0 and fits(f32(candidate)):
            return f32(candidate)
    return None


def recover_law(points):
    """Fractions of a straight line of a uniform or geometric law, or None."""
    n = len(points) - 1
    a, b = points[0], points[-1]
    u = [b[c] - a[c] for c in range(3)]
    uu = sum(v * v for v in u)
    if n < 2 or uu == 0.0:
        return None
    length = math.sqrt(uu)
    t = []
    for p in points:
        d = [p[c] - a[c] for c in range(3)]
        s = sum(d[c] * u[c] for c in range(3)) / uu
        off = math.sqrt(max(sum((d[c] - s * u[c]) ** 2 for c in range(3)), 0.0))
        if off > 1e-5 * length:
            return None  # curved
        t.append(s)
    cells = [t[m + 1] - t[m] for m in range(n)]
    if min(cells) <= 0.0:
        return None
    tolerance = 2e-4

    def law(r):
        if r == 1.0:
            return [m / n for m in range(n + 1)]
        return [math.expm1(m * math.log(r)) / math.expm1(n * math.log(r)) for m in range(n + 1)]

    def fits(r):
        return max(abs(x - y) for x, y in zip(law(r), t)) <= tolerance

    if fits(1.0):
        return law(1.0)
    # Least squares of log(cell) against the index: its slope is log r.
    xs = range(n)
    ys = [math.log(c) for c in cells]
    mx = sum(xs) / n
    my = sum(ys) / n
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    r = shortest_ratio(math.exp(slope), fits)
    return law(r) if r else None


def judge_cfx4(old_text, new_text, listing):
    old, new = read_cfx4(old_text), read_cfx4(new_text)
    verdict = {"toward": 0, "away": 0, "within": 0, "unrecoverable": 0, "largest_unrecoverable": 0.0, "nodes": 0}
    if not old or [s for s, _ in old] != [s for s, _ in new]:
        return None
    for (size, rows_old), (_, rows_new) in zip(old, new):
        ni, nj, nk = size
        at = lambda i, j, k: i + ni * (j + nj * k)
        changed = {m for m in range(len(rows_old)) if rows_old[m] != rows_new[m]}
        verdict["nodes"] += len(changed)
        judged = set()
        for d, count in enumerate(size):
            others = [range(size[e]) for e in range(3) if e != d]
            for p in others[0]:
                for q in others[1]:
                    def index(m):
                        ijk = [0, 0, 0]
                        ijk[d] = m
                        e = [x for x in range(3) if x != d]
                        ijk[e[0]], ijk[e[1]] = p, q
                        return at(*ijk)
                    line = [index(m) for m in range(count)]
                    if not changed.intersection(line):
                        continue
                    mean = [[(float(x) + float(y)) / 2 for x, y in zip(rows_old[w], rows_new[w])] for w in line]
                    f = recover_law(mean)
                    if f is None:
                        continue
                    a = [float(v) for v in rows_new[line[0]]]
                    b = [float(v) for v in rows_new[line[-1]]]
                    for m, w in enumerate(line):
                        if w not in changed or w in judged:
                            continue
                        judged.add(w)
                        law = [a[c] + f[m] * (b[c] - a[c]) for c in range(3)]
                        d_old = max(abs(float(rows_old[w][c]) - law[c]) for c in range(3))
                        d_new = max(abs(float(rows_new[w][c]) - law[c]) for c in range(3))
                        # The law is taken between printed ends: good to half
                        # a unit of their last digit.
                        slack = 0.5 * max(last_digit_unit(v) for v in rows_new[line[0]] + rows_new[line[-1]])
                        key = "toward" if d_new < d_old else "away" if d_new > d_old + slack else "within"
                        verdict[key] += 1
                        if listing or key == "away":
                            print("    node %d: old %s new %s law %s (%s)" % (
                                w + 1, rows_old[w], rows_new[w], ["%.9g" % v for v in law], key))
        for w in changed - judged:
            verdict["unrecoverable"] += 1
            units = max(abs(float(x) - float(y)) / last_digit_unit(x) for x, y in zip(rows_old[w], rows_new[w]))
            verdict["largest_unrecoverable"] = max(verdict["largest_unrecoverable"], units)
    return verdict


# ---------------------------------------------------------------- any file
def judge_numbers(old_text, new_text, listing):
    (old_words, old_numbers), (new_words, new_numbers) = split_numbers(old_text), split_numbers(new_text)
    if old_words != new_words or len(old_numbers) != len(new_numbers):
        return None
    changed, largest = 0, 0.0
    for x, y in zip(old_numbers, new_numbers):
        if x == y:
            continue
        changed += 1
        try:
            units = abs(float(x.replace("D", "E")) - float(y.replace("D", "E"))) / last_digit_unit(x)
        except ValueError:
            units = math.inf
        largest = max(largest, units)
        if listing:
            print("    %s -> %s (%.3g units)" % (x, y, units))
    return {"changed": changed, "largest": largest}


def compare(name, old_text, new_text, listing, totals):
    if old_text == new_text:
        return True
    kind = kind_of(name, new_text)
    totals[kind] = totals.get(kind, 0) + 1
    if kind == "CFX4 grid":
        v = judge_cfx4(old_text, new_text, listing)
        if v is not None:
            print("%s [%s]: %d nodes changed, %d toward the law, %d away, %d as near it as the printed "
                  "ends tell, %d on lines whose law is not recoverable (largest change %.3g units of the "
                  "last digit)" % (name, kind, v["nodes"], v["toward"], v["away"], v["within"],
                                   v["unrecoverable"], v["largest_unrecoverable"]))
            return v["away"] == 0
    v = judge_numbers(old_text, new_text, listing)
    if v is None:
        print("%s [%s]: CHANGED BEYOND ITS NUMBERS" % (name, kind))
        for line in difference_lines(old_text, new_text):
            print("    " + line)
        return False
    print("%s [%s]: %d numbers changed, largest change %.3g units of the last digit (law not recoverable)" % (
        name, kind, v["changed"], v["largest"]))
    return True


def difference_lines(old_text, new_text, most=6):
    import difflib
    out = [l for l in difflib.unified_diff(old_text.splitlines(), new_text.splitlines(), lineterm="", n=0)
           if l.startswith(("+", "-")) and not l.startswith(("+++", "---"))]
    return out[:most]


# ---------------------------------------------------------------- running cases
def mirror(root):
    """A copy of tests/e2e at the same depth below root, the shared test data beside it."""
    tree = os.path.join(root, "repo", "tests", "e2e")
    shutil.copytree(E2E, tree, symlinks=True)
    shared = os.path.join(os.path.dirname(REPO), "shared")
    if os.path.isdir(shared):
        os.symlink(shared, os.path.join(root, "shared"))
    return tree


def run_case(binary, tree, case):
    folder = os.path.join(tree, os.path.dirname(case))
    base = os.path.basename(case)[:-3]
    args = ["-nogui", "i=%s.hf" % base]
    args_file = os.path.join(folder, base + ".args")
    if os.path.exists(args_file):
        args = open(args_file).read().split()
        args = ["o=%s.grid" % base if a == "o=/dev/null" else a for a in args]
    work = tempfile.mkdtemp()
    os.makedirs(os.path.join(work, "home", ".hexforge"))
    os.makedirs(os.path.join(work, "tmp"))
    options = os.path.join(folder, base + ".options")
    if os.path.exists(options):
        shutil.copy(options, os.path.join(work, "home", ".hexforge", "options"))
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "HEXFORGE_STORE")}
    env.update(HOME=os.path.join(work, "home"), TMPDIR=os.path.join(work, "tmp"))
    env_file = os.path.join(folder, base + ".env")
    if os.path.exists(env_file):
        for line in open(env_file).read().splitlines():
            if "=" in line:
                k, v = line.split("=", 1)
                env[k] = v
    stdin_file = os.path.join(folder, base + ".stdin")
    before = set(os.listdir(folder))
    with open(stdin_file if os.path.exists(stdin_file) else os.devnull, "rb") as stdin:
        try:
            run = subprocess.run([binary] + args, cwd=folder, env=env, stdin=stdin, capture_output=True,
                                 timeout=120)
            out = run.stdout.decode("latin-1")
            status = run.returncode
        except subprocess.TimeoutExpired:
            out, status = "", "timeout"
    shutil.rmtree(work, ignore_errors=True)
    lines, masked = [], False
    for line in out.splitlines():
        if masked:
            lines.append("<notice>")
            masked = False
            continue
        if line.startswith(" HEXFORGE VERSION"):
            masked = True
        lines.append(line)
    outputs = {}
    for name in sorted(set(os.listdir(folder)) - before):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            outputs[name] = open(path, encoding="latin-1").read()
            os.remove(path)
    return "\n".join(lines) + "\n[exit %s]\n" % status, outputs


def cases_to_run(named):
    if named:  # paths from here, or from tests/e2e
        return [os.path.relpath(os.path.abspath(c if os.path.exists(c) else os.path.join(E2E, c)), E2E)
                for c in named]
    found = []
    for folder, _, files in os.walk(E2E):
        for f in files:
            if not f.endswith(".hf"):
                continue
            case = os.path.relpath(os.path.join(folder, f), E2E)
            base = os.path.join(folder, f[:-3])
            if "/inc/" in "/" + case or case.startswith(("windows/", "store/")) or os.path.exists(base + ".typed"):
                continue
            if not os.path.exists(base + ".expected"):
                continue
            found.append(case)
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--old-bin")
    parser.add_argument("--new-bin")
    parser.add_argument("--old-dir")
    parser.add_argument("--new-dir")
    parser.add_argument("--jobs", type=int, default=5)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("cases", nargs="*")
    o = parser.parse_args()
    totals, sound = {}, True
    if o.old_dir and o.new_dir:
        for folder, _, files in os.walk(o.old_dir):
            for f in sorted(files):
                rel = os.path.relpath(os.path.join(folder, f), o.old_dir)
                other = os.path.join(o.new_dir, rel)
                if not os.path.exists(other):
                    print("%s: missing in %s" % (rel, o.new_dir))
                    sound = False
                    continue
                a = open(os.path.join(folder, f), encoding="latin-1").read()
                b = open(other, encoding="latin-1").read()
                sound &= compare(rel, a, b, o.list, totals)
    elif o.old_bin and o.new_bin:
        root = tempfile.mkdtemp()
        try:
            trees = {w: mirror(os.path.join(root, w)) for w in ("old", "new")}
            cases = cases_to_run(o.cases)
            # The cases of one folder run one after another (the files a run
            # leaves are told by the folder's listing); folders run at once.
            folders = {}
            for c in cases:
                folders.setdefault(os.path.dirname(c), []).append(c)

            def run_folder(binary, tree, group):
                return {c: run_case(binary, tree, c) for c in group}

            with concurrent.futures.ThreadPoolExecutor(max_workers=o.jobs) as pool:
                jobs = [pool.submit(run_folder, os.path.abspath(b), trees[w], g)
                        for g in folders.values() for w, b in (("old", o.old_bin), ("new", o.new_bin))]
                results = [j.result() for j in jobs]
                old_runs = {c: r for i, rs in enumerate(results) if i % 2 == 0 for c, r in rs.items()}
                new_runs = {c: r for i, rs in enumerate(results) if i % 2 == 1 for c, r in rs.items()}
                for c in cases:
                    (t_old, f_old), (t_new, f_new) = old_runs[c], new_runs[c]
                    name = c[:-3]
                    sound &= compare(name + ".expected", t_old, t_new, o.list, totals)
                    for f in sorted(set(f_old) | set(f_new)):
                        if f not in f_old or f not in f_new:
                            print("%s/%s: written by one build only" % (os.path.dirname(name), f))
                            sound = False
                            continue
                        sound &= compare(os.path.join(os.path.dirname(name), f), f_old[f], f_new[f], o.list, totals)
        finally:
            shutil.rmtree(root, ignore_errors=True)
    else:
        parser.error("give --old-bin and --new-bin, or --old-dir and --new-dir")
    print("changed files by kind: " + (", ".join("%s %d" % kv for kv in sorted(totals.items())) or "none"))
    return 0 if sound else 1


if __name__ == "__main__":
    sys.exit(main())
