// The picked index lists over the part's highlight table, the index-space
// node pick along the line of sight and the single-node test.
#include "ui/picking/picked_index_lists.h"

#include <algorithm>
#include <cmath>

#include "graphics/graphics_state.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/wireframe/highlight_state.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/live_tests.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "part/region_commands/region_display_commands.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picking_state.h"

namespace hf::ui {

namespace picked_index_detail {

// The part picture kind of the hidden-line picture.
constexpr int32_t hidden_line_picture = 4;
// Raster depths beyond this are not stored values.
constexpr float largest_raster_depth = 32762.0f;

// Keeps flags for index points and for the intervals between them in three directions, and uses
// them to pick one node of the part. pick_index_node works only from empty lists: it turns a pixel
// into a line through the model, lets search_index_nodes find the nearest acceptable node and sets
// one point flag in each direction. A node is acceptable when it is live, lies on a shown edge
// and, for the hidden-line picture, agrees with the depth raster. single_picked_node goes the
// other way, from flags to one i, j, k. Directions and positions count from 1, and node indices
// here are reduced indices.
bool in_direction(int d) { return d >= 1 && d <= 3; }

}  // namespace picked_index_detail

// A direction or position outside the table reads as not set, so callers need no range test of
// their own.
int32_t picked_index_lists::point(int d, int32_t m) const {
  if (!picked_index_detail::in_direction(d) || m < 1 || m > index_flag_count) return 0;
  return marks.index[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(m - 1)];
}

int32_t picked_index_lists::interval(int d, int32_t m) const {
  if (!picked_index_detail::in_direction(d) || m < 1 || m > interval_flag_count) return 0;
  return marks.interval[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(m - 1)];
}

// Outside the table the call does nothing. The flag is stored as given, and the tests here take a
// nonzero value as set.
void picked_index_lists::set_point(int d, int32_t m, int32_t flag) {
  if (!picked_index_detail::in_direction(d) || m < 1 || m > index_flag_count) return;
  marks.index[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(m - 1)] = flag;
}

void picked_index_lists::set_interval(int d, int32_t m, int32_t flag) {
  if (!picked_index_detail::in_direction(d) || m < 1 || m > interval_flag_count) return;
  marks.interval[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(m - 1)] = flag;
}

bool picked_index_lists::any_set(const std::array<int32_t, 3>& counts) const {
  for (int d = 1; d <= 3; ++d) {
    // Held to at least one point and to the size of the table, so a longer direction is tested
    // only as far as flags exist.
    const int32_t n = std::clamp(counts[static_cast<std::size_t>(d - 1)], 1, index_flag_count);
    // n points have n - 1 intervals: for n = 4 this tests points and intervals 1 to 3, and point 4
    // is tested alone afterwards.
    for (int32_t m = 1; m <= n - 1; ++m) {
      if (point(d, m) != 0 || interval(d, m) != 0) return true;
    }
    if (point(d, n) != 0) return true;
  }
  return false;
}

bool current_picked_index_lists(pick_context& pc, part::highlight_marks*& marks) {
  // Points into the part itself, so writing through it changes the part's own flags.
  marks = pc.part ? &pc.part->grid_highlight : nullptr;
  return marks != nullptr;
}

// Replaces the whole table by a default one, not just the flags set here.
void clear_picked_index_lists(part::highlight_marks& marks) { marks = part::highlight_marks{}; }

index_pick_pane physical_pick_pane(pick_context& pc, float fx, float fy) {
  index_pick_pane p;
  int ox = 0, oy = 0;
  platform::window::get_window_origin(ox, oy);
  p.ox = static_cast<float>(ox);
  p.oy = static_cast<float>(oy);
  p.fx = fx;
  p.fy = fy;
  // A window position is scale times screen coordinate plus offset, taken from the current device
  // transform.
  const graphics::view_device_transform& t = pc.g.device;
  p.bx = t.x_offset;
  p.by = t.y_offset;
  p.ax = t.x_scale;
  p.ay = t.y_scale;
  return p;
}

int32_t node_on_shown_edge(pick_context& pc, int32_t i, int32_t j, int32_t k) {
  if (!pc.part) return 0;
  part::part_phase_state& st = *pc.part;
  // The node's indices and the edge limits follow the reduced counts r, while the node arrays have
  // the full counts f.
  const std::array<int32_t, 3>& r = st.space.reduced_index_counts;
  const std::array<int32_t, 3>& f = st.sizes.full_index_counts;
  const part::attribute_reader attributes(pc.run.ws, st.space, st.sizes.attribute_sections);
  const part::region_display_flags flags = part::part_region_display_flags(pc.run.ws, st);
  const graphics::highlight_space space{r, attributes, flags.faces, flags.face_column_words, flags.edges,
                                        flags.edge_column_words};
  const part::part_node_arrays nodes = part::node_arrays_of(pc.run.ws, f[0], f[1], f[2]);
  const part::live_test_context live{nodes.status, f[0], f[1], f[2], st.space};
  // Edges along i, j, k, the lower one first; an edge's bit is that of its
  // lower end.
  if (i > 1 && part::i_edge_is_live(live, i - 1, i, j, k) && space.edge_marked(1, i - 1, j, k)) return 1;
  // For i = 5 the edge 5-6 is looked up at 5, and the edge 4-5 above at 4. The comparisons with 1
  // and r keep the neighbour inside the grid; an edge counts only when it is both live and marked,
  // and the first such edge settles the answer.
  if (i < r[0] && part::i_edge_is_live(live, i, i + 1, j, k) && space.edge_marked(1, i, j, k)) return 1;
  if (j > 1 && part::j_edge_is_live(live, i, j - 1, j, k) && space.edge_marked(2, i, j - 1, k)) return 1;
  if (j < r[1] && part::j_edge_is_live(live, i, j, j + 1, k) && space.edge_marked(2, i, j, k)) return 1;
  if (k > 1 && part::k_edge_is_live(live, i, j, k - 1, k) && space.edge_marked(3, i, j, k - 1)) return 1;
  if (k < r[2] && part::k_edge_is_live(live, i, j, k, k + 1) && space.edge_marked(3, i, j, k)) return 1;
  return 0;
}

bool search_index_nodes(pick_context& pc, const mouse_point& A, const mouse_point& B, bool raster_test, int32_t& i,
                        int32_t& j, int32_t& k) {
  namespace d = picked_index_detail;
  if (!pc.part) return false;
  part::part_phase_state& st = *pc.part;
  const std::array<float, 3> ab{B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  const double length = std::sqrt(double{ab[0]} * ab[0] + double{ab[1]} * ab[1] + double{ab[2]} * ab[2]);
  // Also true for a NaN; without a finite positive length the direction D could not be formed.
  if (!(length > 0.0) || !std::isfinite(length)) return false;
  const std::array<double, 3> D{ab[0] / length, ab[1] / length, ab[2] / length};
  const std::array<int32_t, 3>& r = st.space.reduced_index_counts;
  const std::array<int32_t, 3>& f = st.sizes.full_index_counts;
  const part::part_node_arrays nodes = part::node_arrays_of(pc.run.ws, f[0], f[1], f[2]);
  const std::size_t full = static_cast<std::size_t>(std::max<int64_t>(int64_t{f[0]} * f[1] * f[2], 0));
  // The loops read these arrays with no further size test, so arrays shorter than the full grid
  // end the search here.
  if (full == 0 || nodes.x.size() < full || nodes.y.size() < full || nodes.z.size() < full ||
      nodes.status.size() < full) {
    return false;
  }
  const part::attribute_reader attributes(pc.run.ws, st.space, st.sizes.attribute_sections);
  const int32_t kind = part_coordinate_kind(pc);
  const depth_raster_map& raster = pc.picks.core.raster;
  const bool with_raster = raster_test && raster.present == 1 && raster.width > 0 && raster.height > 0 &&
                           raster.values.size() >= static_cast<std::size_t>(raster.width) * raster.height;
  // When the raster test is asked for but no usable raster exists, nothing is picked, rather than
  // a node that may be hidden.
  if (raster_test && !with_raster) return false;
  double best = undefined_pick_distance;
  bool found = false;
  // Directions count from 0 here, unlike in the flag lists. A result of 0 means the reduced index
  // has no full index, and it is skipped.
  const auto map = [&](int dir, int32_t m) { return part::full_index_of_reduced(st.space, dir, m); };
  for (int32_t kk = 1; kk <= r[2]; ++kk) {
    const int32_t K = map(2, kk);
    if (K == 0) continue;
    for (int32_t jj = 1; jj <= r[1]; ++jj) {
      const int32_t J = map(1, jj);
      if (J == 0) continue;
      for (int32_t ii = 1; ii <= r[0]; ++ii) {
        const int32_t I = map(0, ii);
        if (I == 0) continue;
        if (I > f[0] || J > f[1] || K > f[2]) continue;
        const std::size_t n = nodes.node_position(I, J, K);
        if (part::status_is_dead(nodes.status[n])) continue;
        int32_t code = 0;
        if (attributes.corner_attribute_code(ii, jj, kk, code) == 0 || code == 0) continue;
        model_point q{nodes.x[n], nodes.y[n], nodes.z[n]};
        // A cylindrical or spherical node is turned into x, y, z first.
        int32_t behind = 0;
        screen_point s{};
        const bool projected = kind == 2 || kind == 3;
        if (projected) s = model_to_screen_point(pc, q, 1, behind);
        const std::array<double, 3> qa{double{q[0]} - A[0], double{q[1]} - A[1], double{q[2]} - A[2]};
        // t is the distance along the line from A, and e what remains across it. With A at the
        // origin, D (0, 0, 1) and a node at (3, 4, 10), t is 10 and the squared distance 25.
        const double t = qa[0] * D[0] + qa[1] * D[1] + qa[2] * D[2];
        const std::array<double, 3> e{qa[0] - t * D[0], qa[1] - t * D[1], qa[2] - t * D[2]};
        const double dist = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
        // Equal distances keep the node met first, and nodes beyond B are dropped. This cheap test
        // comes before the edge and raster tests, which then run only for nodes that could win.
        if (!(dist < best) || t > length) continue;
        if (node_on_shown_edge(pc, ii, jj, kk) == 0) continue;
        if (with_raster) {
          // Kinds 2 and 3 were projected above, and their q has been converted already, so a
          // second projection must not happen.
          if (!projected) s = model_to_screen_point(pc, q, 0, behind);
          if (behind != 0) continue;
          // The node must be what the raster shows, exactly, at least two
          // cells inside its border.
          const raster_cell cell = depth_raster_cell(raster, s.u, s.v);
          const int32_t column = cell.column, row = cell.row;
          if (column < 2 || column > raster.width - 2 || row < 2 || row > raster.height - 2) continue;
          const float depth = (s.depth - raster.depth_base) * raster.depth_scale;
          // Comes before the conversion to an integer, and drops a NaN as well.
          if (!(depth >= 0.0f && depth <= d::largest_raster_depth)) continue;
          // In a raster 100 wide and 80 high, column 10 of row 3 is element 803 when stored by
          // columns and 310 when stored by rows.
          const int64_t at = raster.column_major ? int64_t{column} * raster.height + row
                                                 : int64_t{row} * raster.width + column;
          // Only whole parts are compared: a depth of 812.7 matches a stored 812 and nothing else.
          if (static_cast<int32_t>(std::trunc(depth)) != raster.values[static_cast<std::size_t>(at)]) continue;
        }
        // Updated only after all tests have passed, so a rejected node cannot shut out a farther
        // one. Without a hit i, j and k keep the caller's values.
        best = dist;
        i = ii;
        j = jj;
        k = kk;
        found = true;
      }
    }
  }
  return found;
}

int32_t pick_index_node(pick_context& pc, int32_t px, int32_t py, const index_pick_pane& pane, int32_t& i,
                        int32_t& j, int32_t& k) {
  if (!pc.part) return 0;
  picked_index_lists lists{pc.part->grid_highlight};
  // Flags already set give 2 and stay as they are, which tells the caller this apart from a miss,
  // 0.
  if (lists.any_set(pc.part->space.reduced_index_counts)) return 2;
  if (pane.ax == 0.0f || pane.ay == 0.0f) return 0;
  const float u = pane.u_of(static_cast<float>(px));
  const float v = pane.v_of(static_cast<float>(py));
  model_point A{}, B{};
  // The two ends of the depth range under the pixel; the line between them is the line of sight.
  if (!screen_to_model_point(pc, {u, v, -index_pick_half_depth}, A) ||
      !screen_to_model_point(pc, {u, v, index_pick_half_depth}, B)) {
    return 0;
  }
  // The raster is set up only for the hidden-line picture. If that fails, raster_test is false and
  // the search goes on without the depth comparison.
  const bool raster_test = pc.part_pictures.last_picture_kind_physical == picked_index_detail::hidden_line_picture &&
                           setup_depth_raster_map(pc) == 1;
  if (!search_index_nodes(pc, A, B, raster_test, i, j, k)) return 0;
  lists.set_point(1, i, 1);
  lists.set_point(2, j, 1);
  lists.set_point(3, k, 1);
  return 1;
}

int32_t single_picked_node(const part::highlight_marks& marks, const std::array<int32_t, 3>& counts, int32_t& i,
                           int32_t& j, int32_t& k) {
  // The cast serves only to build the wrapper; just its reading methods are called here.
  picked_index_lists lists{const_cast<part::highlight_marks&>(marks)};
  std::array<int32_t*, 3> out{&i, &j, &k};
  for (int32_t* o : out) *o = 0;
  for (int d = 1; d <= 3; ++d) {
    int32_t& index = *out[static_cast<std::size_t>(d - 1)];
    const int32_t n = std::clamp(counts[static_cast<std::size_t>(d - 1)], 1, picked_index_lists::index_flag_count);
    // A direction with one index needs no flag. With counts 5, 1, 4, point 3 set in direction 1
    // and point 4 in direction 3, the node is (3, 1, 4).
    if (n == 1) {
      index = 1;
      continue;
    }
    for (int32_t m = 1; m <= n - 1; ++m) {
      // A set interval stands for a range and a second set point for several nodes, so either
      // gives 0. The outputs may be partly filled by then, so the return value decides whether
      // they count.
      if (lists.interval(d, m) != 0) return 0;
      if (lists.point(d, m) != 0) {
        if (index != 0) return 0;
        index = m;
      }
    }
    if (lists.point(d, n) != 0) {
      if (index != 0) return 0;
      index = n;
    }
    if (index == 0) return 0;
  }
  return 1;
}

int32_t single_picked_node(pick_context& pc, int32_t& i, int32_t& j, int32_t& k) {
  // Cleared first so that the outputs are defined even without a part.
  i = j = k = 0;
  if (!pc.part) return 0;
  return single_picked_node(pc.part->grid_highlight, pc.part->space.reduced_index_counts, i, j, k);
}

}  // namespace hf::ui
