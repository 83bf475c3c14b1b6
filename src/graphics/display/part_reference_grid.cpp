// Reference grid and node projection of the part pictures.
#include "graphics/display/part_reference_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "graphics/view/reference_grid.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace part_reference_grid_detail {

using index3 = std::array<int32_t, 3>;

// Finds the nodes of a part that its attributes and liveness show, and projects them into the
// caller's arrays beside a reference box with ticks. The walk takes reduced corners, edges, faces
// and blocks in turn and passes full node numbers to a callback. An entity reports just the nodes
// strictly inside it, so the nodes on its border are left to the lower entities that own them.
// Both builders prepare the grid and the view matrix before the walk, because their callbacks
// project through that matrix. Array entries of nodes that are not shown keep their old values.
struct node_walk {
  const part_grid_nodes& p;
  const std::function<void(int64_t)>& shown;
  index3 r, n;

  int32_t map(std::size_t a, int32_t reduced) const {
    const auto& m = p.live.space.reduced_index_maps[a];
    // The limit is r, not the count in the space, so a plane walk that sets r[2] to 1 is confined
    // to the first K entry.
    if (reduced < 1 || reduced > r[a] || static_cast<std::size_t>(reduced) > m.size()) return 0;
    return std::abs(m[static_cast<std::size_t>(reduced - 1)]);
  }
  int64_t node(const index3& f) const { return f[0] + int64_t{n[0]} * ((f[1] - 1) + int64_t{n[1]} * (f[2] - 1)); }

  // The nodes strictly inside the entity at reduced c spanning one step in
  // the directions of `spans`; false when a map entry it touches is 0.
  void interior(const index3& c, const std::array<bool, 3>& spans) {
    index3 lo, hi;
    for (std::size_t a = 0; a < 3; ++a) {
      lo[a] = map(a, c[a]);
      if (lo[a] == 0) return;
      hi[a] = lo[a];
      if (spans[a]) {
        const int32_t next = map(a, c[a] + 1);
        if (next == 0) return;
        // Both end nodes are excluded. Map entries 5 and 9 leave 6, 7 and 8; neighbouring entries
        // 5 and 6 give lo = 6 and hi = 5, so the loops below do nothing.
        ++lo[a];
        hi[a] = next - 1;
      }
      if (lo[a] < 1 || hi[a] > n[a]) return;  // a map beyond the full counts shows nothing
    }
    index3 f;
    for (f[2] = lo[2]; f[2] <= hi[2]; ++f[2])
      for (f[1] = lo[1]; f[1] <= hi[1]; ++f[1])
        for (f[0] = lo[0]; f[0] <= hi[0]; ++f[0]) shown(node(f));
  }
  bool mapped(const index3& c, const std::array<bool, 3>& spans) const {
    for (std::size_t a = 0; a < 3; ++a)
      if (map(a, c[a]) == 0 || (spans[a] && map(a, c[a] + 1) == 0)) return false;
    return true;
  }

  template <class F>
  void loop(const std::array<bool, 3>& spans, F&& f) {
    // An entity that spans a direction needs the next reduced index as well, so it stops one short
    // there. Counts 4, 3, 2 give 3 * 2 * 1 = 6 blocks.
    const auto last = [&](std::size_t a) { return spans[a] ? r[a] - 1 : r[a]; };
    for (int32_t k = 1; k <= last(2); ++k)
      for (int32_t j = 1; j <= last(1); ++j)
        for (int32_t i = 1; i <= last(0); ++i) f(index3{i, j, k});
  }

  void run(bool planar) {
    const part::live_test_context& l = p.live;
    // Filled by the attribute calls but not used; the walk decides on their return values.
    int32_t code = 0;
    loop({false, false, false}, [&](const index3& c) {
      // Checked ahead of the attribute and liveness calls, so those see only entities whose
      // reduced indices all have a map entry.
      if (!mapped(c, {false, false, false})) return;
      if (p.attributes.corner_attribute_code(c[0], c[1], c[2], code) == 0) return;
      if (part::node_is_live(l, c[0], c[1], c[2]) == 0) return;
      interior(c, {false, false, false});
    });
    // In the plane just the I- and J-edges are walked, and further down the K-faces alone.
    for (int32_t d = 1; d <= (planar ? 2 : 3); ++d) {
      std::array<bool, 3> spans{false, false, false};
      spans[static_cast<std::size_t>(d - 1)] = true;
      loop(spans, [&](const index3& c) {
        if (!mapped(c, spans) || p.attributes.edge_attribute_set(d, c[0], c[1], c[2], code) == 0) return;
        const int32_t live = d == 1   ? part::i_edge_is_live(l, c[0], c[0] + 1, c[1], c[2])
                             : d == 2 ? part::j_edge_is_live(l, c[0], c[1], c[1] + 1, c[2])
                                      : part::k_edge_is_live(l, c[0], c[1], c[2], c[2] + 1);
        if (live != 0) interior(c, spans);
      });
    }
    for (int32_t d = planar ? 3 : 1; d <= 3; ++d) {
      std::array<bool, 3> spans{true, true, true};
      spans[static_cast<std::size_t>(d - 1)] = false;
      loop(spans, [&](const index3& c) {
        if (!mapped(c, spans) || p.attributes.face_attribute_code(d, c[0], c[1], c[2], code) == 0) return;
        // The fixed index comes first in the J- and K-face tests as well, so c is reordered for
        // them.
        const int32_t live = d == 1   ? part::i_face_is_live(l, c[0], c[1], c[2], c[1] + 1, c[2] + 1)
                             : d == 2 ? part::j_face_is_live(l, c[1], c[0], c[2], c[0] + 1, c[2] + 1)
                                      : part::k_face_is_live(l, c[2], c[0], c[1], c[0] + 1, c[1] + 1);
        if (live != 0) interior(c, spans);
      });
    }
    if (planar) return;
    loop({true, true, true}, [&](const index3& c) {
      if (!mapped(c, {true, true, true}) || p.attributes.block_attribute_bit(c[0], c[1], c[2]) == 0) return;
      if (part::block_is_live(l, c[0], c[1], c[2], c[0] + 1, c[1] + 1, c[2] + 1) == 0) return;
      interior(c, {true, true, true});
    });
  }
};

}  // namespace part_reference_grid_detail

