// Display driver of the merged model: depth range, raster store, reserved
// text bands, the depth-fill and visible-edge passes, texts and the end of
// the picture.
#include "graphics/display/display_driver.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "graphics/attributes/display_item_pictures.h"
#include "graphics/display/display_item_dispatch.h"
#include "graphics/display/display_surface_passes.h"
#include "graphics/display/exploded_display_passes.h"
#include "graphics/display/hidden_annotations.h"
#include "graphics/hidden/element_edges.h"
#include "graphics/hidden/face_depth_passes.h"
#include "graphics/hidden/face_visible_passes.h"
#include "graphics/hidden/index_direction_picture.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/exploded_elements_view.h"
#include "graphics/raster/segment_walk.h"
#include "graphics/view/depth_ranges.h"
#include "graphics/view/reference_grid.h"
#include "merge/commands/display_state.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"

namespace hf::graphics {
namespace display_driver_detail {

// Draws the display picture of the merged model in one window. The depth range of what will be
// shown is gathered first and gives one scaling for the later passes; the raster store is then
// split into a mask and a depth buffer, text bands are reserved, faces are filled in, and edges
// are drawn against that depth. Without a usable raster the model passes are skipped, while texts,
// item pictures and annotations still follow. At the end the finished depth is copied for the
// picks.
constexpr int16_t reserved_band_code = 32766;
constexpr int32_t item_exploded = 36;
// The store is laid out for at least this many pixels (a 512 x 512 raster).
constexpr int64_t least_store_pixels = 262144;

struct caption_row {
  int32_t length;
  std::initializer_list<int32_t> items;
};
// Caption lengths in characters, with the display items that have them: item 36 is listed under
// 25, the length of "Hexforge exploded display". The lengths set the width of the reserved caption
// band, so a changed caption text needs its row changed too.
const caption_row caption_rows[] = {
    {14, {23}},         {16, {0}},          {21, {10}},         {25, {36}},          {28, {24, 25, 26}},
    {30, {4, 39}},      {31, {51}},         {32, {28, 29, 31, 48}}, {33, {47}},      {35, {8, 46}},
    {36, {9, 11, 42}},  {37, {13, 14, 53}}, {38, {49}},         {39, {17, 22}},      {40, {6}},
    {42, {1, 5, 41, 43, 44}}, {43, {50}},   {44, {16}},         {45, {2}},           {46, {27}},
    {47, {7, 12, 33}},  {49, {61}},         {50, {54}},         {51, {15}},          {52, {40, 52}},
    {53, {21}},
};

bool reduced_index_item(int32_t item) { return item == 28 || item == 29 || item == 31; }

// The point records of slots 116 and 117 (8 words a record) that the node
// number and point mass pictures label.
constexpr int32_t node_record_words = 8;

// An empty result has a second meaning for display_physical_picture: the item is not a model
// picture and is sent to the item dispatch.
std::string_view caption_of(int32_t item) {
  if (item == 0) return "Hexforge display";
  if (item == item_exploded) return "Hexforge exploded display";
  if (reduced_index_item(item)) return "Hexforge display reduced indices";
  return {};
}

// A copy of the finished raster for the picks: the window's store may move
// with the work space, and the picks must not see a later picture's codes.
void keep_display_depth(graphics_state& g, const display_raster& d, bool raster_ready,
                        const raster_depth_scaling& scaling) {
  merge_depth_picture& k = g.merge_display_depth;
  // The reset comes before the test, so a picture without a raster leaves an empty copy and not
  // the depth of an earlier picture.
  k = merge_depth_picture{};
  // The copy below takes width * height codes in one run, which matches the rows only if they
  // follow each other without padding.
  if (!raster_ready || d.row_length != d.width) return;
  k.window = std::max(g.current_picture_window, 1);
  k.depth.assign(d.depth.begin(), d.depth.begin() + static_cast<std::ptrdiff_t>(int64_t{d.width} * d.height));
  k.width = d.width;
  k.height = d.height;
  k.depth_scale = scaling.depth_scale;
  k.depth_offset = scaling.depth_offset;
  // Row 0 is the top of the view: column = u W, row = (1 - v) H.
  k.cu = static_cast<float>(d.width);
  k.rv = -static_cast<float>(d.height);
  k.r0 = static_cast<float>(d.height);
}

}  // namespace display_driver_detail

// Translates the four node numbers of each face record through the node map. A number outside 1 ..
// node_map.size() becomes 0 and keeps its position, so the records stay aligned. A negative count
// gives an empty list, and a count beyond the stored records is cut to them.
std::vector<int32_t> mapped_face_items(const mesh_line_tables& t, std::span<const int32_t> items, int32_t count) {
  const int64_t n = std::min<int64_t>(std::max(count, 0), static_cast<int64_t>(items.size() / 4));
  std::vector<int32_t> out(static_cast<std::size_t>(4 * n), 0);
  for (std::size_t k = 0; k < out.size(); ++k) {
    const int32_t node = items[k];
    if (node >= 1 && static_cast<std::size_t>(node) <= t.node_map.size()) {
      out[k] = t.node_map[static_cast<std::size_t>(node - 1)];
    }
  }
  return out;
}

// For 262144 pixels this is 3 * 8192 + 131072 + 5 = 155653 words. One bit a pixel for the mask and
// half a word a pixel for the depth fit in it with room left over.
int64_t display_store_words(int64_t pixel_count) { return 3 * (pixel_count / 32) + pixel_count / 2 + 5; }

display_raster display_raster_over(std::span<int32_t> store, int64_t pixel_count, int32_t width, int32_t height) {
  display_raster d;
  d.width = width;
  d.height = height;
  d.row_length = width;
  const int64_t pixels = int64_t{width} * height;
  // On this early return the raster has its dimensions but no mask or depth assigned, so callers
  // must check raster_buffers_fit before they touch pixels.
  if (width <= 0 || height <= 0 || pixels > pixel_count ||
      static_cast<int64_t>(store.size()) < display_store_words(pixel_count)) {
    return d;
  }
  const auto mask_words = static_cast<std::size_t>(raster_mask_words(width, height));
  // The offset follows from pixel_count and not from width * height, so the same pixel_count must
  // be used for sizing the store and for this split. For 262144 pixels the depth starts at word
  // 8193.
  const auto depth_start = static_cast<std::size_t>(pixel_count / 32 + 1);
  // The store is a window's array of words; the mask reads them as bits and
  // the depth buffer as pairs of 16-bit codes.
  d.mask = std::span<uint32_t>(reinterpret_cast<uint32_t*>(store.data()), mask_words);
  d.depth = std::span<int16_t>(reinterpret_cast<int16_t*>(store.data() + depth_start), static_cast<std::size_t>(pixels));
  return d;
}

int32_t display_caption_length(int32_t item, int32_t slide_selector) {
  using namespace display_driver_detail;
  // Item 3 is the one whose length depends on the slide selector, so it is settled before the
  // table, which does not list it.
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
  // Marks the columns 0 .. c1 of the rows r0 .. r1, both ends included, after cutting them to the
  // raster. The mask bit is set together with the depth code; pixel 40 is bit 23 of mask word 1.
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
    // The extra 0.01 is the left margin at which the texts start. With 512 rows and a character
    // height of 0.025, the title band covers rows 0 to 12 and the caption band rows 12 to 27.
    fill(w * std::min(1.0f, static_cast<float>(title_length) * char_width + 0.01f), 0.0f, h * char_height);
    fill(w * std::min(1.0f, static_cast<float>(caption_length) * char_width + 0.01f), h * char_height,
         2.0f * h * char_height + 2.0f);
  }
  // The legend band is 23 characters wide and reaches to the last row. With 512 rows and a
  // character height of 0.025 it starts at row 455, from 512 * 0.89.
  if (legend) fill(w * (23.0f * char_width + 0.01f), h * (0.99f - 4.0f * char_height), h - 1.0f);
}

