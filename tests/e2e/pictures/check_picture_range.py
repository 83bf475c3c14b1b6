#!/usr/bin/python3
"""Pictures true to the model at every zoom, place and size, end to end.

Each case runs a command file through `hexforge -nogui` in a fresh folder
and reads the EPS files it writes with a small reader of its own (the path
points of the moves and line-tos, the texts of the show lines); Ghostscript
renders every file to check that it is a picture it can read at all.

  zoom     zoom factors whose product leaves a float, and a pan past the
           range of reals: refused with the message that names them, the
           view kept, no coordinate not a number in any file (Ghostscript
           stopped at "-nan")
  far      a turned block far from the origin (1e7, a UTM terrain's 4.8e6)
           drawn in the part, after merge and centred there, and a plate
           part's plan: its path points lie where
           those of the same block at the origin do (the picture centres
           on the block, which takes the translation out)
  tiny     blocks of side 1e-19 and 1e-20 fill the frame as the unit
           block does, in the part and after merge
  labels   after disp, the picture that "la nodes" draws by itself
           (poor, back faces left out) labels the nodes an explicit disp
           shows, not those behind the faces it draws

  check_picture_range.py HEXFORGE [CASE]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HEXFORGE = os.path.abspath(sys.argv[1])
ONLY = sys.argv[2] if len(sys.argv) > 2 else None
failures = []

POINT = re.compile(r"^\s*(\S+)\s+(\S+)\s+([ml])$")
SHOW = re.compile(r"^\s*(\S+)\s+(\S+)\s+m \((.*)\) show$")


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(folder, lines):
    with open(os.path.join(folder, "case.hf"), "w") as f:
        f.write("\n".join(lines) + "\n")
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["HOME"] = folder
    done = subprocess.run([HEXFORGE, "-nogui", "i=case.hf"], cwd=folder, env=env, capture_output=True, text=True,
                          timeout=120)
    return done.stdout + done.stderr


def picture(path):
    """The path points (x, y, operator) and the texts of an EPS body."""
    points, texts = [], []
    body = False
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.endswith("setlinewidth"):
                body = True
                continue
            if not body:
                continue
            shown = SHOW.match(line)
            if shown:
                texts.append(shown.group(3))
                continue
            m = POINT.match(line)
            if m:
                points.append((float(m.group(1)), float(m.group(2)), m.group(3)))
    return points, texts


def ghostscript_reads(path):
    done = subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=nullpage", path],
                          capture_output=True, text=True, timeout=60)
    return done.returncode == 0 and "Error" not in done.stdout + done.stderr


def check_files(folder, names):
    for name in names:
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            fail(f"{name} was not written")
            continue
        with open(path, errors="replace") as f:
            if "nan" in f.read():
                fail(f"{name} holds a coordinate that is not a number")
        if not ghostscript_reads(path):
            fail(f"Ghostscript cannot read {name}")


CUBE = "block 1 3 ; 1 3 ; 1 3 ; 0 1 ; 0 1 ; 0 1 ;"
REFUSED = " error - zoom factor {} puts the zoom outside 1.0E-30 to 1.0E+30"


def case_zoom(work):
    # The merge phase: the second factor is refused as an input error, the
    # picture of the first stays whole.
    for second, typed in (("zf 1e30", "1.000E+30"), ("zb 1e-30", "1.000E-30")):
        folder = os.path.join(work, "merge" + second.split()[0])
        os.mkdir(folder)
        out = run(folder, [CUBE, "endpart", "merge", "postscri z", "zf 1e30 draw", second + " draw", "end"])
        if REFUSED.format(typed) not in out.splitlines():
            fail(f"merge {second}: no refusal in\n{out}")
        if "  ERROR TERMINATION" not in out:
            fail(f"merge {second}: the refusal is no input error")
        check_files(folder, ["z001"])
        if os.path.exists(os.path.join(folder, "z002")):
            fail(f"merge {second}: a picture after the input error")
    # A pan past the range of reals is refused alike.
    folder = os.path.join(work, "pan")
    os.mkdir(folder)
    out = run(folder, [CUBE, "endpart", "merge", "postscri u", "u 3e38 draw", "end"])
    if " error - distance 3.000E+38 moves the view beyond the range of reals" not in out.splitlines() or \
            "  ERROR TERMINATION" not in out:
        fail(f"merge u 3e38: no refusal in\n{out}")
    # The part phase reports and goes on with the zoom it holds: both
    # pictures the same, the run going to its end (closed as an error
    # termination, the error being counted).
    folder = os.path.join(work, "part")
    os.mkdir(folder)
    out = run(folder, [CUBE, "postscri p", "zf 1e30 draw", "zf 1e30 draw", "endpart", "merge", "end"])
    if REFUSED.format("1.000E+30") not in out.splitlines() or "  ERROR TERMINATION" not in out:
        fail(f"part: the refusal or the end of the run missing in\n{out}")
    check_files(folder, ["p001", "p002"])
    if os.path.isfile(os.path.join(folder, "p002")) and \
            picture(os.path.join(folder, "p001"))[0] != picture(os.path.join(folder, "p002"))[0]:
        fail("part: the refused zoom changed the picture")


def block_at(origin, sides):
    """A block of 2 x 2 x 2 elements: at 1e7, where floats are a unit apart,
    its nodes still lie where they are asked for."""
    number = lambda v: str(int(v)) if v == int(v) else repr(v)
    return "block 1 3 ; 1 3 ; 1 3 ;\n" + " ".join(f"{number(o)} {number(o + s)} ;" for o, s in zip(origin, sides))


def draw_part_and_merge(folder, block, view):
    """The pictures of the part, of the merged model and of the merged model
    centred on what it shows."""
    out = run(folder, [block, "postscri p", view + " draw", "endpart", "merge", "postscri m", view + " draw",
                       "center draw", "end"])
    if "  NORMAL TERMINATION" not in out:
        fail(f"{folder}: the run did not end normally\n{out}")
    names = ("p001", "m001", "m002")
    check_files(folder, names)
    return [picture(os.path.join(folder, n))[0] if os.path.isfile(os.path.join(folder, n)) else [] for n in names]


def farthest(points, reference):
    """The largest distance between matching path points, in page points."""
    if len(points) != len(reference) or not points:
        return float("inf")
    return max(max(abs(a[0] - b[0]), abs(a[1] - b[1])) for a, b in zip(points, reference) if a[2] == b[2])


def case_far(work):
    view = "rx 30 ry 20"
    pictures = {}
    for name, origin in (("origin", (0.0, 0.0, 0.0)), ("utm", (4.8e6, 5.2e5, 120.0)),
                         ("far", (1e7, 1e7, 1e7))):
        folder = os.path.join(work, name)
        os.mkdir(folder)
        pictures[name] = draw_part_and_merge(folder, block_at(origin, (4.0, 4.0, 2.0)), view)
    for name in ("utm", "far"):
        for phase, k in (("part", 0), ("merge", 1), ("centred", 2)):
            d = farthest(pictures[name][k], pictures["origin"][k])
            # Two decimals of a page point: a rounding apart at most.
            if d > 0.011:
                fail(f"far: the {phase} picture at {name} lies up to {d:.2f} points from the block at the origin")
    # The plan of a plate part, drawn without a rotation.
    plans = {}
    for name, origin in (("origin", 0), ("far", 10000000)):
        folder = os.path.join(work, "plate_" + name)
        os.mkdir(folder)
        out = run(folder, [f"plate 1 3 ; 1 3 ; {origin} {origin + 4} ; {origin} {origin + 2} ;", "postscri p", "draw",
                           "endpart", "merge", "end"])
        if "  NORMAL TERMINATION" not in out:
            fail(f"far: the plate at {name} did not end normally\n{out}")
        check_files(folder, ["p001"])
        plans[name] = picture(os.path.join(folder, "p001"))[0] if os.path.isfile(os.path.join(folder, "p001")) else []
    d = farthest(plans["far"], plans["origin"])
    if d > 0.011:
        fail(f"far: the plate at 1e7 lies up to {d:.2f} points from the plate at the origin")


def mesh_box(points):
    """The box of the path points that are not the axis triad's (bottom right)."""
    kept = [p for p in points if not (p[0] > 480 and p[1] < 230)]
    if not kept:
        return None
    return (min(p[0] for p in kept), max(p[0] for p in kept), min(p[1] for p in kept), max(p[1] for p in kept))


