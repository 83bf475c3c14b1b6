#!/usr/bin/env python3
"""Checks that every header of src/ compiles on its own.

A header that some source includes first is already compiled alone by the
plain (non-unity) build of that source; the others are compiled here, each as
a file holding only its #include, with -fsyntax-only. With --all every header
and every source of src/ is compiled alone. Sources that the build leaves out
on this machine (the stand-in for a missing X11) are always checked.

    check_includes.py [--all] [--compiler CXX] [--jobs N] [SRC_DIR]

Exits 1 naming each file that does not compile, with the compiler's message.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

# Sources compiled only where X11 is missing.
alternate_sources = ["platform/display/x11_backend_missing.cpp"]
first_include = re.compile(r'\s*#\s*include\s+"([^"]+)"')
any_include = re.compile(r"\s*#\s*include\b")


def first_included_header(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = first_include.match(line)
            if m:
                return m.group(1)
            if any_include.match(line):
                return None
    return None


def compile_alone(compiler, src, rel, scratch):
    unit = os.path.join(scratch, rel.replace("/", "__") + ".cpp")
    with open(unit, "w", encoding="utf-8") as f:
        f.write('#include "%s"\n' % rel)
    cmd = [compiler, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-I", src, unit]
    r = subprocess.run(cmd, capture_output=True, text=True)
    return rel, r.returncode, r.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--compiler", default=os.environ.get("CXX", "g++"))
    ap.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    ap.add_argument("src", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "src"))
    a = ap.parse_args()
    src = os.path.abspath(a.src)
    headers, sources = [], []
    for root, _, files in os.walk(src):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), src)
            if name.endswith(".h"):
                headers.append(rel)
            elif name.endswith(".cpp"):
                sources.append(rel)
    if a.all:
        todo = headers + sources
    else:
        covered = {first_included_header(os.path.join(src, s)) for s in sources}
        todo = [h for h in headers if h not in covered] + [s for s in alternate_sources if s in sources]
    todo.sort()
    failed = 0
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(max(a.jobs, 1)) as pool:
        for rel, status, err in pool.map(lambda r: compile_alone(a.compiler, src, r, scratch), todo):
            if status != 0 or "warning:" in err:
                failed += 1
                print("%s does not compile on its own:\n%s" % (rel, err), file=sys.stderr)
    print("%d of %d files compiled alone (%d headers and sources in src/)"
          % (len(todo) - failed, len(todo), len(headers) + len(sources)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
