// The point set of ws_slot::point_sets as the panel keeps it: the opening rule,
// the room for n points plus the tail, and the folding of coincident points
// after a point file is loaded.
#include "ui/point_sets/point_set_store.h"

#include <algorithm>
#include <vector>

#include "merge/tolerance/bucket_grid.h"
#include "run/work_space/work_space.h"

namespace hf::ui {

namespace point_set_store_detail {

// Coincident points: closer than this fraction of the points' enlarged box.
constexpr float coincident_point_tolerance = 1.0e-10f;

}  // namespace point_set_store_detail

geometry::point_set_record point_set_view(run::work_space& ws) {
  return geometry::point_set_record{ws.array(run::ws_slot::point_sets)};
}

bool empty_point_set_on_open(run::work_space& ws) {
  const run::ws_slot slot = run::ws_slot::point_sets;
  if (ws.get_ws_array_length(slot) <= 1 && !ws.resize_ws_array(slot, geometry::point_set_default_words)) return false;
  if (ws.get_ws_array_length(slot) < 2 && !ws.resize_ws_array(slot, 2)) return false;
  std::span<int32_t> w = ws.array(slot);
  w[0] = 0;
  w[1] = 0;
  return true;
}

bool make_room_for_points(run::work_space& ws, int64_t n) { return geometry::make_point_set_room(ws, n); }

bool change_point_count(run::work_space& ws, int64_t m) {
  if (m == 0) return true;
  const int64_t n = point_set_view(ws).point_count();
  if (m > 0 && !make_room_for_points(ws, n + m)) return false;
  geometry::resize_point_set(point_set_view(ws), std::max(m, -n));
  return true;
}

int32_t merge_coincident_points(run::work_space& ws, int32_t n) {
  geometry::point_set_record rec = point_set_view(ws);
  n = std::clamp(n, 0, rec.point_count());
  if (n < 2) return 0;
  const auto count = static_cast<size_t>(n);
  // The scratch of the bucket grid lives in private arrays of N + 2 words.
  std::vector<float> x(count), y(count), z(count);
  for (int32_t i = 1; i <= n; ++i) {
    x[static_cast<size_t>(i - 1)] = rec.coordinate(0, i);
    y[static_cast<size_t>(i - 1)] = rec.coordinate(1, i);
    z[static_cast<size_t>(i - 1)] = rec.coordinate(2, i);
  }
  std::vector<int32_t> number(count + 2), list(count + 2), rep(count + 2), ends(count + 2);
  int32_t classes = 0;
  if (merge::build_point_bucket_grid(x, y, z, number, list, rep, ends, classes,
                                      point_set_store_detail::coincident_point_tolerance) !=
      merge::bucket_status::numbered)
    return 0;
  if (classes >= n) return 0;

  namespace pb = geometry::point_bits;
  constexpr int32_t copied_arrays[] = {pb::in_surface, pb::on_boundary_1, pb::on_boundary_1 + 1,
                                       pb::on_boundary_1 + 2, pb::on_boundary_1 + 3};
  int32_t c = 1;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = number[static_cast<size_t>(i - 1)];
    if (k == c) {
      if (i != c) {
        for (int axis = 0; axis < 3; ++axis) rec.set_coordinate(axis, c, rec.coordinate(axis, i));
        for (int32_t a : copied_arrays) rec.set_bit(a, c, rec.bit(a, i));
      }
      ++c;
    } else if (k >= 1 && k < c) {
      // A later member of class k: its boundary bits join the first member's.
      for (int32_t b = 0; b < 4; ++b) {
        const int32_t a = pb::on_boundary_1 + b;
        if (rec.bit(a, i)) rec.set_bit(a, k, true);
      }
    }
  }
  return n - c + 1;
}

}  // namespace hf::ui
