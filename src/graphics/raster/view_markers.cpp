// Ring markers of the view picture: constrained nodes (picture kind 1) and
// the nodes of one joint or constraint set with their labels (kind 12).
#include "graphics/raster/view_markers.h"

#include <cmath>
#include <vector>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/raster_label.h"
#include "graphics/raster/segment_scan.h"
#include "platform/draw/image_buffer.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::graphics {

namespace view_markers_detail {

// Offset of a marker pixel from the node's pixel, in rows and columns. The largest is 5, so eight
// bits are enough.
struct ring_offset {
  int8_t dr = 0, dc = 0;
};

// The 80 offsets of the four rings: ring 1 (12), ring 2 (16), ring 3 (24),
// ring 4 (28). Ring k holds the pixels whose larger offset is k + 1 and whose
// smaller is at most 1 (rings 1, 2) or 2 (rings 3, 4), plus the corners
// (+-2, +-2), (+-3, +-3) and (+-3, +-4), (+-4, +-3) of rings 2 to 4.
constexpr std::array<ring_offset, 80> build_ring_offsets() {
  // The size must equal the number of add calls, 12 + 16 + 24 + 28. The table is built at compile
  // time, where one pixel too many is an error, but one too few would leave a (0, 0) entry that
  // marks the node itself.
  std::array<ring_offset, 80> out{};
  std::size_t n = 0;
  const auto add = [&](int dr, int dc) { out[n++] = {static_cast<int8_t>(dr), static_cast<int8_t>(dc)}; };
  for (int ring = 1; ring <= 4; ++ring) {
    const int big = ring + 1;
    const int small = ring <= 2 ? 1 : 2;
    // Four sides of the ring in one pass. t stays smaller than big, so no pixel is added twice.
    for (int t = -small; t <= small; ++t) {
      add(big, t);
      add(-big, t);
      add(t, big);
      add(t, -big);
    }
    for (int sr : {-1, 1}) {
      for (int sc : {-1, 1}) {
        if (ring == 2) add(2 * sr, 2 * sc);
        if (ring == 3) add(3 * sr, 3 * sc);
        if (ring == 4) {
          add(3 * sr, 4 * sc);
          add(4 * sr, 3 * sc);
        }
      }
    }
  }
  return out;
}
constexpr std::array<ring_offset, 80> ring_offsets = build_ring_offsets();
// Ring k occupies the entries from ring_starts[k - 1] up to, but not including, ring_starts[k].
// These bounds depend on the order in which build_ring_offsets adds the rings.
constexpr std::array<std::size_t, 5> ring_starts{0, 12, 28, 52, 80};

// "1 " .. "9 ", "10" .. "16": one character below 10.
std::string joint_label_text(int32_t s) { return std::to_string(s); }

// Each direction owns three bits of the node's code, direction 1 the lowest, and any of them set
// means constrained. A code of 64 is constrained in direction 3 (64 >> 6 = 1) but not in direction
// 2 (64 >> 3 = 8, whose low three bits are 0). A node or direction out of range counts as free.
bool constrained(std::span<const int32_t> codes, int32_t n, int32_t direction) {
  if (n < 1 || static_cast<std::size_t>(n) > codes.size() || direction < 1 || direction > 6) return false;
  return ((codes[static_cast<std::size_t>(n - 1)] >> (3 * (direction - 1))) & 7) != 0;
}

}  // namespace view_markers_detail

void plot_ring_marker(const render_image_state& im, const view_raster& v, int32_t row, int32_t column,
                      float token_scale) {
  using view_markers_detail::ring_starts;
  // A marker is two neighbouring rings, first and first + 1. A token scale of 2.5 gives first = 2
  // and the entries 12 to 51, 40 pixels reaching 4 from the centre.
  const int first = token_scale >= 3.0f ? 3 : (token_scale >= 2.0f ? 2 : 1);
  for (std::size_t i = ring_starts[static_cast<std::size_t>(first - 1)];
       i < ring_starts[static_cast<std::size_t>(first + 1)]; ++i) {
    const auto& o = view_markers_detail::ring_offsets[i];
    const int32_t r = row + o.dr, c = column + o.dc;
    // Tested pixel by pixel, so a marker at the image border is cut off and not dropped.
    if (v.inside(r, c)) put_placed_pixel(v, im, im.line_pixel_values, r, c);
  }
}

