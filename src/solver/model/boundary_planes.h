// Boundary planes: symmetry planes (symm), antisymmetry planes (asym),
// symmetry planes with failure (syf) and rigid stone walls (ston), each an
// infinite plane through a point with a unit normal. The plan (plane)
// command defines one by number, plinfo lists them; the end of a part, the
// face and load commands, the merge phase and the pictures read them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "run/run_context.h"

namespace hf::solver {

inline constexpr int32_t max_boundary_planes = 20;
inline constexpr int boundary_plane_words = 16;

// How the normal of a symmetry plane is taken: along an axis (the normal as
// typed had only that component), as a general normal, or as a vector
// (the vector option).
enum class plane_axis : int32_t { general = 0, x = 1, y = 2, z = 3, vector = 4 };

// boundary_plane_record: 16 reals a plane.
//   WORD   CONTENT
//   1-3    point of the plane (x, y, z of the local system)
//   4-6    unit normal
//    7     stone wall mass (move)
//    8     stone wall velocity (move)
//   9-11   x-, y- and z-head of a finite wall (limit)
//  12-13   x and y length of a finite wall (limit)
//   14     1.0 when the wall sticks (stick)
//   15     penalty stiffness scale factor (pen)
//   16     displacement load curve number, as a real (disp)
struct boundary_plane {
  std::array<float, boundary_plane_words> words{};
  float tolerance = 0.0f;   // distance within which a node lies on the plane
  int32_t node_count = 0;   // nodes found on a symm or asym plane at the end of a part
  plane_axis axis = plane_axis::general;
  std::string type;         // the type keyword as typed, 8 characters; empty: never defined
};

// Planes 1 to 20 (planes[0] is plane 1) and the highest number defined. A
// plain value: the run start replaces it with a fresh one.
struct boundary_plane_table {
  std::array<boundary_plane, max_boundary_planes> planes{};
  int32_t highest = 0;
};

// plan | plane  p  x y z  nx ny nz  tolerance  type [options ;]
//
// Plane p (1 to 20). The normal must have a squared length above 3.16e-18;
// it is stored divided by its length. type symm or asym reads symmetry
// options up to ";" (vector), ston stone wall options up to ";" (stick,
// move, limit, pen, disp), syf nothing more. Everything is read and checked
// first and stored together: a refused or abandoned plane changes nothing.
// A stored plane has words 7-13 cleared before its stone wall options;
// words 14-16 keep earlier values unless given again.
void define_plane(run::run_context& rc, boundary_plane_table& table);

// plinfo
//
// The symm, ston and syf planes 1 to highest with point, normal and
// tolerance; asym planes are not listed.
void list_boundary_planes(run::command_io& io, const boundary_plane_table& table);

// The type keyword of plane n, 8 characters ("ston    "); blanks when n is
// outside 1 to 20 or the plane was never defined.
[[nodiscard]] std::string plane_kind_name(const boundary_plane_table& table, int32_t n);

}  // namespace hf::solver
