// Coordinates of a picked object named by a label: a part node by reduced
// or full indices, a merged node, a node of an earlier part, a point of a 3D
// curve or a grid point of a surface.
#pragma once

#include <cstdint>

#include "ui/picking/pick_geometry.h"

namespace hf::ui {

struct pick_context;

enum class pick_object_kind : int32_t {
  reduced_part_node = 1,   // (a, b, c) reduced indices
  full_part_node = 2,      // (a, b, c) full indices
  merged_node = 3,         // a
  earlier_part_node = 4,   // node b of part a
  curve_point = 5,         // point b of curve a; b = 0 the last
  surface_grid_point = 6,  // grid point (b, c) of surface a; 0 the last
  nothing = 7,
};

// 1 and the point when the object exists; 0 when it does not, and also for
// a surface without grid data and for any kind outside 1 .. 6 (p unchanged).
int32_t get_pick_object_point(pick_context& pc, int32_t a, int32_t b, int32_t c, int32_t kind, model_point& p);

// One coordinate (component 1, 2, 3) of the current part's node at full
// indices (I, J, K); undefined := 0 when it exists, else 1 (value 0).
float fetch_full_node_coordinate(const pick_context& pc, int32_t component, int32_t i, int32_t j, int32_t k,
                                 int32_t& undefined);

// n when node n lies in earlier part p's block of boundary_face_nodes, 0 when
// not there or no such part, -1 when part p is not shown.
int32_t find_node_in_part_block(const pick_context& pc, int32_t n, int32_t p);

// status 0 and the node's coordinates; 1 not found (or no such part), 2 the
// part is not shown.
void earlier_part_node_point(const pick_context& pc, int32_t p, int32_t n, model_point& point, int32_t& status);

}  // namespace hf::ui
