// Raster placement, the tolerant hidden-line segment, hexagon markers,
// node-number labels and captions of the overlay pictures.
#include "graphics/attributes/display_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/depth_segment.h"
#include "graphics/raster/segment_scan.h"

namespace hf::graphics {

// Places projected points on the rendered raster, draws the visible parts of lines against its
// stored depth codes, and writes node numbers and captions. The raster and its depth mapping come
// from the display call, and a placed point carries the pixel and depth to compare with the stored
// code. Without a raster each pixel reads as covered, so nothing counts as visible. Labels and
// captions do not use the raster; they depend on the character size in the graphics state.
int32_t overlay_raster::owner(int32_t col, int32_t row) const {
  if (raster == nullptr || !inside(col, row)) return covered_owner_code;
  return stored_owner(*raster, col, row);
}

overlay_raster overlay_raster_of(const display_item_call& call) {
  overlay_raster r;
  r.raster = call.raster;
  // Without a scaling the defaults stay: offset 0, scale 1 and both limits 32762.
  if (call.scaling != nullptr) {
    r.offset = call.scaling->depth_offset;
    r.scale = call.scaling->depth_scale;
    r.limit = call.scaling->depth_limit;
    r.limit_real = call.scaling->depth_limit_real;
  }
  return r;
}

raster_place place_point(const overlay_raster& r, float x, float y, float depth) {
  raster_place p;
  p.px = static_cast<float>(r.width()) * x;
  p.py = (1.0f - y) * static_cast<float>(r.height());
  // Adding 1 before truncating keeps points just off the left edge outside: px = -0.4 gives column
  // -1, where plain truncation would give 0. At x = 1 the column equals the width, which is also
  // outside.
  p.col = truncate_code(p.px + 1.0f) - 1;
  p.row = truncate_code(p.py + 1.0f) - 1;
  p.d = (depth - r.offset) * r.scale;
  p.di = truncate_code(p.d);
  return p;
}

void draw_line_hidden_tolerance(const stretch_pen& pen, const display_raster& d, scan_end a, scan_end b,
                                float tolerance) {
  // Larger codes are nearer. With z = 100 and tolerance 5, a stored 105 leaves the line visible
  // and 106 hides it; codes from max_depth_code up hide it whatever the tolerance.
  const auto hidden = [tolerance](int32_t stored, float z) {
    return stored >= max_depth_code || static_cast<float>(stored) > z + tolerance;
  };
  const segment_scan s = setup_segment_scan(a, b);
  const segment_walk walk(d, a, b, s);
  if (walk.misses_margin()) return;
  // This case has no walk: one test at the midpoint, with the mean depth, draws the whole segment
  // or none of it.
  if (s.scan_case == 1) {
    const float z = (a.p + b.p) / 2.0f;
    const int32_t stored = read_pixel_owner(d, (a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, s.ix1, s.iy1);
    if (!hidden(stored, z) && pen.line) pen.line(a.q, a.r, b.q, b.r);
    return;
  }
  bool inside = false;
  picture_point start;
  const auto draw = [&pen](const picture_point& p, const picture_point& q) {
    if (pen.line) pen.line(p.u, p.v, q.u, q.v);
  };
  for (int32_t k = walk.first(); k <= walk.last(); ++k) {
    const walk_step st = walk.step(k);
    // Steps outside the margin count as covered, which closes an open run there.
    const int32_t stored = st.in_margin ? read_pixel_owner(d, st.x, st.y, st.i, st.j) : covered_owner_code;
    const bool visible = !hidden(stored, st.z);
    if (visible && !inside) {
      // A run open from the first step starts at the true end point, a later one just before the
      // current step. No run starts at step k2 unless it is also k1.
      if (k == walk.k1()) {
        start = walk.end1();
        inside = true;
      } else if (k < walk.k2()) {
        start = walk.before(st);
        inside = true;
      }
    } else if (!visible && inside) {
      draw(start, walk.before(st));
      inside = false;
    }
    // A run still open at the last step has no hidden pixel to close it, so it is drawn here.
    if (k == walk.last() && inside) draw(start, k == walk.k2() ? walk.end2() : walk.after(st));
  }
}

std::string number_label_text(int64_t k) { return std::to_string(k); }

float label_cell_scale(const graphics_state& g) { return 512.0f * g.text.char_width; }
// A character height of 0.0175 gives 8.96, cut to 8, plus 1 = 9 rows.
int32_t label_cell_height(const graphics_state& g) { return truncate_code(512.0f * g.text.char_height) + 1; }

bool label_node_number(graphics_state& g, int64_t k, float x, float y, float z, label_cell_grid& grid) {
  // Written as a negation so that a NaN depth is refused too.
  if (!(z < 1.5f)) return false;
  const float lx = x + 0.0025f, ly = y + 0.0025f;
  if (!(lx > 0.0f && lx < 0.995f && ly > 0.0f && ly < 0.995f)) return false;
  // Made before the cells are reserved because their number depends on its length.
  const std::string text = number_label_text(k);
  if (reserve_label_cells_display(label_cell_column(lx), label_cell_row(ly), grid, label_cell_scale(g),
                                  label_cell_height(g), static_cast<int32_t>(text.size())) != 0)
    return false;
  if (!store_window_label(g, lx, ly, text, 1, label_kind::node)) return false;
  draw_text_at(g, lx, ly, text, 1);
  return true;
}

void draw_attribute_caption(graphics_state& g, std::string_view text, std::size_t length) {
  std::string caption(text.substr(0, std::min(text.size(), length)));
  // Pads with blanks: five letters at length 8 get three.
  caption.resize(length, ' ');
  // The earlier colour is not restored here, so a caller that goes on drawing sets its own.
  set_pen_colour(g, 1);
  draw_text_at(g, 0.01f, 1.0f - 2.0f * g.text.char_height, caption, 0);
}

}  // namespace hf::graphics
