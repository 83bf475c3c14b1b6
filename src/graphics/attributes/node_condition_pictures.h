// The node condition pictures of the display picture: nodes constrained in
// one direction, nodes of a symmetry plane, temperature and stone-wall
// nodes, and the nodes of a joint with their position labels.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "graphics/attributes/node_picture_frame.h"
#include "solver/model/boundary_planes.h"
#include "solver/model/joint_table.h"

namespace hf::graphics {

// What the plane pictures read of the boundary planes; plane(p) null when
// p is not defined.
struct plane_lookup {
  int32_t count = 0;
  std::function<const solver::boundary_plane*(int32_t p)> plane;
};

// Nodal condition records (node, item, kind) in file order, as the
// temperature picture reads them.
struct nodal_condition_entry {
  int32_t node = 0, item = 0, kind = 0;
};

// Code 1: nodes constrained in direction 1 (dx) .. 6 (rz).
void display_constraint_nodes(const node_picture_frame& f, int32_t direction);
// Code 2: nodes within the tolerance of symmetry plane p.
void display_symmetry_plane_nodes(const node_picture_frame& f, const plane_lookup& planes, int32_t p);
// Codes 13 (initial temperatures), 14 (temperature boundary) and 16 (stone
// wall s).
void display_temperature_nodes(const node_picture_frame& f, const plane_lookup& planes, int32_t code, int32_t s,
                               std::span<const nodal_condition_entry> records);
// Code 12: the nodes of joint j with their position labels; joints null:
// none defined.
void display_joints(const node_picture_frame& f, const solver::joint_table* joints, int32_t j);

// The label of joint position k: its number ("1" .. "18").
std::string joint_position_label(int32_t k);

// The display call's pictures of codes 1, 2, 12, 13, 14 and 16.
void display_constraint_nodes(graphics_state& g, const display_item_call& call);
void display_symmetry_plane_nodes(graphics_state& g, const display_item_call& call);
void display_temperature_nodes(graphics_state& g, const display_item_call& call);
void display_joints(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
