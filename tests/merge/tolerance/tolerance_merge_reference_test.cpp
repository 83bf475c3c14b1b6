// Tolerance merge against the rule with every earlier class tried: a
// mixed model with part and pair tolerances, crowded classes, graded
// layers and pairs across the borders of the bucket cells.
#include "merge/tolerance/tolerance_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "merge/tolerance/bucket_grid.h"
#include "reference_merge.h"
#include "tolerance_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::output_lines;
using testing_support::point3;
using testing_support::reference_merge;
using testing_support::tolerance_model;

TEST(ToleranceMerge, AgreesWithTryingEveryEarlierClass) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  tolerance_model m;
  std::vector<point3> all;
  std::vector<int32_t> part_of;
  const int32_t parts = 6;
  for (int32_t p = 1; p <= parts; ++p) {
    std::vector<point3> points;
    for (int i = 0; i < 300; ++i) {
      // Points on a coarse lattice, jittered: the parts overlap at many sites.
      points.push_back({std::floor(unit(random) * 12.0f) + 0.02f * unit(random),
                        std::floor(unit(random) * 8.0f) + 0.02f * unit(random), 0.02f * unit(random)});
    }
    m.add_part(points);
    all.insert(all.end(), points.begin(), points.end());
    part_of.insert(part_of.end(), points.size(), p);
  }
  std::vector<float> part_tolerance(parts + 1, 0.0f);
  part_tolerance[3] = 0.03f;
  part_tolerance[5] = -1.0f;
  const std::vector<std::array<float, 3>> pairs{{2, 1, 0.04f}, {4, 6, -1.0f}, {6, 2, 0.025f}};
  for (int32_t p = 1; p <= parts; ++p) m.set_part_tolerance(p, part_tolerance[static_cast<std::size_t>(p)]);
  for (const auto& e : pairs) m.add_pair(static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1]), e[2]);
  m.build();
  (void)m.merge("t", 0.02f);
  const std::vector<int32_t> numbers = m.merged_numbers();
  EXPECT_EQ(numbers, reference_merge(all, part_of, parts, 0.02f, part_tolerance, pairs));
  // The model exercises the rule: many nodes merge, many do not.
  const int32_t merged = *std::max_element(numbers.begin(), numbers.end());
  EXPECT_LT(merged, 1500);
  EXPECT_GT(merged, 96);  // more than one class at some of the 96 sites
}

// Many nodes within the tolerance of one another, as along a finely divided
// long edge: nodes a fraction of the tolerance apart on a skewed line, in a
// shuffled order so that a class gains members in one cell, then in another,
// then in the first again. The merge must find every class near a node, the
// same classes every earlier node of the cells would lead to.
TEST(ToleranceMerge, CrowdedClassesAgreeWithTryingEveryEarlierClass) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<point3> line;
  for (int i = 0; i < 4000; ++i) {
    const float t = unit(random);
    line.push_back({t, 0.3f * t + 0.0005f * unit(random), 0.1f * t + 0.0005f * unit(random)});
  }
  // The pair entry lets part 1 join the classes of part 2 and not the other
  // way, so that a joining node becomes the representative: classes move.
  const std::pair<float, bool> cases[] = {{0.004f, false}, {0.0125f, false}, {0.004f, true}};
  for (const auto& [tolerance, with_pair] : cases) {
    SCOPED_TRACE(testing::Message() << tolerance << (with_pair ? " with a pair entry" : ""));
    tolerance_model m;
    const std::vector<point3> first(line.begin(), line.begin() + 2500);
    const std::vector<point3> second(line.begin() + 2500, line.end());
    m.add_part(first);
    m.add_part(second);
    std::vector<float> part_tolerance(3, 0.0f);
    part_tolerance[2] = 0.75f * tolerance;
    m.set_part_tolerance(2, part_tolerance[2]);
    std::vector<std::array<float, 3>> pairs;
    if (with_pair) pairs.push_back({2, 1, 1.5f * tolerance});
    for (const auto& e : pairs) m.add_pair(static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1]), e[2]);
    m.build();
    (void)m.merge("t", tolerance);
    std::vector<int32_t> part_of(first.size(), 1);
    part_of.insert(part_of.end(), second.size(), 2);
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(numbers, reference_merge(line, part_of, 2, tolerance, part_tolerance, pairs));
    const int32_t merged = *std::max_element(numbers.begin(), numbers.end());
    EXPECT_LT(merged, 1000);  // classes of many nodes
    EXPECT_GT(merged, 40);
  }
}

