// The blended surfaces (blend3, blend4): corners where the curves come
// nearest to each other, each curve cut between its two corners to a side
// of a four-sided patch, the opposite sides resampled at common arc
// lengths, and the patch filled by a Coons blend of its sides.
#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/surfaces/boundary_grid.h"
#include "geometry/surfaces/curve_built_surfaces.h"
#include "geometry/surfaces/curve_pairing.h"
#include "run/input/prompted_readers.h"
#include "run/utilities/polyline_geometry.h"

namespace hf::geometry {
namespace {

constexpr std::array<std::string_view, 4> curve_prompts{
    " first 3D curve definition number:", " second 3D curve definition number:",
    " third 3D curve definition number:", " fourth 3D curve definition number:"};

// Closest pairs of curves j and k (from 0), kept for both orders.
struct pair_table {
  std::array<std::array<closest_pair, 4>, 4> pairs{};
  void set(int j, int k, const closest_pair& c) {
    pairs[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = c;
    closest_pair swapped = c;
    std::swap(swapped.a, swapped.b);
    pairs[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = swapped;
  }
  // The position on curve j of the corner of curves j and k.
  const polyline_point& on(int j, int k) const {
    return pairs[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)].a;
  }
  float distance(int j, int k) const { return pairs[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)].distance; }
  point3f corner(int j, int k) const {
    const closest_pair& c = pairs[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
    return {0.5f * (c.a.point[0] + c.b.point[0]), 0.5f * (c.a.point[1] + c.b.point[1]),
            0.5f * (c.a.point[2] + c.b.point[2])};
  }
};

void find_pairs(const std::array<std::vector<float>, 4>& curves, int count, pair_table& t) {
  static constexpr std::array<std::array<int, 2>, 6> order{{{0, 1}, {0, 2}, {1, 2}, {1, 3}, {0, 3}, {2, 3}}};
  closest_pair_scratch scratch;  // one for all the searches
  for (const auto& [j, k] : order) {
    if (k >= count) continue;
    t.set(j, k, closest_points_of_polylines(curves[static_cast<std::size_t>(j)], curves[static_cast<std::size_t>(k)],
                                            scratch));
  }
}

void push(std::vector<float>& side, const point3f& p) { side.insert(side.end(), p.begin(), p.end()); }

// A side: the start corner, the points of the curve between its positions
// `from` and `to`, and the end corner.
std::vector<float> cut_side(const std::vector<float>& curve, const polyline_point& from, const point3f& start,
                            const polyline_point& to, const point3f& end) {
  std::vector<float> side;
  push(side, start);
  const auto vertex = [&curve](int32_t k) {
    const std::size_t i = static_cast<std::size_t>(3 * (k - 1));
    return point3f{curve[i], curve[i + 1], curve[i + 2]};
  };
  const int32_t s0 = from.segment, s1 = to.segment;
  if (s0 < s1 || (s0 == s1 && from.s <= to.s)) {
    const int32_t last = to.s == 0.0f ? s1 - 1 : s1;
    for (int32_t k = s0 + 1; k <= last; ++k) push(side, vertex(k));
  } else {
    const int32_t top = from.s == 0.0f ? s0 - 1 : s0;
    for (int32_t k = top; k >= s1 + 1; --k) push(side, vertex(k));
  }
  push(side, end);
  return side;
}

std::vector<float> row_points(const std::vector<blend_row>& rows, bool first) {
  std::vector<float> out;
  out.reserve(3 * rows.size());
  for (const blend_row& r : rows) push(out, first ? r.a : r.b);
  return out;
}

}  // namespace

void define_blend_surface(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  const int count = call.kind == 4 ? 4 : 3;
  std::array<int32_t, 4> numbers{};
  for (int k = 0; k < count; ++k) {
    if (!run::read_integer_value(ctx.io, curve_prompts[static_cast<std::size_t>(k)], numbers[static_cast<std::size_t>(k)])) return;
    if (!check_3d_curve_number(ctx, call, numbers[static_cast<std::size_t>(k)], k == 0 ? 2 : 1)) return;
  }
  std::array<std::vector<float>, 4> curves;
  for (int k = 0; k < count; ++k) curves[static_cast<std::size_t>(k)] = curve_3d_copy(ctx, numbers[static_cast<std::size_t>(k)]);

  // The geometry works about the centre of the curves' boxes.
  point3f low{undefined_value, undefined_value, undefined_value}, high{-undefined_value, -undefined_value, -undefined_value};
  for (int k = 0; k < count; ++k) {
    const std::vector<float>& c = curves[static_cast<std::size_t>(k)];
    for (std::size_t w = 0; w < c.size(); ++w) {
      low[w % 3] = std::min(low[w % 3], c[w]);
      high[w % 3] = std::max(high[w % 3], c[w]);
    }
  }
  point3f centre{};
  for (std::size_t a = 0; a < 3; ++a) centre[a] = 0.5f * (low[a] + high[a]);
  for (int k = 0; k < count; ++k) {
    std::vector<float>& c = curves[static_cast<std::size_t>(k)];
    for (std::size_t w = 0; w < c.size(); ++w) c[w] -= centre[w % 3];
  }

  pair_table pairs;
  find_pairs(curves, count, pairs);
  if (count == 4) {
    // The loop order with the shortest gaps: 1-2-3-4, 1-2-4-3 or 1-3-2-4.
    const float s1 = pairs.distance(0, 1) + pairs.distance(1, 2) + pairs.distance(2, 3) + pairs.distance(0, 3);
    const float s2 = pairs.distance(0, 1) + pairs.distance(1, 3) + pairs.distance(2, 3) + pairs.distance(0, 2);
    const float s3 = pairs.distance(0, 2) + pairs.distance(1, 2) + pairs.distance(1, 3) + pairs.distance(0, 3);
    const float least = std::min({s1, s2, s3});
    bool exchanged = true;
    if (s2 == least) std::swap(curves[2], curves[3]);
    else if (s3 == least) std::swap(curves[1], curves[2]);
    else exchanged = false;
    if (exchanged) find_pairs(curves, count, pairs);
  }

  // Sides A (curve 1), B (curve 2), C (curve 3) and D (curve 4, or the
  // corner of curves 1 and 3 twice).
  const int d_start = count == 4 ? 3 : 2;  // the curve A and C start from
  const point3f a_start = pairs.corner(0, d_start), c12 = pairs.corner(0, 1), c23 = pairs.corner(1, 2);
  const point3f c_start = count == 4 ? pairs.corner(2, 3) : pairs.corner(0, 2);
  const std::vector<float> side_a = cut_side(curves[0], pairs.on(0, d_start), a_start, pairs.on(0, 1), c12);
  const std::vector<float> side_b = cut_side(curves[1], pairs.on(1, 0), c12, pairs.on(1, 2), c23);
  const std::vector<float> side_c =
      cut_side(curves[2], pairs.on(2, count == 4 ? 3 : 0), c_start, pairs.on(2, 1), c23);
  std::vector<float> side_d;
  if (count == 4) {
    side_d = cut_side(curves[3], pairs.on(3, 0), a_start, pairs.on(3, 2), c_start);
  } else {
    push(side_d, a_start);
    push(side_d, a_start);
  }
  const float la = run::polyline_length_3d(std::span<const float>(side_a));
  const float lb = run::polyline_length_3d(std::span<const float>(side_b));
  const float lc = run::polyline_length_3d(std::span<const float>(side_c));
  const float ld = run::polyline_length_3d(std::span<const float>(side_d));

  for (int w = 1; w <= 20; ++w) ctx.current.word(w) = 0.0f;
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  ctx.current.set_type(surface_type::blend);
  if (call.mode != 1) {
    call.status = reader_status::complete;
    return;
  }

  const std::vector<blend_row> across = fill_blend_rows(side_a, la, side_c, lc);
  const std::vector<blend_row> along = fill_blend_rows(side_b, lb, side_d, ld);
  const std::vector<float> a2 = row_points(across, true), c2 = row_points(across, false);
  const std::vector<float> b2 = row_points(along, true), d2 = row_points(along, false);
  const int32_t nu = static_cast<int32_t>(across.size()), nv = static_cast<int32_t>(along.size());
  // The patch is put back about the centre first, so that the definition's
  // transformation gives M p + T as for every other type.
  surface_transformation back = identity_transformation;
  for (std::size_t a = 0; a < 3; ++a) back[a] = centre[a];
  surface_grid_points grid;
  (void)coons_grid_from_boundaries(a2, b2, c2, d2, nu, nv, back, grid);
  finish_unplaced_surface(ctx, call, grid, t, static_cast<std::size_t>(3 + nu + nv));
}

}  // namespace hf::geometry