std::array<int, 3> pen_index_colour(int32_t index) {
  constexpr std::array<std::array<int, 3>, 8> colours{
      {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {0, 0, 0}}};
  return index >= 1 && index <= 8 ? colours[static_cast<std::size_t>(index - 1)] : colours[0];
}

void view_constraints(render_image_state& im, const view_raster& v, const constraint_marker_inputs& in) {
  const auto colour = pen_index_colour(in.colour_index);
  set_line_colour(im, colour[0], colour[1], colour[2]);
  // Gives one node for each merged point. Comparing node i with it lets either of two merged nodes
  // supply the display bit or the constraint.
  const std::vector<int32_t> first = first_node_table(in.nodes);
  for (int32_t i = 1; i <= in.nodes.node_count(); ++i) {
    const int32_t m = in.nodes.merged_of(i);
    if (m == 0) continue;
    const int32_t j = first[static_cast<std::size_t>(m)];
    const bool shown = node_bit(in.displayed_node_bits, i) || node_bit(in.displayed_node_bits, j);
    // Display and constraint are decided separately, so one node of the pair may be displayed
    // while the other carries the constraint.
    const bool held = view_markers_detail::constrained(in.constraint_codes, i, in.direction) ||
                      view_markers_detail::constrained(in.constraint_codes, j, in.direction);
    if (!shown || !held) continue;
    const overlay_point p = in.nodes.at(m);
    const int32_t r = floor_pixel(p.row), c = floor_pixel(p.column);
    int32_t d = truncate_code(p.depth);
    // A depth beyond the drawable codes becomes -1 and can then match only a pixel that stores -1.
    if (d > max_depth_code) d = -1;
    if (!v.inside(r, c)) continue;
    const int16_t* stored = v.depth_at(r, c);
    // The stored code must be equal, without tolerance: a node at 500 over a pixel holding 499
    // gets no marker.
    if (stored == nullptr || *stored != d) continue;
    plot_ring_marker(im, v, r, c, in.token_scale);
  }
}

// The 45 characters are 17 fixed ones, the type cut or padded to 24, a blank and the number in 3,
// so the number stays in the same columns for each type.
std::string joint_caption(std::string_view type_text, int32_t j) {
  std::string text = "Hexforge display ";
  std::string type(type_text.substr(0, 24));
  type.resize(24, ' ');
  return text + type + " " + run::format_integer(j, 3);
}

