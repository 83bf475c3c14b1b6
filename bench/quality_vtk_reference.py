#!/usr/bin/env python3
"""Times vtkMeshQuality HexVolume and HexScaledJacobian on an n x n x n block
of unit-spaced hexes over [0, 1]^3 (the bench's block), turned by the given
angle in degrees about z (default 0). Prints both CPU times in seconds on one
line, then both wall times (VTK may run its filters on threads of its own);
building the grid is not timed."""
import math
import sys
import time

import vtk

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
