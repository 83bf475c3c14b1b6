// The adjacent-surface search of ansd: the box distance, the cell normals,
// the rings it adds and the marks it leaves.
#include "merge/surface_display/adjacent_surface_search.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../commands/merge_command_fixture.h"

namespace hf::merge::adjacent_surface_search_test {
namespace {

using testing_support::merge_command_run;

constexpr int32_t sphere = 5;

// Appends a grid record of nu x nv points p(i, j) to the surface index and
// points surface s at it; the box is that of the points.
template <typename Point>
void add_grid(merge_command_run& run, int32_t s, int32_t nu, int32_t nv, Point p) {
  run::work_space& ws = run.rc().ws;
  const int64_t start = ws.get_ws_array_length(run::ws_slot::surface_index);
  const int64_t np = int64_t{nu} * nv;
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, start + 26 + 3 * np));
  const std::span<int32_t> w = ws.array(run::ws_slot::surface_index).subspan(std::size_t(start));
  const auto put = [&](int64_t k, float v) { w[std::size_t(k)] = std::bit_cast<int32_t>(v); };
  put(0, float(nu));
  put(1, float(nv));
  std::array<float, 3> lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (int32_t j = 1; j <= nv; ++j) {
    for (int32_t i = 1; i <= nu; ++i) {
      const std::array<float, 3> q = p(i, j);
      const int64_t k = int64_t{j - 1} * nu + (i - 1);
      for (std::size_t a = 0; a < 3; ++a) {
        put(26 + int64_t(a) * np + k, q[a]);
        lo[a] = std::min(lo[a], q[a]);
        hi[a] = std::max(hi[a], q[a]);
      }
    }
  }
  for (std::size_t a = 0; a < 3; ++a) {
    put(2 + 2 * int64_t(a), lo[a]);
    put(3 + 2 * int64_t(a), hi[a]);
  }
  run.surface_word(s, 3) = static_cast<int32_t>(start);
}

// A flat 5 x 5 patch over x, y in [x0, x0 + 1] x [0, 1] at z = 0, slightly
// skewed so no term vanishes.
void add_patch(merge_command_run& run, int32_t s, float x0) {
  add_grid(run, s, 5, 5, [x0](int32_t i, int32_t j) {
    return std::array<float, 3>{x0 + 0.25f * float(i - 1) + 0.05f * float(j - 1), 0.25f * float(j - 1), 0.0f};
  });
}

// Sphere s of radius r about c, with a small grid near its point nearest
// the origin so its box meets the patch's.
void add_sphere(merge_command_run& run, int32_t s, std::array<float, 3> c, float r, int32_t mark) {
  run.surface_word(s, 1) = sphere;
  run.surface_word(s, 2) = mark;
  for (int w = 0; w < 3; ++w) run.set_surface_parameter(s, 1 + w, c[std::size_t(w)]);
  run.set_surface_parameter(s, 4, r);
  add_grid(run, s, 2, 2, [](int32_t i, int32_t j) {
    return std::array<float, 3>{0.01f * float(i), 0.01f * float(j), 0.0f};
  });
}

std::string ansd(merge_command_run& run) {
  run.rc().constants.degrees_to_radians = 0.01745329f;
  run.display().services.surface_count = [] { return 4; };
  EXPECT_EQ(run.next_keyword().substr(0, 4), "ansd");
  EXPECT_EQ(show_adjacent_surfaces(run.ctx()), merge_command_result::taken_redraw);
  return "";
}

TEST(AdjacentSurfaceSearch, BoxDistanceAddsTheGapsOfTheAxesApart) {
  struct row {
    std::array<float, 3> b_min, b_max;
    float expected;
  };
  const std::array<float, 3> a_min{0, 0, 0}, a_max{1, 1, 1};
  const row rows[] = {
      {{0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}, 0.0f},   // nested
      {{-1, -1, -1}, {2, 2, 2}, 0.0f},                  // A nested in B
      {{3, 0, 0}, {4, 1, 1}, 4.0f},                     // apart in x by 2
      {{3, -2, 0}, {4, -1.5f, 1}, 4.0f + 2.25f},        // apart in x and y
      {{-5, 0, 0}, {-2, 1, 1}, 4.0f},                   // on the other side
  };
  for (const row& r : rows) EXPECT_FLOAT_EQ(box_distance_squared(a_min, a_max, r.b_min, r.b_max), r.expected);
}

TEST(AdjacentSurfaceSearch, CellNormalFallsBackToTheOtherEdgesAndThenZero) {
  // Skewed cell in the plane z = x: normal (-1, 0, 1)/sqrt 2 up to sign.
  const geometry::point3 n = grid_cell_normal({0, 1, 1.2f, 0.1f}, {0, 0.1f, 1, 1}, {0, 1, 1.2f, 0.1f});
  EXPECT_NEAR(std::fabs(n[0]), 0.7071068f, 1e-5f);
  EXPECT_NEAR(n[1], 0.0f, 1e-5f);
  EXPECT_NEAR(n[0] + n[2], 0.0f, 1e-5f);
  // P1 on P0: e4 x e2 of the other two edges.
  const geometry::point3 m = grid_cell_normal({0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0});
  EXPECT_FLOAT_EQ(std::fabs(m[2]), 1.0f);
  // All four corners together: no normal.
  const geometry::point3 z = grid_cell_normal({1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3});
  EXPECT_EQ(z, (geometry::point3{0, 0, 0}));
}

