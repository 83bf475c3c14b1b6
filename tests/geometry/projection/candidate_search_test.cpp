// The pruned stored-surface searches against their full forms: the ring
// search visits the same cell entries in the same order as a walk testing
// every cell of each ring's box (and, given a point bound, takes the same
// points), and the facet projection that passes over far triangles gives
// bit-identical feet, normals and statuses, also when a batch of points
// goes in the order of space on workers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/projection/candidate_search.h"
#include "geometry/projection/facet_projection.h"
#include "geometry/surfaces/facet_surface_block.h"
#include "run/work_space/work_space.h"

#include "batch_comparison.h"
#include "facet_sphere_fixture.h"

namespace hf::geometry {
namespace {

// Every cell of each ring's box takes the distance test.
template <class OnEntry>
ring_result ring_walk_every_cell(const search_point& p, const search_table& t, const ring_parameters& rp,
                                 OnEntry on_entry) {
  const search_point extent{t.high[0] - t.low[0], t.high[1] - t.low[1], t.high[2] - t.low[2]};
  float tol = 0.05001f * rp.w;
  if (rp.cap_tol_by_h) tol = std::min(tol, t.h);
  const float dmin = box_distance(p, t.low, extent);
  if (dmin - tol > rp.reach) return ring_result::out_of_reach;
  const float dmax = farthest_box_distance(p, t.low, extent);
  float inc = tol > 0.0f ? tol : (t.h > 0.0f ? t.h : 1.0f);
  float r = dmin, r_prev = -1.0f;
  bool found = false, extra_taken = false;
  const float inv_h = 1.0f / t.h;
  const auto clamp_cell = [](int64_t c, int32_t n) { return static_cast<int32_t>(std::clamp<int64_t>(c, 0, n - 1)); };
  const auto cell_index = [](float v) {
    if (!(v > -1.0e18f)) return int64_t{-1};
    if (!(v < 1.0e18f)) return int64_t{1'000'000'000};
    return static_cast<int64_t>(v);
  };
  for (;;) {
    r += inc;
    inc *= rp.growth;
    std::array<int32_t, 3> lo{}, hi{};
    for (std::size_t k = 0; k < 3; ++k) {
      const int32_t n = t.cells[k];
      if (p[k] < t.low[k]) {
        lo[k] = 0;
        hi[k] = clamp_cell(cell_index((p[k] + r - t.low[k]) * inv_h + 0.01f), n);
      } else if (p[k] > t.high[k]) {
        lo[k] = clamp_cell(cell_index((p[k] - r - t.low[k]) * inv_h - 0.01f), n);
        hi[k] = n - 1;
      } else {
        lo[k] = clamp_cell(cell_index((p[k] - r - t.low[k]) * inv_h - 0.01f), n);
        hi[k] = clamp_cell(cell_index((p[k] + r - t.low[k]) * inv_h + 0.01f), n);
      }
    }
    for (int32_t iz = lo[2]; iz <= hi[2]; ++iz) {
      for (int32_t iy = lo[1]; iy <= hi[1]; ++iy) {
        for (int32_t ix = lo[0]; ix <= hi[0]; ++ix) {
          const int64_t c = ix + int64_t{t.cells[0]} * (iy + int64_t{t.cells[1]} * iz);
          const int32_t first = t.table[static_cast<std::size_t>(c)];
          const int32_t end = t.table[static_cast<std::size_t>(c + 1)];
          if (first == end) continue;
          const search_point cell_low{t.low[0] + static_cast<float>(ix) * t.h, t.low[1] + static_cast<float>(iy) * t.h,
                                      t.low[2] + static_cast<float>(iz) * t.h};
          const float dc = box_distance(p, cell_low, {t.h, t.h, t.h});
          if (!(r_prev < dc && dc <= r)) continue;
          for (int32_t e = first; e < end; ++e) {
            if (on_entry(t.entries[static_cast<std::size_t>(e - 1)])) found = true;
          }
        }
      }
    }
    r_prev = r;
    if (!found) {
      if (r < dmax) continue;
      return ring_result::exhausted;
    }
    if (extra_taken) return ring_result::found;
    extra_taken = true;
    inc = rp.extra_inc_is_max ? std::max(inc, rp.extra_inc_factor * t.h) : rp.extra_inc_factor * t.h;
  }
}

// Ends the cell table words (one past the last entry of the last cell, the
// entries' count + 1) and points t at them and at the entries.
void close_table(search_table& t, std::vector<int32_t>& words, const std::vector<int32_t>& entries) {
  words.push_back(words.back());
  t.table = words;
  t.entries = entries;
}

// A box of 1 to max_cells cells an axis at a random place; its high corner
// lies at fill() of the last cell's far side. Gives the cell count.
template <class Fill>
search_table random_box(std::mt19937& random, int32_t max_cells, Fill fill, int64_t& cells) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  search_table t;
  t.h = 0.05f + unit(random);
  cells = 1;
  for (std::size_t k = 0; k < 3; ++k) {
    t.cells[k] = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(max_cells));
    t.low[k] = 20.0f * unit(random) - 10.0f;
    t.high[k] = t.low[k] + static_cast<float>(t.cells[k]) * t.h * fill();
    cells *= t.cells[k];
  }
  return t;
}

TEST(RingSearch, VisitsTheEntriesOfTheFullWalkInItsOrder) {
  std::mt19937 random(27);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int table = 0; table < 40; ++table) {
    int64_t cells = 0;
    search_table t = random_box(random, 24, [&] { return 0.9f + 0.1f * unit(random); }, cells);
    // Sparse cells (a surface through a box), entries of both kinds.
    std::vector<int32_t> words{1}, entries;
    for (int64_t c = 0; c < cells; ++c) {
      const int n = unit(random) < 0.15f ? 1 + static_cast<int>(random() % 4) : 0;
      for (int e = 0; e < n; ++e) entries.push_back((random() % 2 ? 1 : -1) * (1 + static_cast<int32_t>(random() % 500)));
      words.push_back(static_cast<int32_t>(entries.size()) + 1);
    }
    close_table(t, words, entries);
    const ring_parameters rp{.w = t.h * (0.2f + 3.0f * unit(random)), .cap_tol_by_h = table % 2 == 0,
                             .growth = table % 3 == 0 ? 1.2f : 1.1f, .extra_inc_factor = 0.75f,
                             .extra_inc_is_max = table % 2 == 0, .reach = table % 5 == 0 ? 1.0f : 3.16e18f};
    for (int point = 0; point < 200; ++point) {
      search_point p{};
      for (std::size_t k = 0; k < 3; ++k) p[k] = t.low[k] + (1.6f * unit(random) - 0.3f) * (t.high[k] - t.low[k]);
      // A find only on some entries, so rings widen past others.
      const auto finds = [](int32_t e) { return e % 3 == 0; };
      std::vector<int32_t> full, pruned;
      const ring_result want = ring_walk_every_cell(p, t, rp, [&](int32_t e) {
        full.push_back(e);
        return finds(e);
      });
      const ring_result got = ring_search(
          p, t, rp,
          [&](int32_t e) {
            pruned.push_back(e);
            return finds(e);
          },
          [&](int32_t e) {
            pruned.push_back(-e);
            return finds(-e);
          });
      ASSERT_EQ(got, want) << table << " " << point;
      ASSERT_EQ(pruned, full) << table << " " << point;
    }
  }
}

