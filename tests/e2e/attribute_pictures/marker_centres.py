#!/usr/bin/env python3
"""Counts the hexagon (radius 0.01 of the picture) or octagon (radius 0.006)
markers of a PostScript family file: the centres at which every vertex of
the marker is the end of a drawn segment.

    marker_centres.py FILE hexagon|octagon    prints the count, then centres
"""
import sys

WIDTH = 576.0  # points across the picture


def endpoints(path):
    ends = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[2] in ("m", "l"):
                try:
                    ends.append((float(parts[0]), float(parts[1])))
                except ValueError:
                    pass
    return ends


def main():
    path, shape = sys.argv[1], sys.argv[2]
    if shape == "hexagon":
        r = 0.01 * WIDTH
        vertices = [(0, r), (-r, r / 2), (-r, -r / 2), (0, -r), (r, -r / 2), (r, r / 2)]
    else:
        r, d = 0.006 * WIDTH, 0.0042 * WIDTH
        vertices = [(0, r), (d, d), (r, 0), (d, -d), (0, -r), (-d, -d), (-r, 0), (-d, d)]
    ends = endpoints(path)
    near = lambda p, q: abs(p[0] - q[0]) <= 0.06 and abs(p[1] - q[1]) <= 0.06
    centres = []
    for e in ends:
        c = (e[0] - vertices[0][0], e[1] - vertices[0][1])
        if any(near(c, k) for k in centres):
            continue
        if all(any(near((c[0] + vx, c[1] + vy), q) for q in ends) for vx, vy in vertices):
            centres.append(c)
    print(len(centres))
    for c in sorted(centres):
        print("%.1f %.1f" % c)


main()
