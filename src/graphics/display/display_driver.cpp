// Display driver of the merged model: depth range, raster store, reserved
// text bands, the depth-fill and visible-edge passes, texts and the end of
// the picture.
#include "graphics/display/display_driver.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "graphics/display/hidden_annotations.h"
#include "graphics/hidden/element_edges.h"
#include "graphics/hidden/face_depth_passes.h"
#include "graphics/hidden/face_visible_passes.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/segment_walk.h"
#include "graphics/view/depth_ranges.h"
#include "graphics/view/reference_grid.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"

namespace hf::graphics {
namespace display_driver_detail {

constexpr int16_t reserved_band_code = 32766;
constexpr int32_t item_exploded = 36;
// The store is laid out for at least this many pixels (a 512 x 512 raster).
constexpr int64_t least_store_pixels = 262144;

struct caption_row {
  int32_t length;
  std::initializer_list<int32_t> items;
};
const caption_row caption_rows[] = {
    {14, {23}},         {16, {0}},          {21, {10}},         {25, {36}},          {28, {24, 25, 26}},
    {30, {4, 39}},      {31, {51}},         {32, {28, 29, 31, 48}}, {33, {47}},      {35, {8, 46}},
    {36, {9, 11, 42}},  {37, {13, 14, 53}}, {38, {49}},         {39, {17, 22}},      {40, {6}},
    {42, {1, 5, 41, 43, 44}}, {43, {50}},   {44, {16}},         {45, {2}},           {46, {27}},
    {47, {7, 12, 33}},  {49, {61}},         {50, {54}},         {51, {15}},          {52, {40, 52}},
    {53, {21}},
};

bool reduced_index_item(int32_t item) { return item == 28 || item == 29 || item == 31; }

std::string_view caption_of(int32_t item) {
  if (item == 0) return "Hexforge display";
  if (item == item_exploded) return "Hexforge exploded display";
  if (reduced_index_item(item)) return "Hexforge display reduced indices";
  return {};
}

}  // namespace display_driver_detail

int64_t display_store_words(int64_t pixel_count) { return 3 * (pixel_count / 32) + pixel_count / 2 + 5; }

display_raster display_raster_over(std::span<int32_t> store, int64_t pixel_count, int32_t width, int32_t height) {
  display_raster d;
  d.width = width;
  d.height = height;
  d.row_length = width;
  const int64_t pixels = int64_t{width} * height;
  if (width <= 0 || height <= 0 || pixels > pixel_count ||
      static_cast<int64_t>(store.size()) < display_store_words(pixel_count)) {
    return d;
  }
  const auto mask_words = static_cast<std::size_t>(raster_mask_words(width, height));
  const auto depth_start = static_cast<std::size_t>(pixel_count / 32 + 1);
  // The store is a window's array of words; the mask reads them as bits and
  // the depth buffer as pairs of 16-bit codes.
  d.mask = std::span<uint32_t>(reinterpret_cast<uint32_t*>(store.data()), mask_words);
  d.depth = std::span<int16_t>(reinterpret_cast<int16_t*>(store.data() + depth_start), static_cast<std::size_t>(pixels));
  return d;
}

int32_t display_caption_length(int32_t item, int32_t slide_selector) {
  using namespace display_driver_detail;
  if (item == 3) return slide_selector == 0 || slide_selector == 1 ? 40 : 33;
  for (const caption_row& row : caption_rows) {
    if (std::find(row.items.begin(), row.items.end(), item) != row.items.end()) return row.length;
  }
  return 0;
}

void reserve_display_bands(display_raster& d, bool captions, int32_t title_length, int32_t caption_length,
                           bool legend, float char_width, float char_height) {
  using namespace display_driver_detail;
  if (!raster_buffers_fit(d)) return;
  const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  const auto fill = [&d](float c1f, float r0f, float r1f) {
    const int32_t c1 = std::min(static_cast<int32_t>(c1f), d.width - 1);
    const int32_t r0 = std::max(static_cast<int32_t>(r0f), 0);
    const int32_t r1 = std::min(static_cast<int32_t>(r1f), d.height - 1);
    for (int32_t j = r0; j <= r1; ++j) {
      for (int32_t i = 0; i <= c1; ++i) {
        const int64_t p = int64_t{j} * d.row_length + i;
        d.depth[static_cast<std::size_t>(p)] = reserved_band_code;
        d.mask[static_cast<std::size_t>(p / 32)] |= 1u << (31 - p % 32);
      }
    }
  };
  if (captions) {
    fill(w * std::min(1.0f, static_cast<float>(title_length) * char_width + 0.01f), 0.0f, h * char_height);
    fill(w * std::min(1.0f, static_cast<float>(caption_length) * char_width + 0.01f), h * char_height,
         2.0f * h * char_height + 2.0f);
  }
  if (legend) fill(w * (23.0f * char_width + 0.01f), h * (0.99f - 4.0f * char_height), h - 1.0f);
}

void display_physical_picture(picture_context& pc, merge::merge_context& mc, int32_t backplane_switch) {
  using namespace display_driver_detail;
  graphics_state& g = pc.g;
  run::run_context& rc = mc.rc;
  const auto [x, y, z, merged] = merged_node_columns_of(rc);
  build_reference_grid(g.view, g.matrix, g.picture, x, y, z, merged);

  if (select_viewport(g, 1) == 0) {
    run::write_message(rc.io, " error - cannot open physical window for graphics");
    return;
  }
  begin_window_labels(g, 1);
  const int32_t suppressed = set_text_suppressed(g, 0);
  const int32_t item = mc.phase.picture.merge_picture_code;
  const run::picture_options& options = rc.pictures;
  const bool captions = options.caption_flag != 0;
  const bool legend = options.grid_flag > 0;
  const int32_t title_length = std::clamp(options.display_title_length, 0, 80);

  mesh_line_tables t = mesh_tables_of(mc, merged);
  t.u = g.picture.u;
  t.v = g.picture.v;
  t.w = g.picture.w;
  t.front_clip_depth = g.picture.front_clip_depth;

  // The depth range of the faces that meet the picture window.
  depth_range range;
  const screen_window window;
  depth_range_shell_faces(t, window, range);
  if (t.quadratic_2d > 0) depth_range_quadratic_faces(t, window, range);
  const raster_depth_scaling scaling = scale_depth_range(range.minimum, range.maximum, t.front_clip_depth);

  // The raster store of the window, grown to the current raster before any
  // pass writes to it.
  const int32_t width = rc.raster.width, height = rc.raster.height;
  const int64_t pixels = std::max(int64_t{width} * height, least_store_pixels);
  const int64_t words = display_store_words(pixels);
  std::span<int32_t> store;
  if (g.current_raster_store) store = g.current_raster_store(words);
  if (static_cast<int64_t>(store.size()) < words) {
    g.own_raster_store.assign(static_cast<std::size_t>(words), 0);
    store = g.own_raster_store;
  }
  display_raster d = display_raster_over(store, pixels, width, height);
  const bool raster_ready = raster_buffers_fit(d);
  if (raster_ready) {
    clear_raster_buffers(d);
    reserve_display_bands(d, captions, title_length, display_caption_length(item, 0), legend, g.text.char_width,
                          g.text.char_height);
  }

  const bool model_passes = raster_ready && !reduced_index_item(item);
  if (model_passes) {
    fill_face_depth(t, d, scaling, backplane_switch);
    if (t.quadratic_2d > 0) fill_quadratic_depth(t, d, scaling);
  }

  pc.display_mode = 4;
  open_postscript_family_file(pc);
  const int32_t edge_colour = rc.settings.get_graphics_parameter(1);
  set_pen_colour(g, edge_colour);
  if (model_passes) {
    // The triad's corner is reserved before the edges, which keeps them out.
    if (options.triad_flag == 1) {
      draw_axis_triad_hidden(g, rc.settings, g.view.view_rotation, "X", "Y", "Z", d);
      set_pen_colour(g, edge_colour);
    }
    const display_edge_pen pen{picture_pen(g), [&g](int32_t c) { set_pen_colour(g, c); }};
    draw_face_edges_hidden(pen, t, {}, 0, d, scaling, backplane_switch);
    if (t.quadratic_2d > 0) {
      set_pen_colour(g, edge_colour);
      draw_quadratic_edges_hidden(pen.pen, t, d, scaling);
    }
  }

  set_pen_colour(g, rc.settings.get_graphics_parameter(2));
  if (legend && raster_ready) {
    draw_reference_grid_hidden(g, picture_pen(g), d, scaling,
                               {g.view.model_extent[0], g.view.model_extent[1], g.view.model_extent[2]},
                               {g.view.model_extent[3], g.view.model_extent[4], g.view.model_extent[5]});
  } else if (legend) {
    draw_reference_scale(g, {g.view.model_extent[0], g.view.model_extent[1], g.view.model_extent[2]},
                         {g.view.model_extent[3], g.view.model_extent[4], g.view.model_extent[5]});
  }
  const float ch = g.text.char_height;
  set_pen_colour(g, 1);
  if (captions && suppressed == 0) {
    if (title_length > 0) {
      draw_text_at(g, 0.01f, 1.0f - ch,
                   std::string_view(options.display_title.data(), static_cast<std::size_t>(title_length)), 0);
    }
    const std::string_view caption = caption_of(item);
    if (!caption.empty()) draw_text_at(g, 0.01f, 1.0f - 2.0f * ch, caption, 0);
  }
  set_pen_colour(g, rc.settings.get_graphics_parameter(3));
  draw_picture_annotations(g);
  end_picture(pc);
}

}  // namespace hf::graphics
