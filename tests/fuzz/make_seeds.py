#!/usr/bin/env python3
"""Seed corpora of the fuzz targets: one folder a target under OUT, filled
from the files of the source tree (tests/, data/, examples/) and of the shared
test data folder beside it, and from the small seeds kept in tests/fuzz/seeds/.

    make_seeds.py SOURCE_DIR TESTDATA_DIR OUT_DIR

Files above max_seed_bytes are left out (they slow every run that mutates
them); the phase menu files are cut into runs of entries and the dialogue
definition files at each dialogue's keyword line, so that every entry and
dialogue heads a seed of its own. A target's folder is made afresh."""

import hashlib
import pathlib
import re
import shutil
import sys

max_seed_bytes = 150_000
menu_chunk_bytes = 4_000


def files(roots, patterns):
    for root in roots:
        if not root.is_dir():
            continue
        for pattern in patterns:
            yield from sorted(p for p in root.rglob(pattern) if p.is_file())


def menu_chunks(text):
    """Runs of whole entries (an entry line: two blanks, an upper-case word, a colon)."""
    lines = text.splitlines(keepends=True)
    chunk = ""
    for line in lines:
        if re.match(r"  [A-Z0-9]", line) and len(chunk) > menu_chunk_bytes:
            yield chunk
            chunk = ""
        chunk += line
    if chunk:
        yield chunk


def dialogue_starts(text):
    """The file from each keyword line on (an upper-case word in column 1)."""
    lines = text.splitlines(keepends=True)
    for k, line in enumerate(lines):
        if re.match(r"[A-Z][A-Z0-9]*( |\n|$)", line):
            yield "".join(lines[k:])[:max_seed_bytes]


def main():
    source, testdata, out = (pathlib.Path(a) for a in sys.argv[1:4])
    tests, data, examples = source / "tests", source / "data", source / "examples"
    kept = source / "tests" / "fuzz" / "seeds"
    seeds = {}

    def add(target, content):
        if isinstance(content, str):
            content = content.encode("latin-1", "replace")
        if len(content) <= max_seed_bytes:
            seeds.setdefault(target, {})[hashlib.sha1(content).hexdigest()] = content

    def add_files(target, roots, patterns):
        for p in files(roots, patterns):
            add(target, p.read_bytes())

    add_files("iges_file", [tests, testdata / "iges"], ["*.igs", "*.iges", "*.IGS"])
    add_files("stl_surface", [tests, testdata / "stl"], ["*.stl", "*.STL"])
    add_files("nastran_deck", [tests, testdata / "nastran"], ["*.bdf", "*.nas", "*.inp", "*.dat"])
    add_files("neutral_part", [tests], ["*.neu"])
    add_files("dyna3d_deck", [tests], ["*.dyn"])
    add_files("command_input", [tests, examples], ["*.hf", "*.typed", "*.cmds"])
    add_files("point_file", [examples, tests], ["*.dat"])
    add_files("preferences", [tests], ["*.options"])
    add_files("radius_data", [tests], ["*.vaz"])
    add_files("edge_file", [tests, examples], ["*.edg"])
    add_files("demo_menu", [examples / "store"], ["menus"])
    # Viewpoint parts: a node file, a NUL, the element file of the same stem.
    for nodes in files([tests], ["*.nod", "*.nodes"]):
        for suffix in (".ele", ".elements"):
            elements = nodes.with_suffix(suffix)
            if elements.is_file():
                pair = nodes.read_bytes() + b"\0" + elements.read_bytes()
                add("viewpoint_part", pair)
                add("viewpoint_surface", pair)
    for menu in files([data / "menus"], ["menu.data*"]):
        for chunk in menu_chunks(menu.read_text(encoding="latin-1")):
            add("menu_help", chunk)
    for box in files([data / "dialogues"], ["*.data*"]):
        for start in dialogue_starts(box.read_text(encoding="latin-1")):
            add("dialogue_definition", start)
    if kept.is_dir():
        for folder in sorted(p for p in kept.iterdir() if p.is_dir()):
            add_files(folder.name, [folder], ["*"])

    for target, contents in sorted(seeds.items()):
        folder = out / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for name, content in contents.items():
            (folder / name).write_bytes(content)
        print(f"{target}: {len(contents)} seeds")


if __name__ == "__main__":
    main()
