// Region picks of the part phase in the physical window (the model in
// space) and in the index view of the computational window: F5 picks a
// node, F6 extends the box from the remembered node to the node under the
// pointer, a left press picks a node and drags the box while the button is
// held. Every action changes the selection through select_index_box or the
// ray pick of the picked index lists.
#pragma once

#include <array>
#include <cstdint>

#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

struct pick_context;

using index_point = std::array<float, 3>;  // a point of index space (i, j, k)

// Physical window (kind 9).
void pick_region_node(pick_context& pc, const pointer_pick& p, int32_t window_kind);
void extend_region_to_pointer(pick_context& pc, const pointer_pick& p, int32_t window_kind);
void pick_region_by_drag(pick_context& pc, const pointer_pick& p, int32_t window_kind);

// Computational window (kind 8).
void index_window_pick_node(pick_context& pc, const pointer_pick& p, int32_t window_kind);
void index_window_extend_region(pick_context& pc, const pointer_pick& p, int32_t window_kind);
void index_window_pick_by_drag(pick_context& pc, const pointer_pick& p, int32_t window_kind);

// A screen point (u, v normalised, w depth 0 to 1) of the index view to a
// point of index space.
[[nodiscard]] index_point index_view_to_index_space(const pick_context& pc, float u, float v, float w);

// 1 and the reduced indices of the vertex of the reduced index space nearest
// the line through near and far, among the existing vertices on a shown
// edge; ties keep the first in k, j, i order. 0 (i, j, k unchanged) when
// there is none or the two points coincide.
int32_t nearest_index_vertex(pick_context& pc, const index_point& near, const index_point& far,
                             int32_t& i, int32_t& j, int32_t& k);

}  // namespace hf::ui
