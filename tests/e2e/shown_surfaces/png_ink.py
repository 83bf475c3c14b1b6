# Dark pixels of a Ghostscript PNG rendering (png16m at 72 dpi, -dEPSCrop) of
# an EPS file inside boxes of PostScript points:
#   png_ink.py FILE.eps FILE.png X0 X1 Y0 Y1 [X0 X1 Y0 Y1 ...]
# prints one count a box. Reads the PNG itself (zlib and the five filters).
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(path + ': not a PNG file')
    pos, idat, width, height, depth, colour = 8, b'', 0, 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    channels = {0: 1, 2: 3}.get(colour)
    if depth != 8 or channels is None:
        raise SystemExit(path + ': only 8-bit grey or RGB images are read')
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for r in range(height):
        f = raw[r * (stride + 1)]
        line = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


eps, png = sys.argv[1], sys.argv[2]
box = [l for l in open(eps, errors='replace') if l.startswith('%%BoundingBox')][0].split()[1:]
llx, lly, urx, ury = map(int, box)
width, height, channels, rows = read_png(png)
values = list(map(int, sys.argv[3:]))
for k in range(0, len(values) - 3, 4):
    x0, x1, y0, y1 = values[k:k + 4]
    dark = 0
    for y in range(y0, y1 + 1):
        j = ury - 1 - y
        if not 0 <= j < height:
            continue
        for x in range(x0, x1 + 1):
            i = x - llx
            if 0 <= i < width and sum(rows[j][i * channels:(i + 1) * channels]) < 128 * channels:
                dark += 1
    print(dark)
