#!/usr/bin/env python3
"""Checks the feet of project_special_places.hf against the closed-form nearest points.

The case's sd lines (sp, cy, cone, ts, plan, iplan) and project lines are read
here; each "(x,y,z)=" line of the program's transcript must be the nearest point
of the surface to the point given, computed from the surface's geometry.

    project_special_places.py HEXFORGE
"""
import math
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
CASE = "project_special_places.hf"
FOOT = re.compile(r"\(x,y,z\)=\s+(\S+)\s+(\S+)\s+(\S+)")
TOL = 2e-5


def unit(v):
    return v / np.linalg.norm(v)


def radial(p, e):
    return p - np.dot(p, e) * e


def nearest(kind, w, p):
    if kind == "sp":
        c, r = np.array(w[0:3]), w[3]
        return c + r * unit(p - c)
    if kind == "cy":
        c, e, r = np.array(w[0:3]), unit(np.array(w[3:6])), w[6]
        q = p - c
        return c + np.dot(q, e) * e + r * unit(radial(q, e))
    if kind == "cone":
        # radius r0 at the origin entered, half angle a: the apex lies r0 / tan a
        # below it; g is the cone's line in p's meridian plane on p's side.
        o, e, r0, a = np.array(w[0:3]), unit(np.array(w[3:6])), w[6], math.radians(w[7])
        apex = o - r0 / math.tan(a) * e
        q = p - apex
        side = -1.0 if np.dot(q, e) < 0 else 1.0
        g = side * math.cos(a) * e + math.sin(a) * unit(radial(q, e))
        return apex + max(np.dot(q, g), 0.0) * g
    if kind == "ts":
        o, e, big, h, small = np.array(w[0:3]), unit(np.array(w[3:6])), w[6], w[7], w[8]
        q = p - o
        c = big * unit(radial(q, e)) + h * e
        return o + c + small * unit(q - c)
    if kind == "plan":
        o, n = np.array(w[0:3]), unit(np.array(w[3:6]))
        return p - np.dot(p - o, n) * n
    if kind == "iplan":
        abc, d = np.array(w[0:3]), w[3]
        return p - (np.dot(abc, p) - d) / np.dot(abc, abc) * abc
    raise ValueError(kind)


def main():
    hexforge = os.path.abspath(sys.argv[1])
    surfaces, wanted = {}, []
    for line in open(os.path.join(HERE, CASE)):
        t = line.split()
        if t[:1] == ["sd"]:
            surfaces[int(t[1])] = (t[2], [float(v) for v in t[3:]])
        elif t[:1] == ["project"]:
            kind, words = surfaces[int(t[4])]
            p = np.array([float(v) for v in t[1:4]])
            wanted.append((line.strip(), nearest(kind, words, p)))
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, HOME=work, TMPDIR=work)
        env.pop("DISPLAY", None)
        out = subprocess.run([hexforge, "-nogui", "i=" + CASE], cwd=HERE, env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=120).stdout
    got = [np.array([float(m.group(k)) for k in (1, 2, 3)]) for m in FOOT.finditer(out)]
    failed = 0
    if len(got) != len(wanted):
        print("%d feet in the transcript, %d project lines" % (len(got), len(wanted)))
        failed += 1
    for (line, want), foot in zip(wanted, got):
        if np.max(np.abs(foot - want)) > TOL * max(1.0, np.max(np.abs(want))):
            print("%s: foot %s, closed form %s" % (line, foot, want))
            failed += 1
    print("%d passed, %d failed" % (len(wanted) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
