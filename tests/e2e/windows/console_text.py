#!/usr/bin/env python3
# Reads the text rows of a command window screenshot back as characters, so
# that a window session can check what a person reads there, not only that
# something was drawn. The glyphs are those of the program's built-in font
# (src/platform/display/builtin_font.cpp, parsed here), scaled as the
# program scales them to the command window's cell of 13 pixels (8 wide),
# plain or bold; a pixel is ink when its red is 128 or more (the white
# text and the yellow prompts, not the green cursor block, which reaches
# into the row above it). The font's box
# (the glyph of every code without one of its own) reads as "\u25a1", a
# cell that is no glyph as "\ufffd".
#
#   console_text.py XWD FONT_SOURCE [dark]  -> one line of text a row of
#        the window that holds characters, top to bottom, blanks and
#        unreadable cells cut at both ends; "dark" reads dark text on a light
#        ground (a message box), a pixel of red under 128 being ink
import re
import sys

sys.path.insert(0, __import__("os").path.dirname(__file__))
import xwd_pixels  # noqa: E402

cell, advance = 13, 8
# The command window cuts the last two rows of the descenders (the next
# row's band covers them); the glyphs differ in the rows above but for "q",
# which reads as "g".
read_rows_of_cell = 11
base_width, base_ascent, base_descent = 6, 8, 2
box, unknown = "\u25a1", "\ufffd"


def read_glyphs(font_source):
    """The base rows (bit c = column c) of the glyphs of codes 32 to 126
    and of the box, in code order."""
    text = open(font_source).read()
    body = text[text.index("glyph_bands[][band_rows] = {"):]
    body = body[:body.index("\n};")]
    rows = re.findall(r'"([.# ]+)"', body)
    glyphs = []
    for band in range(len(rows) // 9):
        lines = rows[band * 9:band * 9 + 9]
        for k in range(8):
            glyph = [0]  # base row 0 is the leading
            for line in lines:
                bits = 0
                for c in range(5):
                    if line[k * 6 + c] == "#":
                        bits |= 1 << c
                glyph.append(bits)
            glyphs.append(glyph)
    return glyphs


def scaled(glyph, bold):
    """The glyph's cell as 13 rows of 8 bits, as the program draws it; bold
    draws each run of ink one pixel wider to the right."""
    descent = max(1, cell // 4)
    ascent = cell - descent
    out = []
    for ty in range(cell):
        if ty < ascent:
            r = (2 * ty + 1) * base_ascent // (2 * ascent)
        else:
            r = base_ascent + (2 * (ty - ascent) + 1) * base_descent // (2 * descent)
        bits = 0
        for tx in range(advance):
            column = (2 * tx + 1) * base_width // (2 * advance)
            if column < 5 and glyph[r] >> column & 1:
                bits |= 1 << tx
        out.append((bits | bits << 1) & 0xFF if bold else bits)
    return tuple(out[:read_rows_of_cell])


def cell_table(font_source):
    glyphs = read_glyphs(font_source)
    table = {}
    for bold in (True, False):
        for i, glyph in enumerate(glyphs):
            ch = chr(32 + i) if 32 + i <= 126 else box
            table.setdefault(scaled(glyph, bold), ch)
    return table


def read_rows(xwd, font_source, dark=False):
    table = cell_table(font_source)
    pixels = xwd_pixels.read_xwd(xwd)
    height, width = len(pixels), len(pixels[0])
    ink = [sum(1 << x for x, p in enumerate(row) if (p[0] < 128) == dark) for row in pixels]

    def decode(top, phase):
        chars = []
        for left in range(phase, width - advance + 1, advance):
            key = tuple((ink[top + ty] >> left) & 0xFF for ty in range(read_rows_of_cell))
            chars.append(table.get(key, unknown))
        return "".join(chars)

    # A frame's bar reads as underscores: they do not make a row of text.
    def score(line):
        return sum(ch not in (" ", "_", unknown) for ch in line)

    best = []
    for top in range(height - cell + 1):
        line = max((decode(top, phase) for phase in range(advance)), key=score)
        best.append((score(line), line))
    lines, top = [], 0
    while top < len(best):
        s, line = best[top]
        # A row of text reads best at its own top; the tops a few pixels
        # off it read as fragments at most.
        if s >= 2 and all(s >= best[t][0] for t in range(top, min(len(best), top + cell))):
            lines.append(line.strip(" " + unknown))
            top += cell
        else:
            top += 1
    return lines


if __name__ == "__main__":
    for text in read_rows(sys.argv[1], sys.argv[2], sys.argv[3:4] == ["dark"]):
        print(text)
