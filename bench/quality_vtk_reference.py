#!/usr/bin/env python3
"""Times vtkMeshQuality HexVolume and HexScaledJacobian on an n x n x n block
of unit-spaced hexes over [0, 1]^3 (the bench's block), turned by the given
angle in degrees about z (default 0). Prints both CPU times in seconds on one
line, then both wall times (VTK may run its filters on threads of its own);
building the grid is not timed.

    quality_vtk_reference.py --geo GRID.geo MEASURE...

times instead the hex measures named (VTK's names: Volume, ScaledJacobian,
Jacobian, Dimension, Diagonal, Skew, ...) on the hexes of a one-block CFX4
grid file as the program writes it (vertices i fastest, then j, then k),
and prints for each measure its CPU and wall times on one line. The
vertices read are kept beside the file (GRID.geo.npy) for the next call."""
import math
import os
import sys
import time

import vtk


def time_measures(grid, measures):
    """CPU and wall seconds of vtkMeshQuality on grid for each hex measure."""
    out = []
    for measure in measures:
        quality = vtk.vtkMeshQuality()
        quality.SetInputData(grid)
        getattr(quality, "SetHexQualityMeasureTo" + measure)()
        start, start_wall = time.process_time(), time.perf_counter()
        quality.Update()
        out.append((time.process_time() - start, time.perf_counter() - start_wall))
    return out


def geo_grid(path):
    """The hexes of a one-block CFX4 grid file as an unstructured grid."""
    import numpy as np
    from vtk.util import numpy_support

    with open(path) as f:
        lines = [next(f) for _ in range(4)]
    ni, nj, nk = (int(v) for v in lines[3].split()[1:4])
    cache = path + ".npy"
    if os.path.exists(cache):
        xyz = np.load(cache)
    else:
        count = (ni + 1) * (nj + 1) * (nk + 1)
        with open(path) as f:
            for _ in range(7):
                next(f)
            text = [next(f) for _ in range(count)]
        xyz = np.array(" ".join(text).split(), dtype=np.float64).reshape(count, 3)
        np.save(cache, xyz)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    p, q = ni + 1, (ni + 1) * (nj + 1)
    i, j, k = np.meshgrid(np.arange(ni), np.arange(nj), np.arange(nk), indexing="ij")
    a = (i + p * j + q * k).transpose(2, 1, 0).reshape(-1)
    corners = np.stack([a, a + 1, a + 1 + p, a + p, a + q, a + 1 + q, a + 1 + p + q, a + p + q], axis=1)
    cells = np.hstack([np.full((corners.shape[0], 1), 8), corners]).astype(np.int64).reshape(-1)
    cell_array = vtk.vtkCellArray()
    cell_array.SetCells(corners.shape[0], numpy_support.numpy_to_vtkIdTypeArray(cells, deep=True))
    grid = vtk.vtkUnstructuredGrid()
    grid.SetPoints(points)
    grid.SetCells(vtk.VTK_HEXAHEDRON, cell_array)
    return grid


if len(sys.argv) > 2 and sys.argv[1] == "--geo":
    for cpu, wall in time_measures(geo_grid(sys.argv[2]), sys.argv[3:]):
        print(f"{cpu:.3f} {wall:.3f}")
    sys.exit(0)

n = int(sys.argv[1]) if len(sys.argv) > 1 else 100
angle = math.radians(float(sys.argv[2])) if len(sys.argv) > 2 else 0.0
cos_a, sin_a = math.cos(angle), math.sin(angle)
h = 1.0 / n
points = vtk.vtkPoints()
points.SetNumberOfPoints((n + 1) ** 3)
for k in range(n + 1):
    for j in range(n + 1):
        for i in range(n + 1):
            x, y = i * h, j * h
            points.SetPoint(i + (n + 1) * (j + (n + 1) * k), x * cos_a - y * sin_a, x * sin_a + y * cos_a, k * h)
grid = vtk.vtkUnstructuredGrid()
grid.SetPoints(points)
grid.Allocate(n ** 3)
hexahedron = vtk.VTK_HEXAHEDRON
p = n + 1
for k in range(n):
    for j in range(n):
        for i in range(n):
            a = i + p * (j + p * k)
            grid.InsertNextCell(hexahedron, 8, (a, a + 1, a + 1 + p, a + p,
                                                a + p * p, a + 1 + p * p, a + 1 + p + p * p, a + p + p * p))

times, walls = [], []
for measure in ("SetHexQualityMeasureToVolume", "SetHexQualityMeasureToScaledJacobian"):
    quality = vtk.vtkMeshQuality()
    quality.SetInputData(grid)
    getattr(quality, measure)()
    start, start_wall = time.process_time(), time.perf_counter()
    quality.Update()
    times.append(time.process_time() - start)
    walls.append(time.perf_counter() - start_wall)
print(f"{times[0]:.3f} {times[1]:.3f} {walls[0]:.3f} {walls[1]:.3f}")
