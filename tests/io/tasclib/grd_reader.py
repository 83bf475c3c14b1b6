#!/usr/bin/env python3
"""Reader of TASCflow GRD files (formatted and unformatted) and BCF files.

Written from the file layouts alone, to check what the writer puts out:
read_grd(path) and read_bcf(path) return plain dictionaries; run as a
script, it prints them as JSON.
"""
import json
import struct
import sys

# Words per item of the pointer arrays of a topology group.
POINTER_WIDTH = {"$$$INT": 2, "$$$FAC": 2, "$$$ICT": 4, "$$$TFE": 3}
HAS_LIST = {"$$$INT": True, "$$$FAC": True, "$$$ICT": True, "$$$TFE": False}


class FormatError(Exception):
    pass


class FormattedSource:
    formatted = True

    def __init__(self, data):
        self.lines = data.decode("ascii").split("\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.at = 0

    def done(self):
        return self.at >= len(self.lines)

    def line(self):
        if self.done():
            raise FormatError("unexpected end of file")
        self.at += 1
        return self.lines[self.at - 1]

    def ints(self):
        return [int(v) for v in self.line().split()]

    def int_lines(self, count):
        """count integers written (8(I8,',')), eight a line."""
        values = []
        while len(values) < count:
            values += [int(v) for v in self.line().split(",") if v.strip()]
        if len(values) != count:
            raise FormatError("integer lines hold %d values, not %d" % (len(values), count))
        return values

    def reals(self, count):
        values = []
        while len(values) < count:
            text = self.line()
            for p in range(0, len(text.rstrip()), 15):
                field = text[p:p + 14]
                if field.strip():
                    values.append(float(field))
        if len(values) != count:
            raise FormatError("real lines hold %d values, not %d" % (len(values), count))
        return values


class UnformattedSource:
    formatted = False

    def __init__(self, data):
        self.data = data
        self.at = 0

    def done(self):
        return self.at >= len(self.data)

    def record(self):
        if self.at + 4 > len(self.data):
            raise FormatError("unexpected end of file")
        (n,) = struct.unpack_from("<i", self.data, self.at)
        body = self.data[self.at + 4:self.at + 4 + n]
        if len(body) != n or self.data[self.at + 4 + n:self.at + 8 + n] != struct.pack("<i", n):
            raise FormatError("bad record frame at byte %d" % self.at)
        self.at += 8 + n
        return body

    def ints(self):
        body = self.record()
        if len(body) % 4:
            raise FormatError("integer record of %d bytes" % len(body))
        return list(struct.unpack("<%di" % (len(body) // 4), body))

    def int_lines(self, count):
        return self.ints() if count else []

    def reals(self, count):
        values = []
        while len(values) < count:
            body = self.record()
            values += list(struct.unpack("<%df" % (len(body) // 4), body))
        if len(values) != count:
            raise FormatError("real records hold %d values, not %d" % (len(values), count))
        return values


def read_subgrid_table(src, grd):
    n, _, records = src.ints()
    if records != (4 * n if src.formatted else 2 * n):
        raise FormatError("subgrid table announces %d records for %d blocks" % (records, n))
    table = []
    for _ in range(n):
        if src.formatted:
            text = src.line()
            length = int(text[0:2])
            label = text[3:3 + length]
            record = []
            for _ in range(3):
                row = src.line()
                record += [int(row[p:p + 6]) for p in range(0, 30, 6)]
        else:
            body = src.record()
            (length,) = struct.unpack_from("<i", body)
            label = body[4:4 + length].decode("ascii")
            record = src.ints()
        if len(record) != 15:
            raise FormatError("subgrid record of %d values" % len(record))
        table.append({"label": label, "record": record})
    grd["subgrids"] = table


def read_topology(src, grd):
    (announced,) = src.ints()
    groups = {}
    records = 1
    while True:
        marker = src.line() if src.formatted else src.record().decode("ascii")
        marker = marker.strip()
        if marker == "$$$END":
            break
        if marker not in POINTER_WIDTH:
            raise FormatError("unknown topology group " + marker)
        counts = src.ints()
        pointer = src.int_lines(POINTER_WIDTH[marker] * counts[0])
        lists = src.int_lines(counts[1]) if HAS_LIST[marker] else []
        records += 2
        for words in (pointer, lists):
            if src.formatted:
                records += (len(words) + 7) // 8
            elif words:
                records += 1
        groups[marker] = {"counts": counts, "pointer": pointer, "list": lists}
    if announced != records:
        raise FormatError("topology section announces %d records, holds %d" % (announced, records))
    grd["topology"].append(groups)


def read_region(src, grd):
    one, one2, count = src.ints()
    if src.formatted:
        text = src.line()
        length = int(text[0:2])
        label = text[3:3 + length]
        nsub = int(text[3 + length:])
    else:
        body = src.record()
        (length,) = struct.unpack_from("<i", body)
        label = body[4:4 + length].decode("ascii")
        (nsub,) = struct.unpack_from("<i", body, 4 + length)
    if (one, one2, count) != (1, 1, nsub + 1):
        raise FormatError("region header %r for %d subregions" % ((one, one2, count), nsub))
    subs = []
    for _ in range(nsub):
        if src.formatted:
            text = src.line()
            values = [int(text[p:p + 6]) for p in range(0, 42, 6)]
            kind = text[43:51].strip()
        else:
            body = src.record()
            values = list(struct.unpack_from("<7i", body))
            kind = body[28:36].decode("ascii").strip()
        block = ""
        if values[6] < 0:
            block = src.line() if src.formatted else src.record().decode("ascii")
            if len(block) != -values[6]:
                raise FormatError("block label %r is not %d long" % (block, -values[6]))
        subs.append({"limits": values[:6], "block": block, "kind": kind})
    if src.ints() != [0, 0, 0]:
        raise FormatError("region " + label + " does not end with 0 0 0")
    grd["regions"].append({"label": label, "subregions": subs})


def read_array(src, grd, code, irank):
    bounds = src.ints() if irank else []
    name = None
    if code == 50:
        if src.formatted:
            text = src.line()
            name = text[2:2 + int(text[0:2])]
        else:
            body = src.record()
            (length,) = struct.unpack_from("<i", body)
            name = body[4:4 + length].decode("ascii")
    count = 1
    for d in range(0, len(bounds), 2):
        count *= bounds[d + 1] - bounds[d] + 1
    grd["arrays"].append({"code": code, "bounds": bounds, "name": name, "values": src.reals(count)})


def read_grd(path):
    data = open(path, "rb").read()
    formatted = data[:1] == b"F"
    src = FormattedSource(data) if formatted else UnformattedSource(data)
    title = src.line() if formatted else src.record().decode("ascii")
    if len(title) != 80 or title.rstrip() != ("F" if formatted else "U") + " DUD Universal file":
        raise FormatError("bad header %r" % title)
    version = int(src.line()) if formatted else src.ints()[0]
    grd = {"formatted": formatted, "version": version, "subgrids": [], "topology": [], "regions": [], "arrays": []}
    while not src.done():
        code, irank, nprec = src.ints()
        if code == 107:
            read_subgrid_table(src, grd)
        elif code == 108:
            read_topology(src, grd)
        elif code == 105:
            read_region(src, grd)
        else:
            read_array(src, grd, code, irank)
    return grd


def read_bcf(path):
    lines = open(path).read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if lines[:2] != ["BOB3D_BCF", "0"]:
        raise FormatError("bad BCF header %r" % lines[:2])
    bcf = {"regions": [], "objects": []}
    at = 2
    if at < len(lines) and lines[at] == "$$$BRS":
        several = lines[at + 1] == "$$$BOZ"
        count = int(lines[at + 2][0:5])
        at += 3
        for _ in range(count):
            name = lines[at][0:40].strip()
            at += 2
            label = ""
            if several:
                label = lines[at].strip()
                at += 1
            boxes = int(lines[at][0:5])
            texts = [lines[at + 1 + b][1:] for b in range(boxes)]
            at += 1 + boxes
            bcf["regions"].append({"name": name, "label": label, "boxes": texts})
        if lines[at] != "$$$BRE":
            raise FormatError("region section does not end with $$$BRE")
        at += 1
    if at < len(lines) and lines[at] == "$$$OBJ":
        count = int(lines[at + 1][0:5])
        at += 2
        for _ in range(count):
            text = lines[at]
            name = text[0:40].strip()
            flag, position, boxes = int(text[40:45]), int(text[46:51]), int(text[52:57])
            limits = [[int(lines[at + 1 + b][p:p + 5]) for p in range(0, 30, 5)] for b in range(boxes)]
            at += 1 + boxes
            bcf["objects"].append({"name": name, "flag": flag, "position": position, "boxes": limits})
    if at != len(lines):
        raise FormatError("unread BCF lines from line %d" % (at + 1))
    return bcf


if __name__ == "__main__":
    result = {}
    for path in sys.argv[1:]:
        result[path] = read_bcf(path) if path.endswith(".bcf") else read_grd(path)
    json.dump(result, sys.stdout, indent=1)
    print()
