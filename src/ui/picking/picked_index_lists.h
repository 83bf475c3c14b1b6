// The picked index lists of the part phase: per direction i, j, k one flag
// a reduced index (P) and one a reduced interval (S, interval m from index
// m to m + 1). A selection is the product of the three directions. The
// flags live in the part's highlight table (part_phase_state::grid_highlight,
// sized for the largest part), so the part pictures show what was picked;
// this view names its parts. The index-space node pick marks the reduced
// node nearest to the line of sight through the cursor.
#pragma once

#include <array>
#include <cstdint>

#include "part/highlight/highlight_marks.h"
#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

struct pick_context;

// Point flags P_d(m), m 1 .. index_flag_count; interval flags S_d(m),
// m 1 .. interval_flag_count; d 1 (i), 2 (j), 3 (k). Reads outside the
// table give 0, writes outside it are ignored.
struct picked_index_lists {
  static constexpr int32_t index_flag_count = part::highlight_index_flags;
  static constexpr int32_t interval_flag_count = part::highlight_interval_flags;

  part::highlight_marks& marks;

  int32_t point(int d, int32_t m) const;
  int32_t interval(int d, int32_t m) const;
  void set_point(int d, int32_t m, int32_t flag);
  void set_interval(int d, int32_t m, int32_t flag);
  // Any flag set among the first counts[d] indices (and counts[d] - 1
  // intervals) of a direction.
  bool any_set(const std::array<int32_t, 3>& counts) const;
  void clear() { marks = part::highlight_marks{}; }
};

// The current part's lists; false (and nothing touched) without a part.
[[nodiscard]] bool current_picked_index_lists(pick_context& pc, part::highlight_marks*& marks);
// Clears the lists (the control phase does it each time it starts).
void clear_picked_index_lists(part::highlight_marks& marks);

// The view-to-window transform of the physical picture pane and the
// window's origin and scale factors: window x = (px - ox) fx = ax u + bx.
struct index_pick_pane {
  float ox = 0, oy = 0;  // window origin, pixels
  float fx = 1, fy = 1;  // window units per pixel
  float bx = 0, by = 0, ax = 1, ay = 1;
  float u_of(float px) const { return ((px - ox) * fx - bx) / ax; }
  float v_of(float py) const { return ((py - oy) * fy - by) / ay; }
};

// The pane of the physical picture as the pick actions see it: the origin
// of the current window and the view-to-window map of its drawing, with
// the given scale factors.
[[nodiscard]] index_pick_pane physical_pick_pane(pick_context& pc, float fx, float fy);

// The reduced node nearest to the line of sight through pixel (px, py):
// 2 when the lists already hold a pick (nothing done), 1 found and marked
// (P_i(i) = P_j(j) = P_k(k) = 1), 0 none found.
int32_t pick_index_node(pick_context& pc, int32_t px, int32_t py, const index_pick_pane& pane, int32_t& i,
                        int32_t& j, int32_t& k);

// The search along the segment A to B; with raster_test a candidate must
// also be visible in the hidden-line picture's depth raster. Ties keep the
// first node in k, j, i order; nodes beyond B are never taken.
[[nodiscard]] bool search_index_nodes(pick_context& pc, const mouse_point& A, const mouse_point& B, bool raster_test,
                                      int32_t& i, int32_t& j, int32_t& k);

// 1 when one of the reduced edges at (i, j, k) is live and drawn (its bit
// set in the picture edge sets 7, 8, 9), else 0.
int32_t node_on_shown_edge(pick_context& pc, int32_t i, int32_t j, int32_t k);

// 1 when the lists hold exactly one node, (i, j, k) its reduced indices;
// else 0 with the indices found so far (unfound ones 0). A direction with
// one reduced index has index 1.
int32_t single_picked_node(const part::highlight_marks& marks, const std::array<int32_t, 3>& counts, int32_t& i,
                           int32_t& j, int32_t& k);
int32_t single_picked_node(pick_context& pc, int32_t& i, int32_t& j, int32_t& k);

}  // namespace hf::ui
