// Record selection, point placement and the face tests shared by the
// display face passes.
#include "graphics/hidden/display_face_items.h"

#include <algorithm>
#include <cmath>

namespace hf::graphics {

bool display_switch_on(const mesh_line_tables& t, display_switch k) { return t.kinds[static_cast<std::size_t>(k)]; }

// Record 3 of 6-word records starts at word 12 and needs a list of at least 18 words. The test for
// r and w below 1 comes first because the conversion to unsigned would turn a negative value into
// a huge offset.
std::span<const int32_t> display_record(std::span<const int32_t> list, int32_t w, int32_t r) {
  if (r < 1 || w < 1) return {};
  const auto at = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(w);
  if (at + static_cast<std::size_t>(w) > list.size()) return {};
  return list.subspan(at, static_cast<std::size_t>(w));
}

// A partly filled last record does not count: 20 words at 6 a record give at most 3. A negative
// count gives 0, so a walk from 1 to the result does not start.
int32_t display_records_in(std::span<const int32_t> list, int32_t w, int32_t count) {
  if (w < 1) return 0;
  const auto whole = static_cast<int64_t>(list.size() / static_cast<std::size_t>(w));
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, whole));
}

bool display_item_shown(const mesh_line_tables& t, int32_t packed) { return shown_code(t, packed, false) == 1; }

// Nodes and entries both count from 1, which leaves 0 free to mean no point. The entry must fit
// the shortest of u, v and w, since callers index all three with it.
int32_t display_point_entry(const mesh_line_tables& t, int32_t node) {
  if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) return 0;
  const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
  const std::size_t n = std::min({t.u.size(), t.v.size(), t.w.size()});
  return k >= 1 && static_cast<std::size_t>(k) <= n ? k : 0;
}

// For r = 1 this asks for the map words of record 17 and the points of record 9. It must be called
// for each record in order, as the points step reads map words that an earlier call asked for.
void prefetch_face_points(const mesh_line_tables& t, int32_t r) {
  const std::span<const int32_t> far = display_record(t.faces, display_face_words, r + 2 * face_prefetch_lead);
  if (!far.empty()) {
    for (std::size_t c = 0; c < 4; ++c) {
      const int32_t node = far[c];
      if (node >= 1 && static_cast<std::size_t>(node) <= t.node_map.size())
        __builtin_prefetch(&t.node_map[static_cast<std::size_t>(node - 1)]);
    }
  }
  const std::span<const int32_t> near = display_record(t.faces, display_face_words, r + face_prefetch_lead);
  if (near.empty()) return;
  const std::size_t n = std::min({t.u.size(), t.v.size(), t.w.size()});
  for (std::size_t c = 0; c < 4; ++c) {
    const int32_t node = near[c];
    if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) continue;
    // This is a real read of the map, not a hint, so the node is checked against the map first.
    const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
    if (k < 1 || static_cast<std::size_t>(k) > n) continue;
    const auto at = static_cast<std::size_t>(k - 1);
    __builtin_prefetch(&t.u[at]);
    __builtin_prefetch(&t.v[at]);
    __builtin_prefetch(&t.w[at]);
  }
}

// Does no range check: entry must be a nonzero result of display_point_entry.
scan_end display_entry_point(const mesh_line_tables& t, const display_raster& d, const raster_depth_scaling& s,
                             int32_t entry) {
  const auto k = static_cast<std::size_t>(entry - 1);
  return place_on_raster(d, s, t.u[k], t.v[k], t.w[k]);
}

std::optional<scan_end> display_node_point(const mesh_line_tables& t, const display_raster& d,
                                           const raster_depth_scaling& s, int32_t node) {
  const int32_t k = display_point_entry(t, node);
  if (k == 0) return std::nullopt;
  return display_entry_point(t, d, s, k);
}

// With lo = 1, a box whose largest x is exactly 1 meets the raster only when inclusive is set. An
// empty point list leaves the box inverted, so it does not meet. Meeting is a test of the box
// only; the shape itself may still miss the raster.
bool display_box_meets(std::span<const scan_end> p, const display_raster& d, float lo, float margin,
                       bool inclusive) {
  float x0 = huge_real, x1 = -huge_real, y0 = huge_real, y1 = -huge_real;
  for (const scan_end& e : p) {
    x0 = std::min(x0, e.x), x1 = std::max(x1, e.x);
    y0 = std::min(y0, e.y), y1 = std::max(y1, e.y);
  }
  const float w = static_cast<float>(d.width) - margin, h = static_cast<float>(d.height) - margin;
  if (inclusive) return x1 >= lo && x0 <= w && y1 >= lo && y0 <= h;
  return x1 > lo && x0 < w && y1 > lo && y0 < h;
}

// One point beyond the limit is enough; a point exactly at it is not beyond.
bool display_beyond_eye(std::span<const scan_end> p, const raster_depth_scaling& s) {
  return std::any_of(p.begin(), p.end(), [&](const scan_end& e) { return e.p > s.depth_limit_real; });
}

// The order of the corners decides the result: (0,0), (0,10), (10,10), (10,0) gives b - a = 100 at
// each corner and faces the viewer, while the reverse order gives -100 and does not.
bool display_face_faces_viewer(const std::array<scan_end, 4>& p) {
  int32_t counting = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const scan_end& c = p[k];
    const scan_end& prev = p[(k + 3) % 4];
    const scan_end& next = p[(k + 1) % 4];
    const float wx = prev.x - c.x, wy = prev.y - c.y;
    const float ux = next.x - c.x, uy = next.y - c.y;
    const float a = ux * wy, b = wx * uy;
    // The tolerance scales with the products, so a nearly straight corner still counts. A corner
    // that coincides with a neighbour has a = b = 0 and fails the strict test; a triangle stored
    // with one corner repeated side by side therefore has just two corners left to count, which is
    // why two are enough.
    if (b - a > -0.001f * (std::fabs(a) + std::fabs(b))) ++counting;
  }
  return counting >= 2;
}

}  // namespace hf::graphics