// Two blocks of 6 x 6 nodes a layer graded along z (each layer 1.1 times
// as thick as the one below, 90 layers), touching at the coarse end of one and jittered, so
// that cubic cells pack the fine layers of many rows together: the merge
// takes cells graded along the axes and must still find every class near a
// node, at a tolerance below the finest layer and at one above it (the fine
// layers then merge among themselves).
TEST(ToleranceMerge, GradedBlocksAgreeWithTryingEveryEarlierClass) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
  std::vector<float> z{0.0f};
  for (int k = 0; k < 90; ++k) z.push_back(z.back() + 2.0e-4f * std::pow(1.1f, static_cast<float>(k)));
  const float top = z.back();
  std::vector<point3> lower, upper;
  for (std::size_t k = 0; k < z.size(); ++k) {
    for (int j = 0; j <= 5; ++j) {
      for (int i = 0; i <= 5; ++i) {
        lower.push_back({0.2f * static_cast<float>(i) + 1.0e-6f * jitter(random),
                         0.2f * static_cast<float>(j) + 1.0e-6f * jitter(random), z[k]});
        upper.push_back({0.2f * static_cast<float>(i), 0.2f * static_cast<float>(j), 2.0f * top - z[k]});
      }
    }
  }
  std::vector<point3> all = lower;
  all.insert(all.end(), upper.begin(), upper.end());
  // The fixture crowds cubic cells, and graded ones relieve them.
  bucket_box box;
  for (const point3& q : all) box.add(q[0], q[1], q[2]);
  std::array<float, 3> origin{}, extents{};
  box.enlarged(origin, extents);
  const auto n = static_cast<int64_t>(all.size());
  const auto load_of = [&](const bucket_grid& g) {
    std::vector<int32_t> counts(static_cast<std::size_t>(g.cell_count()) + 1, 0);
    for (const point3& q : all) ++counts[static_cast<std::size_t>(g.cell_of(q[0], q[1], q[2]))];
    return mean_cell_load(counts, n);
  };
  axis_level_counter levels(origin, extents, n, 1.0e-4f);
  for (const point3& q : all) levels.add(q[0], q[1], q[2]);
  const double cubic_load = load_of(fit_bucket_grid(origin, extents, n, 1.0e-4f));
  ASSERT_GT(cubic_load, 8.0);
  ASSERT_LT(load_of(levels.graded_grid()), cubic_load / 2.0);

  for (const float tolerance : {1.0e-4f, 5.0e-4f}) {
    SCOPED_TRACE(tolerance);
    tolerance_model m;
    m.add_part(lower);
    m.add_part(upper);
    m.build();
    (void)m.merge("t", tolerance);
    std::vector<int32_t> part_of(lower.size(), 1);
    part_of.insert(part_of.end(), upper.size(), 2);
    const std::vector<int32_t> numbers = m.merged_numbers();
    EXPECT_EQ(numbers, reference_merge(all, part_of, 2, tolerance, {0.0f, 0.0f, 0.0f}, {}));
    const int32_t merged = *std::max_element(numbers.begin(), numbers.end());
    EXPECT_LE(merged, static_cast<int32_t>(all.size()) - 36);  // the touching layer at least
  }
}