void visit_shown_part_nodes(const part_grid_nodes& nodes, bool planar, const std::function<void(int64_t n)>& shown) {
  using namespace part_reference_grid_detail;
  index3 r = nodes.live.space.reduced_index_counts;
  // With the full K count also set to 1 below, reduced K = 1 has to map to full index 1; another
  // entry fails the range check in interior and shows nothing.
  if (planar) r[2] = 1;
  node_walk w{nodes, shown, r, {nodes.live.ni, nodes.live.nj, planar ? 1 : nodes.live.nk}};
  w.run(planar);
}

std::array<float, 3> part_node_point(const part_grid_nodes& nodes, int64_t n) {
  using namespace part_reference_grid_detail;
  const auto at = [&](std::span<const float> a) {
    // A node number outside an array reads as 0 for that coordinate, so a missing z leaves the
    // point in the plane z = 0.
    return n >= 1 && n <= static_cast<int64_t>(a.size()) ? a[static_cast<std::size_t>(n - 1)] : 0.0f;
  };
  const float a = at(nodes.x), b = at(nodes.y), c = at(nodes.z), f = nodes.degrees_to_radians;
  // Radius, angle in degrees and height: 2, 90, 5 becomes about (0, 2, 5).
  if (nodes.coordinate_kind == 2) return {a * std::cos(b * f), a * std::sin(b * f), c};
  if (nodes.coordinate_kind == 3) {
    // Here c is the elevation above the xy plane, not the angle from the z axis: 2, 0, 90 becomes
    // about (0, 0, 2).
    return {a * std::cos(b * f) * std::cos(c * f), a * std::sin(b * f) * std::cos(c * f), a * std::sin(c * f)};
  }
  return {a, b, c};
}

void build_part_reference_grid(const physical_view_state& view, physical_view_matrix& matrix,
                               prepared_picture& picture, const part_grid_nodes& nodes, std::span<float> v,
                               std::span<float> u, std::span<float> w) {
  using namespace part_reference_grid_detail;
  // The box, ticks, matrix and depth words as for the merged model, with
  // no merged nodes.
  build_reference_grid(view, matrix, picture, {}, {}, {}, {});
  const bool shift = view.shift_mode == 1;
  visit_shown_part_nodes(nodes, false, [&](int64_t n) {
    // All three arrays must reach node n before one of them is written, so u, v and w stay in
    // step.
    if (n < 1 || n > static_cast<int64_t>(u.size()) || n > static_cast<int64_t>(v.size()) ||
        n > static_cast<int64_t>(w.size())) {
      return;
    }
    const std::array<float, 3> q = part_node_point(nodes, n);
    const screen_point s = project_point_to_screen(view, matrix, q[0], q[1], q[2], view.perspective_angle, view.zoom_factor);
    const auto k = static_cast<std::size_t>(n - 1);
    u[k] = s.u - (shift ? view.screen_shift[0] : 0.0f);
    v[k] = s.v - (shift ? view.screen_shift[1] : 0.0f);
    w[k] = s.depth;
  });
}

}  // namespace hf::graphics

