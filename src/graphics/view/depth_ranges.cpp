// Depth ranges of the shown mesh for the hidden-line pictures, and the model
// extent of a quadrilateral list.
#include "graphics/view/depth_ranges.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/view/centre_depth.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace {

// Widens near and far depth limits over the shown items whose bounding box overlaps a screen
// window, and derives viewing values from lattice parts. Mesh records pass through one shared loop
// that filters hidden ones, collects their points by way of a small callable and adds the item's
// depths; the callable decides whether points come from projected tables or are moved and
// projected on the spot. Ready projected points are tested with the window's edges included,
// points projected on the spot mostly with them excluded. The depth range functions extend the
// caller's range and do not reset it, so several can be run in succession on one range.
enum class overlap { inclusive, strict };

struct point {
  float u = 0, v = 0, d = far_depth;
};

void update(depth_range& r, float d) {
  // The negated comparison rejects NaN as well as depths at or beyond far_depth, so neither limit
  // can take them.
  if (!(d < far_depth)) return;
  r.maximum = std::max(r.maximum, d);
  r.minimum = std::min(r.minimum, d);
}

bool meets(std::span<const point> p, const screen_window& w, overlap test) {
  // Reads p[0] straight away, so the item must have at least one point.
  float x0 = p[0].u, x1 = p[0].u, y0 = p[0].v, y1 = p[0].v;
  for (const point& q : p) {
    x0 = std::min(x0, q.u);
    x1 = std::max(x1, q.u);
    y0 = std::min(y0, q.v);
    y1 = std::max(y1, q.v);
  }
  if (test == overlap::inclusive) return x1 >= w.xmin && x0 <= w.xmax && y1 >= w.ymin && y0 <= w.ymax;
  // Here an item that merely touches the window's border is out: with xmin = 0, one whose largest
  // u is exactly 0 fails, though the inclusive test would take it.
  return x1 > w.xmin && x0 < w.xmax && y1 > w.ymin && y0 < w.ymax;
}

void add_item(std::span<const point> p, const screen_window& w, overlap test, depth_range& r) {
  if (p.empty() || !meets(p, w, test)) return;
  // Every corner counts once the box overlaps, including corners outside the window, so the range
  // may be wider than what is visible inside it.
  for (const point& q : p) update(r, q.d);
}

// A projected node of t through the node map; false outside the tables.
bool mapped(const mesh_line_tables& t, int32_t node, point& p) {
  // Both steps are 1-based and bounded: the node number into the map, then the map entry into the
  // shortest of the three coordinate arrays.
  if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) return false;
  const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
  if (k < 1 || static_cast<std::size_t>(k) > std::min({t.u.size(), t.v.size(), t.w.size()})) return false;
  const auto s = static_cast<std::size_t>(k - 1);
  p = {t.u[s], t.v[s], t.w[s]};
  return true;
}

bool exploded(const mesh_line_tables& t, const exploded_tables& e, int32_t node, const std::array<float, 3>& d,
              point& p) {
  // p is overwritten even when the point does not exist, so the return value must be tested before
  // p is used.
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
  // Room for eight nodes, the most a caller may ask for. The array is reused between records,
  // which is sound because add runs only after all the nodes of the current record were filled in.
  std::array<point, 8> p;
  // Records are numbered from 1 with both ends included, and are cut to those the array really
  // holds; a last below first gives no passes.
  for (int32_t r = std::max(first, 1); r <= std::min(last, available); ++r) {
    const auto f = records.subspan(static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(width),
                                   static_cast<std::size_t>(width));
    if (shown_code(t, f[static_cast<std::size_t>(packed_word - 1)], false) != 1) continue;
    bool ok = true;
    for (int32_t c = 0; c < nodes && ok; ++c) ok = take(f[static_cast<std::size_t>(c)], f, p[static_cast<std::size_t>(c)]);
    if (ok) take.add(std::span<const point>(p.data(), static_cast<std::size_t>(nodes)));
  }
}

// Holds references only, so it must not outlive the call that builds it. The record argument is
// ignored because the points are already projected.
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
  // Must equal the packed word position given to walk, since the record's displacement is derived
  // from that same word.
  int32_t packed_word;
  bool operator()(int32_t node, std::span<const int32_t> f, point& p) const {
    return exploded(t, e, node, record_offset(e, f[static_cast<std::size_t>(packed_word - 1)]), p);
  }
  void add(std::span<const point> p) const { add_item(p, w, overlap::strict, r); }
};

}  // namespace

