// View driver: depth range, reserved bands, the model, surfaces, curves,
// triad and grid rendered, the overlay of the picture item, then the image
// kept in the window's record, shown and written, and its texts.
#include "graphics/display/view_driver.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics/display/point_set_fit_depth.h"
#include "graphics/display/point_set_fit_pictures.h"
#include "graphics/display/display_driver.h"
#include "graphics/display/raster_rectangles.h"
#include "graphics/display/view_surface_passes.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/window_labels.h"
#include "graphics/picture/window_text.h"
#include "graphics/raster/axis_triad_view.h"
#include "graphics/raster/element_faces_view.h"
#include "graphics/raster/exploded_elements_view.h"
#include "graphics/raster/quadratic_faces_view.h"
#include "graphics/raster/raster_postscript.h"
#include "graphics/raster/scale_labels_view.h"
#include "graphics/raster/view_overlay_table.h"
#include "graphics/raster/view_overlays.h"
#include "graphics/raster/view_raster.h"
#include "graphics/view/depth_ranges.h"
#include "graphics/view/reference_grid.h"
#include "graphics/view/view_projection.h"
#include "merge/commands/display_state.h"
#include "merge/merge_state.h"
#include "platform/draw/image_buffer.h"
#include "run/messages/messages.h"
#include "run/settings/common_settings.h"
#include "run/utilities/parallel_rows.h"

namespace hf::graphics {
namespace view_driver_detail {

constexpr float undefined_depth = 3.16e18f;
constexpr int32_t item_exploded = 36;
// The fewest rows a worker renders.
constexpr int32_t view_band_rows = 32;
constexpr int32_t item_joints = 12;
constexpr int32_t item_velocities = 54;
constexpr int32_t item_free_faces = 66;
constexpr int32_t item_shell_normals = 39;
// Without a window to fit, the headless image has the physical pane's size
// (or this one when the pane has none).
constexpr int32_t headless_width = 640, headless_height = 480;

struct image_format {
  int32_t width = 0, height = 0, bits = 32, words = 0;
  float x_extent = 0, y_extent = 0;
};

image_format headless_format(const graphics_state& g, int32_t image_mode) {
  image_format f;
  f.width = g.physical_pane.width() >= 1 ? static_cast<int32_t>(g.physical_pane.width()) : headless_width;
  f.height = g.physical_pane.height() >= 1 ? static_cast<int32_t>(g.physical_pane.height()) : headless_height;
  // A picture for the raster file has the size set for it, so that the
  // file writer finds the image it describes.
  if (image_mode != 0) {
    int32_t w = -1, h = -1;
    platform::draw::set_image_size(w, h);
    if (w >= 1 && h >= 1) f.width = w, f.height = h;
    f.bits = image_mode == 1 ? 8 : 32;
  }
  if (f.bits == 8) f.width = (f.width + 3) / 4 * 4;
  f.words = f.width * f.height * f.bits / 32;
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

// Every record of the shell file, 17 words each; what a failed read left
// out is not drawn.
std::vector<int32_t> read_shell_records(run::run_context& rc) {
  std::vector<int32_t> words;
  run::record_file<run::shell_record>& file = rc.scratch.shells;
  file.rewind();
  run::shell_record record{};
  while (!file.at_end() && file.read_next(record) == 0) words.insert(words.end(), record.begin(), record.end());
  return words;
}

// The depth buffer of a picture shown in the window, kept for the picks. It
// holds the image's columns one after another (column x height + row), so
// as a raster of rows its columns run along v and its rows along u. An image
// made for a file is not what the window shows: it leaves no raster.
void keep_view_depth(graphics_state& g, const image_format& f, std::vector<int16_t> depth, float lowest, float scale,
                     int32_t image_mode) {
  merge_depth_picture& k = g.merge_view_depth;
  k = merge_depth_picture{};
  if (image_mode != 0 || f.width <= 0 || f.height <= 0 ||
      depth.size() < static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height)) {
    return;
  }
  k.window = std::max(g.current_picture_window, 1);
  k.depth = std::move(depth);
  k.width = f.height;
  k.height = f.width;
  k.depth_scale = scale;
  k.depth_offset = lowest;
  k.cv = f.y_extent;
  k.ru = f.x_extent;
  // The image shows its row 0 at the bottom of the window.
  k.image_xu = f.x_extent;
  k.image_yv = -f.y_extent;
  k.image_y0 = f.y_extent;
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
  // The view opens no file of the PostScript family: its picture file is the
  // raster one, which only image modes 1 and 2 write. Said once a run.
  if (mode != 1 && image_mode == 0 && !mc.phase.view_family_warned &&
      pc.settings.postscript.family_name != run::no_postscript_family()) {
    mc.phase.view_family_warned = true;
    run::write_message(rc.io, " warning - view writes no file of the PostScript family in image mode 0");
    run::write_message(rc.io, "   (the screen); its raster picture hfimage.ps is written in image mode 1 or");
    run::write_message(rc.io, "   2: Control-click the physical window, choose a resolution under Output;");
    run::write_message(rc.io, "   draw, disp and poor write their pictures into the family");
  }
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
  const image_format f = has_platform_image ? platform_format() : headless_format(g, image_mode);
  if (f.words <= 0 || f.width <= 0 || f.height <= 0) return;
  init_render_state(g.render, 1);
  // The pixel lanes of the image format: every packed pixel is masked by
  // them, so without them each lit pixel would be written as 0.
  setup_pixel_masks(g.render.image);
  const int64_t record_words = view_record_words(f.words, f.bits);
  std::span<int32_t> record = services.window_record ? services.window_record(record_words) : std::span<int32_t>{};
  std::vector<int32_t> image(static_cast<std::size_t>(f.words), 0);
  std::vector<int16_t> depth(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height), 0);
  if (has_platform_image) platform::draw::clear_image(image);
  setup_text_mapping(g, 0, g.physical_pane);
  clear_window_text_store(g);

