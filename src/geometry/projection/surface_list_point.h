// The point on a list of surface definitions, as the project command moves
// it: the listed numbers are reduced to their distinct definitions, the
// point is put on them and, on request, each listed surface's distance from
// the result is measured. This version solves lists of at most one distinct
// surface.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/projection/surface_entries.h"

namespace hf::geometry {

inline constexpr int max_listed_surfaces = 8;

enum class surface_list_status : int32_t {
  done = 0,
  too_many_surfaces = 1,  // more than one distinct surface: nothing moved or measured
};

// Moves p onto the listed surfaces (numbers as typed; one outside the
// tables or undefined is left out of the solve and measures 3.16e18). With
// distances (one per listed number) each is the length from the result to
// its projection onto that surface, 3.16e18 when the projection failed. A
// count outside 1 to 8 does nothing.
[[nodiscard]] surface_list_status project_to_surface_list(const projection_context& ctx, point3& p,
                                                          std::span<const int32_t> surfaces,
                                                          std::span<float> distances);

// The move of the project command: project_to_surface_list, with a list of
// more than one distinct surface refused (" error - projection onto more
// than one surface is not available in this version", an input error).
// False when refused.
[[nodiscard]] bool project_point_onto_listed_surfaces(const projection_context& ctx, point3& p,
                                                      std::span<const int32_t> surfaces, std::span<float> distances);

}  // namespace hf::geometry
