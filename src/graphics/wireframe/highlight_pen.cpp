// Drawing of recorded segments and the reading of record ranges.
#include "graphics/wireframe/highlight_pen.h"

#include "platform/draw/drawing.h"

namespace hf::graphics {

// Replays recorded window segments on the screen: a node's range is looked up, bounded to the
// records held, then handed record by record to the pen, which counts polylines even while the
// screen is not ready.
void highlight_pen::record(std::span<const float> r) {
  ++polylines;
  if (!g.screen_ready) return;
  namespace draw = platform::draw;
  draw::start_polyline();
  draw::add_vertex({r[0], r[1]});
  draw::add_vertex({r[2], r[3]});
  draw::draw_polyline();
}

void highlight_pen::width(int w) {
  if (g.screen_ready) platform::draw::set_line_width(w);
}

record_range stored_range(const std::vector<int32_t>& ranges, int64_t n, int d, int64_t node,
                          const stored_part_picture& store) {
  // Each range takes two words: n = 10, d = 2 and node = 3 give words 26 and 27.
  const int64_t word = d == 0 ? 2 * node : 2 * ((d - 1) * n + node);
  if (node < 0 || node >= n || word < 0 || word + 1 >= static_cast<int64_t>(ranges.size())) return {};
  record_range r{ranges[static_cast<std::size_t>(word)], ranges[static_cast<std::size_t>(word + 1)]};
  r.first = std::max(r.first, 1);
  r.last = std::min(r.last, store.record_count());
  return r;
}

void draw_record_range(highlight_pen& pen, const stored_part_picture& store, record_range r) {
  const std::span<const float> all(store.segments.records);
  for (int32_t m = r.first; m <= r.last; ++m) {
    // Records are numbered from 1, so record m starts at (m - 1) times the record length.
    pen.record(all.subspan(static_cast<std::size_t>(m - 1) * window_segment_words, window_segment_words));
  }
}

}  // namespace hf::graphics