// Pairs of nodes placed across the borders of the merge's bucket cells:
// across a face of a cell along x, y and z, across an edge and across each
// of the four diagonals of a cell corner, at 0.98 and 1.02 times the
// tolerance, with the earlier node (part 2) on the lower and on the upper
// side. A filler lattice of nodes farther apart than the tolerance fixes the
// box (10 x 8 x 10, so that the cells along x and y differ in number) and the
// node count, and so the grid, before the pairs are placed.
TEST(ToleranceMerge, PairsAcrossBucketCellBordersAgreeWithTryingEveryEarlierClass) {
  const float tolerance = 0.25f;
  std::vector<point3> filler;
  for (int j = 0; j <= 12; ++j) {
    for (int i = 0; i <= 15; ++i) {
      for (float z : {8.5f, 10.0f}) filler.push_back({0.66667f * static_cast<float>(i), 0.66667f * static_cast<float>(j), z});
    }
  }
  filler.push_back({0, 0, 0});
  struct straddle {
    const char* name;
    point3 direction;       // from the first node of the pair to the second
    std::array<bool, 3> across;  // the axes whose cell border lies between them
  };
  const straddle kinds[] = {
      {"x face", {1.0f, 0.15f, -0.1f}, {true, false, false}},
      {"y face", {-0.1f, 1.0f, 0.2f}, {false, true, false}},
      {"z face", {0.2f, 0.1f, 1.0f}, {false, false, true}},
      {"xz edge", {1.0f, 0.1f, -0.8f}, {true, false, true}},
      {"corner +++", {1.0f, 0.9f, 1.1f}, {true, true, true}},
      {"corner -++", {-1.0f, 1.1f, 0.9f}, {true, true, true}},
      {"corner +-+", {0.9f, -1.0f, 1.1f}, {true, true, true}},
      {"corner ++-", {1.1f, 0.9f, -1.0f}, {true, true, true}},
  };
  struct pair_case {
    const straddle* kind;
    float distance;  // in tolerances
    bool first_below;
  };
  std::vector<pair_case> cases;
  for (const straddle& k : kinds) {
    for (float distance : {0.98f, 1.02f}) {
      for (bool first_below : {true, false}) cases.push_back({&k, distance, first_below});
    }
  }
  const auto node_count = static_cast<int64_t>(filler.size() + 2 * cases.size());
  // The grid the merge fits to the part boxes: they span the filler.
  bucket_box box;
  for (const point3& q : filler) box.add(q[0], q[1], q[2]);
  std::array<float, 3> origin{}, extents{};
  box.enlarged(origin, extents);
  const bucket_grid grid = fit_bucket_grid(origin, extents, node_count, tolerance);
  ASSERT_GE(grid.cells[0], 6);
  ASSERT_GE(grid.cells[1], 6);
  ASSERT_NE(grid.cells[0], grid.cells[1]);
  ASSERT_LT(origin[2] + 4.0f * grid.edge, 8.0f);  // the pairs stay clear of the filler

  // Each pair around its own cell corner (cells 1..4 along x, y and z), the
  // borders not crossed taken at the cell middle.
  std::vector<point3> first, second;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const pair_case& pc = cases[c];
    const std::array<int32_t, 3> corner{static_cast<int32_t>(1 + c % 4), static_cast<int32_t>(1 + (c / 4) % 4),
                                        static_cast<int32_t>(1 + c / 16)};
    point3 centre{}, step{};
    float length = 0.0f;
    for (std::size_t a = 0; a < 3; ++a) length += pc.kind->direction[a] * pc.kind->direction[a];
    length = std::sqrt(length);
    for (std::size_t a = 0; a < 3; ++a) {
      centre[a] = origin[a] + grid.edge * (static_cast<float>(corner[a]) + (pc.kind->across[a] ? 0.0f : 0.5f));
      step[a] = 0.5f * pc.distance * tolerance * pc.kind->direction[a] / length * (pc.first_below ? 1.0f : -1.0f);
    }
    first.push_back({centre[0] - step[0], centre[1] - step[1], centre[2] - step[2]});
    second.push_back({centre[0] + step[0], centre[1] + step[1], centre[2] + step[2]});
    SCOPED_TRACE(testing::Message() << pc.kind->name << " at " << pc.distance);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(grid.cell_index(a, first.back()[static_cast<std::size_t>(a)]) !=
                    grid.cell_index(a, second.back()[static_cast<std::size_t>(a)]),
                pc.kind->across[static_cast<std::size_t>(a)])
          << "axis " << a;
    }
  }
  for (const std::string keyword : {"t", "tp"}) {
    SCOPED_TRACE(keyword);
    tolerance_model m;
    m.add_part(filler);
    m.add_part(first);
    m.add_part(second);
    m.build();
    const std::vector<std::string> lines = output_lines(m.merge(keyword, tolerance));
    std::vector<point3> all = filler;
    all.insert(all.end(), first.begin(), first.end());
    all.insert(all.end(), second.begin(), second.end());
    std::vector<int32_t> part_of(filler.size(), 1);
    part_of.insert(part_of.end(), first.size(), 2);
    part_of.insert(part_of.end(), second.size(), 3);
    EXPECT_EQ(m.merged_numbers(), reference_merge(all, part_of, 3, tolerance, {0, 0, 0, 0}, {}));
    const std::string summary = "   16 nodes were deleted by tolerancing";
    std::vector<std::string> want{summary};
    if (keyword == "tp") want.insert(want.begin(), "   16 nodes merged between parts   2 and   3");
    EXPECT_EQ(lines, want);
  }
}

}  // namespace
}  // namespace hf::merge
