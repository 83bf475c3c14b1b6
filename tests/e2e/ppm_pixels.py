"""The pixels of a binary PPM file (P6, one byte a sample), as Ghostscript's
ppmraw device writes a picture of the program's PostScript files."""


def read_ppm(path):
    """(width, height, pixels): the rows from the top, three bytes a pixel."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, largest value
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]