  const float cw = g.text.char_width, ch = g.text.char_height;
  const int32_t item = mc.phase.picture.merge_picture_code;
  const bool software = software_graphics_flag(g.render, -1) == 1;
  const run::picture_options& o = rc.pictures;
  const int32_t constraint_direction = mc.phase.conditions.words.condition_direction;

  // What is drawn, read once: the merged records, the exploded offsets,
  // the shown surfaces and curves and the point-set fit.
  mesh_line_tables t = mesh_tables_of(mc, merged);
  t.u = g.picture.u;
  t.v = g.picture.v;
  t.w = g.picture.w;
  t.front_clip_depth = g.picture.front_clip_depth;
  // Only the exploded model moves nodes from their coordinates in merged order.
  const first_node_coordinates mo = item == item_exploded
                                        ? merged_order_coordinates(x, y, z, merged, g.picture.u.size())
                                        : first_node_coordinates{};
  const exploded_tables e{mo.x, mo.y, mo.z, mc.phase.picture.explode_scale,
                          rc.ws.array(run::ws_slot::part_values), rc.ws.array(run::ws_slot::material_properties),
                          &g.view, &g.matrix};
  const auto& surface_count_of = mc.display.services.surface_count;
  const int32_t surface_count = surface_count_of ? surface_count_of() : 0;
  const view_scene scene = read_view_scene(g, rc.ws, surface_count);
  const point_set_fit_scene fit = point_set_fit_scene_of(g, rc.ws);
  const bool bricks = t.quadratic_2d > 0;
  // The free faces of item 66: four merged node numbers a face.
  const std::span<const int32_t> free_face_items = rc.ws.array(run::ws_slot::picture_items);
  const int32_t free_face_count = std::clamp<int32_t>(
      mc.phase.labels.free_face_count, 0, static_cast<int32_t>(free_face_items.size() / free_face_words));
  const std::span<const int32_t> free_faces =
      free_face_items.first(static_cast<std::size_t>(free_face_count) * free_face_words);
  // The 4-node face records the element selection and the interface
  // pictures leave in the same slot (node numbers), drawn red.
  const std::span<const int32_t> interface_items = free_face_items;
  const int32_t interface_count = item == item_exploded ? 0 : std::max(mc.phase.labels.interface_item_count, 0);

  // Depth range over everything drawn inside the picture window.
  const screen_window picture_window{};
  depth_range range;
  range.minimum = undefined_depth;
  range.maximum = -undefined_depth;
  if (item == item_exploded) {
    depth_range_shell_faces_proj(t, e, picture_window, range);
    if (bricks) depth_range_quadratic_faces_exploded(t, e, picture_window, range);
  } else {
    depth_range_shell_faces(t, picture_window, range);
    if (bricks) depth_range_quadratic_faces(t, picture_window, range);
    if (item == item_free_faces) depth_range_quads(t.u, t.v, t.w, free_faces, free_face_count, picture_window, range);
    if (interface_count > 0) {
      const std::vector<int32_t> mapped = mapped_face_items(t, interface_items, interface_count);
      depth_range_quads(t.u, t.v, t.w, mapped, static_cast<int32_t>(mapped.size() / 4), picture_window, range);
    }
  }
  if (o.grid_flag > 0) depth_range_reference_grid(g.picture.grid, range);
  depth_range_view_scene(scene, picture_window, range);
  if (fit.source != nullptr && fit.view != nullptr && fit.matrix != nullptr)
    depth_range_point_set_fit(fit.sets, *fit.source, *fit.view, *fit.matrix, fit.tolerance, range);
  float lowest = range.minimum, highest = range.maximum;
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
  // The merged nodes in pixels and depth codes. The mapping also gives the
  // lighting its depth scale: pixels per depth code, so that the lit faces'
  // normals weigh a depth difference as much as the same distance across
  // the screen.
  const std::size_t merged_count = std::min({g.picture.u.size(), g.picture.v.size(), g.picture.w.size()});
  const auto mapped_copy = [&](const std::vector<float>& screen) {
    std::vector<float> c(screen.begin(), screen.begin() + static_cast<std::ptrdiff_t>(merged_count));
    c.resize(g.picture.u.size());
    return c;
  };
  std::vector<float> rows = mapped_copy(g.picture.v), columns = mapped_copy(g.picture.u),
                     depths = mapped_copy(g.picture.w);
  g.render.lighting.depth_scale =
      normalise_point_list(g.view, rows, columns, depths, m.column_origin, m.row_origin, m.depth_origin, m.column_scale,
                           m.row_scale, m.depth_scale, static_cast<int32_t>(merged_count));
  for (std::size_t k = 0; k < merged_count; ++k)
    if (g.picture.w[k] >= far_depth) depths[k] = undefined_depth;
  const int32_t orientation = f.x_extent * f.y_extent > 0.0f ? 1 : -1;
  g.render.lighting.orientation_sign = static_cast<float>(orientation);

