// Flagged points as the fit tests, the reference dumps and the fit driver
// load them: slot 128 of a work space made to hold them, every point a
// surface point, flag bits 1, 2, 4, 8 putting it on boundaries 1-4.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/fitting/point_set_record.h"
#include "run/work_space/work_space.h"
#include "run/work_space/ws_slots.h"

namespace hf::geometry::fit_test {

struct flagged_point {
  float x, y, z;
  int flag;
};

// False when the work space cannot hold the points.
[[nodiscard]] inline bool load_flagged_points(run::work_space& ws, const std::vector<flagged_point>& points) {
  const auto n = static_cast<int64_t>(points.size());
  if (!ws.resize_ws_array(run::ws_slot::point_sets, point_set_words(n))) return false;
  auto words = ws.array(run::ws_slot::point_sets);
  words[0] = 0;
  words[1] = 0;
  point_set_record set{words};
  resize_point_set(set, n);
  for (int64_t i = 1; i <= n; ++i) {
    const flagged_point& p = points[static_cast<size_t>(i - 1)];
    set.set_coordinate(0, i, p.x);
    set.set_coordinate(1, i, p.y);
    set.set_coordinate(2, i, p.z);
    set.set_bit(point_bits::in_surface, i, true);
    for (int b = 0; b < 4; ++b)
      if (p.flag & (1 << b)) set.set_bit(point_bits::on_boundary_1 + b, i, true);
  }
  return true;
}

}  // namespace hf::geometry::fit_test
