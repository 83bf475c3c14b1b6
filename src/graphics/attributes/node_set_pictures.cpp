// Node sets over the rendered model: crosses and merged numbers at the seen
// nodes, or the chain through the set with position.number labels.
#include "graphics/attributes/node_set_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/depth_segment.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "run/run_context.h"

namespace hf::graphics {
namespace {

inline constexpr std::size_t set_part_words = 31;
// Longest "position.number" text that is drawn: "1234567.12345678" has exactly 16 characters and
// still passes.
inline constexpr std::size_t set_label_chars = 16;

// A merged number of 0 marks an empty entry; the ordered picture also uses it to mean that no
// chain node has come before.
struct set_node {
  int32_t merged = 0;
  float x = 0, y = 0, z = 0;
  raster_place r;
};

// The projected merged node of node n; merged 0 when it has none.
set_node node_of(const node_set_input& in, int32_t n) {
  set_node s;
  if (n < 1 || static_cast<std::size_t>(n) > in.node_map.size()) return s;
  const int32_t m = in.node_map[static_cast<std::size_t>(n - 1)];
  if (m < 1 || static_cast<std::size_t>(m) > std::min({in.u.size(), in.v.size(), in.w.size()})) return s;
  const auto i = static_cast<std::size_t>(m - 1);
  s = {m, in.u[i], in.v[i], in.w[i], place_point(in.raster, in.u[i], in.v[i], in.w[i])};
  // A node beyond the depth limit gets depth -1, so in draw_node_set any pixel with an owner value
  // of 0 or more hides it.
  if (s.r.di > in.raster.limit) s.r.di = -1;
  return s;
}

std::string blank_padded_name(std::string_view name) {
  // The result has exactly 8 characters, longer names being cut. The caption lengths passed below
  // count on this: 26 + 8 = 34 and 37 + 8 = 45.
  std::string s(name.substr(0, std::min<std::size_t>(name.size(), 8)));
  s.resize(8, ' ');
  return s;
}

}  // namespace

float chain_segment_tolerance(float dcol, float drow, float ddepth) {
  const float s = std::max(std::fabs(dcol), std::fabs(drow));
  const float e = std::fabs(ddepth);
  // Turns away a zero pixel span, and NaN as well, before the division. Two nodes on the same
  // pixel therefore get the base tolerance of 20 whatever their depth difference.
  if (!(e * 1e-15f < s)) return 20.0f;
  // A depth change of 300 over 10 pixels gives 30 + 5 = 35, while 100 over 10 pixels gives 15 and
  // is raised to 20. Steeper segments thus get more room between one pixel and the next.
  return static_cast<float>(std::max(truncate_code(e / s) + 5, 20));
}

void draw_node_set(graphics_state& g, const stretch_pen& pen, const node_set_input& in) {
  set_pen_colour(g, 1);
  // Drawn ahead of the raster test, so the caption appears even when there is no raster or the set
  // is empty.
  if (in.caption) draw_attribute_caption(g, "Hexforge Display Node Set " + blank_padded_name(in.name), 34);
  label_cell_grid grid;
  grid.clear();
  if (in.raster.raster == nullptr) return;
  // Limits the count to whole records actually present, so the subspan below stays in range; a
  // negative count becomes 0, and 70 words hold two parts at most.
  const std::size_t parts = std::min<std::size_t>(static_cast<std::size_t>(std::max(in.part_count, 0)),
                                                  in.part_records.size() / set_part_words);
  const float t = in.token_scale;
  for (const int32_t n : in.nodes) {
    const set_node s = node_of(in, n);
    // The inside test must come before owner() is asked for the pixel. Larger depth values are
    // nearer the viewer: a node is hidden when the pixel holds a greater value than its own, and
    // equal values count as seen.
    if (s.merged == 0 || !in.raster.inside(s.r.col, s.r.row) || in.raster.owner(s.r.col, s.r.row) > s.r.di) continue;
    label_node_number(g, s.merged, s.x, s.y, s.z, grid);
    for (std::size_t p = 0; p < parts; ++p) {
      const std::span<const int32_t> rec = in.part_records.subspan(p * set_part_words, set_part_words);
      // Part ranges are tested against the original node number n, not the merged one, with both
      // ends included. A node in no part's range gets no cross, though its label has already been
      // tried.
      if (n < rec[0] || n > rec[1] || !pen.clipped) continue;
      pen.clipped(s.x - 0.005f * t, s.y, s.x + 0.005f * t, s.y);
      pen.clipped(s.x, s.y - 0.005f * t, s.x, s.y + 0.005f * t);
    }
  }
}

void draw_ordered_node_set(graphics_state& g, const stretch_pen& pen, const node_set_input& in) {
  set_pen_colour(g, 1);
  if (in.caption) draw_attribute_caption(g, "Hexforge Display an Ordered Node Set " + blank_padded_name(in.name), 45);
  label_cell_grid grid;
  grid.clear();
  if (in.raster.raster == nullptr) return;
  const display_raster& d = *in.raster.raster;
  const std::span<const uint16_t> codes(reinterpret_cast<const uint16_t*>(d.depth.data()), d.depth.size());
  const float cw = label_cell_scale(g);
  const int32_t ch = label_cell_height(g);
  int64_t k = 0;
  set_node previous;
  for (const int32_t n : in.nodes) {
    // Counts every entry of the set, including those without a projected point, so the label gives
    // the true position: if the second node has none, the third is still labelled 3.
    ++k;
    const set_node s = node_of(in, n);
    // Leaves previous as it was, so the chain bridges the gap and joins the nodes on either side
    // of an unprojected one.
    if (s.merged == 0) continue;
    if (previous.merged != 0) {
      const raster_place& a = previous.r;
      const raster_place& b = s.r;
      // Needed for each segment, because a label drawn for the previous node leaves the pen in
      // colour 2.
      set_pen_colour(g, 1);
      draw_line_hidden_tolerance(pen, d, {a.px, a.py, a.d, previous.x, previous.y},
                                 {b.px, b.py, b.d, s.x, s.y},
                                 chain_segment_tolerance(b.px - a.px, b.py - a.py, b.d - a.d));
    }
    // Set before the visibility test, so a hidden node still ends one segment and starts the next;
    // only its label is dropped.
    previous = s;
    // Stricter than the unordered picture: the node's depth must match the pixel's value to within
    // 1 in either direction, so a value well behind the node also drops the label.
    if (!in.raster.inside(s.r.col, s.r.row) || std::abs(in.raster.owner(s.r.col, s.r.row) - s.r.di) > 1) continue;
    const std::string position = number_label_text(k), number = number_label_text(s.merged);
    const std::string full = position + "." + number;
    if (full.size() > set_label_chars) continue;  // does not fit the label texts
    const auto length = static_cast<int32_t>(full.size());
    // Room is sought before the label is stored, so a label without free cells never reaches the
    // window's label store.
    if (reserve_label_cells_at(codes, d.width, d.height, label_cell_column(s.x), label_cell_row(s.y), grid, cw, ch,
                               length, in.raster.limit) != 0)
      continue;
    if (!store_window_label(g, s.x, s.y, full, 0, label_kind::ordered_node_set)) continue;
    // The label is drawn as two texts from the same origin, padded with blanks so that they
    // interlock. Position 12 and merged number 345 give "12    " in colour 1 and "  .345" in
    // colour 2.
    std::string first = position, second = std::string(position.size(), ' ') + "." + number;
    first.resize(full.size(), ' ');
    set_pen_colour(g, 1);
    draw_text_at(g, s.x, s.y, first, 0);
    set_pen_colour(g, 2);
    draw_text_at(g, s.x, s.y, second, 0);
  }
  set_pen_colour(g, 1);
}

namespace {

node_set_input node_set_input_of(graphics_state& g, const display_item_call& call) {
  node_set_input in;
  if (call.model == nullptr) return in;
  merge::merge_context& mc = *call.model;
  run::run_context& rc = mc.rc;
  in.caption = rc.pictures.caption_flag != 0;
  in.name = mc.phase.labels.label_node_set_name;
  // Only looked up: a name no set has draws the caption alone.
  const int32_t set = merge::find_node_set(rc.ws, in.name);
  if (set > 0) in.nodes = merge::node_set_nodes(rc.ws, set);
  const merge::node_table_view nodes = merge::global_node_table(rc);
  // With no nodes the map stays empty, node_of then returns merged 0 for every node, and the
  // picture is left with its caption alone.
  if (nodes.node_count > 0) in.node_map = nodes.block(3);
  in.u = g.picture.u;
  in.v = g.picture.v;
  in.w = g.picture.w;
  in.part_records = rc.ws.array(run::ws_slot::part_ranges);
  in.part_count = rc.state.get_state_word(run::state_word::parts_started);
  in.token_scale = mc.phase.picture.token_scale_factor;
  in.raster = overlay_raster_of(call);
  return in;
}

}  // namespace

void display_node_set(graphics_state& g, const display_item_call& call) {
  // This test is needed although node_set_input_of also checks the model: the default input it
  // would return has caption switched on, so a caption with a blank name would be drawn.
  if (call.model == nullptr) return;
  draw_node_set(g, picture_pen(g), node_set_input_of(g, call));
}

void display_ordered_node_set(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  draw_ordered_node_set(g, picture_pen(g), node_set_input_of(g, call));
}

}  // namespace hf::graphics