// Works in two passes in mode 1: the first marks the visible nodes and notes them in slots, the
// second labels them. Labels therefore lie over the markers, and all markers are drawn before the
// line colour turns white.
void view_joints(render_image_state& im, const view_raster& v, label_cell_grid& grid, int32_t mode, int32_t j,
                 const joint_view_inputs& in, run::command_io& io) {
  const int32_t direction = in.mapping.column_scale > 0.0f ? 1 : -1;
  // Number 0 passes this test but has no record, so it ends in the warning that the joint is not
  // defined.
  if (j < 0 || j > max_view_joint_number) {
    if (mode == 1) {
      run::write_message(
          io, " error - joint number must be between 0 and " + run::format_integer(max_view_joint_number, 3));
    }
    return;
  }
  const solver::joint_record* record = in.joints != nullptr && j >= 1 ? &in.joints->entry(j) : nullptr;
  // A null kind covers both a missing record and a type that is not known; the two share one
  // message.
  const solver::joint_kind* kind =
      record != nullptr ? solver::joint_kind_of((*record)[solver::joint_type_index]) : nullptr;
  if (kind == nullptr) {
    if (mode == 1) run::write_message(io, " warning - joint " + run::format_integer(j, 3) + " is not defined");
    return;
  }
  // The sizes are divisors below, so one that is not positive is replaced by a single pixel.
  const float win_w = in.window_width > 0.0f ? in.window_width : 1.0f;
  const float win_h = in.window_height > 0.0f ? in.window_height : 1.0f;
  const int32_t cell_height = static_cast<int32_t>(512.0f * 16.0f / win_h) + 1;
  // The caption needs the record and its kind but no node, so mode 2 leaves before the image or
  // the grid is touched. In a window 800 high it stands at y = 1 - 2 x 0.02 = 0.96.
  if (mode == 2) {
    if (in.caption_switch != 0 && in.draw_caption) {
      in.draw_caption(0.01f, 1.0f - 2.0f * (16.0f / win_h), joint_caption(kind->name, j));
    }
    return;
  }
  set_line_colour(im, 255, 0, 0);
  // A kind with no node number of its own is a constraint set, whose count comes from the record.
  const bool is_set = kind->nodes == 0;
  // A constraint set holds at most 16 nodes, whatever its count word says.
  const int32_t count =
      is_set ? std::clamp((*record)[solver::shared_node_count_index], 0, max_constraint_set_nodes) : kind->nodes;
  // Merged point of each marked node, 0 where it was skipped. The index is the place in the
  // record, so labels keep their numbers across gaps: if node 2 is hidden, the others still read 1
  // and 3. A fixed node count must fit this array as well.
  std::array<int32_t, max_constraint_set_nodes> slots{};
  const int32_t node_count = in.nodes.node_count();
  for (int32_t s = 1; s <= count; ++s) {
    const int32_t n = (*record)[static_cast<std::size_t>(solver::first_joint_node_index + s - 1)];
    const int32_t m = in.nodes.merged_of(n);
    if (m == 0) continue;
    // Only sets ask for display: a node that is not displayed still counts when another node
    // merged into the same point is. The nodes of a joint skip this test.
    if (is_set && !node_bit(in.displayed_node_bits, n)) {
      bool any = false;
      for (int32_t i = 1; i <= node_count && !any; ++i) {
        any = in.nodes.merged_of(i) == m && node_bit(in.displayed_node_bits, i);
      }
      if (!any) continue;
    }
    const overlay_point p = in.nodes.at(m);
    const int32_t r = truncate_code(p.row), c = truncate_code(p.column);
    int32_t d = truncate_code(p.depth);
    // A joint node in front of depth 0 is tested as if it were at 0; a set node keeps its negative
    // code.
    if (!is_set && d < 0) d = 0;
    if (!v.inside(r, c)) continue;
    const int16_t* stored = v.depth_at(r, c);
    // Hidden only when the pixel's code is higher than the node's. An equal or lower one passes,
    // which is looser than the exact match in view_constraints.
    if (stored == nullptr || *stored > d) continue;
    slots[static_cast<std::size_t>(s - 1)] = m;
    if (mode == 1) plot_ring_marker(im, v, r, c, in.token_scale);
  }
  if (mode != 1) return;
  const float char_cells = 9.0f / win_w * 512.0f;
  for (int32_t s = 1; s <= count; ++s) {
    const int32_t m = slots[static_cast<std::size_t>(s - 1)];
    if (m == 0) continue;
    const overlay_point p = in.nodes.at(m);
    // The label grid works on screen positions, so the raster point is mapped back first; grid
    // rows count from the top, hence 1 - v.
    const screen_xyz q = to_screen(in.mapping, p);
    const float cell_row = (1.0f - q.v) * 511.0f, cell_col = q.u * 511.0f;
    // Also refuses values that are not numbers, ahead of the integer conversions below.
    if (!(std::fabs(cell_row) < 1e6f && std::fabs(cell_col) < 1e6f)) continue;
    const std::string text = view_markers_detail::joint_label_text(s);
    // A refused label is left out while its marker stays. The cells taken here remain taken in the
    // caller's grid and block later labels.
    if (reserve_label_cells(static_cast<int32_t>(cell_col), static_cast<int32_t>(cell_row), grid, char_cells,
                            cell_height, static_cast<int32_t>(text.size())) != 0) {
      continue;
    }
    set_line_colour(im, 255, 255, 255);
    draw_raster_label(im, v, p.row, p.column, text, direction, in.labels_suppressed);
  }
}

}  // namespace hf::graphics