TEST(RingSearch, PointBoundPassesOverOnlyRefusedPoints) {
  // Cells list their points (lying inside the cell) before their patches.
  // With the best-point list's worst as the bound, the points taken and the
  // patches read are those of the full walk, in its order.
  std::mt19937 random(31);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int table = 0; table < 30; ++table) {
    int64_t cells = 0;
    search_table t = random_box(random, 16, [] { return 1.0f; }, cells);
    std::vector<int32_t> words{1}, entries;
    std::vector<search_point> points{{}};
    for (int64_t c = 0; c < cells; ++c) {
      if (unit(random) < 0.3f) {
        const int64_t ix = c % t.cells[0], iy = c / t.cells[0] % t.cells[1], iz = c / t.cells[0] / t.cells[1];
        const int n = static_cast<int>(random() % 5);
        for (int e = 0; e < n; ++e) {
          const float cell_index[3] = {static_cast<float>(ix), static_cast<float>(iy), static_cast<float>(iz)};
          search_point x{};
          for (std::size_t k = 0; k < 3; ++k) x[k] = t.low[k] + (cell_index[k] + 0.999f * unit(random)) * t.h;
          points.push_back(x);
          entries.push_back(static_cast<int32_t>(points.size()) - 1);
        }
        for (int e = static_cast<int>(random() % 3); e > 0; --e) entries.push_back(-1 - static_cast<int32_t>(random() % 500));
      }
      words.push_back(static_cast<int32_t>(entries.size()) + 1);
    }
    close_table(t, words, entries);
    const ring_parameters rp{.w = t.h * (0.2f + 3.0f * unit(random)), .cap_tol_by_h = table % 2 == 0,
                             .growth = table % 3 == 0 ? 1.2f : 1.1f, .extra_inc_factor = 1.75f,
                             .extra_inc_is_max = true};
    for (int point = 0; point < 100; ++point) {
      search_point p{};
      for (std::size_t k = 0; k < 3; ++k) p[k] = t.low[k] + (1.4f * unit(random) - 0.2f) * (t.high[k] - t.low[k]);
      const auto offer = [&](best_points& best, std::vector<int32_t>& taken, int32_t k) {
        const search_point& x = points[static_cast<std::size_t>(k)];
        const float dx = x[0] - p[0], dy = x[1] - p[1], dz = x[2] - p[2];
        if (!best.offer(dx * dx + dy * dy + dz * dz, k)) return false;
        taken.push_back(k);
        return true;
      };
      best_points full_best(3), bound_best(3);
      std::vector<int32_t> full, bounded;
      const ring_result want = ring_walk_every_cell(p, t, rp, [&](int32_t e) {
        if (e > 0) return offer(full_best, full, e);
        full.push_back(e);
        return true;
      });
      const ring_result got = ring_search(
          p, t, rp, [&](int32_t k) { return offer(bound_best, bounded, k); },
          [&](int32_t q) {
            bounded.push_back(-q);
            return true;
          },
          [&] { return bound_best.worst(); });
      ASSERT_EQ(got, want) << table << " " << point;
      ASSERT_EQ(bounded, full) << table << " " << point;
    }
  }
}

