// The output, frame, node tests, tolerant hidden line and number labels of
// the face outline, shell, nodal-record and gluing pictures.
#include "graphics/attributes/attribute_picture_output.h"

#include <algorithm>
#include <cmath>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/picture/picture_frame.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::graphics::picture_marks {
namespace {

// int(v) toward zero, kept inside the 32-bit range (NaN gives a value far
// off every raster).
int32_t truncated(float v) {
  // The test is written negated so that NaN, which fails every comparison, also ends here. Casting
  // a float outside the integer range is undefined, so both limits must come before the cast.
  if (!(v > -2.0e9f)) return -2'000'000'000;
  if (v > 2.0e9f) return 2'000'000'000;
  return static_cast<int32_t>(v);
}

}  // namespace

// Wraps the picture's drawing calls as callbacks, so the pictures here draw without knowing the
// graphics state. The callbacks hold references to g and io, which must both outlive the result.
attribute_output picture_output(graphics_state& g, run::command_io& io) {
  attribute_output out;
  out.pen = picture_pen(g);
  out.colour = [&g](int32_t c) { set_pen_colour(g, c); };
  out.text = [&g](float x, float y, std::string_view text, int32_t placement) {
    draw_text_at(g, x, y, text, placement);
  };
  out.store_label = [&g](float x, float y, std::string_view text, int32_t lower, label_kind kind) {
    return store_window_label(g, x, y, text, lower, kind);
  };
  out.octagon = [&g](float x, float y, float scale) { draw_octagon_marker(g, x, y, scale); };
  out.message = [&io](std::string_view text) { run::write_message(io, text); };
  return out;
}

// Each optional part of the call fills its own fields; without scaling or a model the related
// fields keep their defaults. An empty merged list then makes merged_number return 0 for every
// node.
attribute_frame display_frame_of(graphics_state& g, const display_item_call& call) {
  attribute_frame f;
  f.xs = g.picture.u, f.ys = g.picture.v, f.ds = g.picture.w;
  f.raster = call.raster;
  if (call.scaling != nullptr) {
    f.depth_offset = call.scaling->depth_offset;
    f.depth_scale = call.scaling->depth_scale;
    f.eye_depth_limit = call.scaling->depth_limit;
  }
  f.char_width = g.text.char_width, f.char_height = g.text.char_height;
  if (call.model != nullptr) {
    merge::merge_context& mc = *call.model;
    const merge::node_table_view nodes = merge::global_node_table(mc.rc);
    if (nodes.node_count > 0) f.merged = nodes.block(3);
    f.captions = mc.rc.pictures.caption_flag != 0;
    f.marker_colour = mc.rc.settings.get_graphics_parameter(3);
    f.token_scale = mc.phase.picture.token_scale_factor;
  }
  return f;
}

void draw_caption(const attribute_output& out, const attribute_frame& f, std::string_view caption) {
  if (!f.captions) return;
  // Colour 1 stays set after the caption, so callers have to choose their own colour afterwards.
  out.set_colour(1);
  if (out.text) out.text(0.01f, 1.0f - 2.0f * f.char_height, caption, 0);
}

// Maps a 1-based node number to its merged number. The result is 0 if n is outside the list or the
// merged node has no picture point, so a nonzero result can be used directly as a point number.
int32_t merged_number(const attribute_frame& f, int32_t n) {
  if (n < 1 || static_cast<std::size_t>(n) > f.merged.size()) return 0;
  const int32_t m = f.merged[static_cast<std::size_t>(n - 1)];
  return has_point(f, m) ? m : 0;
}

bool has_point(const attribute_frame& f, int32_t m) {
  // The shortest of the three columns sets the limit, which keeps index m - 1 valid in all of
  // them.
  const std::size_t count = std::min({f.xs.size(), f.ys.size(), f.ds.size()});
  return m >= 1 && static_cast<std::size_t>(m) <= count;
}

// Without a raster the column and row come out as 0, while the picture coordinates are still
// passed through.
scan_end raster_end_of(const attribute_frame& f, float x, float y, float depth) {
  const float w = f.raster != nullptr ? static_cast<float>(f.raster->width) : 0.0f;
  const float h = f.raster != nullptr ? static_cast<float>(f.raster->height) : 0.0f;
  return {w * x, (1.0f - y) * h, (depth - f.depth_offset) * f.depth_scale, x, y};
}

// Does no range check; m must already satisfy has_point.
scan_end raster_end(const attribute_frame& f, int32_t m) {
  const auto k = static_cast<std::size_t>(m - 1);
  return raster_end_of(f, f.xs[k], f.ys[k], f.ds[k]);
}

node_pixel node_pixel_of(const attribute_frame& f, int32_t m) {
  node_pixel p;
  if (f.raster == nullptr || !has_point(f, m)) return p;
  const auto k = static_cast<std::size_t>(m - 1);
  const display_raster& d = *f.raster;
  // Adding 1 before truncating and subtracting it afterwards keeps points just off the left edge
  // outside: -0.4 becomes 0.6, then 0, then -1. Plain truncation would give column 0. The row
  // works the same way.
  p.col = truncated(static_cast<float>(d.width) * f.xs[k] + 1.0f) - 1;
  p.row = truncated((1.0f - f.ys[k]) * static_cast<float>(d.height) + 1.0f) - 1;
  p.depth = truncated((f.ds[k] - f.depth_offset) * f.depth_scale);
  // A depth past the limit becomes -1, which loses against any stored depth of 0 or more. The
  // inside flag does not depend on it.
  if (p.depth > f.eye_depth_limit) p.depth = -1;
  p.inside = p.col >= 0 && p.col < d.width && p.row >= 0 && p.row < d.height;
  return p;
}

