#!/usr/bin/env python3
# Reads an xwd window dump (TrueColor, 24 or 32 bits a pixel) into rows of
# (r, g, b), counts pixels in boxes and by colour, finds the largest lit
# region and writes the picture as a PNG, for the window session scripts.
#
#   xwd_pixels.py FILE png OUT.png
#   xwd_pixels.py FILE lit-box [THRESHOLD]   -> "x0 y0 x1 y1 count" of the
#        bounding box of the largest 4-connected region of pixels brighter
#        than THRESHOLD (any channel), and its pixel count
#   xwd_pixels.py FILE count X0 Y0 X1 Y1 [COLOUR|lit|red|blue|any] -> pixels
#        in the box [X0,X1) x [Y0,Y1) that are lit (default), of a lit shade of
#        red or blue (that channel above 95 and twice each other one), or
#        exactly COLOUR (r,g,b)
#   xwd_pixels.py FILE colours X0 Y0 X1 Y1 [N] -> the N commonest colours
#   xwd_pixels.py FILE size
import struct
import sys
import zlib
from collections import Counter


def channel(pixel, mask):
    if mask == 0:
        return 0
    shift = 0
    while not (mask >> shift) & 1:
        shift += 1
    bits = mask >> shift
    return ((pixel & mask) >> shift) * 255 // bits


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 100:
        raise ValueError("not an xwd file: too short")
    h = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format = h[0], h[1], h[2]
    width, height, byte_order = h[4], h[5], h[7]
    bits_per_pixel, bytes_per_line = h[11], h[12]
    red, green, blue, colours = h[14], h[15], h[16], h[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("unsupported xwd: version %d format %d bits %d" %
                         (version, pixmap_format, bits_per_pixel))
    if width == 0 or width > 8192 or height > 8192:
        raise ValueError("unsupported xwd size %d x %d" % (width, height))
    stride = 4 if bytes_per_line >= width * 4 else 3
    start = header_size + colours * 12
    if start + bytes_per_line * height > len(data):
        raise ValueError("xwd file shorter than its pixmap")
    rows = []
    if stride == 4 and byte_order == 0 and (red, green, blue) == (0xFF0000, 0xFF00, 0xFF):
        # The common layout of a 24-bit TrueColor server: B, G, R, pad.
        for y in range(height):
            line = data[start + y * bytes_per_line: start + y * bytes_per_line + width * 4]
            rows.append(list(zip(line[2::4], line[1::4], line[0::4])))
        return rows
    for y in range(height):
        line = data[start + y * bytes_per_line: start + y * bytes_per_line + width * stride]
        row = []
        for x in range(width):
            p = line[x * stride:(x + 1) * stride]
            pixel = int.from_bytes(p, "big" if byte_order == 1 else "little")
            row.append((channel(pixel, red), channel(pixel, green), channel(pixel, blue)))
        rows.append(row)
    return rows


SHADES = {"red": 0, "blue": 2}


def is_lit(c, threshold=24):
    return max(c) > threshold


def write_png(rows, path):
    height, width = len(rows), len(rows[0]) if rows else 0
    raw = b"".join(b"\x00" + bytes(v for c in row for v in c) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def largest_lit_region(rows, threshold):
    height, width = len(rows), len(rows[0])
    seen = [bytearray(width) for _ in range(height)]
    best = (0, 0, 0, 0, 0)
    for y0 in range(height):
        for x0 in range(width):
            if seen[y0][x0] or not is_lit(rows[y0][x0], threshold):
                continue
            stack = [(x0, y0)]
            seen[y0][x0] = 1
            n, xa, ya, xb, yb = 0, x0, y0, x0, y0
            while stack:
                x, y = stack.pop()
                n += 1
                xa, xb, ya, yb = min(xa, x), max(xb, x), min(ya, y), max(yb, y)
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < width and 0 <= ny < height and not seen[ny][nx] \
                            and is_lit(rows[ny][nx], threshold):
                        seen[ny][nx] = 1
                        stack.append((nx, ny))
            if n > best[4]:
                best = (xa, ya, xb + 1, yb + 1, n)
    return best


def box(rows, args):
    x0, y0, x1, y1 = (int(a) for a in args[:4])
    return [c for row in rows[max(0, y0):y1] for c in row[max(0, x0):x1]]


def main(argv):
    if len(argv) < 3:
        print(__doc__ or "usage: xwd_pixels.py FILE COMMAND ...", file=sys.stderr)
        return 2
    rows = read_xwd(argv[1])
    command, args = argv[2], argv[3:]
    if command == "png":
        write_png(rows, args[0])
    elif command == "size":
        print(len(rows[0]), len(rows))
    elif command == "lit-box":
        print(*largest_lit_region(rows, int(args[0]) if args else 24))
    elif command == "count":
        pixels = box(rows, args)
        want = args[4] if len(args) > 4 else "lit"
        if want == "lit":
            print(sum(1 for c in pixels if is_lit(c)))
        elif want in SHADES:
            k = SHADES[want]
            print(sum(1 for c in pixels
                      if c[k] > 95 and all(2 * c[j] <= c[k] for j in range(3) if j != k)))
        elif want == "any":
            print(len(pixels))
        else:
            colour = tuple(int(v) for v in want.split(","))
            print(sum(1 for c in pixels if c == colour))
    elif command == "colours":
        n = int(args[4]) if len(args) > 4 else 8
        for colour, count in Counter(box(rows, args)).most_common(n):
            print("%d,%d,%d %d" % (colour + (count,)))
    else:
        print("xwd_pixels.py: unknown command " + command, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
