// Drawing and erasing the highlight of the object selection.
#include "graphics/selection/selection_highlight.h"

#include <vector>

#include "graphics/selection/selected_geometry_highlight.h"
#include "graphics/selection/surface_edge_numbering.h"

namespace hf::graphics {

namespace selection_highlight_detail {

// Walks the bits of the selection set and redraws what they stand for: bit 0 is the in-use flag,
// bit n is object or edge n. draw_object_selection sets the drawing mode, line width and colour,
// then leaves the walk to draw_object_selection_items, which passes kind 3 on to
// draw_selected_surface_edges. Erasing takes the same path with mode -1, so whatever the drawing
// run touched is touched a second time.
constexpr int32_t composite_type = 10;

// The highlight colour code of a kind for mode m; 0 for no kind.
int32_t kind_colour(int32_t kind, int32_t m) {
  switch (kind) {
    // The sign of m carries through: kind 1 gives 3 when drawing and -3 when erasing.
    case 1: return 3 * m;
    case 2: return 2 * m;
    case 3: return 4 * m;
    case 4: return 5 * m;
    default: return 0;
  }
}

// The selected composites among the surfaces.
std::vector<int32_t> selected_composites(const selection_model& m, const object_selection& s) {
  std::vector<int32_t> out;
  for (int32_t c = 1; c <= m.surface_count; ++c) {
    if (selection_bit(s, c) && surface_type_code(m.ws, c) == composite_type) out.push_back(c);
  }
  return out;
}

}  // namespace selection_highlight_detail

void draw_object_selection(const selection_model& m, const selection_window_services& w, object_selection& s,
                           int32_t mode) {
  using namespace selection_highlight_detail;
  if (!selection_bit(s, 0)) return;
  if (w.set_xor_drawing) w.set_xor_drawing(2);
  if (w.set_line_width) w.set_line_width(1);
  const int32_t colour = kind_colour(s.kind, mode);
  // Code 0 means the kind has no colour, so the colour in force is left alone.
  if (colour != 0 && w.set_face_direction_colour) w.set_face_direction_colour(colour);
  draw_object_selection_items(m, w, s, s.kind);
  if (w.set_xor_drawing) w.set_xor_drawing(0);
  if (mode < 0 && w.highlight_redraw_query && w.highlight_redraw_query() == 1 && w.post_highlight_refreshes) {
    w.post_highlight_refreshes();
  }
}

void draw_object_selection_items(const selection_model& m, const selection_window_services& w, object_selection& s,
                                 int32_t kind) {
  using namespace selection_highlight_detail;
  if (!selection_bit(s, 0) || kind < 1 || kind > 4) return;
  if (kind == 3) {
    draw_selected_surface_edges(m, w, s);
    return;
  }
  // The members of selected composites join the set for this one drawing.
  const std::vector<int32_t> composites = kind == 2 ? selected_composites(m, s) : std::vector<int32_t>{};
  // Member bits are set before the scan starts, because a member may have a lower number than its
  // composite and would otherwise already be passed.
  for (const int32_t c : composites) {
    for (const int32_t k : composite_members(m.ws, c)) set_selection_bit(s, k, true);
  }
  const int64_t end = selection_bit_capacity(s);
  for (int64_t n = 1; n < end; ++n) {
    if (s.bits[static_cast<std::size_t>(n / 32)] == 0) {
      // The loop's own ++n completes the step: at n = 64 with word 2 zero, n becomes 95 and the
      // next pass tests 96.
      n = (n / 32 + 1) * 32 - 1;  // skip the zero word
      continue;
    }
    if (!selection_bit(s, n) || n > INT32_MAX) continue;
    const auto item = static_cast<int32_t>(n);
    if (kind == 1) draw_selected_curve_physical(m, w, item);
    // A composite is passed over here because its members now have bits of their own.
    if (kind == 2 && surface_type_code(m.ws, item) != composite_type) draw_selected_surface_physical(m, w, item);
    if (kind == 4) draw_selected_part_physical(m, w, item);
  }
  for (const int32_t c : composites) {
    for (const int32_t k : composite_members(m.ws, c)) set_selection_bit(s, k, false);
  }
}

void draw_selected_surface_edges(const selection_model& m, const selection_window_services& w,
                                 const object_selection& s) {
  if (!w.make_physical_current || !w.make_physical_current() || w.polylines == nullptr) return;
  const frame_mapping map(m.g, w.picture_frame ? w.picture_frame() : picture_frame_box{});
  const mapped_lines lines{*w.polylines, map};
  lines.clip_to_frame();
  if (w.set_line_width) w.set_line_width(1);
  int64_t e = 1;
  for (int32_t n = 1; n <= m.surface_count; ++n) {
    const int32_t count = surface_edge_count(m.ws, n);
    if (count == 0) continue;
    const std::optional<stored_surface> shape = read_shown_surface(m.ws, n);
    // The running number e advances for unselected and unreadable edges too, which keeps it in
    // step with surface_edge_locator. With 4 edges on the first shown surface, edge 2 of the next
    // one is number 6.
    for (int32_t edge = 1; edge <= count; ++edge, ++e) {
      if (!shape || !selection_bit(s, e)) continue;
      if (shape->form == surface_form::grid) {
        draw_grid_surface_edge(lines, shape->grid, shape->nu, shape->nv, edge);
      } else {
        draw_surface_edge_polyline(lines, shape->edge_points, shape->edge_list, edge);
      }
    }
  }
}

void clear_object_selection(const selection_model& m, const selection_window_services& w, object_selection& s) {
  // The erasing is handed over as a callback, since it needs the selected bits and the kind still
  // in place.
  clear_object_selection(s, [&] {
    draw_object_selection(m, w, s, -1);
    if (w.flush_drawing) w.flush_drawing(1);
  });
}

}  // namespace hf::graphics