// Surface 1 the shown patch; surface 2 a sphere through its corner (0, 0, 0)
// whose normal there makes 45 degrees with the patch; 3 a sphere far away.
TEST(AdjacentSurfaceSearch, AngleLimitDecidesAtTheSharedPoint) {
  struct row {
    const char* text;
    int32_t mark2;
  };
  const row rows[] = {
      {"ansd 0.01 50 1", 2}, {"ansd 0.01 40 1", 0}, {"ansd 0.01 140 1", 0}, {"ansd 0.01 130 1", 2},
      // 130 and 140 degrees act like 50 and 40: the cosine is taken absolute.
      {"ansd 0.01 50 0", 0},  // no iteration: nothing changes
  };
  const float h = 0.70710678f;
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    merge_command_run run(r.text);
    run.set_surface_slots(4);
    run.surface_word(1, 1) = sphere;
    run.surface_word(1, 2) = 1;
    add_patch(run, 1, 0.0f);
    add_sphere(run, 2, {-h, 0.0f, h}, 1.0f, 0);
    add_sphere(run, 3, {50.0f, 0.0f, 0.0f}, 1.0f, 0);
    run.surface_word(4, 1) = 9;  // a plane: never taken
    ansd(run);
    EXPECT_EQ(run.surface_word(1, 2), 1);
    EXPECT_EQ(run.surface_word(2, 2), r.mark2);
    EXPECT_EQ(run.surface_word(3, 2), 0);
    EXPECT_EQ(run.surface_word(4, 2), 0);
  }
}

// A chain: 1 shown, 2 touches 1, 3 touches 2 only (a sphere tangent to the
// patch at its far corner would touch 1 too, so it lies beyond 2).
TEST(AdjacentSurfaceSearch, RingsGrowOneIterationAtATimeAndEndMarkedTwo) {
  struct row {
    const char* text;
    std::array<int32_t, 3> marks;
  };
  const row rows[] = {
      {"ansd 0.01 10 1", {1, 2, 0}},
      {"ansd 0.01 10 3", {1, 2, 2}},
      {"ansd 0.01 10 9", {1, 2, 2}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    merge_command_run run(r.text);
    run.set_surface_slots(4);
    run.surface_word(1, 1) = sphere;
    run.surface_word(1, 2) = 1;
    add_patch(run, 1, 0.0f);
    // 2: a large sphere tangent to the plane z = 0 under the patch's edge
    // x = 1.2 .. ; its grid is the next patch, sharing that edge.
    run.surface_word(2, 1) = sphere;
    for (int w = 0; w < 3; ++w) run.set_surface_parameter(2, 1 + w, std::array<float, 3>{1.2f, 0.0f, -1000.0f}[w]);
    run.set_surface_parameter(2, 4, 1000.0f);
    add_patch(run, 2, 1.0f);
    // 3: tangent further on, near the far edge of 2 only.
    run.surface_word(3, 1) = sphere;
    for (int w = 0; w < 3; ++w) run.set_surface_parameter(3, 1 + w, std::array<float, 3>{2.2f, 0.0f, -1000.0f}[w]);
    run.set_surface_parameter(3, 4, 1000.0f);
    add_patch(run, 3, 2.0f);
    ansd(run);
    for (int32_t s = 1; s <= 3; ++s) EXPECT_EQ(run.surface_word(s, 2), r.marks[std::size_t(s - 1)]) << s;
  }
}

TEST(AdjacentSurfaceSearch, NothingShownAddsNothingAndOneRowGridsHaveNoNormal) {
  merge_command_run run("ansd 1 90 5");
  run.set_surface_slots(4);
  run.surface_word(1, 1) = sphere;
  add_patch(run, 1, 0.0f);
  add_sphere(run, 2, {-0.70710678f, 0.0f, 0.70710678f}, 1.0f, 0);
  ansd(run);
  EXPECT_EQ(run.surface_word(1, 2), 0);
  EXPECT_EQ(run.surface_word(2, 2), 0);

  // A grid of one row: its cell normals are 0, which pass only a limit of 0.
  merge_command_run one("");
  one.set_surface_slots(1);
  add_grid(one, 1, 4, 1, [](int32_t i, int32_t) { return std::array<float, 3>{float(i), 0.0f, 0.0f}; });
  const std::span<const int32_t> index = one.rc().ws.array(run::ws_slot::surface_index);
  std::vector<float> x(4), y(4), z(4);
  for (std::size_t k = 0; k < 4; ++k) {
    x[k] = std::bit_cast<float>(index[26 + k]);
    y[k] = std::bit_cast<float>(index[30 + k]);
    z[k] = std::bit_cast<float>(index[34 + k]);
  }
  const surface_point_grid grid{4, 1, x, y, z};
  geometry::surface_parameter_block params{};
  params[3] = 10.0f;  // a sphere of radius 10 about the origin
  const geometry::projection_context pc{.ws = one.rc().ws, .io = one.rc().io};
  EXPECT_FALSE(surface_grid_touches_surface(pc, sphere, params, grid, 1e6f, 0.1f));
  EXPECT_TRUE(surface_grid_touches_surface(pc, sphere, params, grid, 1e6f, 0.0f));
}

TEST(AdjacentSurfaceSearch, AbandonedReadChangesNothing) {
  merge_command_run run("ansd 0.01 50 ;");
  run.set_surface_slots(4);
  run.surface_word(1, 1) = sphere;
  run.surface_word(1, 2) = 1;
  add_patch(run, 1, 0.0f);
  add_sphere(run, 2, {-0.70710678f, 0.0f, 0.70710678f}, 1.0f, 0);
  run.display().services.surface_count = [] { return 4; };
  (void)run.next_keyword();
  EXPECT_EQ(show_adjacent_surfaces(run.ctx()), merge_command_result::taken);
  EXPECT_EQ(run.surface_word(2, 2), 0);
}

}  // namespace
}  // namespace hf::merge::adjacent_surface_search_test
