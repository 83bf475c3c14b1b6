#!/usr/bin/env python3
"""Checks that the folders of src/ui/ include one another one way only.

The order is read from src/ui/CMakeLists.txt, from its line

    # Folder order, bottom first: widgets console windows ...

A file in one folder may include headers of its own folder and of the folders
before it; an #include "ui/<folder>/..." of a later folder is an upward
include and is reported with its file and line, unless the file and folder
are among the upward includes still to be turned round (still_upward below).
An entry there that no longer occurs is reported too, so the list only
shrinks. A folder missing from the order, or an order naming a folder that
does not exist, is reported as well.

    check_ui_layers.py [SRC_DIR]

Exits 1 when anything is reported, 0 otherwise.
"""
import os
import re
import sys

# Upward includes that remain, as (file under src/, folder it includes).
still_upward = {
    ("ui/windows/picture_panel_options.cpp", "graphics_panel"),
}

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


def main():
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src"))
    ui_dir = os.path.join(src, "ui")
    order = read_order(ui_dir)
    if order is None:
        print("check_ui_layers: no '# Folder order, bottom first:' line in %s/CMakeLists.txt" % ui_dir)
        return 1
    folders = {d for d in os.listdir(ui_dir) if os.path.isdir(os.path.join(ui_dir, d))}
    faults = 0
    for name in sorted(folders - set(order)):
        print("check_ui_layers: folder ui/%s is not in the order" % name)
        faults += 1
    for name in order:
        if name not in folders:
            print("check_ui_layers: the order names ui/%s, which does not exist" % name)
            faults += 1
    if len(set(order)) != len(order):
        print("check_ui_layers: the order names a folder twice")
        faults += 1
    seen = set()
    for path, number, folder, target in upward_includes(ui_dir, order):
        rel = os.path.relpath(path, src)
        seen.add((rel, target))
        if (rel, target) in still_upward:
            continue
        print("%s:%d: ui/%s includes ui/%s, which lies above it" % (rel, number, folder, target))
        faults += 1
    for rel, target in sorted(still_upward - seen):
        print("check_ui_layers: %s no longer includes ui/%s: take it off still_upward" % (rel, target))
        faults += 1
    if faults:
        print("check_ui_layers: %d fault(s); order, bottom first: %s" % (faults, " ".join(order)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
