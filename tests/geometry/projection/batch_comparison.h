// A batch of points onto a stored surface against the one-by-one loop of
// project_point_to_surface: the same feet, normals and codes bit for bit,
// and the same output and warning count, on each worker count asked for.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/projection/projection_batch.h"

namespace hf::geometry::testing_support {

// The bits of every coordinate of the points, to compare them exactly.
inline std::vector<uint32_t> point_bits(const std::vector<point3>& v) {
  std::vector<uint32_t> b;
  for (const point3& p : v) {
    for (const float c : p) b.push_back(std::bit_cast<uint32_t>(c));
  }
  return b;
}

// Projects `start` (the node of point m is (m + 1, 1, 1)) one by one and
// as batches, each run with its own output (the first internal error ends
// a run), and expects every batch to match the loop. Returns the loop's
// number of failed points.
inline int64_t expect_batches_match_loop(run::work_space& ws, int32_t type, const surface_parameter_block& params,
                                         const std::vector<point3>& start, std::initializer_list<int32_t> threads,
                                         int32_t points_per_worker) {
  std::vector<projection_node> nodes(start.size());
  for (std::size_t m = 0; m < nodes.size(); ++m) nodes[m] = {static_cast<int32_t>(m) + 1, 1, 1};
  struct outcome {
    std::vector<point3> points, normals;
    std::vector<int32_t> results;
    int32_t warnings = 0;
    std::string output;
  };
  const auto run = [&](int32_t workers) {
    outcome o{start, std::vector<point3>(start.size()), std::vector<int32_t>(start.size()), 0, {}};
    run::command_io io;
    const projection_context ctx{ws, io};
    ::testing::internal::CaptureStdout();
    if (workers == 0) {
      for (std::size_t m = 0; m < start.size(); ++m) {
        o.results[m] = project_point_to_surface(ctx, o.points[m], o.normals[m], type, nodes[m], params, o.warnings);
      }
    } else {
      project_points_to_surface(ctx, {o.points, o.normals, nodes, o.results}, type, params, o.warnings, workers,
                                points_per_worker);
    }
    o.output = ::testing::internal::GetCapturedStdout();
    return o;
  };
  const outcome loop = run(0);
  for (const int32_t workers : threads) {
    const outcome batch = run(workers);
    EXPECT_EQ(point_bits(batch.points), point_bits(loop.points)) << workers;
    EXPECT_EQ(point_bits(batch.normals), point_bits(loop.normals)) << workers;
    EXPECT_EQ(batch.results, loop.results) << workers;
    EXPECT_EQ(batch.warnings, loop.warnings) << workers;
    EXPECT_EQ(batch.output, loop.output) << workers;
  }
  int64_t failed = 0;
  for (const int32_t r : loop.results) failed += r > 0 ? 1 : 0;
  return failed;
}

}  // namespace hf::geometry::testing_support
