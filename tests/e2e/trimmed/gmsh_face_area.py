#!/usr/bin/env python3
"""Prints the area of every face of an IGES file as Gmsh's OCC reader sees
it, one line "area A" a face. Exits 77 (skipped) when gmsh is not installed."""

import sys

try:
    import gmsh
except ImportError:
    sys.exit(77)


def main():
    gmsh.initialize()
    gmsh.option.setNumber("General.Terminal", 0)
    try:
        gmsh.model.occ.importShapes(sys.argv[1])
        gmsh.model.occ.synchronize()
        for dim, tag in gmsh.model.getEntities(2):
            print(f"area {gmsh.model.occ.getMass(dim, tag):.9g}")
    finally:
        gmsh.finalize()


if __name__ == "__main__":
    main()
