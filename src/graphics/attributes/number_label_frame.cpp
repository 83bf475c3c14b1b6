// The shared frame of the number, merged-node, shell-normal and axes
// pictures: their tables, the raster test of a projected node, captions,
// number texts and the pen over the picture window.
#include "graphics/attributes/number_label_frame.h"

#include <algorithm>
#include <cstdio>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/display/display_item_call.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_state.h"

namespace hf::graphics {

attribute_picture_pen attribute_pen(graphics_state& g) {
  attribute_picture_pen pen;
  // The callbacks hold g by reference, so the pen is valid only as long as g is.
  pen.colour = [&g](int32_t c) { set_pen_colour(g, c); };
  pen.text = [&g](float x, float y, std::string_view text, int32_t placement) { draw_text_at(g, x, y, text, placement); };
  pen.store_label = [&g](float u, float v, std::string_view text, int32_t lower, label_kind kind) {
    return store_window_label(g, u, v, text, lower, kind);
  };
  pen.octagon = [&g](float x, float y, float scale) { draw_octagon_marker(g, x, y, scale); };
  pen.hexagon = [&g](float x, float y, float scale) {
    // Seven corners describe six edges, the last corner repeating the first to close the outline.
    // At scale 1 the points are 0.01 above and below the centre, and the sides run at x = ±0.01
    // between y = ±0.005.
    const float r = 0.01f * scale;
    const std::array<std::array<float, 2>, 7> c{
        {{0, r}, {-r, 0.5f * r}, {-r, -0.5f * r}, {0, -r}, {r, -0.5f * r}, {r, 0.5f * r}, {0, r}}};
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
      draw_clipped_segment(g, x + c[i][0], y + c[i][1], x + c[i + 1][0], y + c[i + 1][1]);
  };
  pen.segments = picture_pen(g);
  return pen;
}

number_label_frame number_frame_of(graphics_state& g, merge::merge_context& mc, const display_item_call* call) {
  run::run_context& rc = mc.rc;
  number_label_frame f;
  const merge::node_table_view nodes = merge::global_node_table(rc);
  // Stays empty when the model has no nodes, and merged_node_of then gives 0 for any node.
  std::span<const int32_t> merged;
  if (nodes.node_count > 0) merged = nodes.block(3);
  // The whole table is assigned here, so the projected arrays and the clip depth have to be filled
  // in afterwards or they would be overwritten.
  f.t = mesh_tables_of(mc, merged);
  f.t.u = g.picture.u;
  f.t.v = g.picture.v;
  f.t.w = g.picture.w;
  f.t.front_clip_depth = g.picture.front_clip_depth;
  // Raster and depth scaling are taken together or not at all, since buffer values can be compared
  // with node depths only through that mapping. Otherwise raster stays null and raster_node_of
  // reports every node as not inside.
  if (call != nullptr && call->raster != nullptr && call->scaling != nullptr) {
    f.raster = call->raster;
    f.depth_offset = call->scaling->depth_offset;
    f.depth_scale = call->scaling->depth_scale;
    f.eye_depth_limit = call->scaling->depth_limit;
  }
  f.char_width = g.text.char_width;
  f.char_height = g.text.char_height;
  f.captions = rc.pictures.caption_flag != 0;
  f.token_scale = mc.phase.picture.token_scale_factor;
  f.marker_colour = rc.settings.get_graphics_parameter(3);
  f.axis_colours = {rc.settings.get_graphics_parameter(4), rc.settings.get_graphics_parameter(5),
                    rc.settings.get_graphics_parameter(6)};
  f.zoom = g.view.zoom_factor;
  // Bounds the stored count by the whole records in the table, so loops from 1 to part_count stay
  // within it.
  f.part_count = std::clamp<int32_t>(rc.state.get_state_word(run::state_word::parts_started), 0,
                                     static_cast<int32_t>(f.t.part_ranges.size() / run::part_range_words));
  f.point_masses = rc.ws.array(run::ws_slot::point_masses);
  f.numbered_point_masses = rc.ws.array(run::ws_slot::new_point_masses);
  // A reference to the view inside g, not a copy: the two callbacks below follow later changes to
  // the view and must not be used once g is gone.
  const physical_view_state& view = g.view;
  f.to_picture = [&view](float& x, float& y, float& z) {
    // The projection is finished before any argument is overwritten, because x, y and z are both
    // its input and its output.
    const screen_point p = perspective_scale_3d(view, x, y, z);
    x = p.u, y = p.v, z = p.depth;
  };
  f.to_centred = [&view](float& x, float& y, float& z) {
    const screen_point p = perspective_scale_2d(view, x, y, z);
    x = p.u, y = p.v, z = p.depth;
  };
  return f;
}

int32_t merged_node_of(const mesh_line_tables& t, int32_t n) {
  if (n < 1 || static_cast<std::size_t>(n) > t.node_map.size()) return 0;
  const int32_t k = t.node_map[static_cast<std::size_t>(n - 1)];
  // Uses the shortest of the three arrays, so a non-zero result can index u, v and w alike.
  // raster_node_of relies on that.
  const std::size_t projected = std::min({t.u.size(), t.v.size(), t.w.size()});
  return k >= 1 && static_cast<std::size_t>(k) <= projected ? k : 0;
}

int32_t buffer_at(const number_label_frame& f, int32_t column, int32_t row) {
  if (f.raster == nullptr) return 0;
  const display_raster& d = *f.raster;
  // Negative values must be turned away before the conversions to size_t below, where they would
  // become huge offsets.
  if (column < 0 || row < 0 || column >= d.width || row >= d.height) return 0;
  const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(d.row_length) +
                         static_cast<std::size_t>(column);
  return at < d.depth.size() ? d.depth[at] : 0;
}

raster_node raster_node_of(const number_label_frame& f, int32_t k) {
  raster_node r;
  // Only values below 1 are rejected here. k must not exceed the projected arrays, which holds for
  // a result of merged_node_of.
  if (k < 1 || f.raster == nullptr) return r;
  const auto i = static_cast<std::size_t>(k - 1);
  const float w = static_cast<float>(f.raster->width), h = static_cast<float>(f.raster->height);
  r.px = w * f.t.u[i];
  r.py = (1.0f - f.t.v[i]) * h;
  // Shifting by 1 around the truncation keeps points just outside the left edge out of column 0:
  // px = -0.4 becomes 0.6, truncates to 0 and gives -1. The row does the same at the top edge.
  r.column = static_cast<int32_t>(r.px + 1.0f) - 1;
  r.row = static_cast<int32_t>(r.py + 1.0f) - 1;
  r.inside = r.column >= 0 && r.column < f.raster->width && r.row >= 0 && r.row < f.raster->height;
  r.real_depth = (f.t.w[i] - f.depth_offset) * f.depth_scale;
  // Depths far outside the raster's range become the mark behind the eye.
  r.depth = r.real_depth > static_cast<float>(f.eye_depth_limit) || !(r.real_depth > -2.0e9f)
                ? -1
                : static_cast<int32_t>(r.real_depth);
  r.buffer = r.inside ? buffer_at(f, r.column, r.row) : 0;
  return r;
}

bool part_shown(const mesh_line_tables& t, int32_t p) {
  // Part numbers and part_display_word both count from 1, so each loses 1 to form the index. The
  // sum is kept in 64 bits so that a large p cannot wrap into the table.
  const int64_t at = int64_t{p - 1} * run::part_range_words + run::part_display_word - 1;
  return p >= 1 && at < static_cast<int64_t>(t.part_ranges.size()) && t.part_ranges[static_cast<std::size_t>(at)] != 0;
}

bool record_shown(const mesh_line_tables& t, int32_t packed) { return shown_code(t, packed, false) == 1; }

std::string number_text(int32_t n) {
  std::array<char, 16> text{};
  const int length = std::snprintf(text.data(), text.size(), "%d", n);
  // The limit of 8 includes the sign: 12345678 is written, while -12345678 needs 9 characters and
  // gives an empty text. The 16-byte buffer holds any 32-bit value, so nothing is cut before this
  // test.
  if (length <= 0 || length > 8) return {};
  return std::string(text.data(), static_cast<std::size_t>(length));
}

void draw_picture_caption(const number_label_frame& f, const attribute_picture_pen& pen, std::string_view caption) {
  if (!f.captions) return;
  pen.colour(1);
  pen.text(0.01f, 1.0f - 2.0f * f.char_height, caption, 0);
}

label_cells_size label_size_of(const number_label_frame& f) {
  // The width stays fractional while the height is truncated and raised by one: a width of 0.0125
  // gives 6.4 cells, and a height of 0.02 gives 10.24, hence 11.
  return {512.0f * f.char_width, static_cast<int32_t>(512.0f * f.char_height) + 1};
}

std::vector<int32_t> first_node_of_merged(std::span<const int32_t> node_map, int32_t merged_count) {
  std::vector<int32_t> first(static_cast<std::size_t>(std::max(merged_count, 0)), 0);
  for (std::size_t n = 0; n < node_map.size(); ++n) {
    const int32_t k = node_map[n];
    // Numbers outside 1 to merged_count are skipped, and the first node found keeps its entry. The
    // map {3, 1, 3} with a count of 3 gives {2, 0, 1}.
    if (k >= 1 && k <= merged_count && first[static_cast<std::size_t>(k - 1)] == 0)
      first[static_cast<std::size_t>(k - 1)] = static_cast<int32_t>(n) + 1;
  }
  return first;
}

}  // namespace hf::graphics
