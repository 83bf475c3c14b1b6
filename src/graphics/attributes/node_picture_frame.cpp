// The frame of the node pictures: raster tests of merged nodes, the first
// node of each merged number, and the frame built from the display call.
#include "graphics/attributes/node_picture_frame.h"

#include <algorithm>
#include <cmath>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/picture/picture_frame.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/ws_slots.h"

namespace hf::graphics {
namespace node_picture_frame_detail {

// int(v) truncating toward zero, kept inside the 32-bit range so that a
// point far off the raster stays off it.
int32_t truncate_to_int(float v) {
  // The negated comparison is also true for NaN, which fails any ordered test, so NaN ends up far
  // off the raster. Converting NaN or a float outside the 32-bit range to int is undefined, so
  // both bounds must be applied before the cast.
  if (!(v > -2.0e9f)) return -2'000'000'000;
  if (v > 2.0e9f) return 2'000'000'000;
  return static_cast<int32_t>(v);
}

}  // namespace node_picture_frame_detail

int32_t node_picture_frame::merged_of(int32_t n) const {
  if (n < 1 || static_cast<std::size_t>(n) > merged.size()) return 0;
  const int32_t m = merged[static_cast<std::size_t>(n - 1)];
  // The three projected arrays may differ in length. Taking the shortest lets callers use m - 1 as
  // an index into x, y and depth without another check.
  const std::size_t held = std::min({x.size(), y.size(), depth.size()});
  return m >= 1 && static_cast<std::size_t>(m) <= held ? m : 0;
}

bool node_picture_frame::shown(int32_t n) const {
  if (n < 1) return false;
  const auto bit = static_cast<uint64_t>(n - 1);
  const auto w = static_cast<std::size_t>(bit / 32);
  if (w >= display_bits.size()) return false;
  // Node 1 is the top bit of word 0 and node 34 is bit 33, so word 1 shifted right by 30. The cast
  // to unsigned keeps the shift from copying a sign bit.
  return ((static_cast<uint32_t>(display_bits[w]) >> (31 - bit % 32)) & 1u) != 0;
}

void node_picture_frame::draw_caption(std::string_view caption_text) const {
  if (!caption) return;
  if (set_colour) set_colour(1);
  if (text) text(0.01f, 1.0f - 2.0f * char_height, caption_text);
}

node_pixel point_pixel_of(const node_picture_frame& f, float x, float y, float depth) {
  using node_picture_frame_detail::truncate_to_int;
  node_pixel p;
  if (f.raster == nullptr) return p;
  const display_raster& r = *f.raster;
  const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
  // Adding 1 before truncation and taking it off afterwards sends points just left of the raster
  // to -1 instead of 0: w * x = -0.5 becomes 0.5, truncates to 0 and gives column -1.
  p.column = truncate_to_int(w * x + 1.0f) - 1;
  // Picture y grows upwards and rows grow downwards, so y = 1 is row 0, while y = 0 gives row h,
  // which is already off the raster.
  p.row = truncate_to_int((1.0f - y) * h + 1.0f) - 1;
  p.depth = truncate_to_int((depth - f.scaling.depth_offset) * f.scaling.depth_scale);
  // Done before the raster test, so a point off the raster still carries its pixel and depth.
  // Callers must check on_raster before they use stored.
  if (p.depth > f.scaling.depth_limit) p.depth = -1;
  if (p.column < 0 || p.column >= r.width || p.row < 0 || p.row >= r.height) return p;
  // Rows are row_length apart, which need not equal the width. The product is formed in 64 bits so
  // that it cannot overflow before the bounds test.
  const int64_t at = int64_t{p.row} * r.row_length + p.column;
  if (at < 0 || at >= static_cast<int64_t>(r.depth.size())) return p;
  p.stored = r.depth[static_cast<std::size_t>(at)];
  p.on_raster = true;
  return p;
}

node_pixel node_pixel_of(const node_picture_frame& f, int32_t m) {
  const std::size_t held = std::min({f.x.size(), f.y.size(), f.depth.size()});
  if (m < 1 || static_cast<std::size_t>(m) > held) return {};
  const auto k = static_cast<std::size_t>(m - 1);
  return point_pixel_of(f, f.x[k], f.y[k], f.depth[k]);
}

std::vector<int32_t> first_nodes_of(const node_picture_frame& f) {
  const std::size_t held = std::min({f.x.size(), f.y.size(), f.depth.size()});
  // One extra entry lets a merged number index the table directly; entry 0 stays 0.
  std::vector<int32_t> first(held + 1, 0);
  for (int32_t n = 1; n <= f.node_count(); ++n) {
    const int32_t m = f.merged_of(n);
    // Nodes are visited in ascending order and a filled entry is left alone, so the lowest node
    // wins. Merged numbers {2, 1, 2} with two projected points give first = {0, 2, 1}.
    if (m != 0 && first[static_cast<std::size_t>(m)] == 0) first[static_cast<std::size_t>(m)] = n;
  }
  return first;
}

std::vector<uint8_t> shown_merged_numbers(const node_picture_frame& f) {
  const std::size_t held = std::min({f.x.size(), f.y.size(), f.depth.size()});
  std::vector<uint8_t> shown(held + 1, 0);
  for (int32_t n = 1; n <= f.node_count(); ++n) {
    const int32_t m = f.merged_of(n);
    // Several nodes may share a merged number, and one shown node among them is enough. Entries
    // are only ever set, so a later hidden node cannot clear one.
    if (m != 0 && f.shown(n)) shown[static_cast<std::size_t>(m)] = 1;
  }
  return shown;
}

std::string right_aligned(int64_t value, int width) { return run::format_integer(value, width); }

node_picture_frame display_node_frame(graphics_state& g, const display_item_call& call) {
  node_picture_frame f;
  // These are views of arrays held by g, and the callbacks below capture g by reference, so the
  // frame must not outlive g or be used after those arrays are resized.
  f.x = g.picture.u;
  f.y = g.picture.v;
  f.depth = g.picture.w;
  f.raster = call.raster;
  if (call.scaling != nullptr) f.scaling = *call.scaling;
  f.char_width = g.text.char_width;
  f.char_height = g.text.char_height;
  f.set_colour = [&g](int32_t colour) { set_pen_colour(g, colour); };
  f.text = [&g](float x, float y, std::string_view t) { draw_text_at(g, x, y, t, 0); };
  // Without a model the frame keeps its projection, raster and pen, but node_count() is 0, so
  // loops over the nodes do nothing. The marker and message callbacks stay unset.
  if (call.model == nullptr) return f;
  merge::merge_context& mc = *call.model;
  const merge::node_table_view nodes = merge::global_node_table(mc.rc);
  if (nodes.node_count > 0) {
    f.merged = nodes.block(3);
    f.constraint_codes = nodes.block(4);
    const auto n = static_cast<std::size_t>(nodes.node_count);
    f.node_x.resize(n), f.node_y.resize(n), f.node_z.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      const auto node = static_cast<int64_t>(k + 1);
      f.node_x[k] = nodes.x(node), f.node_y[k] = nodes.y(node), f.node_z[k] = nodes.z(node);
    }
  }
  f.display_bits = mc.rc.ws.array(run::ws_slot::node_display_bits);
  f.caption = mc.rc.pictures.caption_flag != 0;
  f.token_scale = mc.phase.picture.token_scale_factor;
  f.marker_colour = mc.rc.settings.get_graphics_parameter(3);
  // The marker callback takes a copy of the scale, not a reference into f, so it does not depend
  // on where the returned frame ends up.
  const float scale = f.token_scale;
  f.marker = [&g, scale](float x, float y) { draw_octagon_marker(g, x, y, scale); };
  f.message = [&mc](std::string_view t) { run::write_message(mc.rc.io, t); };
  return f;
}

}  // namespace hf::graphics
