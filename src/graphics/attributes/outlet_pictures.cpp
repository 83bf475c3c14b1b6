// Outlet faces: the two diagonals of each fully seen face, hidden-line
// tested against the rendered model.
#include "graphics/attributes/outlet_pictures.h"

#include <array>

#include "graphics/picture/picture_frame.h"
#include "graphics/raster/depth_segment.h"
#include "graphics/raster/hidden_line_segments.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/run_context.h"

namespace hf::graphics {

// Crosses each outlet face with its two diagonals when all four corners can be seen in the
// rendered picture. The shell record file is first read into one flat word list. display_outlets
// then gathers that list, the node map, the projected coordinates and the overlay raster into an
// outlet_input, and draw_outlets walks the list record by record. The input borrows its arrays as
// spans, so the word list and the picture arrays must outlive the drawing call.
std::vector<int32_t> read_shell_record_words(merge::merge_context& mc) {
  std::vector<int32_t> words;
  run::record_file<run::shell_record>& file = mc.rc.scratch.shells;
  file.rewind();
  run::shell_record record{};
  while (!file.at_end() && file.read_next(record) == 0) words.insert(words.end(), record.begin(), record.end());
  return words;
}

void draw_outlets(graphics_state& g, const stretch_pen& pen, const outlet_input& in) {
  if (in.caption) draw_attribute_caption(g, "Hexforge display outlets", 24);
  set_pen_colour(g, in.marker_colour);
  // The caption comes before this test, so a picture without a raster still gets its title.
  if (in.raster.raster == nullptr) return;
  const std::size_t words = run::shell_record_words;
  for (std::size_t at = 0; at + words <= in.records.size(); at += words) {
    const std::span<const int32_t> rec = in.records.subspan(at, words);
    if (rec[4] != outlet_record_type) continue;
    std::array<scan_end, 4> c{};
    bool seen = true;
    for (std::size_t k = 0; k < 4 && seen; ++k) {
      const int32_t n = rec[k];
      // Node numbers count from 1; a number outside the map becomes 0 and fails the next test.
      const int32_t m = n >= 1 && static_cast<std::size_t>(n) <= in.node_map.size()
                            ? in.node_map[static_cast<std::size_t>(n - 1)] : 0;
      if (m < 1 || static_cast<std::size_t>(m) > in.u.size() || static_cast<std::size_t>(m) > in.v.size() ||
          static_cast<std::size_t>(m) > in.w.size()) {
        seen = false;
        break;
      }
      const auto i = static_cast<std::size_t>(m - 1);
      const raster_place r = place_point(in.raster, in.u[i], in.v[i], in.w[i]);
      const int32_t col = truncate_code(r.px), row = truncate_code(r.py);
      // One step of slack keeps a corner from being hidden by the face it belongs to: with r.di
      // 120 an owner value of 121 still passes, 122 does not.
      seen = r.d < in.raster.limit_real && in.raster.inside(col, row) && in.raster.owner(col, row) <= r.di + 1;
      c[k] = {r.px, r.py, r.d, in.u[i], in.v[i]};
    }
    if (!seen) continue;
    scan_end a = c[0], b = c[2];
    draw_line_hidden(pen, *in.raster.raster, a, b);
    a = c[1];
    b = c[3];
    draw_line_hidden(pen, *in.raster.raster, a, b);
  }
}

void display_outlets(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  const std::vector<int32_t> records = read_shell_record_words(mc);
  const merge::node_table_view nodes = merge::global_node_table(mc.rc);
  outlet_input in;
  in.caption = mc.rc.pictures.caption_flag != 0;
  in.marker_colour = mc.rc.settings.get_graphics_parameter(3);
  in.records = records;
  // With no nodes the map stays empty, every corner maps to 0 and no face is drawn.
  if (nodes.node_count > 0) in.node_map = nodes.block(3);
  in.u = g.picture.u;
  in.v = g.picture.v;
  in.w = g.picture.w;
  in.raster = overlay_raster_of(call);
  draw_outlets(g, picture_pen(g), in);
}

}  // namespace hf::graphics
