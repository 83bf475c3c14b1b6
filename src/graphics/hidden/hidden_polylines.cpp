// Hidden-line curves and node chains over the display raster.
#include "graphics/hidden/hidden_polylines.h"

#include <algorithm>
#include <optional>

#include "graphics/hidden/face_depth_passes.h"
#include "graphics/raster/hidden_line_segments.h"
#include "graphics/raster/visible_edges.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {

namespace hidden_polylines_detail {

// Depths at the limit still pass. The box test only asks for overlap, so a segment crossing the
// raster with both ends outside is kept.
bool chain_segment_in_view(const scan_end& a, const scan_end& b, const display_raster& d,
                           const raster_depth_scaling& s) {
  const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  return a.p <= s.depth_limit_real && b.p <= s.depth_limit_real && std::max(a.x, b.x) > 1.0f &&
         std::min(a.x, b.x) < w && std::max(a.y, b.y) > 1.0f && std::min(a.y, b.y) < h;
}

bool part_shown(std::span<const int32_t> part_display, int32_t part) {
  // With records of 31 words and the display word 11, part 1 reads index 10 and part 2 index 41. A
  // part past the end of the list counts as not shown. Parts must be numbered from 1.
  const auto at = static_cast<std::size_t>(part - 1) * run::part_range_words + run::part_display_word - 1;
  return at < part_display.size() && part_display[at] != 0;
}

}  // namespace hidden_polylines_detail

void draw_polyline_hidden(const stretch_pen& pen, const display_raster& d, const raster_depth_scaling& s,
                          std::span<const float> points, int32_t n) {
  if (!raster_buffers_fit(d)) return;
  // A negative n becomes 0, and n is cut to the whole points stored, so the loop cannot read past
  // the list. Fewer than two points draw nothing.
  const auto count = static_cast<int32_t>(std::min<int64_t>(std::max(n, 0), static_cast<int64_t>(points.size() / 3)));
  const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  const auto point = [&](int32_t k) {
    const auto at = static_cast<std::size_t>(k) * 3;
    return place_on_raster(d, s, points[at], points[at + 1], points[at + 2]);
  };
  for (int32_t k = 1; k < count; ++k) {
    scan_end a = point(k - 1), b = point(k);
    if (std::max(a.x, b.x) < 2.0f || std::min(a.x, b.x) > w - 2.0f) continue;
    if (std::max(a.y, b.y) < 2.0f || std::min(a.y, b.y) > h - 2.0f) continue;
    // Tested before the raise below, so the raise cannot cause a segment near the eye plane to be
    // dropped.
    if (a.p > s.depth_limit_real || b.p > s.depth_limit_real) continue;
    // The raise is in scaled depth, towards the eye, and stops at the limit: with a limit of 1000,
    // 990 becomes 995 and 998 becomes 1000.
    a.p = std::min(a.p + curve_depth_raise, s.depth_limit_real);
    b.p = std::min(b.p + curve_depth_raise, s.depth_limit_real);
    draw_line_hidden(pen, d, a, b);
  }
}

void draw_node_chains_hidden(const stretch_pen& pen, display_raster& d, const raster_depth_scaling& s,
                             std::span<const float> x, std::span<const float> y, std::span<const float> z,
                             std::span<const int32_t> chains, std::span<const int32_t> part_display,
                             const chain_projector& project, int32_t& item_count) {
  using namespace hidden_polylines_detail;
  // Calling an empty projector would throw, so it is refused before the walk.
  if (!raster_buffers_fit(d) || !project) return;
  const std::size_t nodes = std::min({x.size(), y.size(), z.size()});
  const auto node_point = [&](int32_t node) -> std::optional<scan_end> {
    if (node < 1 || static_cast<std::size_t>(node) > nodes) return std::nullopt;
    const auto k = static_cast<std::size_t>(node - 1);
    const screen_point q = project(x[k], y[k], z[k]);
    return place_on_raster(d, s, q.u, q.v, q.depth);
  };
  std::size_t start = 0;
  // The part number advances for hidden parts too, as a record's place in the list is what ties it
  // to its part.
  for (int32_t part = 1; start < chains.size(); ++part) {
    const int32_t length = chains[start];
    // Besides ending the list, this keeps a negative length from moving start backwards.
    if (length <= 0) break;
    // The record's words, cut at the list's end.
    const std::size_t end = std::min(chains.size(), start + 1 + static_cast<std::size_t>(length));
    if (part_shown(part_display, part)) {
      std::size_t at = start + 1;
      // Length 6 followed by 2, 4, 5, 2, 8, 9 holds the chains 4-5 and 8-9. The record's end stops
      // the loop, so a closing 0 is not needed there.
      while (at < end) {
        const int32_t m = chains[at++];
        if (m <= 0 || at >= end) break;
        const std::size_t last = std::min(end, at + static_cast<std::size_t>(m));
        // Counted before any node is looked up, so a chain whose nodes all lack a point still adds
        // 1.
        ++item_count;
        std::optional<scan_end> previous = node_point(chains[at++]);
        for (; at < last; ++at) {
          const std::optional<scan_end> current = node_point(chains[at]);
          if (previous && current && chain_segment_in_view(*previous, *current, d, s)) {
            // Copies, because current is needed unchanged as the start of the next segment.
            scan_end a = *previous, b = *current;
            const segment_scan sc = setup_segment_scan(a, b);
            // Written before it is drawn, since the drawing looks for the segment's own depths in
            // the raster.
            write_segment_depth(d, a.p, b.x, b.y, b.p, sc);
            draw_surface_edge(pen, d, a, b);
          }
          // Taken over even when empty, so a missing node breaks the line: in 4, missing, 6, 7
          // only 6-7 can be drawn.
          previous = current;
        }
      }
    }
    // Steps by the stated length and not by where the chain walk stopped, so an early stop inside
    // a record cannot misplace the next part.
    start += 1 + static_cast<std::size_t>(length);
  }
}

}  // namespace hf::graphics