def case_tiny(work):
    boxes = {}
    for side in ("1", "1e-19", "1e-20"):
        folder = os.path.join(work, "side" + side)
        os.mkdir(folder)
        sides = (float(side), float(side), 0.5 * float(side))
        boxes[side] = [mesh_box(p) for p in draw_part_and_merge(folder, block_at((0.0, 0.0, 0.0), sides),
                                                                 "rx 30 ry 20")]
    for side in ("1e-19", "1e-20"):
        for phase, k in (("part", 0), ("merge", 1)):
            a, b = boxes[side][k], boxes["1"][k]
            if a is None or b is None or max(abs(x - y) for x, y in zip(a, b)) > 0.011:
                fail(f"tiny: the {phase} picture of side {side} spans {a}, the unit block {b}")


def case_labels(work):
    folder = os.path.join(work, "labels")
    os.mkdir(folder)
    out = run(folder, [CUBE, "endpart", "merge", "postscri d", "rx 30 ry 20 disp", "la nodes", "disp", "end"])
    if "  NORMAL TERMINATION" not in out:
        fail(f"labels: the run did not end normally\n{out}")
    check_files(folder, ["d001", "d002", "d003"])
    if not all(os.path.isfile(os.path.join(folder, n)) for n in ("d002", "d003")):
        return
    automatic, explicit = picture(os.path.join(folder, "d002"))[1], picture(os.path.join(folder, "d003"))[1]
    if "Hexforge draw of node numbers" not in automatic or "Hexforge display of node numbers" not in explicit:
        fail(f"labels: captions {automatic[:4]} and {explicit[:4]}")
    numbers = lambda texts: sorted(int(t) for t in texts if t.isdigit())
    if numbers(automatic) != numbers(explicit) or not numbers(explicit):
        fail(f"labels: la nodes labels {numbers(automatic)}, disp shows {numbers(explicit)}")


CASES = {"zoom": case_zoom, "far": case_far, "tiny": case_tiny, "labels": case_labels}

if shutil.which("gs") is None:
    print("gs is not installed", file=sys.stderr)
    sys.exit(1)
work = tempfile.mkdtemp()
try:
    for name, case in CASES.items():
        if ONLY is None or name == ONLY:
            folder = os.path.join(work, name)
            os.mkdir(folder)
            case(folder)
finally:
    shutil.rmtree(work)
if failures:
    print(f"{len(failures)} check(s) failed", file=sys.stderr)
    sys.exit(1)
print("all picture range checks passed")