// Needs the stored depth to equal the node's own. With 500 stored and a node at 510 this is false,
// whereas node_not_hidden is true because it also accepts a smaller stored depth.
bool node_front_most(const attribute_frame& f, int32_t m) {
  const node_pixel p = node_pixel_of(f, m);
  return p.inside && stored_owner(*f.raster, p.col, p.row) == p.depth;
}

bool node_not_hidden(const attribute_frame& f, int32_t m) {
  const node_pixel p = node_pixel_of(f, m);
  return p.inside && stored_owner(*f.raster, p.col, p.row) <= p.depth;
}

// Spreads e over the steps of the span, with a floor of 5, and adds 20, so the result is at least
// 25. Span 11 and e = 300 give 300 / 10 + 20 = 50. The cap of 1.0e9 leaves room for the addition.
int32_t edge_depth_tolerance(float span, float e) {
  const float s = std::max(span - 1.0f, 1.0f);
  const int32_t t = truncated(std::min(e / s, 1.0e9f));
  return (t > 5 ? t : 5) + 20;
}

// Walks the segment step by step and joins consecutive visible steps into one line, so a partly
// hidden segment is drawn as several pieces.
void draw_line_hidden_tolerance(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2,
                                int32_t tolerance) {
  if (!pen.line) return;
  const auto visible = [&](int32_t stored, float z) {
    const int32_t code = line_depth_code(z);
    // Reserved codes in the raster never count as visible. The sum is taken in 64 bits because a
    // large tolerance could overflow 32.
    return code >= 0 && stored < reserved_depth_code && int64_t{stored} <= int64_t{code} + tolerance;
  };
  const segment_scan s = setup_segment_scan(e1, e2);
  const segment_walk walk(d, e1, e2, s);
  if (walk.misses_margin()) return;
  // In this case one raster position decides for the whole segment, tested with the larger depth
  // of the two ends.
  if (s.scan_case == 1) {
    if (visible(stored_owner(d, s.ix1, s.iy1), std::max(e1.p, e2.p))) pen.line(e1.q, e1.r, e2.q, e2.r);
    return;
  }
  bool inside = false;
  picture_point start;
  for (int32_t k = walk.first(); k <= walk.last(); ++k) {
    const walk_step st = walk.step(k);
    const bool on = st.in_margin && visible(stored_owner(d, st.i, st.j), st.z);
    if (on && !inside) {
      // A run that opens at the segment's first step starts at the exact end point, otherwise at
      // the point before the current step.
      start = k == walk.k1() ? walk.end1() : walk.before(st);
      inside = true;
    } else if (!on && inside) {
      const picture_point e = walk.before(st);
      pen.line(start.u, start.v, e.u, e.v);
      inside = false;
    }
    // A run still open at the last step has no hidden step after it to close it, so it is drawn
    // here.
    if (k == walk.last() && inside) {
      const picture_point e = k == walk.k2() ? walk.end2() : walk.after(st);
      pen.line(start.u, start.v, e.u, e.v);
    }
  }
}

// Strips the padding of the 8-wide field. The remaining length matters: callers reserve label
// cells by it, so 42 takes two characters and not eight.
std::string number_label_text(int32_t k) {
  std::string text = run::format_integer(k, 8);
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The tests run from cheap to binding: depth, position, free cells, label store. Cells are
// reserved only for a label that lies inside the picture, so rejected ones do not block their
// neighbours.
void label_node_number(const attribute_output& out, int32_t k, float x, float y, float z, label_cell_grid& grid,
                       float scale, int32_t h) {
  if (!(z < eye_plane_depth)) return;
  const float cx = x + 0.0025f, cy = y + 0.0025f;
  if (!(cx > 0.0f && cx < 0.995f && cy > 0.0f && cy < 0.995f)) return;
  const std::string text = number_label_text(k);
  const auto n = static_cast<int32_t>(text.size());
  if (reserve_label_cells(label_cell_column(cx), label_cell_row(cy), grid, scale, h, n) != 0) return;
  // A refusal by the store suppresses the drawing; without a store callback the text is drawn
  // directly.
  if (out.store_label && !out.store_label(cx, cy, text, 1, label_kind::node)) return;
  if (out.text) out.text(cx, cy, text, 1);
}

// Shifts the start by half the text size: 123 with a character width of 0.01 starts 0.015 left of
// x. The position limits are wider than for node labels, so a label that starts slightly off the
// picture is still accepted.
void label_number_centred(const attribute_output& out, int32_t number, float x, float y, float depth,
                          label_cell_grid& grid, float char_width, float char_height, float scale, int32_t h) {
  if (!(depth < eye_plane_depth)) return;
  const std::string text = number_label_text(number);
  const auto n = static_cast<int32_t>(text.size());
  const float cx = x - 0.5f * static_cast<float>(n) * char_width, cy = y - 0.5f * char_height;
  if (!(cx > -1.0f && cx < 2.0f && cy > -1.0f && cy < 2.0f)) return;
  if (reserve_label_cells(label_cell_column(cx), label_cell_row(cy), grid, scale, h, n) != 0) return;
  if (out.store_label && !out.store_label(cx, cy, text, 0, label_kind::element)) return;
  if (out.text) out.text(cx, cy, text, 0);
}

float label_cell_scale(const attribute_frame& f) { return static_cast<float>(label_grid_cells) * f.char_width; }

int32_t label_cell_height(const attribute_frame& f) {
  // The added 1 rounds a fractional height up, so 3.2 cells become 4 and even a very small
  // character takes one row.
  return truncated(static_cast<float>(label_grid_cells) * f.char_height) + 1;
}

}  // namespace hf::graphics::picture_marks
