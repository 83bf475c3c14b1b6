#!/usr/bin/env python3
"""Checks that the folders of src/ui/ include one another one way only.

The order is read from src/ui/CMakeLists.txt, from its line

    # Folder order, bottom first: widgets console windows ...

A file in one folder may include headers of its own folder and of the folders
before it; an #include "ui/<folder>/..." of a later folder is an upward
include and is reported with its file and line. A folder missing from the
order, or an order naming a folder that does not exist or a folder twice, is
reported as well.

    check_ui_layers.py [SRC_DIR]
    check_ui_layers.py --self-test

Exits 1 when anything is reported, 0 otherwise. --self-test runs the check
on small trees written to a scratch folder and fails unless it reports
exactly their faults.
"""
import os
import re
import sys

order_line = re.compile(r"#\s*Folder order, bottom first:\s*(.*)")
ui_include = re.compile(r'\s*#\s*include\s+"ui/([^/"]+)/[^"]*"')


def read_order(ui_dir):
    """The folder order of ui/, bottom first, from its CMakeLists.txt."""
    with open(os.path.join(ui_dir, "CMakeLists.txt"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    for line in lines:
        m = order_line.match(line.strip())
        if not m:
            continue
        return m.group(1).split()
    return None


def upward_includes(ui_dir, order):
    """(file, line number, from folder, to folder) of every upward include."""
    rank = {name: i for i, name in enumerate(order)}
    found = []
    for folder in sorted(os.listdir(ui_dir)):
        top = os.path.join(ui_dir, folder)
        if not os.path.isdir(top) or folder not in rank:
            continue
        for root, _, files in sorted(os.walk(top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = ui_include.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target in rank and rank[target] > rank[folder]:
                            found.append((path, number, folder, target))
    return found


def check(src):
    """The report lines of the check of src/ui; empty when it passes."""
    ui_dir = os.path.join(src, "ui")
    order = read_order(ui_dir)
    if order is None:
        return ["check_ui_layers: no '# Folder order, bottom first:' line in %s/CMakeLists.txt" % ui_dir]
    folders = {d for d in os.listdir(ui_dir) if os.path.isdir(os.path.join(ui_dir, d))}
    report = []
    for name in sorted(folders - set(order)):
        report.append("check_ui_layers: folder ui/%s is not in the order" % name)
    for name in order:
        if name not in folders:
            report.append("check_ui_layers: the order names ui/%s, which does not exist" % name)
    if len(set(order)) != len(order):
        report.append("check_ui_layers: the order names a folder twice")
    for path, number, folder, target in upward_includes(ui_dir, order):
        rel = os.path.relpath(path, src)
        report.append("%s:%d: ui/%s includes ui/%s, which lies above it" % (rel, number, folder, target))
    if report:
        report.append("check_ui_layers: %d fault(s); order, bottom first: %s" % (len(report), " ".join(order)))
    return report


# Self-test trees: the order line, the files (path under ui/, text), and the
# report lines expected before the closing count line.
self_test_cases = [
    ("lower first, no fault",
     "a b", {"a/x.h": '#include "ui/a/y.h"\n', "b/y.cpp": '#include "ui/a/x.h"\n#include "ui/b/z.h"\n'},
     []),
    ("an upward include in a source, found by file and line",
     "a b", {"a/x.cpp": '// role\n#include "ui/b/y.h"\n', "b/y.h": ""},
     ["ui/a/x.cpp:2: ui/a includes ui/b, which lies above it"]),
    ("a subfolder counts as its top folder; spaced directives are read",
     "a b", {"a/sub/x.h": '#  include  "ui/b/y.h"\n', "b/y.h": ""},
     ["ui/a/sub/x.h:1: ui/a includes ui/b, which lies above it"]),
    ("other files and system headers are not read",
     "a b", {"a/x.txt": '#include "ui/b/y.h"\n', "a/y.h": "#include <ui/b/y.h>\n", "b/y.h": ""},
     []),
    ("a folder outside the order and an order naming no folder",
     "a c", {"a/x.h": "", "b/y.h": ""},
     ["check_ui_layers: folder ui/b is not in the order",
      "check_ui_layers: the order names ui/c, which does not exist"]),
]


def self_test():
    import tempfile
    failed = 0
    for name, order, files, expected in self_test_cases:
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, "ui"))
            with open(os.path.join(src, "ui", "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("# ui\n# Folder order, bottom first: %s\nadd_library(x)\n" % order)
            for rel, text in files.items():
                path = os.path.join(src, "ui", rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            report = check(src)
        if report[:-1] != expected:
            print("self-test '%s': expected %r, got %r" % (name, expected, report))
            failed += 1
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src"))
    report = check(src)
    for line in report:
        print(line)
    return 1 if report else 0


if __name__ == "__main__":
    sys.exit(main())