void display_physical_picture(picture_context& pc, merge::merge_context& mc, int32_t backplane_switch) {
  using namespace display_driver_detail;
  graphics_state& g = pc.g;
  run::run_context& rc = mc.rc;
  merged_node_columns columns = merged_node_columns_of(rc);
  build_reference_grid(g.view, g.matrix, g.picture, columns.x, columns.y, columns.z, columns.merged);

  // On failure the function leaves before the depth copy is touched, so the picks keep what the
  // previous picture stored.
  if (select_viewport(g, 1) == 0) {
    run::write_message(rc.io, " error - cannot open physical window for graphics");
    return;
  }
  begin_window_labels(g, 1);
  // The value returned here is tested again before the title and caption are written. When it is
  // not 0 they are left out, though their bands are still reserved in the raster.
  const int32_t suppressed = set_text_suppressed(g, 0);
  const int32_t item = mc.phase.picture.merge_picture_code;
  const run::picture_options& options = rc.pictures;
  const bool captions = options.caption_flag != 0;
  const bool legend = options.grid_flag > 0;
  // The lower bound matters because the length is later cast to an unsigned size for the title
  // text, where a negative number would become huge.
  const int32_t title_length = std::clamp(options.display_title_length, 0, 80);

  // The raster store of the window, grown to the current raster. Growing it
  // may move the work-space arrays, so every view of them is taken after.
  const int32_t width = rc.raster.width, height = rc.raster.height;
  // A small raster still gets the layout of the least size: 400 x 300 has 120000 pixels but is
  // stored as if it had 262144.
  const int64_t pixels = std::max(int64_t{width} * height, least_store_pixels);
  const int64_t words = display_store_words(pixels);
  std::span<int32_t> store;
  if (g.current_raster_store) store = g.current_raster_store(words);
  // Covers both a window without a store function and one that returned too few words; the picture
  // then uses a zeroed store owned by the graphics state.
  if (static_cast<int64_t>(store.size()) < words) {
    g.own_raster_store.assign(static_cast<std::size_t>(words), 0);
    store = g.own_raster_store;
  }

  // The coordinates are copies; the merged numbers are taken anew.
  const merge::node_table_view node_table = merge::global_node_table(rc);
  columns.merged = node_table.node_count > 0 ? node_table.block(3) : std::span<int32_t>{};
  mesh_line_tables t = mesh_tables_of(mc, columns.merged);
  t.u = g.picture.u;
  t.v = g.picture.v;
  t.w = g.picture.w;
  t.front_clip_depth = g.picture.front_clip_depth;

  // The depth range of the faces that meet the picture window.
  depth_range range;
  const screen_window window;
  const std::span<const int32_t> face_items = rc.ws.array(run::ws_slot::picture_items);
  const int32_t face_item_count = mc.phase.labels.interface_item_count;
  // The exploded model moves each record by its part's and material's
  // offsets and leaves out the 4-node face records.
  const bool exploded = item == item_exploded;
  const first_node_coordinates moved =
      exploded ? merged_order_coordinates(columns.x, columns.y, columns.z, columns.merged, columns.x.size())
               : first_node_coordinates{};
  // Built for the plain model as well, with empty coordinates, but read only when the item is the
  // exploded display.
  const exploded_tables e{moved.x, moved.y, moved.z, mc.phase.picture.explode_scale,
                          rc.ws.array(run::ws_slot::part_values), rc.ws.array(run::ws_slot::material_properties),
                          &g.view, &g.matrix};
  std::optional<exploded_display_mesh> exploded_mesh;
  if (exploded) {
    exploded_mesh.emplace(t, e);
    depth_range_shell_faces_proj(t, e, window, range);
    if (t.quadratic_2d > 0) depth_range_quadratic_faces_exploded(t, e, window, range);
  } else {
    depth_range_shell_faces(t, window, range);
    if (t.quadratic_2d > 0) depth_range_quadratic_faces(t, window, range);
  }
  if (!exploded && face_item_count > 0) {
    // The records hold node numbers that must pass through the node map before they can index u, v
    // and w. Numbers without an entry arrive as 0.
    const std::vector<int32_t> mapped = mapped_face_items(t, face_items, face_item_count);
    depth_range_quads(t.u, t.v, t.w, mapped, static_cast<int32_t>(mapped.size() / 4), window, range);
  }
  if (legend) {
    const auto values = static_cast<std::size_t>(
        std::clamp(16 * g.picture.grid.tick_group_count + 8, 0, static_cast<int32_t>(g.picture.grid.z.size())));
    depth_range_of_values(std::span<const float>(g.picture.grid.z.data(), values), range);
  }
  const auto& surface_count = mc.display.services.surface_count;
  const display_shown_items shown = read_display_shown_items(g, rc.ws, surface_count ? surface_count() : 0);
  depth_range_shown_items(shown, window, range);
  // These two items have point records of their own, so the points are added to the range and not
  // left to the scaling of the faces alone.
  if (item == 23 || item == 59) {
    const std::span<const int32_t> records = rc.ws.array(run::ws_slot::new_point_masses);
    depth_range_node_records(t.u, t.v, t.w, t.node_map, records,
                             static_cast<int32_t>(records.size() / node_record_words), window, range);
  }
  // Must come after the last contribution to the range, and is computed once: the fill and edge
  // passes compare depths, which works only when they share one scaling.
  const raster_depth_scaling scaling = scale_depth_range(range.minimum, range.maximum, t.front_clip_depth);

  display_raster d = display_raster_over(store, pixels, width, height);
  const bool raster_ready = raster_buffers_fit(d);
  if (raster_ready) {
    clear_raster_buffers(d);
    // The bands go in after the clearing, which would wipe them, and before the fills and edges,
    // which are to find them taken.
    reserve_display_bands(d, captions, title_length, display_caption_length(item, 0), legend, g.text.char_width,
                          g.text.char_height);
  }

  // The reduced index items draw through their own picture further down, so the common fill and
  // edge passes are skipped for them.
  const bool model_passes = raster_ready && !reduced_index_item(item);
  if (model_passes) {
    // The fills must be complete before an edge is drawn, because the edge passes decide what is
    // hidden from the depth left here. The exploded and the plain branch must match the choice
    // made there.
    if (exploded_mesh) {
      fill_exploded_face_depth(*exploded_mesh, d, scaling, backplane_switch);
      if (t.quadratic_2d > 0) fill_exploded_quadratic_depth(*exploded_mesh, d, scaling);
    } else {
      fill_face_depth(t, d, scaling, backplane_switch);
      if (t.quadratic_2d > 0) fill_quadratic_depth(t, d, scaling);
    }
    fill_shown_items_depth(shown, d, scaling);
  }

  pc.display_mode = 4;
  open_postscript_family_file(pc);
  const int32_t edge_colour = rc.settings.get_graphics_parameter(1);
  set_pen_colour(g, edge_colour);
  if (raster_ready && reduced_index_item(item)) {
    // The index-direction picture: faces into the raster, edges coloured by
    // their index direction, the node index labels with ijk1 and ijk2.
    const std::array<int32_t, 3>& flags = mc.phase.labels.label_index_flags;
    index_direction_input in;
    in.faces = t.faces;
    // The counts are running totals: with 100, 20 and 5 entries of the three kinds, the fields
    // become 100, 120 and 125. The last is also cut to the number of whole records in the table.
    in.faces_3d = t.n3d;
    in.faces_2d = t.n3d + t.n2d;
    in.entries = std::min(t.n3d + t.n2d + t.n1d, static_cast<int32_t>(t.faces.size() / index_face_record_words));
    in.material_headers = t.material_headers;
    in.nodes = {t.u, t.v, t.w, t.node_map, t.part_ranges, rc.ws.array(run::ws_slot::part_node_records),
                scaling.depth_offset, scaling.depth_scale, scaling.depth_limit};
    in.with_part = flags[0];
    in.outline = flags[1];
    in.labels = flags[2];
    in.two_sided_faces = backplane_switch;
    in.token_scale = mc.phase.picture.token_scale_factor;
    index_direction_pen pen;
    pen.lines = picture_pen(g);
    pen.text.character_size = [&g](float& cw, float& ch) {
      cw = g.text.char_width;
      ch = g.text.char_height;
    };
    pen.text.colour = [&g](int32_t c) { set_pen_colour(g, c); };
    pen.text.text = [&g](float tx, float ty, std::string_view text) { draw_text_at(g, tx, ty, text, 0); };
    label_cell_grid label_grid;
    // One bit a pixel like the raster's mask, so it takes the same number of words; it starts
    // cleared and lasts for this picture alone.
    std::vector<uint32_t> outline(d.mask.size(), 0);
    draw_index_direction_picture(in, d, label_grid, outline, pen);
  }
  if (model_passes) {
    // The triad's corner is reserved before the edges, which keeps them out.
    if (options.triad_flag == 1) {
      draw_axis_triad_hidden(g, rc.settings, g.view.view_rotation, "X", "Y", "Z", d);
      // The triad may leave the pen in another colour, so the edge colour is set again before the
      // model edges.
      set_pen_colour(g, edge_colour);
    }
    const display_edge_pen pen{picture_pen(g), [&g](int32_t c) { set_pen_colour(g, c); }};
    if (exploded_mesh) {
      draw_exploded_face_edges_hidden(pen, *exploded_mesh, d, scaling, backplane_switch);
      if (t.quadratic_2d > 0) {
        // The face edges can change the colour through the pen's colour function, so it is
        // restored for the quadratic edges, which receive the line pen alone.
        set_pen_colour(g, edge_colour);
        draw_exploded_quadratic_edges_hidden(pen.pen, *exploded_mesh, d, scaling);
      }
    } else {
      draw_face_edges_hidden(pen, t, face_items, std::max(face_item_count, 0), d, scaling, backplane_switch);
      if (t.quadratic_2d > 0) {
        set_pen_colour(g, edge_colour);
        draw_quadratic_edges_hidden(pen.pen, t, d, scaling);
      }
    }
    draw_shown_items_hidden(shown, pen, d, scaling, rc.settings.get_graphics_parameter(3),
                            mc.phase.picture_settings.surface_interiors_flag);
  }

  set_pen_colour(g, rc.settings.get_graphics_parameter(2));
  if (legend && raster_ready) {
    draw_reference_grid_hidden(g, picture_pen(g), d, scaling,
                               {g.view.model_extent[0], g.view.model_extent[1], g.view.model_extent[2]},
                               {g.view.model_extent[3], g.view.model_extent[4], g.view.model_extent[5]});
  } else if (legend) {
    // Without a raster there is no depth to hide grid lines against, so the scale alone is drawn.
    draw_reference_scale(g, {g.view.model_extent[0], g.view.model_extent[1], g.view.model_extent[2]},
                         {g.view.model_extent[3], g.view.model_extent[4], g.view.model_extent[5]});
  }
  const float ch = g.text.char_height;
  set_pen_colour(g, 1);
  if (captions && suppressed == 0) {
    if (title_length > 0) {
      // The baselines lie one and two character heights below the top, which places the texts in
      // the bands reserved at the start.
      draw_text_at(g, 0.01f, 1.0f - ch,
                   std::string_view(options.display_title.data(), static_cast<std::size_t>(title_length)), 0);
    }
    const std::string_view caption = caption_of(item);
    if (!caption.empty()) draw_text_at(g, 0.01f, 1.0f - 2.0f * ch, caption, 0);
  }
  // Every item besides the model pictures draws its own picture and caption.
  if (caption_of(item).empty()) {
    const merge::label_picture_words& labels = mc.phase.labels;
    display_item_words words;
    words.item = item;
    words.marked_element = labels.picture_item_count;
    words.located_node = labels.located_node_number;
    words.located_2d = labels.located_2d_element_number;
    words.located_1d = labels.located_1d_element_number;
    words.marked_model_points = labels.element_node_coordinates;
    words.print_block_words = mc.phase.conditions.words.boundary_kind_counts;
    const display_item_hook pictures = [&g, &pc](display_item_operation operation, const display_item_call& call) {
      // The call is passed as const, so the joints of the picture context are added to a copy.
      display_item_call with_joints = call;
      with_joints.joints = pc.joints;
      draw_display_item_picture(g, operation, with_joints);
    };
    // The raster is passed as null when it is not usable; the item's picture is still dispatched.
    dispatch_display_item(pictures, words, g.view, g.matrix, raster_ready ? &d : nullptr, &scaling, &mc);
  }
  // Placed after the model passes and the item dispatch, both of which are given the raster, so
  // the copy holds their depth as well.
  keep_display_depth(g, d, raster_ready, scaling);
  set_pen_colour(g, rc.settings.get_graphics_parameter(3));
  draw_picture_annotations(g);
  end_picture(pc);
}

}  // namespace hf::graphics
