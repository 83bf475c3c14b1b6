// The part highlight driver: full updates exchange the building and the
// shown buffer, fresh pictures start from an empty shown buffer, plane
// calls change neither buffer.
#include "graphics/wireframe/part_highlight_driver.h"

#include "graphics/picture/picture_frame.h"
#include "graphics/wireframe/display_highlight.h"

namespace hf::graphics {

namespace {

struct highlight_call {
  part_highlight_context& c;
  highlight_pen pen{c.g, c.settings};
  bool any_window = false;

  bool usable(int32_t viewport) {
    const bool ok = select_viewport(c.g, viewport) == 1;
    any_window = any_window || ok;
    return ok;
  }
  part_highlight_window& window(int32_t viewport) { return viewport == 1 ? c.physical : c.computational; }
  bool displays(const part_highlight_window& w) const { return w.kind == 4 && w.store != nullptr; }
  std::span<const int32_t> marks(int32_t buffer) const { return c.codes.fits(c.space.node_count()) ? c.codes.marks(buffer) : std::span<const int32_t>{}; }

  void erase_marks(int32_t viewport) {
    part_highlight_window& w = window(viewport);
    if (displays(w)) {
      erase_node_highlight(pen, c.space, marks(c.state.shown), *w.store);
    } else if (w.kind == 2) {
      erase_line_node_marks(pen, c.space, w.lines, marks(c.state.shown));
    }
  }
  void fill_building() {
    highlight_buffer& b = c.state.building_buffer();
    withdraw_highlight_codes(c.space, c.codes, c.state.building, b);
    fill_highlight_buffer(c.marks, c.space.counts, b);
    compute_highlight_codes(c.space, c.codes, c.state.building, b);
  }
  // Draws the change from shown to building; true when the window drew.
  // With `exchange_first` the buffers are exchanged between the ranges and
  // the node marks of a display picture.
  bool draw_update(int32_t viewport, bool exchange_first) {
    part_highlight_window& w = window(viewport);
    if (displays(w)) {
      recolour_highlight(pen, c.space, c.state.building_buffer(), c.state.shown_buffer(), *w.store);
      if (exchange_first) c.state.exchange();
      const int32_t with_marks = exchange_first ? c.state.shown : c.state.building;
      if (c.state.buffers[static_cast<std::size_t>(with_marks - 1)].node_present == 1) {
        pen.colour(2);
        draw_thick_node_segments(pen, c.space, marks(with_marks), *w.store);
      }
      return true;
    }
    if (w.kind == 2) {
      redraw_changed_highlight(pen, c.space, w.lines, c.codes, c.state);
      if (exchange_first) c.state.exchange();
      return true;
    }
    return false;
  }
  // Plane p of direction d in a window, drawn (mode 1) or restored.
  bool draw_plane(int32_t viewport, int d, int32_t p, int32_t mode) {
    part_highlight_window& w = window(viewport);
    const highlight_buffer& shown = c.state.shown_buffer();
    if (displays(w)) {
      draw_plane_ranges(pen, c.space, shown, *w.store, d, p, mode);
      if (shown.node_present == 1) {
        pen.colour(2);
        draw_thick_node_segments(pen, c.space, marks(c.state.shown), *w.store);
      }
      return true;
    }
    if (w.kind == 2) {
      if (mode == 1 && shown.node_present == 1) erase_line_node_marks(pen, c.space, w.lines, marks(c.state.shown));
      highlight_line_plane(pen, c.space, w.lines, c.codes, c.state, d, p, mode);
      return true;
    }
    return false;
  }
};

// The remembered plane of a window: direction and index of the first
// non-zero of i, j, k; direction 0 when none.
std::pair<int, int32_t> remembered_plane(const std::array<int32_t, 3>& planes) {
  for (int d = 1; d <= 3; ++d) {
    if (planes[static_cast<std::size_t>(d - 1)] != 0) return {d, planes[static_cast<std::size_t>(d - 1)]};
  }
  return {0, 0};
}

}  // namespace

int32_t draw_current_part(part_highlight_context& c, int32_t i, int32_t j, int32_t k) {
  highlight_call call{c};
  const bool shown_part = c.current_part_shown == 1;
  const auto finish = [&] {
    c.polylines_drawn += call.pen.polylines;
    return call.any_window ? 1 : 0;
  };
  if (i == j && j == k && (i == 0 || i == -4)) {
    const bool both = i == 0;
    if (c.state.shown_buffer().node_present == 1) {
      if (shown_part && call.usable(1)) call.erase_marks(1);
      if (both && call.usable(2)) call.erase_marks(2);
    }
    call.fill_building();
    if (shown_part && call.usable(1)) call.draw_update(1, false);
    if (both && call.usable(2)) call.draw_update(2, false);
    c.state.exchange();
    return finish();
  }
  if (i == j && j == k && (i == -2 || i == -3)) {
    clear_highlight_buffer(c.space, c.codes, c.state.shown, c.state.shown_buffer());
    call.fill_building();
    const int32_t viewport = i == -2 ? 1 : 2;
    if ((viewport == 2 || shown_part) && call.usable(viewport)) call.draw_update(viewport, true);
    return finish();
  }
  if (i == j && j == k && i != -1) return finish();

  // The plane highlight: withdraw the remembered planes, then draw the new one.
  const auto [pd, pp] = remembered_plane(c.state.physical_planes);
  if (pd != 0 && shown_part && call.usable(1)) call.draw_plane(1, pd, pp, 0);
  c.state.physical_planes = {};
  const auto [cd, cp] = remembered_plane(c.state.index_planes);
  if (cd != 0 && call.usable(2)) {
    if (call.draw_plane(2, cd, cp, 0)) c.state.index_planes = {};
  }
  int d = 0;
  int32_t p = 0;
  for (const auto& [dir, value] : {std::pair{1, i}, std::pair{2, j}, std::pair{3, k}}) {
    if (value >= 1) {
      d = dir;
      p = value;
      break;
    }
  }
  // A plane beyond the reduced count lies outside the stored ranges: it is
  // neither drawn nor remembered.
  if (d == 0 || p > c.space.counts[static_cast<std::size_t>(d - 1)]) return finish();
  if (shown_part && call.usable(1) && call.draw_plane(1, d, p, 1)) {
    c.state.physical_planes[static_cast<std::size_t>(d - 1)] = p;
  }
  if (call.usable(2) && call.draw_plane(2, d, p, 1)) c.state.index_planes[static_cast<std::size_t>(d - 1)] = p;
  return finish();
}

}  // namespace hf::graphics
