// Surface points of the Eulerian grid: two passes over the point records of
// the shell record file, the merge of coincident points, and the move of
// the points that sit on grid nodes.
#include "merge/eulerian/eulerian_points.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "merge/tolerance/bucket_grid.h"

namespace hf::merge {
namespace eulerian_detail {

bool is_point_record(const run::shell_record& r) {
  return std::find(std::begin(eulerian_point_codes), std::end(eulerian_point_codes), r[4]) !=
         std::end(eulerian_point_codes);
}

float real_word(const run::shell_record& r, int word) { return std::bit_cast<float>(r[static_cast<std::size_t>(word - 1)]); }

// Calls visit(record) for each point record among the first
// shell_record_count records, in order; 0 or the status of a failed read.
template <typename Visit>
int for_each_point_record(run::run_context& rc, Visit&& visit) {
  auto& file = rc.scratch.shells;
  file.rewind();
  const int32_t count = std::min(rc.counts.shell_record_count, file.size());
  for (int32_t n = 0; n < count; ++n) {
    run::shell_record r{};
    if (const int status = file.read_next(r); status != run::io_ok) return status;
    if (is_point_record(r)) visit(r);
  }
  file.rewind();
  return run::io_ok;
}

// The point and vector a grid node is left by: along each component whose
// vector value is not negligible, by the distance against its sign.
void leave_grid_node(eulerian_point_set& s, std::size_t i, float d) {
  const std::array<float, 3> p{s.x[i], s.y[i], s.z[i]};
  const std::array<float, 3> v{s.vx[i], s.vy[i], s.vz[i]};
  bool moved = false;
  for (std::size_t c = 0; c < 3; ++c) {
    if (!(std::fabs(v[c]) > eulerian_vector_threshold)) continue;
    std::array<float, 3> q = p;
    q[c] = p[c] - std::copysign(d, v[c]);
    if (!moved) {
      s.x[i] = q[0];
      s.y[i] = q[1];
      s.z[i] = q[2];
      moved = true;
      continue;
    }
    s.x.push_back(q[0]);
    s.y.push_back(q[1]);
    s.z.push_back(q[2]);
    s.vx.push_back(v[0]);
    s.vy.push_back(v[1]);
    s.vz.push_back(v[2]);
  }
}

// Scans the grid lines for distinct point i in the order z, y, x: a line
// beyond its tolerance is passed over, and the scan of a direction ends at
// the first such line above the coordinate. A point equal to a grid node
// leaves it; the scan goes on with the moved coordinates.
void move_off_grid_nodes(const eulerian_grid_lines& grid, const eulerian_offsets& off, eulerian_point_set& s,
                         std::size_t i) {
  const auto near = [&](std::size_t axis, float line, float value, bool& past) {
    past = false;
    if (std::fabs(value - line) <= off.tolerance[axis]) return true;
    past = line > value;
    return false;
  };
  bool past = false;
  for (const float zl : grid.lines[2]) {
    if (!near(2, zl, s.z[i], past)) {
      if (past) break;
      continue;
    }
    for (const float yl : grid.lines[1]) {
      if (!near(1, yl, s.y[i], past)) {
        if (past) break;
        continue;
      }
      for (const float xl : grid.lines[0]) {
        if (!near(0, xl, s.x[i], past)) {
          if (past) break;
          continue;
        }
        if (s.x[i] == xl && s.y[i] == yl && s.z[i] == zl) leave_grid_node(s, i, off.distance);
      }
    }
  }
}

}  // namespace eulerian_detail

eulerian_offsets eulerian_grid_offsets(const eulerian_grid_lines& grid) {
  eulerian_offsets off;
  double diagonal = 0.0;
  float scale = 0.0f;
  std::array<float, 3> coordinate_scale{};
  for (std::size_t a = 0; a < 3; ++a) {
    const std::vector<float>& l = grid.lines[a];
    if (l.empty()) continue;
    // A single line has no spacing.
    const double spacing = l.size() < 2 ? 0.0 : (double{l.back()} - l.front()) / static_cast<double>(l.size() - 1);
    diagonal += spacing * spacing;
    coordinate_scale[a] = eulerian_coordinate_factor * std::max(std::fabs(l.front()), std::fabs(l.back()));
    scale = std::max(scale, coordinate_scale[a]);
  }
  const float d0 = diagonal > 0.0 ? eulerian_offset_factor * static_cast<float>(std::sqrt(diagonal)) : 0.0f;
  off.distance = std::max(d0, scale);
  for (std::size_t a = 0; a < 3; ++a) off.tolerance[a] = eulerian_matching_factor * coordinate_scale[a];
  return off;
}

int prepare_eulerian_points(run::run_context& rc, const eulerian_grid_lines& grid, eulerian_point_set& s) {
  using namespace eulerian_detail;
  s = eulerian_point_set{};
  std::vector<float> x, y, z;
  if (const int status = for_each_point_record(rc, [&](const run::shell_record& r) {
        x.push_back(real_word(r, 6));
        y.push_back(real_word(r, 7));
        z.push_back(real_word(r, 8));
      });
      status != run::io_ok) {
    return status;
  }
  const std::size_t n = x.size();
  if (n == 0) return run::io_ok;
  s.distinct_number.assign(n, 0);
  std::vector<int32_t> list(n), rep(n), ends(n + 1);
  int32_t distinct = 0;
  if (build_point_bucket_grid(x, y, z, s.distinct_number, list, rep, ends, distinct, eulerian_merge_tolerance) !=
      bucket_status::numbered) {
    return run::io_ok;  // the arrays are sized for every point
  }
  const auto d = static_cast<std::size_t>(distinct);
  for (std::vector<float>* a : {&s.x, &s.y, &s.z, &s.vx, &s.vy, &s.vz, &s.record_count}) a->assign(d, 0.0f);

  std::size_t k = 0;
  if (const int status = for_each_point_record(rc, [&](const run::shell_record& r) {
        if (k >= n) return;
        const auto p = static_cast<std::size_t>(s.distinct_number[k++] - 1);
        const std::array<float, 3> point{real_word(r, 6), real_word(r, 7), real_word(r, 8)};
        const std::array<float, 3> vector{real_word(r, 9), real_word(r, 10), real_word(r, 11)};
        if (s.record_count[p] == 0.0f) {
          s.x[p] = point[0];
          s.y[p] = point[1];
          s.z[p] = point[2];
          s.vx[p] = vector[0];
          s.vy[p] = vector[1];
          s.vz[p] = vector[2];
          s.record_count[p] = 1.0f;
          return;
        }
        s.vx[p] += vector[0];
        s.vy[p] += vector[1];
        s.vz[p] += vector[2];
        s.record_count[p] += 1.0f;
        // The coordinate the code names stays as first met.
        if (r[4] != -20) s.x[p] = point[0];
        if (r[4] != -21) s.y[p] = point[1];
        if (r[4] != -22) s.z[p] = point[2];
      });
      status != run::io_ok) {
    return status;
  }

  for (std::size_t p = 0; p < d; ++p) {
    if (!(s.record_count[p] > 1.0f)) continue;
    const float length = std::sqrt(s.vx[p] * s.vx[p] + s.vy[p] * s.vy[p] + s.vz[p] * s.vz[p]);
    if (length == 0.0f) continue;
    s.vx[p] /= length;
    s.vy[p] /= length;
    s.vz[p] /= length;
  }
  const eulerian_offsets off = eulerian_grid_offsets(grid);
  for (std::size_t i = 0; i < d; ++i) move_off_grid_nodes(grid, off, s, i);
  s.distinct_count = distinct;
  s.point_count = static_cast<int32_t>(s.x.size());
  return run::io_ok;
}

}  // namespace hf::merge
