// Distance minimisation over surface and point entries: its statuses, the
// minimum of a few lists whose answer is known, and the bounded bracketing.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/projection/distance_minimisation.h"

namespace hf::geometry {
namespace {

struct fixture {
  run::work_space ws;
  run::command_io io;
  projection_context ctx{ws, io};
};

surface_entry point_entry(point3 p, float weight) {
  surface_entry e;
  e.type = point_entry_type;
  e.params[0] = p[0], e.params[1] = p[1], e.params[2] = p[2], e.params[3] = weight;
  return e;
}

surface_entry plane_entry(point3 through, point3 normal) {
  surface_entry e;
  e.type = static_cast<int32_t>(surface_type::plane);
  for (std::size_t c = 0; c < 3; ++c) e.params[c] = through[c], e.params[3 + c] = normal[c];
  return e;
}

constexpr std::array<point3, 3> identity{point3{1, 0, 0}, point3{0, 1, 0}, point3{0, 0, 1}};

TEST(DistanceMinimisation, MovesToAWeightedPoint) {
  fixture f;
  const surface_entry list[] = {point_entry({1, 2, 3}, 2)};
  point3 p{0, 0, 0};
  auto dirs = identity;
  EXPECT_EQ(minimise_surface_distance(f.ctx, p, dirs, list, 50, 1e-6f), 0);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(p[c], list[0].params[c], 1e-3f);
  // From the minimum itself nothing improves.
  p = {1, 2, 3};
  dirs = identity;
  EXPECT_EQ(minimise_surface_distance(f.ctx, p, dirs, list, 50, 1e-6f), no_significant_improvement);
  EXPECT_NEAR(p[0], 1, 1e-3f);
}

TEST(DistanceMinimisation, ClosestPointOfTwoPlanesNearTheStart) {
  fixture f;
  // z = 0 and y = 0, pulled weakly toward the start: the minimum lies on
  // their common line next to the start.
  const surface_entry list[] = {plane_entry({0, 0, 0}, {0, 0, 1}), plane_entry({0, 0, 0}, {0, 1, 0}),
                                point_entry({3, 5, 5}, 0.01f)};
  point3 p{3, 5, 5};
  auto dirs = identity;
  EXPECT_EQ(minimise_surface_distance(f.ctx, p, dirs, list, 50, 1e-6f), 0);
  EXPECT_NEAR(p[0], 3, 1e-2f);
  EXPECT_NEAR(p[1], 5e-4f, 1e-3f);
  EXPECT_NEAR(p[2], 5e-4f, 1e-3f);
  const distance_sum at = surface_distance_sum(f.ctx, p, list);
  EXPECT_EQ(at.status, 0);
  EXPECT_NEAR(at.value, 2 * 25e-4f / 1.0001f, 1e-5f);  // y^2 + 1e-4 (y - 5)^2 at its minimum, twice
}

TEST(DistanceMinimisation, ZeroDirectionsAndFailedStarts) {
  fixture f;
  const surface_entry list[] = {point_entry({1, 2, 3}, 1)};
  point3 p{0, 0, 0};
  std::array<point3, 3> zero{};
  EXPECT_EQ(minimise_surface_distance(f.ctx, p, zero, list, 50, 1e-6f), no_significant_improvement);
  EXPECT_EQ(p, (point3{0, 0, 0}));
  // A sphere seen from its centre cannot be projected onto.
  surface_entry sphere;
  sphere.type = static_cast<int32_t>(surface_type::sphere);
  sphere.params[3] = 1;
  const surface_entry failing[] = {point_entry({1, 1, 1}, 1), sphere};
  auto dirs = identity;
  EXPECT_EQ(minimise_surface_distance(f.ctx, p, dirs, failing, 50, 1e-6f), projection_failed);
  EXPECT_EQ(p, (point3{0, 0, 0}));
  const distance_sum partial = surface_distance_sum(f.ctx, p, failing);
  EXPECT_EQ(partial.status, projection_failed);
  EXPECT_FLOAT_EQ(partial.value, 3);
}

TEST(DistanceMinimisation, BracketingEndsOnAFlatObjective) {
  fixture f;
  // Nothing in the list: the objective is 0 everywhere and never rises.
  const line_bracket k = bracket_line_minimum(f.ctx, {0, 0, 0}, {1, 0, 0}, {});
  EXPECT_TRUE(std::isfinite(k.c.t));
  const surface_entry list[] = {point_entry({5, 0, 0}, 1)};
  const line_bracket found = bracket_line_minimum(f.ctx, {0, 0, 0}, {1, 0, 0}, list);
  EXPECT_LE(found.b.f, found.a.f);
  EXPECT_LE(found.b.f, found.c.f);
  const line_sample best = line_minimum_brent(f.ctx, found, list, 1e-4f);
  EXPECT_NEAR(best.p[0], 5, 1e-3f);
}

}  // namespace
}  // namespace hf::geometry
