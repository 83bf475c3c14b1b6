// View driver: depth range, reserved bands, the element faces through the
// renderer the Grid Lines switch chooses, the overlay of the picture item,
// then the image kept in the window's record, shown and written.
#include "graphics/display/view_driver.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/display/raster_rectangles.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/window_labels.h"
#include "graphics/picture/window_text.h"
#include "graphics/raster/element_faces_view.h"
#include "graphics/raster/raster_postscript.h"
#include "graphics/raster/view_overlay_table.h"
#include "graphics/raster/view_overlays.h"
#include "graphics/view/reference_grid.h"
#include "merge/merge_state.h"
#include "platform/draw/image_buffer.h"
#include "run/messages/messages.h"

namespace hf::graphics {
namespace view_driver_detail {

constexpr float undefined_depth = 3.16e18f;
constexpr int32_t item_exploded = 36;
// Without a window to fit, the headless image has the physical pane's size
// (or this one when the pane has none).
constexpr int32_t headless_width = 640, headless_height = 480;

struct image_format {
  int32_t width = 0, height = 0, bits = 32, words = 0;
  float x_extent = 0, y_extent = 0;
};

image_format headless_format(const graphics_state& g) {
  image_format f;
  f.width = g.physical_pane.width() >= 1 ? static_cast<int32_t>(g.physical_pane.width()) : headless_width;
  f.height = g.physical_pane.height() >= 1 ? static_cast<int32_t>(g.physical_pane.height()) : headless_height;
  f.words = f.width * f.height;
  f.x_extent = static_cast<float>(f.width - 1);
  f.y_extent = static_cast<float>(f.height - 1);
  return f;
}

image_format platform_format() {
  image_format f;
  f.bits = platform::draw::get_image_depth();
  f.width = platform::draw::get_image_row_pixels();
  f.height = platform::draw::get_image_height();
  f.words = platform::draw::get_image_words();
  int32_t x0 = 0, y0 = 0;
  platform::draw::get_image_extent(f.x_extent, f.y_extent, x0, y0);
  return f;
}

int32_t caption_length(int32_t item, bool software_graphics) {
  if (item == 0 || !software_graphics) return 13;
  switch (item) {
    case 2: return 45;
    case 4: case 39: case 47: return 30;
    case 5: case 41: case 43: case 44: return 42;
    case 6: return 40;
    case 7: case 12: case 33: case 54: return 47;
    case 8: case 46: return 35;
    case 9: case 11: case 42: return 36;
    case 10: return 21;
    case 13: case 14: case 53: return 37;
    case 15: return 51;
    case 16: return 44;
    case 17: case 22: return 39;
    case 21: return 53;
    case 23: return 14;
    case 24: case 25: case 26: return 25;
    case 27: return 46;
    case 28: case 29: case 31: case 48: return 32;
    case 36: return 22;
    case 40: case 52: return 52;
    case 49: return 38;
    case 50: return 43;
    case 51: return 31;
    case 66: return 33;
    default: return 0;
  }
}

std::string caption_of(int32_t item, bool software_graphics, int32_t direction) {
  if (item == 0 || !software_graphics) return "Hexforge view";
  static constexpr const char* constraint[] = {"x-displacement", "y-displacement", "z-displacement",
                                               "x-rotation",     "y-rotation",     "z-rotation"};
  switch (item) {
    case 1: return std::string("Hexforge view ") + constraint[std::clamp(direction, 1, 6) - 1] + " constraint";
    case 23: return "Hexforge view of node numbers";
    case 24: return "Hexforge View 1D elements";
    case 25: return "Hexforge View 2D elements";
    case 26: return "Hexforge View 3D elements";
    case 36: return "Hexforge exploded view";
    case 39: return "Hexforge shell surface normals";
    case 47: return "Hexforge view Defined Surfaces";
    case 48: return "Hexforge Defined Surfaces Points";
    case 49: return "Hexforge View Of Defined Surface Edges";
    case 66: return "Hexforge display brick free faces";
    default: return "";
  }
}

// A band in picture units (y upward), x0 .. x1 and y0 .. y1.
struct band {
  float x0, x1, y0, y1;
};

std::vector<band> reserved_bands(const run::picture_options& o, float cw, float ch, int32_t caption) {
  std::vector<band> b;
  if (o.caption_flag != 0) {
    b.push_back({0.0f, static_cast<float>(std::clamp(o.display_title_length, 0, 80)) * cw + 0.01f, 1.0f - ch, 1.0f});
    b.push_back({0.0f, static_cast<float>(caption) * cw + 0.01f, 1.0f - 2.0f * ch, 1.0f - ch});
  }
  if (o.grid_flag > 0) b.push_back({0.0f, 23.0f * cw + 0.01f, 0.0f, 4.0f * ch + 0.01f});
  if (o.triad_flag == 1) b.push_back({0.88f - 2.0f * cw, 1.0f, 0.0f, 2.0f * ch + 0.12f});
  return b;
}

int32_t to_cell(float t) { return static_cast<int32_t>(t * 511.0f); }

void mark_bands(label_cell_grid& grid, const std::vector<band>& bands) {
  grid.clear();
  // Cell rows count from the top of the picture.
  for (const band& b : bands) mark_label_grid_box(grid, to_cell(b.x0), to_cell(1.0f - b.y1), to_cell(b.x1), to_cell(1.0f - b.y0));
}

// Clears a band of the image: black in image mode 0, white otherwise, and
// locks its depth.
void clear_band(const view_raster& v, const band& b, int32_t image_mode) {
  const auto px = [&](float t, int32_t n) { return std::clamp(static_cast<int32_t>(t * static_cast<float>(n - 1)), 0, n - 1); };
  const int32_t c0 = px(b.x0, v.width), c1 = px(b.x1, v.width), r0 = px(b.y0, v.height), r1 = px(b.y1, v.height);
  const int32_t fill = image_mode == 0 ? 0 : (v.bits == 8 ? 0xFF : -1);
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      if (int32_t* w = v.word(r, c)) {
        if (v.bits == 8) {
          const int32_t shift = 8 * (c % 4);
          *w = (*w & ~(0xFF << shift)) | ((fill & 0xFF) << shift);
        } else {
          *w = fill;
        }
      }
      if (int16_t* d = v.depth_at(r, c)) *d = locked_depth_code;
    }
  }
}

}  // namespace view_driver_detail

