// Depth ranges of the shown mesh for the hidden-line pictures, and the model
// extent of a quadrilateral list.
#include "graphics/view/depth_ranges.h"

#include <algorithm>
#include <vector>

#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace {

enum class overlap { inclusive, strict };

struct point {
  float u = 0, v = 0, d = far_depth;
};

void update(depth_range& r, float d) {
  if (!(d < far_depth)) return;
  r.maximum = std::max(r.maximum, d);
  r.minimum = std::min(r.minimum, d);
}

bool meets(std::span<const point> p, const screen_window& w, overlap test) {
  float x0 = p[0].u, x1 = p[0].u, y0 = p[0].v, y1 = p[0].v;
  for (const point& q : p) {
    x0 = std::min(x0, q.u);
    x1 = std::max(x1, q.u);
    y0 = std::min(y0, q.v);
    y1 = std::max(y1, q.v);
  }
  if (test == overlap::inclusive) return x1 >= w.xmin && x0 <= w.xmax && y1 >= w.ymin && y0 <= w.ymax;
  return x1 > w.xmin && x0 < w.xmax && y1 > w.ymin && y0 < w.ymax;
}

void add_item(std::span<const point> p, const screen_window& w, overlap test, depth_range& r) {
  if (p.empty() || !meets(p, w, test)) return;
  for (const point& q : p) update(r, q.d);
}

// A projected node of t through the node map; false outside the tables.
bool mapped(const mesh_line_tables& t, int32_t node, point& p) {
  if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) return false;
  const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
  if (k < 1 || static_cast<std::size_t>(k) > std::min({t.u.size(), t.v.size(), t.w.size()})) return false;
  const auto s = static_cast<std::size_t>(k - 1);
  p = {t.u[s], t.v[s], t.w[s]};
  return true;
}

bool exploded(const mesh_line_tables& t, const exploded_tables& e, int32_t node, const std::array<float, 3>& d,
              point& p) {
  const exploded_point q = move_and_project(t, e, node, d);
  p = {q.u, q.v, q.depth};
  return q.exists;
}

// Records first to last of width words, nodes words 1 to nodes, packed word
// at packed_word; a record whose nodes or tables are missing is skipped.
template <class Take>
void walk(const mesh_line_tables& t, std::span<const int32_t> records, int32_t width, int32_t packed_word,
          int32_t first, int32_t last, int32_t nodes, const Take& take) {
  const auto available = static_cast<int32_t>(records.size() / static_cast<std::size_t>(width));
  std::array<point, 8> p;
  for (int32_t r = std::max(first, 1); r <= std::min(last, available); ++r) {
    const auto f = records.subspan(static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(width),
                                   static_cast<std::size_t>(width));
    if (shown_code(t, f[static_cast<std::size_t>(packed_word - 1)], false) != 1) continue;
    bool ok = true;
    for (int32_t c = 0; c < nodes && ok; ++c) ok = take(f[static_cast<std::size_t>(c)], f, p[static_cast<std::size_t>(c)]);
    if (ok) take.add(std::span<const point>(p.data(), static_cast<std::size_t>(nodes)));
  }
}

struct mapped_take {
  const mesh_line_tables& t;
  const screen_window& w;
  depth_range& r;
  bool operator()(int32_t node, std::span<const int32_t>, point& p) const { return mapped(t, node, p); }
  void add(std::span<const point> p) const { add_item(p, w, overlap::inclusive, r); }
};

struct exploded_take {
  const mesh_line_tables& t;
  const exploded_tables& e;
  const screen_window& w;
  depth_range& r;
  int32_t packed_word;
  bool operator()(int32_t node, std::span<const int32_t> f, point& p) const {
    return exploded(t, e, node, record_offset(e, f[static_cast<std::size_t>(packed_word - 1)]), p);
  }
  void add(std::span<const point> p) const { add_item(p, w, overlap::strict, r); }
};

}  // namespace

void depth_range_shell_faces(const mesh_line_tables& t, const screen_window& w, depth_range& r) {
  const mapped_take take{t, w, r};
  if (t.kinds[2]) walk(t, t.faces, 6, 5, 1, t.n3d, 4, take);
  if (t.kinds[1]) walk(t, t.faces, 6, 5, t.n3d + 1, t.n2d, 4, take);
  if (t.kinds[0]) walk(t, t.faces, 6, 5, t.n2d + 1, t.n1d, 2, take);
}

void depth_range_shell_faces_proj(const mesh_line_tables& t, const exploded_tables& e, const screen_window& w,
                                  depth_range& r) {
  if (e.view == nullptr || e.matrix == nullptr) return;
  const exploded_take take{t, e, w, r, 5};
  if (t.kinds[2]) walk(t, t.faces, 6, 5, 1, t.n3d, 4, take);
  if (t.kinds[1]) walk(t, t.faces, 6, 5, t.n3d + 1, t.n2d, 4, take);
  if (t.kinds[0]) walk(t, t.faces, 6, 5, t.n2d + 1, t.n1d, 2, take);
}

