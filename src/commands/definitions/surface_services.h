// The services of the surface and 3D curve subsystems that the surface
// commands and the point queries of the second common set hand their work
// to, and the state those commands keep.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace hf::commands {

inline constexpr int surface_identifier_columns = 80;
using surface_identifier_text = std::array<char, surface_identifier_columns>;

// How edit_polygon_surface_node changes the chosen coordinates of the node.
enum class polygon_node_edit : int32_t { set = 0, add = 1 };

// Statuses of edit_polygon_surface_node.
enum class polygon_node_status : int32_t {
  done = 0,
  illegal_identifier = 1,    // not of the form surface.polygon.node
  wrong_surface = 2,         // no such surface, or not a polygon surface
  illegal_polygon = 3,       // polygon number outside 1 to the surface's count
  illegal_node = 4,          // node outside 1 to 4, or 4 where it repeats the third
  illegal_coordinate_flag = 5,
};

// The point, the two parametric derivatives and the normal of a surface at
// the projection of a point.
struct surface_point_frame {
  std::array<float, 3> point{};
  std::array<float, 3> u_derivative{};
  std::array<float, 3> v_derivative{};
  std::array<float, 3> normal{};
};

// The routines of the surface and 3D curve subsystems that these commands
// and the point queries hand their work to, set by the program at start-up.
// An unset surface_count or curve3d_count reads 0; an unset setter does
// nothing; a command whose routine is unset refuses itself by name (an input
// error), before it reads anything.
struct surface_services {
  // The highest surface number defined so far, and its setter (called after
  // the surface tables hold the new count).
  std::function<int32_t()> surface_count;
  std::function<void(int32_t count)> set_surface_count;
  // Reads the type keyword and the data of surface n (1 to the count; its
  // records have room) into its records; sets surface_use to 1 when a
  // region of the current part uses n.
  std::function<void(int32_t n, int32_t& surface_use)> define_surface;
  // Reads the Viewpoint node and element files and a transformation and
  // defines their surfaces from number first on; surface_use as above.
  std::function<void(int32_t first, int32_t& surface_use)> define_viewpoint_surfaces;
  // Reads " surface point identifier:" into identifier, then the
  // coordinates to change, and sets or adds them.
  std::function<polygon_node_status(surface_identifier_text& identifier, polygon_node_edit mode)>
      edit_polygon_surface_node;
  // Reads the surface number and the file names and writes the Viewpoint
  // node and element files; reports its own errors.
  std::function<void()> write_viewpoint_surface;
  // The highest 3D curve number defined so far; the reset of purge, which
  // sets it and the current 3D curve to 0.
  std::function<int32_t()> curve3d_count;
  std::function<void()> forget_3d_curves;
  // Moves point onto the intersection of the listed surfaces (1 to 8) and
  // writes each listed surface's distance from the result; 3.16e18 or more
  // marks one that could not be reached. False when the list was refused
  // (reported by the routine; nothing moved).
  std::function<bool(std::array<float, 3>& point, std::span<const int32_t> surfaces, std::span<float> distances)>
      project_to_surface_intersection;
  // Projects frame.point (in and out) onto surface n and fills the rest of
  // the frame; non-zero when it failed (reported by the routine).
  std::function<int(int32_t surface, surface_point_frame& frame)> evaluate_surface_point;
};

// What the surface commands keep between the frame of the set and the
// routine: the services, and the surface-use flag of the last "sd", which
// the frame clears before each command and passes out with the handled code.
struct surface_command_state {
  surface_services services;
  int32_t surface_use = 0;
};

}  // namespace hf::commands
