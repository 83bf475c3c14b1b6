# Sourced by the benchmarks that time Gmsh on the unit cube
# (run_graded_blocks.sh, run_block_before_after.sh).
#
# gmsh_geo N [TAIL] [PROGRESSION]: the Gmsh script of the unit cube as one
# transfinite volume of eight points and twelve lines, N elements along each
# line growing by PROGRESSION (default 1.02) along +x, +y or +z, recombined,
# "Mesh 3;", then TAIL (a Save, or nothing).
gmsh_geo() {
  local n=$1 tail=${2:-} progression=${3:-1.02}
  cat <<GEO
Point(1) = {0, 0, 0}; Point(2) = {1, 0, 0}; Point(3) = {1, 1, 0}; Point(4) = {0, 1, 0};
Point(5) = {0, 0, 1}; Point(6) = {1, 0, 1}; Point(7) = {1, 1, 1}; Point(8) = {0, 1, 1};
Line(1) = {1, 2}; Line(2) = {4, 3}; Line(3) = {5, 6}; Line(4) = {8, 7};
Line(5) = {1, 4}; Line(6) = {2, 3}; Line(7) = {5, 8}; Line(8) = {6, 7};
Line(9) = {1, 5}; Line(10) = {2, 6}; Line(11) = {4, 8}; Line(12) = {3, 7};
Curve Loop(1) = {1, 6, -2, -5}; Plane Surface(1) = {1};
Curve Loop(2) = {3, 8, -4, -7}; Plane Surface(2) = {2};
Curve Loop(3) = {1, 10, -3, -9}; Plane Surface(3) = {3};
Curve Loop(4) = {2, 12, -4, -11}; Plane Surface(4) = {4};
Curve Loop(5) = {5, 11, -7, -9}; Plane Surface(5) = {5};
Curve Loop(6) = {6, 12, -8, -10}; Plane Surface(6) = {6};
Surface Loop(1) = {1, 2, 3, 4, 5, 6}; Volume(1) = {1};
Transfinite Curve {1:12} = $((n + 1)) Using Progression $progression;
Transfinite Surface {1:6}; Recombine Surface {1:6};
Transfinite Volume {1};
Mesh 3;
$tail
GEO
}