  const std::vector<band> bands = reserved_bands(o, cw, ch, caption_length(item, software));
  for (const band& b : bands) clear_band(v, b, image_mode);

  // The model faces, then the bricks, each through the renderer the
  // switch chooses.
  element_face_inputs in;
  in.rows = rows;
  in.columns = columns;
  in.depths = depths;
  in.orientation_sign = orientation;
  in.backplane_flag = backplane_switch;
  in.interface_quads = interface_items;
  in.interface_count = interface_count;
  in.part_colours = mc.phase.picture_settings.part_colours;
  // The scene, rendered in bands of rows, one a worker: each band walks
  // every item in order with its own copy of the render state and writes
  // only its rows, so the image does not depend on the number of workers.
  const view_surface_context surfaces{&rc.ws, surface_count, image_mode, &g.view};
  const auto render_scene = [&](render_state& rs, const view_raster& band) {
    if (item == item_exploded) {
      if (software) view_exploded_elements(rs, band, t, in, e, m);
      else view_exploded_elements_smooth(rs, band, t, in, e, m);
    } else if (software) {
      view_element_faces(rs, band, t, in);
    } else {
      view_element_faces_smooth(rs, band, t, in);
    }
    if (bricks) {
      if (item == item_exploded) {
        if (software) view_exploded_quadratic_faces(rs, band, t, in, e, m);
        else fill_exploded_quadratic_faces(rs, band, t, in, e, m);
      } else if (software) {
        view_quadratic_faces(rs, band, t, in);
      } else {
        view_quadratic_faces_smooth(rs, band, t, in);
      }
    }
    render_point_set_fit_view(fit, rs, band, m);
    render_view_surfaces(rs, band, m, scene.surfaces, mc.phase.picture_settings.surface_interiors_flag, surfaces);
    render_view_curves(rs, band, m, scene.curves);
  };
  render_state first_band_state = g.render;
  run::for_each_row_chunk(rc.thread_count, f.height, view_band_rows, [&](int32_t first, int32_t last) {
    render_state rs = g.render;
    view_raster band = v;
    band.first_row = first;
    band.end_row = last;
    render_scene(rs, band);
    if (first == 0) first_band_state = rs;
  });
  g.render = first_band_state;
  if (o.triad_flag == 1) view_axis_triad(g.view.view_rotation, v, g.render.image, m, cw, ch);
  int32_t nearest_corner = 0;
  if (o.grid_flag > 0) {
    const std::vector<overlay_point> grid_points = reference_grid_raster_points(g.picture.grid, m);
    view_reference_grid(g.render.image, v, grid_points, g.picture.grid.tick_group_count, nearest_corner);
  }