void depth_range_quadratic_faces(const mesh_line_tables& t, const screen_window& w, depth_range& r) {
  const mapped_take take{t, w, r};
  if (t.kinds[5]) walk(t, t.quadratic_faces, 10, 9, 1, t.quadratic_3d, 8, take);
  if (t.kinds[4]) walk(t, t.quadratic_faces, 10, 9, t.quadratic_3d + 1, t.quadratic_2d, 8, take);
}

void depth_range_quadratic_faces_exploded(const mesh_line_tables& t, const exploded_tables& e,
                                          const screen_window& w, depth_range& r) {
  if (e.view == nullptr || e.matrix == nullptr) return;
  const exploded_take take{t, e, w, r, 9};
  if (t.kinds[5]) walk(t, t.quadratic_faces, 10, 9, 1, t.quadratic_3d, 8, take);
  if (t.kinds[4]) walk(t, t.quadratic_faces, 10, 9, t.quadratic_3d + 1, t.quadratic_2d, 8, take);
}

void depth_range_quads(std::span<const float> u, std::span<const float> v, std::span<const float> d,
                       std::span<const int32_t> quads, int32_t n, const screen_window& w, depth_range& r) {
  const std::size_t size = std::min({u.size(), v.size(), d.size()});
  for (int32_t q = 1; q <= std::min(n, static_cast<int32_t>(quads.size() / 4)); ++q) {
    std::array<point, 4> p;
    bool ok = true;
    for (std::size_t c = 0; c < 4 && ok; ++c) {
      const int32_t k = quads[static_cast<std::size_t>(q - 1) * 4 + c];
      ok = k >= 1 && static_cast<std::size_t>(k) <= size;
      if (ok) p[c] = {u[static_cast<std::size_t>(k - 1)], v[static_cast<std::size_t>(k - 1)], d[static_cast<std::size_t>(k - 1)]};
    }
    if (ok) add_item(p, w, overlap::inclusive, r);
  }
}

void depth_range_quads_proj(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                            std::span<const int32_t> quads, int32_t n, const physical_view_state& view,
                            const physical_view_matrix& matrix, const screen_window& w, depth_range& r) {
  const std::size_t size = std::min({x.size(), y.size(), z.size()});
  for (int32_t q = 1; q <= std::min(n, static_cast<int32_t>(quads.size() / 4)); ++q) {
    std::array<point, 4> p;
    bool ok = true;
    for (std::size_t c = 0; c < 4 && ok; ++c) {
      const int32_t k = quads[static_cast<std::size_t>(q - 1) * 4 + c];
      ok = k >= 1 && static_cast<std::size_t>(k) <= size;
      if (!ok) break;
      const auto s = static_cast<std::size_t>(k - 1);
      const screen_point s2 =
          project_point_to_screen(view, matrix, x[s], y[s], z[s], view.perspective_angle, view.zoom_factor);
      p[c] = {s2.u, s2.v, s2.depth};
    }
    if (ok) add_item(p, w, overlap::strict, r);
  }
}

void depth_range_node_records(std::span<const float> u, std::span<const float> v, std::span<const float> d,
                              std::span<const int32_t> node_map, std::span<const int32_t> records, int32_t n,
                              const screen_window& w, depth_range& r) {
  const std::size_t size = std::min({u.size(), v.size(), d.size()});
  for (int32_t q = 1; q <= std::min(n, static_cast<int32_t>(records.size() / 8)); ++q) {
    const int32_t node = records[static_cast<std::size_t>(q - 1) * 8];
    if (node < 1 || static_cast<std::size_t>(node) > node_map.size()) continue;
    const int32_t k = node_map[static_cast<std::size_t>(node - 1)];
    if (k < 1 || static_cast<std::size_t>(k) > size) continue;
    const auto s = static_cast<std::size_t>(k - 1);
    if (u[s] >= w.xmin && u[s] <= w.xmax && v[s] >= w.ymin && v[s] <= w.ymax) update(r, d[s]);
  }
}

void depth_range_of_values(std::span<const float> values, depth_range& r) {
  for (const float d : values) update(r, d);
}

void model_extent_of_quads(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                           std::span<const int32_t> quads, int32_t n, std::array<float, 3>& low,
                           std::array<float, 3>& high) {
  const std::size_t size = std::min({x.size(), y.size(), z.size()});
  for (int32_t q = 1; q <= std::min(n, static_cast<int32_t>(quads.size() / 4)); ++q) {
    for (std::size_t c = 0; c < 4; ++c) {
      const int32_t k = quads[static_cast<std::size_t>(q - 1) * 4 + c];
      if (k < 1 || static_cast<std::size_t>(k) > size) continue;
      const auto s = static_cast<std::size_t>(k - 1);
      const std::array<float, 3> p{x[s], y[s], z[s]};
      for (std::size_t a = 0; a < 3; ++a) {
        low[a] = std::min(low[a], p[a]);
        high[a] = std::max(high[a], p[a]);
      }
    }
  }
}

}  // namespace hf::graphics
