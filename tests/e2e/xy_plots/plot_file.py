#!/usr/bin/env python3
"""Reads the segments and texts of a PostScript family file of the x-y plots
and checks what the plot should hold.

  plot_file.py FILE segment X1 Y1 X2 Y2   a segment between the two page points
  plot_file.py FILE polyline X1 Y1 X2 Y2 ...  segments joining the points in turn
  plot_file.py FILE text TEXT [X Y]       a shown text (at the point)
  plot_file.py FILE no-text TEXT          no such text shown
  plot_file.py FILE vertical Y1 Y2 N      exactly N vertical segments from Y1 to Y2
  plot_file.py FILE no-segment X1 Y1 X2 Y2

Points match within 0.05 page units, either end first. Exit 0 when the
check holds, 1 (with the reason) when it does not."""
import re
import sys

TOLERANCE = 0.05


def read(path):
    segments, texts = [], []
    start = None
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("%"):
                continue
            m = re.match(r"\s*(-?[\d.]+)\s+(-?[\d.]+)\s+m\s+\((.*)\)\s+show\s*$", line)
            if m:
                texts.append((float(m[1]), float(m[2]), m[3]))
                continue
            m = re.match(r"\s*(-?[\d.]+)\s+(-?[\d.]+)\s+([ml])\s*$", line)
            if not m:
                continue
            point = (float(m[1]), float(m[2]))
            if m[3] == "l" and start is not None:
                segments.append((start, point))
            start = point
    return segments, texts


def near(p, q):
    return abs(p[0] - q[0]) <= TOLERANCE and abs(p[1] - q[1]) <= TOLERANCE


def has_segment(segments, a, b):
    return any((near(s, a) and near(e, b)) or (near(s, b) and near(e, a)) for s, e in segments)


def main(argv):
    path, check, args = argv[1], argv[2], argv[3:]
    segments, texts = read(path)
    numbers = [float(v) for v in args] if check not in ("text", "no-text") else []
    if check in ("segment", "no-segment"):
        found = has_segment(segments, numbers[0:2], numbers[2:4])
        if found != (check == "segment"):
            return f"{path}: segment {args} {'missing' if check == 'segment' else 'present'}"
    elif check == "polyline":
        points = [numbers[i:i + 2] for i in range(0, len(numbers), 2)]
        for a, b in zip(points, points[1:]):
            if not has_segment(segments, a, b):
                return f"{path}: no segment from {a} to {b}"
    elif check == "text":
        wanted = args[0]
        at = [float(v) for v in args[1:3]]
        if not any(t == wanted and (not at or near((x, y), at)) for x, y, t in texts):
            return f"{path}: no text '{wanted}' {'at ' + str(at) if at else ''}; texts: {texts}"
    elif check == "no-text":
        if any(t == args[0] for _, _, t in texts):
            return f"{path}: text '{args[0]}' is shown"
    elif check == "vertical":
        y1, y2, n = numbers[0], numbers[1], int(numbers[2])
        count = sum(1 for s, e in segments
                    if abs(s[0] - e[0]) <= TOLERANCE and near((0, min(s[1], e[1])), (0, y1))
                    and near((0, max(s[1], e[1])), (0, y2)))
        if count != n:
            return f"{path}: {count} vertical segments from {y1} to {y2}, not {n}"
    else:
        return f"unknown check {check}"
    return None


if __name__ == "__main__":
    fault = main(sys.argv)
    if fault:
        print(fault, file=sys.stderr)
        sys.exit(1)
