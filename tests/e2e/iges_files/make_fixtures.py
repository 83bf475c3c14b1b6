#!/usr/bin/env python3
"""Writes the small IGES files of the IGES end-to-end cases (run it in this
folder after changing an entity list below)."""


def wrap(params, width):
    """Lines of at most width columns, breaking only after a delimiter."""
    lines, line = [], ""
    for field in params.replace(";", ";\n").replace(",", ",\n").split("\n"):
        if line and len(line) + len(field) > width:
            lines.append(line)
            line = ""
        line += field
    if line or not lines:
        lines.append(line)
    return lines


def write_iges(name, entities, start="fixture", global_section="1H,,1H;,;"):
    """entities: (type, parameters, form, level, transform entity or 0)."""
    lines_s = [f"{start:<72}S{1:>7}"]
    lines_g = [f"{g:<72}G{k + 1:>7}" for k, g in enumerate(wrap(global_section, 72))]
    d_lines, p_lines = [], []
    pointer = 1
    for i, (etype, params, form, level, transform) in enumerate(entities):
        de = 2 * i + 1
        chunks = wrap(params, 64)
        xf = 2 * transform - 1 if transform else 0
        first = [etype, pointer, 0, 0, level, 0, xf, 0]
        second = [etype, 0, 0, len(chunks), form]
        d_lines.append("".join(f"{f:>8}" for f in first) + "00000000" + "D" + f"{de:>7}")
        d_lines.append("".join(f"{f:>8}" for f in second) + " " * 32 + "D" + f"{de + 1:>7}")
        for c in chunks:
            p_lines.append(f"{c:<64} {de:>7}P{len(p_lines) + 1:>7}")
        pointer += len(chunks)
    t = f"S{len(lines_s):>7}G{len(lines_g):>7}D{len(d_lines):>7}P{len(p_lines):>7}"
    with open(name, "w") as f:
        for line in lines_s + lines_g + d_lines + p_lines:
            f.write(line + "\n")
        f.write(f"{t:<72}T{1:>7}\n")


# Levels, a point member, a member the reader does not store, a cycling
# transformation chain and two groups, one of whose members is discarded.
write_iges("groups_levels.igs", [
    (110, "110,0.,0.,0.,1.,0.,0.;", 0, 5, 0),         # 1
    (110, "110,1.,0.,0.,1.,1.,0.;", 0, 7, 0),         # 2
    (116, "116,1.,0.,0.,0;", 0, 12, 0),               # 3 point
    (102, "102,2,1,5;", 0, 0, 0),                     # 4 composite over a line and the point
    (212, "212,1,4,1.,1.,0,0.,0.,0,0,0.,0.,0.,4Htext;", 0, 0, 0),  # 5 note: not stored
    (102, "102,2,3,9;", 0, 0, 0),                     # 6 composite with the note: discarded
    (110, "110,0.,1.,0.,1.,1.,0.;", 0, 4000, 8),      # 7 level beyond the set
    (124, "124,1.,0.,0.,1.,0.,1.,0.,0.,0.,0.,1.,0.;", 0, 0, 9),   # 8
    (124, "124,1.,0.,0.,0.,0.,1.,0.,2.,0.,0.,1.,0.;", 0, 0, 8),   # 9 leads back to 8
    (402, "402,3,1,3,7;", 7, 0, 0),                   # 10 group 1
    (402, "402,1,11;", 7, 0, 0),                      # 11 group 2: its member is discarded
])

# A composite curve whose member count is negative.
write_iges("negative_count.igs", [
    (110, "110,0.,0.,0.,1.,0.,0.;", 0, 0, 0),
    (102, "102,-1,1;", 0, 0, 0),
])

# An arc of radius 0 and a hyperbola without a range are discarded, and with
# them the composite that has the arc as a member.
write_iges("bad_arcs.igs", [
    (100, "100,0.,0.,0.,1.,0.,0.,1.;", 0, 0, 0),                 # 1 quarter circle
    (100, "100,0.,1.,1.,1.,1.,2.,1.;", 0, 0, 0),                 # 2 radius 0
    (104, "104,1.,0.,-1.,1.,0.,0.,0.,1.,1.,2.,2.;", 0, 0, 0),    # 3 hyperbola, F = 0
    (102, "102,2,1,3;", 0, 0, 0),                                # 4 composite over 1 and 2
    (110, "110,0.,0.,0.,1.,1.,0.;", 0, 0, 0),                    # 5
])