// The foot of a pass: the lowest-numbered of the feet that tie with the
// nearest within rounding, whatever the order they come in; a foot nearer by
// more than that wins, and feet at the reach count not.
TEST(TiedFeet, LowestNumberAmongTheNearestInAnyOrder) {
  struct offered {
    double d2;
    int32_t patch;
  };
  // At distance 0.5 and scale 2 the rounding is 1e-6, a tie within 2e-6.
  const double d = 0.5;
  std::vector<offered> feet{{(d + 1.5e-6) * (d + 1.5e-6), 7},  // ties with the nearest
                            {d * d, 9},                          // the nearest
                            {(d + 3e-6) * (d + 3e-6), 2},        // too far to tie
                            {(d + 0.5e-6) * (d + 0.5e-6), 12},
                            {4.0, 1}};                           // at the reach
  std::sort(feet.begin(), feet.end(), [](const offered& a, const offered& b) { return a.patch < b.patch; });
  int orders = 0;
  do {
    tied_feet t(4.0, 2.0f);
    for (const offered& f : feet) t.offer(f.d2, f.patch, {static_cast<float>(f.patch), 0.0f, 0.0f});
    ASSERT_TRUE(t.found());
    EXPECT_EQ(t.point()[0], 7.0f);
    EXPECT_EQ(t.least(), d * d);
    ++orders;
  } while (std::next_permutation(feet.begin(), feet.end(),
                                 [](const offered& a, const offered& b) { return a.patch < b.patch; }));
  EXPECT_EQ(orders, 120);
  tied_feet none(1.0, 1.0f);
  none.offer(1.0, 3, {});
  EXPECT_FALSE(none.found());
}