void depth_range_shell_faces(const mesh_line_tables& t, const screen_window& w, depth_range& r) {
  const mapped_take take{t, w, r};
  // The three limits are running ends, not counts: with n3d = 10, n2d = 16 and n1d = 19 the groups
  // are records 1 to 10, 11 to 16 and 17 to 19. The last group has just two nodes to read.
  if (t.kinds[2]) walk(t, t.faces, 6, 5, 1, t.n3d, 4, take);
  if (t.kinds[1]) walk(t, t.faces, 6, 5, t.n3d + 1, t.n2d, 4, take);
  if (t.kinds[0]) walk(t, t.faces, 6, 5, t.n2d + 1, t.n1d, 2, take);
}

void depth_range_shell_faces_proj(const mesh_line_tables& t, const exploded_tables& e, const screen_window& w,
                                  depth_range& r) {
  // Without a view or matrix nothing can be projected, and r keeps what the caller put in it.
  if (e.view == nullptr || e.matrix == nullptr) return;
  const exploded_take take{t, e, w, r, 5};
  if (t.kinds[2]) walk(t, t.faces, 6, 5, 1, t.n3d, 4, take);
  if (t.kinds[1]) walk(t, t.faces, 6, 5, t.n3d + 1, t.n2d, 4, take);
  if (t.kinds[0]) walk(t, t.faces, 6, 5, t.n2d + 1, t.n1d, 2, take);
}

void depth_range_quadratic_faces(const mesh_line_tables& t, const screen_window& w, depth_range& r) {
  const mapped_take take{t, w, r};
  // These records are 10 words long with eight nodes and the packed word at 9; the running ends
  // work as for the linear faces.
  if (t.kinds[5]) walk(t, t.quadratic_faces, 10, 9, 1, t.quadratic_3d, 8, take);
  if (t.kinds[4]) walk(t, t.quadratic_faces, 10, 9, t.quadratic_3d + 1, t.quadratic_2d, 8, take);
}

void depth_range_quadratic_faces_exploded(const mesh_line_tables& t, const exploded_tables& e,
                                          const screen_window& w, depth_range& r) {
  if (e.view == nullptr || e.matrix == nullptr) return;
  const exploded_take take{t, e, w, r, 9};
  // The 9 passed to walk here and the one stored in take name the same word and have to change
  // together.
  if (t.kinds[5]) walk(t, t.quadratic_faces, 10, 9, 1, t.quadratic_3d, 8, take);
  if (t.kinds[4]) walk(t, t.quadratic_faces, 10, 9, t.quadratic_3d + 1, t.quadratic_2d, 8, take);
}