void mark_label_grid_box(label_cell_grid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t c0 = std::max(0, std::min(x0, x1)), c1 = std::min(511, std::max(x0, x1));
  const int32_t r0 = std::max(0, std::min(y0, y1)), r1 = std::min(511, std::max(y0, y1));
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) grid.take(r, c);
}

void view_physical_picture(picture_context& pc, merge::merge_context& mc, const view_picture_services& services,
                           int32_t mode, int32_t backplane_switch) {
  using namespace view_driver_detail;
  graphics_state& g = pc.g;
  run::run_context& rc = mc.rc;
  if (select_viewport(g, 1) == 0) {
    run::write_message(rc.io, " error - cannot open physical window for graphics");
    return;
  }
  int32_t image_mode = platform::draw::image_mode_query;
  platform::draw::set_image_mode(image_mode);
  // The window's size: the service's, else the physical pane's.
  const std::array<int32_t, 2> window =
      services.window_size ? services.window_size()
                           : std::array<int32_t, 2>{static_cast<int32_t>(g.physical_pane.width()),
                                                    static_cast<int32_t>(g.physical_pane.height())};
  if (mode == 1) {
    if (image_mode != 0) return;
    std::span<int32_t> stored = services.window_record ? services.window_record(0) : std::span<int32_t>{};
    // Without a kept image (no window) a redraw has nothing to show.
    if (stored.size() <= static_cast<std::size_t>(view_record_header_words)) return;
    // The window kept its size: show the kept image where there is a
    // screen to show it on.
    if (stored[0] == window[0] && stored[1] == window[1] && window[0] > 0) {
      const auto words = static_cast<std::size_t>(std::max(stored[2], 0));
      if (platform::draw::setup_image() != 0 && stored.size() >= view_record_header_words + words)
        platform::draw::show_image(stored.subspan(view_record_header_words, words));
      begin_window_labels(g, 0);
      return;
    }
  }
  begin_window_labels(g, 0);

  // The projection of the merged nodes under the current view.
  const auto [x, y, z, merged] = merged_node_columns_of(rc);
  build_reference_grid(g.view, g.matrix, g.picture, x, y, z, merged);

  // The image: the platform's when it can fit one to a window, else a
  // headless one of the pane's size.
  const bool has_platform_image = platform::draw::setup_image() != 0;
  const image_format f = has_platform_image ? platform_format() : headless_format(g);
  if (f.words <= 0 || f.width <= 0 || f.height <= 0) return;
  init_render_state(g.render, 1);
  const int64_t record_words = view_record_words(f.words, f.bits);
  std::span<int32_t> record = services.window_record ? services.window_record(record_words) : std::span<int32_t>{};
  std::vector<int32_t> image(static_cast<std::size_t>(f.words), 0);
  std::vector<int16_t> depth(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height), 0);
  if (has_platform_image) platform::draw::clear_image(image);
  setup_text_mapping(g, 0, g.physical_pane);
  clear_window_text_store(g);

  const float cw = g.text.char_width, ch = g.text.char_height;
  // Depth range over the projected nodes of the picture window.
  float lowest = undefined_depth, highest = -undefined_depth;
  for (std::size_t k = 0; k < g.picture.u.size() && k < g.picture.v.size() && k < g.picture.w.size(); ++k) {
    const float u = g.picture.u[k], v = g.picture.v[k], w = g.picture.w[k];
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f || w >= far_depth) continue;
    lowest = std::min(lowest, w);
    highest = std::max(highest, w);
  }
  float scale = 32599.006f;
  const float r = highest - lowest;
  if (r > 3.16e-18f) {
    lowest -= 0.005f * r;
    highest += 0.005f * r;
    scale = 32762.0f / (highest - lowest);
  } else {
    lowest = 0.0f;
  }
  const float clip = (g.picture.front_clip_depth - lowest) * scale;
  const int32_t clip_code = clip >= 32762.0f ? 32762 : static_cast<int32_t>(clip);

  view_raster v{image, depth, f.width, f.height, f.bits, std::max(clip_code, 0)};
  const view_raster_mapping m{0.0f, 0.0f, lowest, f.x_extent, f.y_extent, scale};
  const std::size_t merged_count = g.picture.u.size();
  std::vector<float> rows(merged_count), columns(merged_count), depths(merged_count);
  for (std::size_t k = 0; k < merged_count && k < g.picture.v.size() && k < g.picture.w.size(); ++k) {
    const overlay_point p = to_raster(m, {g.picture.u[k], g.picture.v[k], g.picture.w[k]});
    rows[k] = p.row;
    columns[k] = p.column;
    depths[k] = g.picture.w[k] >= far_depth ? undefined_depth : p.depth;
  }
  g.render.lighting.depth_scale = scale;
  const int32_t orientation = f.x_extent * f.y_extent > 0.0f ? 1 : -1;
  g.render.lighting.orientation_sign = static_cast<float>(orientation);

  const int32_t item = mc.phase.picture.merge_picture_code;
  const bool software = software_graphics_flag(g.render, -1) == 1;
  const run::picture_options& o = rc.pictures;
  const std::vector<band> bands = reserved_bands(o, cw, ch, caption_length(item, software));
  for (const band& b : bands) clear_band(v, b, image_mode);

  mesh_line_tables t = mesh_tables_of(mc, merged);
  t.u = g.picture.u;
  t.v = g.picture.v;
  t.w = g.picture.w;
  t.front_clip_depth = g.picture.front_clip_depth;
  element_face_inputs in;
  in.rows = rows;
  in.columns = columns;
  in.depths = depths;
  in.orientation_sign = orientation;
  in.backplane_flag = backplane_switch;
  if (software) {
    view_element_faces(g.render, v, t, in);
  } else {
    view_element_faces_smooth(g.render, v, t, in);
  }

  label_cell_grid labels;
  mark_bands(labels, bands);
  if (software && item != 0 && item != item_exploded) {
    view_overlay_inputs ov;
    ov.render = &g.render;
    ov.raster = v;
    ov.labels = &labels;
    ov.io = &rc.io;
    const projected_nodes pn{rows, columns, depths, merged};
    ov.velocities.nodes = pn;
    ov.velocities.x = x;
    ov.velocities.y = y;
    ov.velocities.z = z;
    ov.velocities.view = &g.view;
    ov.velocities.matrix = &g.matrix;
    ov.velocities.mapping = m;
    ov.shells.nodes = pn;
    ov.free_face_nodes = pn;
    draw_view_overlay(item, ov, view_overlay_hooks{});
  }

  // Keep the image in the window's record for redraws and the pixel buffer.
  if (record.size() >= static_cast<std::size_t>(record_words)) {
    record[0] = window[0];
    record[1] = window[1];
    record[2] = f.words;
    record[3] = f.bits;
    std::memcpy(&record[4], &f.x_extent, sizeof(float));
    std::memcpy(&record[5], &f.y_extent, sizeof(float));
    record[6] = record[7] = 0;
    std::memcpy(&record[8], &lowest, sizeof(float));
    std::memcpy(&record[9], &scale, sizeof(float));
    record[10] = f.width;
    record[11] = f.height;
    std::copy(image.begin(), image.end(), record.begin() + view_record_header_words);
    const std::size_t depth_at = view_record_header_words + image.size();
    for (std::size_t i = 0; i + 1 < depth.size() + 1; i += 2) {
      const auto lo = static_cast<uint16_t>(depth[i]);
      const auto hi = i + 1 < depth.size() ? static_cast<uint16_t>(depth[i + 1]) : uint16_t{0};
      if (depth_at + i / 2 < record.size()) record[depth_at + i / 2] = static_cast<int32_t>(lo | (uint32_t{hi} << 16));
    }
  }
  if (has_platform_image) platform::draw::show_image(image);
  raster_postscript_state eps;
  write_raster_postscript(eps, rc.io, image, raster_picture_default_name, 10);

  if (o.caption_flag != 0) {
    set_pen_colour(g, 1);
    const std::string_view title(o.display_title.data(), static_cast<std::size_t>(std::clamp(o.display_title_length, 0, 80)));
    if (!title.empty()) {
      draw_text_at(g, 0.01f, 1.0f - ch, title, 0);
      write_raster_picture_text(eps, title, static_cast<int>(title.size()), 0.01f, 1.0f - ch);
    }
    const std::string caption = caption_of(item, software, 1);
    if (!caption.empty()) {
      draw_text_at(g, 0.01f, 1.0f - 2.0f * ch, caption, 0);
      write_raster_picture_text(eps, caption, static_cast<int>(caption.size()), 0.01f, 1.0f - 2.0f * ch);
    }
  }
  draw_picture_annotations(g);
  pc.display_mode = 6;
  end_picture(pc);
  close_raster_postscript(eps, rc.io);
  if (image_mode != 0 && record.size() >= 2) record[0] = record[1] = 0;
}

}  // namespace hf::graphics