  label_cell_grid labels;
  mark_bands(labels, bands);
  // The item picture, with the number overlays labelling through the
  // window's label store.
  view_label_frame frame{&g, &g.render.image, v, m, label_metrics_for_window(f.width, f.height),
                         g.picture.front_clip_depth, 1.0f};
  const view_model_tables model = view_model_tables_of(t, rows, columns, depths, merged);
  const projected_nodes pn{rows, columns, depths, merged};
  view_overlay_inputs ov;
  ov.render = &g.render;
  ov.raster = v;
  ov.labels = &labels;
  ov.io = &rc.io;
  // The constraint codes of the node table and the marks of the shown nodes.
  const merge::node_table_view node_table = merge::global_node_table(rc);
  const std::span<const int32_t> shown_nodes = rc.ws.array(run::ws_slot::node_display_bits);
  const float token_scale = mc.phase.picture.token_scale_factor;
  ov.constraints.nodes = pn;
  if (node_table.node_count > 0) ov.constraints.constraint_codes = node_table.block(4);
  ov.constraints.displayed_node_bits = shown_nodes;
  ov.constraints.colour_index = rc.settings.get_graphics_parameter(3);
  ov.constraints.token_scale = token_scale;
  ov.joints.displayed_node_bits = shown_nodes;
  ov.joints.token_scale = token_scale;
  ov.velocities.token_scale = token_scale;
  ov.shells.token_scale = token_scale;
  ov.constraints.direction = constraint_direction;
  ov.joints.nodes = pn;
  ov.joints.joints = pc.joints;
  ov.joint_to_view = mc.phase.conditions.words.condition_parameter;
  ov.joints.mapping = m;
  ov.joints.caption_switch = o.caption_flag;
  ov.joints.window_width = static_cast<float>(f.width);
  ov.joints.window_height = static_cast<float>(f.height);
  ov.joints.draw_caption = [&g](float tx, float ty, std::string_view text) {
    set_pen_colour(g, 1);
    draw_text_at(g, tx, ty, text, 0);
  };
  ov.velocities.nodes = pn;
  // The boundary velocity faces are condition records of the shell file.
  std::vector<int32_t> shell_records;
  if (item == 54) shell_records = view_driver_detail::read_shell_records(rc);
  ov.velocities.records = shell_records;
  ov.velocities.x = x;
  ov.velocities.y = y;
  ov.velocities.z = z;
  ov.velocities.view = &g.view;
  ov.velocities.matrix = &g.matrix;
  ov.velocities.mapping = m;
  ov.velocities.perspective = g.view.perspective_angle;
  ov.velocities.zoom = g.view.zoom_factor;
  // The shell records are copied for the shell normals only.
  const shell_normal_tables shells = item == item_shell_normals ? shell_normal_tables_of(t) : shell_normal_tables{};
  ov.shells.nodes = pn;
  ov.shells.elements = shells.elements;
  ov.shells.last_solid_face = t.n3d;
  ov.shells.last_shell = t.n2d;
  ov.shells.material_shown = shells.material_shown;
  ov.shells.part_shown = shells.part_shown;
  ov.shells.mapping = m;
  ov.shells.perspective = g.view.perspective_angle;
  ov.shells.zoom = g.view.zoom_factor;
  ov.shells.normal_cone_angle = mc.phase.picture.cone_angle;
  ov.free_face_nodes = pn;
  ov.free_faces = free_faces;
  ov.free_face_count = free_face_count;
  const view_overlay_hooks hooks = view_number_overlay_hooks(frame, model, scene.surfaces);
  if (software && item != 0 && item != item_exploded) draw_view_overlay(item, ov, hooks);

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
    const std::string caption = caption_of(item, software, constraint_direction);
    if (!caption.empty()) {
      draw_text_at(g, 0.01f, 1.0f - 2.0f * ch, caption, 0);
      write_raster_picture_text(eps, caption, static_cast<int>(caption.size()), 0.01f, 1.0f - 2.0f * ch);
    }
  }
  if (o.triad_flag == 1) label_view_axis_triad(g, g.view.view_rotation, "X", "Y", "Z");
  if (o.grid_flag > 0) {
    const std::array<float, 3> low{g.view.model_extent[0], g.view.model_extent[1], g.view.model_extent[2]};
    const std::array<float, 3> high{g.view.model_extent[3], g.view.model_extent[4], g.view.model_extent[5]};
    const auto raster_grid = reference_grid_in_raster(g.picture.grid, m);
    view_reference_scale(g, *raster_grid, g.picture.grid.tick_group_count, v, m, low, high, nearest_corner);
  }

  mark_bands(labels, bands);
  if (software && item == item_joints && ov.joints.joints != nullptr) {
    view_joints(g.render.image, v, labels, 2, ov.joint_to_view, ov.joints, rc.io);
  }
  if (software && item == item_velocities) {
    const float factor = ov.velocity_scale;
    const float time = factor > 0.0f ? 1.0f / factor : factor;
    set_pen_colour(g, 1);
    const std::string caption = "Hexforge view boundary velocities at " + velocity_time_text(time);
    draw_text_at(g, 0.01f, 1.0f - 2.0f * ch, caption, 0);
    write_raster_picture_text(eps, caption, static_cast<int>(caption.size()), 0.01f, 1.0f - 2.0f * ch);
  }
  keep_view_depth(g, f, std::move(depth), lowest, scale, image_mode);
  draw_picture_annotations(g);
  pc.display_mode = 6;
  end_picture(pc);
  close_raster_postscript(eps, rc.io);
  if (image_mode != 0 && record.size() >= 2) record[0] = record[1] = 0;
}

}  // namespace hf::graphics