// A lumpy closed sphere of triangles, with a band of quads above the south cap.
facet_mesh lumpy_sphere(int32_t nlat, int32_t nlon, std::mt19937& random) {
  std::uniform_real_distribution<float> lump(-0.04f, 0.04f);
  return ::hf::geometry::fixture::uv_sphere(nlat, nlon, [&] { return 1.0 + lump(random); }, true);
}

// The facet block of m in a new work space, as surface 1 (16 cells along
// the box's longest side).
bool store_as_surface_1(const facet_mesh& m, run::work_space& ws) {
  if (!ws.allocate(2'000'000) || !ws.resize_ws_array(run::ws_slot::surface_table, 5)) return false;
  int32_t largest = 0;
  facet_block_summary s;
  const bucket_cell_sizer sizer = [](int64_t, float dx, float dy, float dz) { return std::max({dx, dy, dz}) / 16.0f; };
  if (append_facet_surface_block(ws, largest, sizer, m, -2.0f, s) != facet_build_status::done) return false;
  ws.array(run::ws_slot::surface_table)[2] = s.block_start;
  return true;
}

TEST(FacetProjection, PassingOverFarTrianglesKeepsEveryFoot) {
  std::mt19937 random(2027);
  const facet_mesh m = lumpy_sphere(24, 48, random);
  run::work_space ws;
  ASSERT_TRUE(store_as_surface_1(m, ws));
  run::command_io io;
  const projection_context ctx{ws, io};
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), radius(0.0f, 2.5f);
  int32_t found = 0;
  for (int i = 0; i < 4000; ++i) {
    point3 q{unit(random), unit(random), unit(random)};
    const float l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    if (l < 1e-3f) continue;
    // Mostly near the surface, some on it (a vertex), some far.
    const float r = i % 10 == 0 ? radius(random) : 1.0f + 0.1f * unit(random);
    for (float& c : q) c *= r / l;
    if (i % 97 == 0) q = {m.x[static_cast<std::size_t>(i) % m.x.size()], m.y[static_cast<std::size_t>(i) % m.x.size()],
                          m.z[static_cast<std::size_t>(i) % m.x.size()]};
    const float reach = i % 7 == 0 ? 0.05f : 3.16e18f;
    point3 p1 = q, n1{}, p2 = q, n2{};
    const int32_t s1 = pjptply(ctx, p1, n1, 1, reach, 30);
    const int32_t s2 = pjptply_every_candidate(ctx, p2, n2, 1, reach, 30);
    ASSERT_EQ(s1, s2) << i;
    for (std::size_t k = 0; k < 3; ++k) {
      ASSERT_EQ(std::bit_cast<uint32_t>(p1[k]), std::bit_cast<uint32_t>(p2[k])) << i;
      ASSERT_EQ(std::bit_cast<uint32_t>(n1[k]), std::bit_cast<uint32_t>(n2[k])) << i;
    }
    if (s1 != 1) ++found;
  }
  EXPECT_GT(found, 3000);
}

// A batch of points around the lumpy sphere (quads among its triangles),
// some far off and some not numbers (an internal error that ends the run),
// in the order of space on one worker and on several: the one-by-one loop's
// feet, normals, codes, output and warnings.
TEST(FacetProjection, BatchInTheOrderOfSpaceMatchesTheOneByOneLoop) {
  std::mt19937 random(31);
  const facet_mesh m = lumpy_sphere(24, 48, random);
  run::work_space ws;
  ASSERT_TRUE(store_as_surface_1(m, ws));
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<point3> start(5000);
  for (std::size_t i = 0; i < start.size(); ++i) {
    point3 q{unit(random), unit(random), unit(random)};
    const float l = std::max(std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]), 1e-3f);
    const float r = i % 50 == 0 ? 4.0f : 1.0f + 0.05f * unit(random);
    for (float& c : q) c *= r / l;
    start[i] = q;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const std::size_t i : {std::size_t{10}, std::size_t{2500}}) start[i] = {0.5f, nan, 0.5f};
  surface_parameter_block params{};
  params[grid_word::own_number - 1] = 1.0f;
  const auto type = static_cast<int32_t>(surface_type::polygon);
  EXPECT_EQ(testing_support::expect_batches_match_loop(ws, type, params, start, {1, 3}, 512), 2);
}

}  // namespace
}  // namespace hf::geometry