void depth_range_quads(std::span<const float> u, std::span<const float> v, std::span<const float> d,
                       std::span<const int32_t> quads, int32_t n, const screen_window& w, depth_range& r) {
  // Taking the shortest array as the limit lets a single test guard all three reads.
  const std::size_t size = std::min({u.size(), v.size(), d.size()});
  for (int32_t q = 1; q <= std::min(n, static_cast<int32_t>(quads.size() / 4)); ++q) {
    std::array<point, 4> p;
    bool ok = true;
    for (std::size_t c = 0; c < 4 && ok; ++c) {
      const int32_t k = quads[static_cast<std::size_t>(q - 1) * 4 + c];
      ok = k >= 1 && static_cast<std::size_t>(k) <= size;
      if (ok) p[c] = {u[static_cast<std::size_t>(k - 1)], v[static_cast<std::size_t>(k - 1)], d[static_cast<std::size_t>(k - 1)]};
    }
    // A quad with one bad corner is left out entirely, as its box could not be trusted to describe
    // it.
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
      // Uses the view's own perspective angle, so these depths are comparable with others
      // projected with the same view and angle.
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
    // Records are 8 words long and only the first, the node number, is read.
    const int32_t node = records[static_cast<std::size_t>(q - 1) * 8];
    if (node < 1 || static_cast<std::size_t>(node) > node_map.size()) continue;
    const int32_t k = node_map[static_cast<std::size_t>(node - 1)];
    if (k < 1 || static_cast<std::size_t>(k) > size) continue;
    const auto s = static_cast<std::size_t>(k - 1);
    // A single point has no extent, so this is a plain inclusive containment test.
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
      // Only the bad corner is skipped and the others still count, unlike in the depth functions
      // above. low and high are extended in place, so the caller has to give them starting values.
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

void depth_range_of_part_outlines(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                  std::span<const int32_t> outlines, std::span<const int32_t> part_display,
                                  const physical_view_state& view, const physical_view_matrix& matrix,
                                  const screen_window& w, depth_range& r) {
  const std::size_t size = std::min({x.size(), y.size(), z.size()});
  const auto project = [&](int32_t node, screen_point& p) {
    if (node < 1 || static_cast<std::size_t>(node) > size) return false;
    const auto s = static_cast<std::size_t>(node - 1);
    p = project_point_to_screen(view, matrix, x[s], y[s], z[s], view.perspective_angle, view.zoom_factor);
    return true;
  };
  const auto take = [&](float d) {
    // This limit is 1.5 rather than the far_depth used by update, so depths that one rejects may
    // be accepted by the other. NaN is refused here too.
    if (!(d < 1.5f)) return;
    r.maximum = std::max(r.maximum, d);
    r.minimum = std::min(r.minimum, d);
  };
  for_each_shown_outline(outlines, part_display, [&](std::span<const int32_t> line) {
    screen_point previous{};
    bool have = false;
    for (const int32_t node : line) {
      screen_point p{};
      if (!project(node, p)) continue;  // a node outside the table is passed over
      // Each segment is tested on its own box, so a long outline adds only the ends of segments
      // near the window. As a skipped node leaves previous in place, nodes 4, 0, 7 are treated as
      // one segment from 4 to 7. An outline with one usable node adds nothing.
      if (have && std::max(p.u, previous.u) >= w.xmin && std::min(p.u, previous.u) <= w.xmax &&
          std::max(p.v, previous.v) >= w.ymin && std::min(p.v, previous.v) <= w.ymax) {
        take(p.depth);
        take(previous.depth);
      }
      previous = p;
      have = true;
    }
  });
}

void set_index_window_scale(index_view_state& view, const std::array<int32_t, 3>& counts) {
  int64_t d2 = 0;
  // Sums the squared index steps along each axis in 64 bits; the scale is then one over the
  // lattice diagonal. Counts 4, 5, 1 give 9 + 16 + 0 = 25, a scale of 0.2 and the centre (2.5, 3,
  // 1). A single point has no diagonal and takes scale 1.
  for (const int32_t n : counts) d2 += int64_t{n - 1} * (n - 1);
  view.index_scale = d2 == 0 ? 1.0f : 1.0f / std::sqrt(static_cast<float>(d2));
  for (std::size_t a = 0; a < 3; ++a) view.index_centre[a] = static_cast<float>(counts[a] + 1) / 2.0f;
}

namespace {

// Lattice point (i, j, k) of the reduced counts, i fastest; -1 outside the arrays.
int64_t lattice_entry(const part_region& p, int32_t i, int32_t j, int32_t k, std::size_t size) {
  // With counts 3 and 4 on the first two axes, point (2, 3, 2) is entry 1 + 3 * (2 + 4 * 1) = 19.
  // Only the final offset is bounded, so each index is expected to lie within its own count.
  const int64_t e = (i - 1) + int64_t{p.count(0)} * ((j - 1) + int64_t{p.count(1)} * (k - 1));
  return e >= 0 && static_cast<std::size_t>(e) < size ? e : -1;
}

// The four corners of face (d, i, j, k) in cyclic order.
std::array<std::array<int32_t, 3>, 4> lattice_face_corners(int32_t d, int32_t i, int32_t j, int32_t k) {
  // Index d stays fixed over the face and the other two step by one. Corners 0 and 2 must be
  // opposite, because the interpolation and the side numbering assume it.
  if (d == 1) return {{{i, j, k}, {i, j + 1, k}, {i, j + 1, k + 1}, {i, j, k + 1}}};
  if (d == 2) return {{{i, j, k}, {i + 1, j, k}, {i + 1, j, k + 1}, {i, j, k + 1}}};
  return {{{i, j, k}, {i + 1, j, k}, {i + 1, j + 1, k}, {i, j + 1, k}}};
}

// The depth of a lattice face at the window centre, along the column
// h = 0.5; false when the centre is not on the face.
bool lattice_face_centre_depth(std::array<float, 4> h, std::array<float, 4> v, std::array<float, 4> z, float& depth) {
  // The arrays are taken by value because they are reordered below. The method is that of
  // quad_depth_at_centre with the axes exchanged: h plays the part of y and v that of x.
  constexpr float flat = 3.16e-18f;
  std::size_t low = 0;
  for (std::size_t c = 1; c < 4; ++c) {
    if (h[c] < h[low] || (h[c] == h[low] && v[c] < v[low])) low = c;
  }
  const auto turn = [low](std::array<float, 4>& a) { std::rotate(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(low), a.end()); };
  turn(h), turn(v), turn(z);
  if (h[1] > h[3] || (h[1] == h[3] && v[3] < v[1])) {
    std::swap(h[1], h[3]);
    std::swap(v[1], v[3]);
    std::swap(z[1], z[3]);
  }
  std::array<line_steps, 4> e;
  // v is passed as the x argument and h as the y argument, so slope means dv/dh and a level side
  // is one where h hardly changes.
  for (std::size_t s = 0; s < 4; ++s) e[s] = setup_line_steps_wire(v[s], h[s], v[(s + 1) % 4], h[(s + 1) % 4]);
  const auto slope = [&](int s) { return e[static_cast<std::size_t>(s - 1)].slope; };
  int first = 0, second = 0;
  // Corner 0 has the smallest h and h[1] <= h[3] at this point, so comparing 0.5 with corners 2, 3
  // and 1 in that order leaves just two sides to cut.
  if (0.5f > h[2]) {
    first = slope(3) > slope(4) ? 3 : 4, second = first == 3 ? 4 : 3;
  } else if (0.5f > h[3]) {
    first = slope(3) > slope(2) ? 3 : 2, second = first == 3 ? 2 : 3;
  } else if (0.5f > h[1]) {
    first = slope(1) < slope(4) ? 2 : 4, second = first == 2 ? 4 : 2;
  } else {
    first = slope(1) < slope(4) ? 1 : 4, second = first == 1 ? 4 : 1;
  }
  const auto crossing = [&](int s) {
    const line_steps& l = e[static_cast<std::size_t>(s - 1)];
    if (l.kind == line_step_kind::shallow) return (0.5f - l.constant) * l.slope;
    if (l.kind == line_step_kind::steep) return l.slope * 0.5f + l.constant;
    return v[static_cast<std::size_t>(s - 1)];
  };
  // Face parameters (s, t) where h = 0.5 meets side `side`; a side along
  // which h does not change takes its middle.
  const auto parameters = [&](int side) -> std::array<float, 2> {
    const bool level = e[static_cast<std::size_t>(side - 1)].kind == line_step_kind::level;
    switch (side) {
      case 1: return {level ? 0.5f : (0.5f - h[0]) / (h[1] - h[0]), 0.0f};
      case 2: return {1.0f, level ? 0.5f : (0.5f - h[1]) / (h[2] - h[1])};
      case 3: return {level ? 0.5f : (h[3] - 0.5f) / (h[3] - h[2]), 1.0f};
      default: return {0.0f, level ? 0.5f : (h[0] - 0.5f) / (h[0] - h[3])};
    }
  };
  float c1 = crossing(first), c2 = crossing(second);
  const float m = std::max(std::fabs(c1), std::fabs(c2));
  // Slopes give only a first guess at the order. A real reversal swaps the crossings with their
  // sides, while one within rounding is averaged so that c1 <= c2 holds below.
  if (c1 - c2 > m * 1.193e-7f) {
    std::swap(c1, c2);
    std::swap(first, second);
  } else if (c1 > c2) {
    c1 = c2 = (c1 + c2) / 2.0f;
  }
  if (!(c1 <= 0.5f && 0.5f <= c2)) return false;
  const std::array<float, 2> p1 = parameters(first), p2 = parameters(second);
  // The crossing nearer the centre weighs more: c1 = 0.4 and c2 = 0.8 give 0.3 / 0.4 = 0.75 for
  // the first side.
  const float wgt = c2 - c1 > flat ? (c2 - 0.5f) / (c2 - c1) : 0.5f;
  const float s = wgt * p1[0] + (1.0f - wgt) * p2[0], t = wgt * p1[1] + (1.0f - wgt) * p2[1];
  depth = (1 - s) * (1 - t) * z[0] + s * (1 - t) * z[1] + s * t * z[2] + (1 - s) * t * z[3];
  return true;
}

}  // namespace

// v comes before h here, while index_lattice_depth_range takes h first. The types are the same, so
// exchanged arguments would compile without complaint.
float part_depth_range(const part_region& part, std::span<const float> v, std::span<const float> h,
                       std::span<const float> z, const region_masks& masks) {
  const std::size_t size = std::min({v.size(), h.size(), z.size()});
  const std::array<int32_t, 3> counts{part.count(0), part.count(1), part.count(2)};
  float near = huge_real, far = -huge_real;
  for (int32_t d = 1; d <= 3; ++d) {
    for_each_mapped_face(part, d, [&](int32_t i, int32_t j, int32_t k) {
      // Returning from the lambda skips just this face; any non-zero mask bit leaves it out.
      if (masks.face_bit(d, d, i, j, k, counts) != 0) return;
      std::array<float, 4> fh{}, fv{}, fz{};
      const auto corners = lattice_face_corners(d, i, j, k);
      for (std::size_t c = 0; c < 4; ++c) {
        const int64_t e = lattice_entry(part, corners[c][0], corners[c][1], corners[c][2], size);
        if (e < 0) return;
        fh[c] = h[static_cast<std::size_t>(e)], fv[c] = v[static_cast<std::size_t>(e)], fz[c] = z[static_cast<std::size_t>(e)];
      }
      const auto [h0, h1] = std::minmax_element(fh.begin(), fh.end());
      const auto [v0, v1] = std::minmax_element(fv.begin(), fv.end());
      // A cheap box test that discards faces away from the centre before the edge work; a face can
      // pass it and still miss the centre.
      if (!(*h1 >= 0.5f && *h0 <= 0.5f && *v1 >= 0.5f && *v0 <= 0.5f)) return;
      float depth = 0;
      if (!lattice_face_centre_depth(fh, fv, fz, depth)) return;
      near = std::min(near, depth);
      far = std::max(far, depth);
    });
  }
  // -huge_real tells the caller that no face lies under the centre. Otherwise the result is the
  // middle of the range, so 0.2 and 0.6 give 0.4, capped at far_depth.
  if (near >= huge_real) return -huge_real;
  return std::min((near + far) / 2.0f, far_depth);
}

void index_lattice_depth_range(const part_region& part, std::span<const float> h, std::span<const float> v,
                               std::span<const float> z, const screen_window& w, const region_masks& masks,
                               float& near, float& scale) {
  const std::size_t size = std::min({v.size(), h.size(), z.size()});
  const std::array<int32_t, 3> counts{part.count(0), part.count(1), part.count(2)};
  float lo = huge_real, hi = -huge_real;
  const auto take = [&](std::span<const std::array<int32_t, 3>> points) {
    float h0 = huge_real, h1 = -huge_real, v0 = huge_real, v1 = -huge_real, z0 = huge_real, z1 = -huge_real;
    for (const auto& c : points) {
      const int64_t e = lattice_entry(part, c[0], c[1], c[2], size);
      // A point outside the arrays drops the whole face or edge before lo and hi are touched.
      if (e < 0) return;
      const auto x = static_cast<std::size_t>(e);
      h0 = std::min(h0, h[x]), h1 = std::max(h1, h[x]), v0 = std::min(v0, v[x]), v1 = std::max(v1, v[x]);
      z0 = std::min(z0, z[x]), z1 = std::max(z1, z[x]);
    }
    if (h1 < w.xmin || h0 > w.xmax || v1 < w.ymin || v0 > w.ymax) return;
    hi = std::max(hi, z1);
    lo = std::min(lo, z0);
  };
  for (int32_t d = 1; d <= 3; ++d) {
    for_each_mapped_face(part, d, [&](int32_t i, int32_t j, int32_t k) {
      // A face whose first bit is set still counts if the bit of set d + 3 is not 0.
      if (masks.face_bit(d, d, i, j, k, counts) == 1 && masks.face_bit(d + 3, d, i, j, k, counts) == 0) return;
      const auto corners = lattice_face_corners(d, i, j, k);
      take(corners);
    });
  }
  for (int32_t d = 1; d <= 3; ++d) {
    for_each_mapped_edge(part, d, [&](int32_t i, int32_t j, int32_t k) {
      // Edges work the other way round from faces: an edge counts only when its bit is set.
      if (masks.edge_bit(d, d, i, j, k, counts) != 1) return;
      std::array<std::array<int32_t, 3>, 2> ends{{{i, j, k}, {i, j, k}}};
      // The second end lies one step along axis d, so for d = 2 the edge at (3, 4, 1) ends at (3,
      // 5, 1).
      ++ends[1][static_cast<std::size_t>(d - 1)];
      take(ends);
    });
  }
  const float range = hi - lo;
  // Half a percent is added at both ends, and scale spreads the padded range over 32762 steps from
  // near. For lo = 0.2 and hi = 0.6, near is 0.198 and scale 32762 / 0.404, about 81094. A flat
  // range, or one where nothing was taken and hi - lo is negative, uses the fixed values below and
  // so avoids a division by zero.
  if (range > 3.16e-18f) {
    near = lo - 0.005f * range;
    scale = 32762.0f / ((hi + 0.005f * range) - near);
  } else {
    near = 0.0f;
    scale = 32599.006f;
  }
}

}  // namespace hf::graphics