namespace hf::graphics {
namespace part_reference_grid_2d_detail {

// The flat-axis test and margin of the model's reference box.
float box_margin(float low, float high, float margin, float axis_scale) {
  // Equal ends count as flat, two zeros included, and so does NaN because the comparison is
  // negated. 100 and 100.0001 are flat too: they differ by 0.0001, against a limit of 0.0002.
  const bool flat = !(std::fabs(high - low) > 1e-6f * (std::fabs(low) + std::fabs(high)));
  return flat ? 0.0f : margin / axis_scale;
}

}  // namespace part_reference_grid_2d_detail

void build_part_reference_grid_2d(const physical_view_state& view, physical_view_matrix& matrix,
                                  prepared_picture& picture, const part_grid_nodes& nodes, std::span<float> v,
                                  std::span<float> u) {
  namespace d = part_reference_grid_2d_detail;
  reference_grid_table& g = picture.grid;
  const std::array<float, 2> low{view.model_extent[0], view.model_extent[1]};
  const std::array<float, 2> high{view.model_extent[3], view.model_extent[4]};
  choose_grid_tick_spacing_2d(low, high, g);

  const float range = std::max(high[0] - low[0], high[1] - low[1]);
  // The margin is 0.4 percent of the larger range, capped at 0.02: a range of 3 gives 0.012, a
  // range of 10 gives 0.02 instead of 0.04.
  const float margin = 0.004f * range >= 0.02f ? 0.02f : 0.004f * range;
  std::array<float, 2> lo{}, hi{}, half{};
  for (std::size_t a = 0; a < 2; ++a) {
    const float o = d::box_margin(low[a], high[a], margin, view.axis_scales[a]);
    lo[a] = low[a] - o;
    hi[a] = high[a] + o;
    // Half a tick stroke in model units. Multiplied by the axis scale, view scale and zoom it
    // comes back to 0.01, so ticks do not grow with the zoom.
    half[a] = 0.01f / (view.axis_scales[a] * view.model_to_view_scale * view.zoom_factor);
  }
  std::size_t n = 0;
  const auto put = [&](float px, float py) {
    // Points beyond the table are dropped and not counted, so the projection loop further down
    // stays within what was stored.
    if (n >= g.x.size()) return;
    g.x[n] = px;
    g.y[n] = py;
    ++n;
  };
  // The box goes round from its lower right corner as points 1 to 4; the tick points follow, four
  // for each tick.
  put(hi[0], lo[1]);
  put(hi[0], hi[1]);
  put(lo[0], hi[1]);
  put(lo[0], lo[1]);
  g.tick_group_count = 0;
  const float unit = std::pow(10.0f, g.tick_exponent);
  for (std::size_t a = 0; a < 2; ++a) {
    const std::size_t b = 1 - a;  // the axis the strokes run along
    const int32_t count = std::clamp(g.tick_counts[a], 0, max_ticks_per_axis);
    for (int32_t k = 0; k < count; ++k) {
      // Tick values are whole numbers in units of the power of ten: 25 with exponent -1 lies at
      // 2.5.
      const float t = static_cast<float>(g.tick_values[a][static_cast<std::size_t>(k)]) * unit;
      std::array<float, 2> p{};
      p[a] = t;
      for (const bool high_face : {false, true}) {
        // Each tick crosses both opposite box sides, its stroke starting outside and ending
        // inside. With lo = 0 and half = 0.1 the low stroke runs from -0.1 to 0.1.
        p[b] = high_face ? hi[b] + half[b] : lo[b] - half[b];
        put(p[0], p[1]);
        p[b] = high_face ? hi[b] - half[b] : lo[b] + half[b];
        put(p[0], p[1]);
      }
      ++g.tick_group_count;
    }
  }

  // The plan mapping: no rotation, perspective or depth.
  matrix.transformed_centre[0] = view.axis_scales[0] * view.model_to_view_scale * view.rotation_centre[0];
  matrix.transformed_centre[1] = view.axis_scales[1] * view.model_to_view_scale * view.rotation_centre[1];
  matrix.centre = {view.rotation_centre[0], view.rotation_centre[1], 0.0};
  // Converts the grid in place: up to here x and y hold model coordinates, afterwards screen
  // positions. The centres must be set first, as the projection is given the matrix.
  for (std::size_t k = 0; k < n; ++k) {
    const screen_point s = project_point_2d_to_screen(view, matrix, g.x[k], g.y[k], view.zoom_factor);
    g.x[k] = s.u;
    g.y[k] = s.v;
  }
  visit_shown_part_nodes(nodes, true, [&](int64_t node) {
    if (node < 1 || node > static_cast<int64_t>(u.size()) || node > static_cast<int64_t>(v.size())) return;
    const auto i = static_cast<std::size_t>(node - 1);
    const auto at = [&](std::span<const float> c) { return i < c.size() ? c[i] : 0.0f; };
    float x = at(nodes.x), y = at(nodes.y);
    // Polar coordinates are turned into x and y before projection: radius 2 at 90 degrees becomes
    // about (0, 2).
    if (nodes.coordinate_kind == 2) {
      const float r = x, theta = y * nodes.degrees_to_radians;
      x = r * std::cos(theta);
      y = r * std::sin(theta);
    }
    const screen_point s = project_point_2d_to_screen(view, matrix, x, y, view.zoom_factor);
    u[i] = s.u;
    v[i] = s.v;
  });
}

}  // namespace hf::graphics
