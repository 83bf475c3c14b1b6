// Part numbers over the rendered model: one label a shown part, at its
// first front-most node with free label cells.
#include "graphics/attributes/part_label_pictures.h"

#include <algorithm>
#include <string>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/run_context.h"

namespace hf::graphics {

// Writes each shown part's number at the first of its nodes that can be seen and has room for the
// text. draw_part_labels holds the search and knows nothing of how a node is placed: it asks the
// point_of callback. The two display functions differ in that callback and in the part count, one
// looking up already projected merged nodes, the other projecting coordinates itself. Both
// callbacks capture locals by reference, so they may be called only until the display function
// returns.
inline constexpr std::size_t part_record_words = 31;

void draw_part_labels(graphics_state& g, const part_label_input& in) {
  set_pen_colour(g, 1);
  const float cw = label_cell_scale(g);
  const int32_t ch = label_cell_height(g);
  if (in.caption) draw_attribute_caption(g, "Hexforge display parts", 22);
  label_cell_grid grid;
  grid.clear();
  if (in.raster.raster == nullptr || !in.point_of) return;
  // A negative count becomes 0, and the count never exceeds the whole records present: 93 words
  // hold 3 parts, whatever part_count says.
  const auto parts = std::min<std::size_t>(static_cast<std::size_t>(std::max(in.part_count, 0)),
                                           in.part_records.size() / part_record_words);
  for (std::size_t p = 0; p < parts; ++p) {
    const std::span<const int32_t> rec = in.part_records.subspan(p * part_record_words, part_record_words);
    if (rec[10] == 0) continue;
    const std::string text = number_label_text(static_cast<int64_t>(p) + 1);
    // A first node of 0 starts the search at 1, and a range whose last node is below its first
    // gives no label.
    for (int32_t n = std::max(rec[0], 1); n <= rec[1]; ++n) {
      float x = 0, y = 0, depth = 0;
      if (!in.point_of(n, x, y, depth)) continue;
      raster_place r = place_point(in.raster, x, y, depth);
      // Past the depth limit the value becomes -1, so the node passes only where the owner is -1
      // too.
      if (r.di > in.raster.limit) r.di = -1;
      if (!in.raster.inside(r.col, r.row) || in.raster.owner(r.col, r.row) != r.di) continue;
      // Nonzero means the cells were not granted; the next node of the part is tried.
      if (reserve_label_cells_display(label_cell_column(x), label_cell_row(y), grid, cw, ch,
                                      static_cast<int32_t>(text.size())) != 0)
        continue;
      store_window_label(g, x, y, text, 0, label_kind::part);
      draw_text_at(g, x, y, text, 0);
      break;
    }
  }
}

void display_parts(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  run::run_context& rc = call.model->rc;
  const merge::node_table_view nodes = merge::global_node_table(rc);
  const std::span<const float> u = g.picture.u, v = g.picture.v, w = g.picture.w;
  part_label_input in;
  in.caption = rc.pictures.caption_flag != 0;
  in.part_records = rc.ws.array(run::ws_slot::part_ranges);
  in.part_count = rc.state.get_state_word(run::state_word::parts_started);
  in.raster = overlay_raster_of(call);
  in.point_of = [&](int32_t n, float& x, float& y, float& depth) {
    if (!nodes.has_node(n)) return false;
    const int32_t m = nodes.merged_number(n);
    // The shortest of the three arrays bounds the index.
    if (m < 1 || static_cast<std::size_t>(m) > std::min({u.size(), v.size(), w.size()})) return false;
    const auto i = static_cast<std::size_t>(m - 1);
    x = u[i];
    y = v[i];
    depth = w[i];
    return true;
  };
  draw_part_labels(g, in);
}

void display_parts_in_part_phase(graphics_state& g, run::run_context& rc, const overlay_raster& raster) {
  const merge::node_table_view nodes = merge::global_node_table(rc);
  part_label_input in;
  in.caption = rc.pictures.caption_flag != 0;
  in.part_records = rc.ws.array(run::ws_slot::part_ranges);
  // The part in progress is left out. With none started this gives -1, which draw_part_labels
  // takes as 0.
  in.part_count = rc.state.get_state_word(run::state_word::parts_started) - 1;
  in.raster = raster;
  in.point_of = [&](int32_t n, float& x, float& y, float& depth) {
    if (!nodes.has_node(n)) return false;
    const screen_point s = project_point_to_screen(g.view, g.matrix, nodes.x(n), nodes.y(n), nodes.z(n),
                                                   g.view.perspective_angle, g.view.zoom_factor);
    x = s.u;
    y = s.v;
    depth = s.depth;
    return true;
  };
  draw_part_labels(g, in);
}

}  // namespace hf::graphics
