// Trimmed-surface resolution: invariants of the jittered result on hand-made
// loops and grids, the retry statuses with their growth, and the retry loop
// that ends within the trimming-space limit.
#include "geometry/trimmed/resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/trimmed/resolution_retries.h"
#include "resolution_fixture.h"
#include "../../run/input/command_text_fixture.h"

namespace hf::geometry::trimmed {
namespace {

using fixture::surface_case;
using run::testing_support::captured_output;

// Distance from (u, v) to the closed polyline.
double distance_to_loop(const std::vector<std::pair<float, float>>& l, double u, double v) {
  double best = 1e30;
  for (std::size_t k = 0; k + 1 < l.size(); ++k) {
    const double ax = l[k].first, ay = l[k].second, bx = l[k + 1].first, by = l[k + 1].second;
    const double dx = bx - ax, dy = by - ay, dd = dx * dx + dy * dy;
    // Clamping keeps the nearest point within the segment. A segment of no length falls back to
    // its first end and avoids dividing by zero.
    const double t = dd > 0 ? std::clamp(((u - ax) * dx + (v - ay) * dy) / dd, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(u - ax - t * dx, v - ay - t * dy));
  }
  return best;
}

// Each side leaves out its final corner, which the next side starts with, so the outer loop has 40
// points and 41 once closed. The hole has 65 with its closing point.
surface_case square_with_round_hole() {
  surface_case c;
  c.gu = fixture::even_values(0, 1, 11);
  c.gv = fixture::even_values(0, 1, 11);
  std::vector<std::pair<float, float>> outer;
  for (int k = 0; k < 10; ++k) outer.push_back({0.1f * k, 0});
  for (int k = 0; k < 10; ++k) outer.push_back({1, 0.1f * k});
  for (int k = 0; k < 10; ++k) outer.push_back({1 - 0.1f * k, 1});
  for (int k = 0; k < 10; ++k) outer.push_back({0, 1 - 0.1f * k});
  c.loops.add(outer);
  c.loops.add_circle(0.5f, 0.5f, 0.2f, 64, true);
  return c;
}

surface_case disc_on_uneven_grid() {
  surface_case c;
  // The u spacing grows from 0.005 in the first cell to 0.195 in the last.
  for (int i = 0; i < 21; ++i) c.gu.push_back(2.0 * (i / 20.0) * (i / 20.0));
  // The sine changes each step of 0.1 by less than 0.05, so the values are uneven but still
  // ascend.
  for (int j = 0; j < 16; ++j) c.gv.push_back(1.5 * j / 15.0 + 0.05 * std::sin(j));
  c.loops.add_circle(1.0f, 0.75f, 0.6f, 100, false);
  return c;
}

surface_case plate_with_two_holes() {
  surface_case c;
  c.gu = fixture::even_values(-2, 2, 41);
  c.gv = fixture::even_values(0, 1, 9);
  c.loops.add({{-1.9f, 0.05f}, {1.9f, 0.05f}, {1.9f, 0.95f}, {-1.9f, 0.95f}});
  c.loops.add_circle(-1.0f, 0.5f, 0.25f, 40, true);
  // This hole runs counterclockwise like the outer loop, while the round one runs clockwise, so
  // the case covers holes of either sense.
  c.loops.add({{0.5f, 0.3f}, {1.5f, 0.3f}, {1.5f, 0.7f}, {0.5f, 0.7f}});
  return c;
}

// The circle passes through all four cells, so none can be clean and the triangles have to cover
// the whole area. The middle node is the only one inside the loop.
surface_case circle_on_three_by_three() {
  surface_case c;
  c.gu = fixture::even_values(0, 1, 3);
  c.gv = fixture::even_values(0, 1, 3);
  c.loops.add_circle(0.5f, 0.5f, 0.4f, 200, false);
  return c;
}

// Expects c.input() to have been called for r with the same grid and loops. A failed ASSERT leaves
// only this function, so the calling test goes on.
void expect_invariants(surface_case& c, const trimmed_resolution_result& r) {
  ASSERT_EQ(r.outcome, trimmed_resolution_outcome::resolved) << static_cast<int>(r.last_status);
  ASSERT_FALSE(r.triangles.empty());
  for (std::size_t v = 0; v < r.vertex_u.size(); ++v) {
    EXPECT_GE(r.vertex_u[v], c.gu.front());
    EXPECT_LE(r.vertex_u[v], c.gu.back());
    EXPECT_GE(r.vertex_v[v], c.gv.front());
    EXPECT_LE(r.vertex_v[v], c.gv.back());
  }
  for (const int32_t t : r.triangles) {
    EXPECT_GE(t, 1);
    EXPECT_LE(t, static_cast<int32_t>(r.vertex_u.size()));
  }
  double loop_area = 0;
  for (int32_t k = 0; k < c.loops.count(); ++k) {
    const auto& l = c.loops.loops[static_cast<std::size_t>(k)];
    // The first loop is taken as the outer one and the rest as holes, whatever their sense.
    loop_area += (k == 0 ? 1 : -1) * fixture::polygon_area(l);
    const int32_t first = r.loop_starts[static_cast<std::size_t>(k)], end = r.loop_starts[static_cast<std::size_t>(k) + 1];
    ASSERT_GT(end - first, 2);
    // A loop's entries run from first to end - 1, one-based, and the last repeats the first
    // vertex.
    EXPECT_EQ(r.boundary[static_cast<std::size_t>(first - 1)], r.boundary[static_cast<std::size_t>(end - 2)]);
    for (int32_t q = first; q < end; ++q) {
      const auto v = static_cast<std::size_t>(r.boundary[static_cast<std::size_t>(q - 1)] - 1);
      // Loop edges may be split, so entries are compared with the original polyline and not with
      // its points.
      EXPECT_LT(distance_to_loop(l, r.vertex_u[v], r.vertex_v[v]), 1e-6) << "loop " << k + 1 << " entry " << q;
    }
    // The break points (each loop's first point) and the loop end.
    EXPECT_EQ(r.break_list[2 * static_cast<std::size_t>(k)], first);
    EXPECT_EQ(r.break_list[2 * static_cast<std::size_t>(k) + 1], end - 1);
  }
  // Triangle areas all count as positive, so an overlap raises the sum and a gap lowers it.
  // Agreement with the loop area rules out either one on its own.
  EXPECT_NEAR(fixture::clean_cell_area(r, c.gu, c.gv) + fixture::triangle_area(r), loop_area, 1e-5);
}

TEST(TrimmedResolution, ResolvedSurfacesCoverTheirLoopsExactly) {
  const struct {
    const char* name;
    surface_case (*make)();
  } cases[] = {{"square with a round hole", square_with_round_hole},
               {"disc on an uneven grid", disc_on_uneven_grid},
               {"plate with two holes", plate_with_two_holes},
               {"circle on a 3 x 3 grid (interior seed)", circle_on_three_by_three}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    surface_case c = k.make();
    const auto r = resolve_with_retries({}, c.input());
    expect_invariants(c, r);
  }
}

TEST(TrimmedResolution, JitterDiffersBetweenRunsButTheInvariantsHold) {
  surface_case c = square_with_round_hole();
  const auto first = resolve_with_retries({}, c.input());
  // input() leaves the random state alone, so this run draws on from where the first stopped and
  // its vertices differ.
  const auto second = resolve_with_retries({}, c.input());  // the generator goes on
  expect_invariants(c, first);
  expect_invariants(c, second);
  EXPECT_NE(first.vertex_u, second.vertex_u);
}

TEST(TrimmedResolution, LongLoopEdgesAreSplitUntilShort) {
  // On a grid of unit spacing a hole side of 1.76 (limit 1.75 x 1.001) is
  // split once; one of 3.6 is halved and both halves are halved again.
  const struct {
    float side;
    int32_t entries;  // boundary entries of the hole, the closing one included
  } rows[] = {{1.76f, 9}, {3.6f, 17}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.side);
    surface_case c;
    c.gu = fixture::even_values(0, 20, 21);
    c.gv = fixture::even_values(0, 20, 21);
    c.loops.add({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    // The centre 10.3 keeps the hole's sides off the grid lines: they lie near 9.42 and 11.18 for
    // the short side, and 8.5 and 12.1 for the long one.
    const float lo = 10.3f - row.side / 2, hi = 10.3f + row.side / 2;
    c.loops.add({{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}});
    const auto r = resolve_with_retries({}, c.input());
    expect_invariants(c, r);
    // Two edges to a side make 4 x 2 + 1 = 9 entries, and four to a side make 4 x 4 + 1 = 17.
    EXPECT_EQ(r.loop_starts[2] - r.loop_starts[1], row.entries);
  }
}

// Replaces the grid marking to force the crossings_full path whatever the sizes are. It writes no
// marks.
node_marking_status crossings_always_full(int32_t, std::span<const double>, std::span<const double>, int32_t, int32_t,
                                          const loop_columns&, int64_t, int64_t, std::span<int32_t>,
                                          std::span<int32_t>, int64_t) {
  return node_marking_status::crossings_full;
}

TEST(TrimmedResolution, RetryStatusesLeaveTheSizesTheyAskFor) {
  {  // the argument checks change nothing
    fixture::resolution_call d(square_with_round_hole(), 1000, 1000, 1, 20000);
    EXPECT_EQ(d.run(), resolution_status::trim_work_small);
    EXPECT_EQ(d.a.trim_work_size, 1);
    fixture::resolution_call e(square_with_round_hole(), 1000, 1, 50000, 20000);
    EXPECT_EQ(e.run(), resolution_status::triangles_small);
    EXPECT_EQ(e.a.triangle_capacity, 1);
    // One word below the 320 that the last block uses to get past this check.
    fixture::resolution_call f(square_with_round_hole(), 1000, 1000, 50000, 319);
    EXPECT_EQ(f.run(), resolution_status::insertion_work_small);
    EXPECT_EQ(f.a.insertion_work_size, 319);
  }
  {  // the mark walk's crossing list: 1.5 times
    fixture::resolution_call d(square_with_round_hole(), 1000, 1000, 5001, 20000);
    d.a.mark_grid_nodes = crossings_always_full;
    EXPECT_EQ(d.run(), resolution_status::trim_work_small);
    // 1.5 x 5001 is 7501.5, and the half is dropped.
    EXPECT_EQ(d.a.trim_work_size, 7501);
  }
  {  // vertices: capacity and trim work grow by 2 E + 4 (nu + nv)
    surface_case c = circle_on_three_by_three();  // E = 202, bordered 25
    // A capacity of 25 is filled by the 5 x 5 bordered grid alone, so there is no room for a
    // single new vertex. E is the 201 closed loop points plus one.
    fixture::resolution_call d(std::move(c), 25, 5000, 50000, 20000);
    EXPECT_EQ(d.run(), resolution_status::vertices_small);
    EXPECT_EQ(d.a.vertex_capacity, 25 + 2 * 202 + 4 * 6);
    EXPECT_EQ(d.a.trim_work_size, 50000 + 2 * 202 + 4 * 6);
  }
  {  // triangles, at the first grid vertex: C + 4 E + 2 (nu + nv), T + 4 E
    // Two triangles pass the argument check that refused one above, so the shortage appears only
    // while triangles are being made and the sizes do grow.
    fixture::resolution_call d(square_with_round_hole(), 1000, 2, 50000, 20000);  // E = 41 + 65 + 1
    EXPECT_EQ(d.run(), resolution_status::triangles_small);
    EXPECT_EQ(d.a.triangle_capacity, 2 + 4 * 107 + 2 * 22);
    EXPECT_EQ(d.a.trim_work_size, 50000 + 4 * 107);
  }
  {  // insertion work: a cavity larger than the lists, doubled
    fixture::resolution_call d(circle_on_three_by_three(), 1000, 5000, 50000, 320);
    EXPECT_EQ(d.run(), resolution_status::insertion_work_small);
    EXPECT_EQ(d.a.insertion_work_size, 640);
  }
}

TEST(TrimmedResolution, FailuresThatNoRetryMends) {
  {
    surface_case c = square_with_round_hole();
    c.gu.clear();
    fixture::resolution_call d(std::move(c), 1000, 1000, 5000, 20000);
    EXPECT_EQ(d.run(), resolution_status::grid_empty);
  }
  {  // one grid line in u has no cells
    surface_case c = square_with_round_hole();
    c.gu = {0.0};
    fixture::resolution_call d(std::move(c), 1000, 1000, 5000, 20000);
    EXPECT_EQ(d.run(), resolution_status::grid_empty);
  }
  {  // consecutive loop points that coincide
    surface_case c;
    c.gu = fixture::even_values(0, 1, 11);
    c.gv = fixture::even_values(0, 1, 11);
    // The fourth and fifth points are both (0.5, 0.9), which gives an edge of no length.
    c.loops.add({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.9f}, {0.5f, 0.9f}, {0.1f, 0.9f}});
    const auto r = resolve_with_retries({}, c.input());
    // More space cannot help here, so the outcome is cannot_resolve and not a lack of space.
    EXPECT_EQ(r.outcome, trimmed_resolution_outcome::cannot_resolve);
    EXPECT_EQ(r.last_status, resolution_status::loop_points_coincide);
  }
}

TEST(TrimmedResolution, RetriesGrowTheInsertionWorkAndCountIt) {
  surface_case c = circle_on_three_by_three();
  auto in = c.input();
  in.insertion_words = 320;
  const auto r = resolve_with_retries({}, in);
  expect_invariants(c, r);
  EXPECT_GT(r.calls, 1);
  EXPECT_GT(r.sizes.insertion_work, 320);
  const int32_t nu = 3, nv = 3;
  // The words reported belong to the final, grown sizes and not to the first layout.
  EXPECT_EQ(r.words_needed, resolution_words(r.sizes, nu, nv));
  // A limit that holds the first layout but not the doubled insertion work.
  surface_case d = circle_on_three_by_three();
  auto tight = d.input();
  tight.insertion_words = 320;
  auto first = first_resolution_sizes(tight.grid_points, nu, nv, tight.loop_starts.back() - 1, 320);
  // Doubling the insertion work asks for 320 more words, and only 100 are spare.
  tight.max_words = resolution_words(first, nu, nv) + 100;
  const auto s = resolve_with_retries({}, tight);
  EXPECT_EQ(s.outcome, trimmed_resolution_outcome::not_enough_space);
  // The grown layout is refused before a second call is made, yet the sizes still show the 640
  // that was asked for.
  EXPECT_EQ(s.calls, 1);
  EXPECT_EQ(s.sizes.insertion_work, 640);
}

TEST(TrimmedResolution, SurfaceThatNeverResolvesEndsWithTheWorkSpaceWarning) {
  surface_case c = square_with_round_hole();
  auto in = c.input(400'000);
  // Every call now reports a full crossing list, so the trim work keeps growing by half until the
  // layout passes the 400000 words allowed.
  in.mark_grid_nodes = crossings_always_full;
  const auto r = resolve_with_retries({}, in);
  EXPECT_EQ(r.outcome, trimmed_resolution_outcome::not_enough_space);
  EXPECT_GT(r.calls, 1);
  EXPECT_GT(r.words_needed, 400'000);
  run::command_io io;
  captured_output out;
  report_unresolved_surface(io, r.outcome, in.max_words);
  // This outcome prints a single line and leaves the limit out, although it is passed in.
  report_unresolved_surface(io, trimmed_resolution_outcome::cannot_resolve, in.max_words);
  EXPECT_EQ(out.text(),
            " warning - not enough work space to trim surface.\n"
            "           try increasing the work space from   400000\n"
            "           by using the ltrim command.\n"
            " warning - cannot resolve trimmed surface\n");
}

}  // namespace
}  // namespace hf::geometry::trimmed