# A subfigure instance (whose block holds no matrix) moved by a
# transformation matrix, and a line from (0,0,0) to (0,2,0) after it.
write_iges("moved_instance.igs", [
    (124, "124,1.,0.,0.,5.,0.,1.,0.,0.,0.,0.,1.,0.;", 0, 0, 0),  # 1 a shift by 5 in x
    (408, "408,0,1.,1.,1.,2.;", 0, 0, 1),                         # 2 moved by 1
    (110, "110,0.,0.,0.,0.,2.,0.;", 0, 0, 0),                     # 3
])

# Counts far beyond what the file holds: a group of 100 million members, a
# B-spline curve of 19 million control points, a line with 90 million
# back pointers, a finite element of 80 million nodes.
write_iges("group_count.igs", [
    (110, "110,0.,0.,0.,1.,0.,0.;", 0, 0, 0),
    (402, "402,100000000,1;", 7, 0, 0),
])
write_iges("curve_count.igs", [
    (126, "126,19000000,3,0,0,1,0,0.,0.,0.,0.,1.,1.,1.,1.;", 0, 0, 0),
])
write_iges("pointer_count.igs", [
    (110, "110,0.,0.,0.,1.,0.,0.,90000000,1;", 0, 0, 0),
])
write_iges("element_count.igs", [
    (136, "136,1,80000000,1;", 0, 0, 0),
])

# Global sections: one that ends after the file name, and one with an empty
# vendor, an empty author and an organisation.
write_iges("global_short.igs", [(110, "110,0.,0.,0.,1.,0.,0.;", 0, 0, 0)],
           global_section="1H,,1H;,7HPART-01,8Hpart.igs;")
write_iges("global_texts.igs", [(110, "110,0.,0.,0.,1.,0.,0.;", 0, 0, 0)],
           global_section="1H,,1H;,4Hbody,60Hmodels/a folder with a rather long name/and a body in it.igs,,"
                          "3H2.1,32,38,6,308,15,,1.,1,2HMM,1,0.1,13H270101.120000,1.E-04,100.,,"
                          "12HQuorvel Labs,11,0;")

# A global section whose first delimiter definition is not followed by the
# delimiter it defines.
write_iges("bad_delimiter.igs", [(110, "110,0.,0.,0.,1.,0.,0.;", 0, 0, 0)], global_section="1Hx;")

# A flat B-spline patch whose u knots decrease (9 then 1), and the same patch
# with knots in order.
patch = "128,1,1,1,1,0,0,1,0,0,{},0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,0.,10.,0.,10.,10.,0.,0.,1.,0.,1.;"
write_iges("decreasing_knots.igs", [(128, patch.format("0.,09,1.,1."), 0, 0, 0)])
write_iges("flat_patch.igs", [(128, patch.format("0.,0.,1.,1."), 0, 0, 0)])

# The flat patch of side 1e-6 and of side 1e10, x and y from 0 to the side.
side_patch = ("128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,"
              "0.,0.,0.,{s},0.,0.,0.,{s},0.,{s},{s},0.,0.,1.,0.,1.;")
write_iges("flat_patch_side_1e-6.igs", [(128, side_patch.format(s="1.E-6"), 0, 0, 0)])
write_iges("flat_patch_side_1e10.igs", [(128, side_patch.format(s="1.E10"), 0, 0, 0)])

# A B-rep solid over the flat patch: a vertex list, a line, an edge list, a
# loop, a face, a shell and the solid. Only the patch and the line are read.
write_iges("brep_face.igs", [
    (128, patch.format("0.,0.,1.,1."), 0, 0, 0),                            # 1 the face's surface
    (502, "502,2,0.,0.,0.,10.,0.,0.;", 1, 0, 0),                             # 3 vertex list
    (110, "110,0.,0.,0.,10.,0.,0.;", 0, 0, 0),                               # 5 the edge's curve
    (504, "504,1,5,3,1,3,2;", 1, 0, 0),                                      # 7 edge list
    (508, "508,1,0,7,1,1,0;", 1, 0, 0),                                      # 9 loop
    (510, "510,1,1,1,9;", 1, 0, 0),                                          # 11 face
    (514, "514,1,11,1;", 1, 0, 0),                                           # 13 shell
    (186, "186,13,1,0;", 0, 0, 0),                                           # 15 solid
])
