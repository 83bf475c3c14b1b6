// The walk over the super blocks' edges and cells: the edges and the thin
// cells the file does not resolve, where moving the model helps, and the
// same counts on any number of workers.
#include "io/cfd/checks/coordinate_resolution.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "grid_models.h"
#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "io/cfd/checks/written_folds.h"

namespace hf::io {
namespace {

using namespace grid_models;

struct resolution_case {
  const char* what;
  model_words model;
  int digits;
  int64_t edges;
  double resolution;
  int64_t thin_cells = 0;
  double cell_resolution = 0;
};

TEST(GridCoordinateResolution, CountsTheEdgesAndTheFoldedCellsTheFileDoesNotResolve) {
  const resolution_case cases[] = {
      {"an ordinary model near the origin",
       build({{five_by_four_by_three, {0.3, -0.2, 0.1}, {0.2, 0.01, 0.005}, {-0.01, 0.2, 0.003}, {0.0025, 0.005, 0.02}}}),
       cfx4_vertex_digits, 0, 0},
      // The short k edges make their cells as thin: the edges tell it.
      {"far off, seven digits: the k edges", build({{five_by_four_by_three, utm, floor_i, floor_j, short_k}}),
       cfx4_vertex_digits, k_edges, 1.0},
      {"far off, eight digits: the 32-bit reals' 0.5 still fails the k edges",
       build({{five_by_four_by_three, utm, floor_i, floor_j, short_k}}), 8, k_edges, 0.5},
      {"far off in a binary file: the 32-bit reals alone",
       build({{five_by_four_by_three, utm, floor_i, floor_j, short_k}}), 0, k_edges, 0.5},
      {"the same block moved to the origin", build({{five_by_four_by_three, {0, 0, 0}, floor_i, floor_j, short_k}}),
       cfx4_vertex_digits, 0, 0},
      {"at 1e5 seven digits (0.1) fail 0.2 m edges",
       build({{five_by_four_by_three, {1.2e5, 1.3e5, 50}, floor_i, floor_j, {0.025, 0.05, 0.2}}}),
       cfx4_vertex_digits, k_edges, 0.1},
      {"and eight digits (0.01) hold them",
       build({{five_by_four_by_three, {1.2e5, 1.3e5, 50}, floor_i, floor_j, {0.025, 0.05, 0.2}}}), 8, 0, 0},
      {"an axis-aligned block far off keeps its grid lines' shared coordinates",
       build({{five_by_four_by_three, utm, {20, 0, 0}, {0, 20, 0}, {0, 0, 2}}}), cfx4_vertex_digits, 0, 0},
      {"edges of no length are not the digits' doing",
       build({{five_by_four_by_three, utm, floor_i, floor_j, {0, 0, 0}}}), cfx4_vertex_digits, 0, 0},
      // The cells are 0.5 high across their k faces and, sheared, across
      // their i faces too; their j faces are 14 apart against 1.4 along
      // their normal. Every edge is long: the cells fold, not the edges.
      {"far off, layers thinner than the digits under k edges that slant long across them: the cells fold",
       build({{{1, 3, 1, 3, 1, 3}, {1e6, 1e6, 1e6}, {20, 0.5, 0}, {-0.5, 20, 0}, {20, 0, 0.5}}}), cfx4_vertex_digits,
       0, 0, 8, 1.0},
      {"the same layers near the origin", build({{{1, 3, 1, 3, 1, 3}, {0, 0, 0}, {20, 0.5, 0}, {-0.5, 20, 0}, {20, 0, 0.5}}}),
       cfx4_vertex_digits, 0, 0},
      // A sliver at the origin: i and k edges of 1.4 that lie within 7e-6
      // of each other, where the seven digits keep 1e-6 of each axis (said
      // as that spacing, which the slanted normal adds up past).
      {"near the origin, a cell folded flat between long edges", folded_sliver({0, 0, 0}), cfx4_vertex_digits, 0, 0,
       1, 1e-6},
      // 8.9e-7 at 0.6, where the seven digits keep 1e-7 and the 32-bit reals
      // 6e-8: the digits could move the i edges by more than a tenth, but
      // print them within 1e-8 of their length. Nor are the cells as thin
      // as them told.
      {"near the origin, short edges the digits print within a tenth of their length",
       build({{{1, 3, 1, 2, 1, 2}, {0.6, 0.2, 0.1}, {9e-7, 0, 0}, {0.001, 1, 0.02}, {0, 0.03, 1}}}),
       cfx4_vertex_digits, 0, 0},
      {"a far block after a near one: counted from its own first vertex",
       build({{{1, 3, 1, 2, 1, 2}, {0, 0, 0}, {1, 0.1, 0}, {0, 1, 0.1}, {0.1, 0, 1}},
              {five_by_four_by_three, utm, floor_i, floor_j, short_k}}),
       cfx4_vertex_digits, k_edges, 1.0},
  };
  for (const resolution_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_extents found = find_unresolved_extents(c.model.blocks, c.model.nodes(), c.digits);
    EXPECT_EQ(found.edges.count, c.edges);
    EXPECT_DOUBLE_EQ(found.edges.resolution, c.resolution);
    EXPECT_EQ(found.thin_cells.count, c.thin_cells);
    EXPECT_NEAR(found.thin_cells.resolution, c.cell_resolution, c.cell_resolution * 1e-4);
  }
}

TEST(GridCoordinateResolution, ABlockBeyondTheNodesIsLeftOut) {
  model_words m = build({{five_by_four_by_three, utm, floor_i, floor_j, short_k}});
  m.blocks.push_back(super_block_bounds{1, 2, 1, 2, 1, 2});
  EXPECT_EQ(find_unresolved_extents(m.blocks, m.nodes(), cfx4_vertex_digits).edges.count, k_edges);
}

// What a case counts: its edges or its folded cells.
enum class counted_kind { edges, thin_cells };

struct remedy_case {
  const char* what;
  model_words model;
  counted_kind kind;
  double shortest;
  bool moving_helps;
};

// An ordinary block and after it a slab 4e-7 thick in x (as 32-bit reals
// round it at x), its j edges slanting in x by steps the reals hold, so
// that its i edges and its cells' heights across them (4.14e-7 at 0.5) are
// alike along the slab.
model_words slab_after_a_block(const vec3& at) {
  return build({{{1, 3, 1, 2, 1, 2}, at, {0.25, 0, 0.01}, {0, 1, 0}, {0, 0, 1}},
                {{1, 2, 1, 3, 1, 2}, {at[0] + 0.5, at[1], at[2]}, {4e-7, 0, 0}, {0.0625, 0.5, 0}, {0, 0, 1}}});
}

// A block of 20 x 20 x 10 cells of 0.025 x 0.025 x 0.5 at x = 1e6,
// its i edges climbing a unit of y's last place every so often.
model_words rounded_far_off() {
  return build({{{1, 21, 1, 21, 1, 11}, {1e6, 0, 0}, {0.025, 2e-9, 0}, {0, 0.025, 0}, {0, 0, 0.5}}});
}

// A block 2 wide centred at the origin, its first i edge 2.5e-6 long from
// x = -1.0000025 (as 32-bit reals hold it, which the seven digits print as
// -1.000003, half a unit of the last digit on) to -1: centred already, the
// model keeps no more digits there.
model_words short_edge_at_the_origin() {
  model_words m = build({{{1, 3, 1, 2, 1, 2}, {-1, -1, -1}, {1, 0, 0}, {0, 2, 0}, {0, 0, 2}}});
  for (std::size_t v = 0; v < m.x.size(); v += 3) {
    m.x[v] = std::bit_cast<int32_t>(-1.0000025f);
    m.x[v + 1] = std::bit_cast<int32_t>(-1.0f);
  }
  return m;
}

TEST(GridCoordinateResolution, MovingTheModelHelpsOnlyWhereItsOffsetCostsTheDigits) {
  using enum counted_kind;
  const remedy_case cases[] = {
      {"far off, the short k edges", build({{five_by_four_by_three, utm, floor_i, floor_j, short_k}}), edges, 2.0766,
       true},
      {"far off, the thin layers", build({{{1, 3, 1, 3, 1, 3}, {1e6, 1e6, 1e6}, {20, 0.5, 0}, {-0.5, 20, 0}, {20, 0, 0.5}}}),
       thin_cells, 0.5, true},
      // The slab's cells are as thin as its i edges are short: the edges.
      {"near the origin, the slab", slab_after_a_block({0, 0, 0}), edges, 4.172e-7, false},
      {"the slab a little off the origin", slab_after_a_block({3, -2, 1}), edges, 4.768e-7, false},
      {"near the origin, the sliver", folded_sliver({0, 0, 0}), thin_cells, 7.0807e-6, false},
      // 0.025 m i edges at 1e6, where the 32-bit reals keep 0.0625: x rounds
      // to one value or the next, and an edge whose ends share x measures
      // the noise of y alone, far shorter than it was built, or nothing
      // where y shares its value too.
      {"far off, edges the 32-bit coordinates rounded to their noise", rounded_far_off(), edges, 0, true},
      {"a model as large as its place: centred it keeps no more digits", build({{five_by_four_by_three, utm, floor_i, floor_j, short_k},
              {{1, 2, 1, 2, 1, 2}, {-utm[0], -utm[1], -utm[2]}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}}}),
       edges, 2.0766, false},
      {"centred at the origin already: no better there", short_edge_at_the_origin(), edges, 2.5034e-6, false},
      // Layers 9.9 thick at 1.5e6 (9.875 as the 32-bit reals hold them),
      // where seven digits hold 1, beside a block as far on the other side:
      // centred, the model reaches 1.5e6 and its digits hold 1 there too,
      // which would resolve a layer as thick once the 32-bit rounding (1/8
      // there) is added, but no better than where it lies.
      {"thin layers in a model as large as their place: centred it resolves them no better",
       build({{{1, 2, 1, 2, 1, 2}, {-1.5e6 - 100, -1.5e6 - 100, -1.5e6 - 100}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}},
              {{1, 3, 1, 3, 1, 3}, {1.5e6, 1.5e6, 1.5e6}, {400, 10, 0}, {-10, 400, 0}, {400, 0, 9.9}}}),
       thin_cells, 9.875, false},
  };
  for (const remedy_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_extents all = find_unresolved_extents(c.model.blocks, c.model.nodes(), cfx4_vertex_digits);
    const unresolved_count& found = c.kind == edges ? all.edges : all.thin_cells;
    EXPECT_EQ((c.kind == edges ? all.thin_cells : all.edges).count, 0);
    EXPECT_GT(found.count, 0);
    EXPECT_NEAR(found.shortest, c.shortest, c.shortest * 1e-3) << found.shortest;
    EXPECT_EQ(found.moving_helps, c.moving_helps);
  }
}

// Eleven i nodes 1e-4 apart at x0 and a twelfth 1000 on, over 3 x 3 nodes
// in j and k: at 1e6 and 1e7 the 32-bit coordinates round the ten short i
// edges of each line to no length (the file holds two x values), which the
// model moved to the origin would have kept; at 1000 they keep a length
// the digits do not resolve. A line whose short edges were meshed to no
// length at the origin is the collapsed-edge check's.
model_words short_edges_then_a_long_one(double x0, double step) {
  model_words m = build({{{1, 12, 1, 3, 1, 3}, {x0, 0, 0}, {step, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}}});
  for (std::size_t v = 11; v < m.x.size(); v += 12) m.x[v] = std::bit_cast<int32_t>(static_cast<float>(x0 + 1000));
  return m;
}

struct rounded_case {
  const char* what;
  model_words model;
  int64_t count;
  double resolution, shortest;
  bool moving_helps;
};

TEST(GridCoordinateResolution, CountsEdgesRoundedToNoLengthWhereMovingKeepsThem) {
  const rounded_case cases[] = {
      {"at 1e6, rounded to no length", short_edges_then_a_long_one(1e6, 1e-4), 90, 1.0, 0, true},
      {"at 1e7, rounded to no length", short_edges_then_a_long_one(1e7, 1e-4), 90, 10.0, 0, true},
      {"at 1000, short but kept", short_edges_then_a_long_one(1000, 1e-4), 90, 1e-3, 6.1035e-5, false},
      {"at the origin, meshed to no length", short_edges_then_a_long_one(0, 0), 0, 0, 0, false},
  };
  for (const rounded_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_count found =
        find_unresolved_extents(c.model.blocks, c.model.nodes(), cfx4_vertex_digits).edges;
    EXPECT_EQ(found.count, c.count);
    EXPECT_DOUBLE_EQ(found.resolution, c.resolution);
    EXPECT_NEAR(found.shortest, c.shortest, c.shortest * 1e-3);
    EXPECT_EQ(found.moving_helps, c.moving_helps);
  }
}

TEST(GridCoordinateResolution, NamesTheShortestEdgeAndWhereItIs) {
  const model_words m = slab_after_a_block({0, 0, 0});
  const unresolved_count found = find_unresolved_extents(m.blocks, m.nodes(), cfx4_vertex_digits).edges;
  EXPECT_EQ(found.count, 6);  // the slab's i edges
  EXPECT_EQ(found.block, 1);
  EXPECT_EQ(found.vertex, (std::array<int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(found.direction, 0);
}

TEST(GridCoordinateResolution, NamesTheThinnestFoldedCellAndWhereItIs) {
  // An ordinary block, then a row of three slanted cells at (5, 5, 5)
  // whose i edges (1, 0, 1) and k edges (1, 0, 1.001) lie 7e-4 apart; the
  // top vertices at i = 2 and 3 are lowered to 1.00001 above their feet,
  // which folds the last cell to 7e-6 (across its i faces, a little
  // thinner than across its k faces), every edge still over 1 long.
  model_words m = build({{{1, 3, 1, 2, 1, 2}, {0, 0, 0}, {0.25, 0, 0.01}, {0, 1, 0}, {0, 0, 1}},
                         {{1, 4, 1, 2, 1, 2}, {5, 5, 5}, {1, 0, 1}, {0, 1, 0}, {1, 0, 1.001}}});
  for (std::size_t j = 0; j < 2; ++j) {
    for (std::size_t i = 2; i < 4; ++i) {
      const std::size_t v = 3 * 2 * 2 + i + 4 * (j + 2);
      m.z[v] = std::bit_cast<int32_t>(static_cast<float>(5 + static_cast<double>(i) + 1.00001));
    }
  }
  const unresolved_extents found = find_unresolved_extents(m.blocks, m.nodes(), cfx4_vertex_digits);
  EXPECT_EQ(found.edges.count, 0);
  EXPECT_EQ(found.thin_cells.count, 1);
  EXPECT_NEAR(found.thin_cells.shortest, 6.743e-6, 0.001e-6);  // 1e-5 as 32-bit reals at 8 keep it
  EXPECT_EQ(found.thin_cells.block, 1);
  EXPECT_EQ(found.thin_cells.vertex, (std::array<int64_t, 3>{2, 0, 0}));
  EXPECT_EQ(found.thin_cells.direction, 0);
  EXPECT_FALSE(found.thin_cells.moving_helps);
}

TEST(GridCoordinateResolution, IsTheSameOnAnyNumberOfWorkers) {
  // Thin sheared layers far off, 16 planes of cells to share out, and short
  // k edges in a block after them.
  model_words m = build({{{1, 4, 1, 5, 1, 17}, {1e6, 1e6, 1e6}, {20, 0.5, 0}, {-0.5, 20, 0}, {20, 0, 0.5}},
                         {{1, 5, 1, 4, 1, 9}, utm, floor_i, floor_j, short_k}});
  // and the bent row, whose first cell the digits fold
  // and a skewed row mirrored in two cells over 12 planes
  for (const model_words& row : {bent_row({1e6, 1.1e6, 1e6}), skewed_row({3, 4, 5}, {0, 1, 3, 2, 4, 3.5, 5}, 13)}) {
    m.blocks.push_back(row.blocks[0]);
    for (auto member : {&model_words::x, &model_words::y, &model_words::z}) {
      (m.*member).insert((m.*member).end(), (row.*member).begin(), (row.*member).end());
    }
  }
  m.merged.resize(m.x.size());
  const unresolved_extents one = find_unresolved_extents(m.blocks, m.nodes(), cfx4_vertex_digits, 1);
  EXPECT_GT(one.edges.count, 0);
  EXPECT_GT(one.thin_cells.count, 0);
  EXPECT_EQ(one.folded_cells.count, 1);
  EXPECT_EQ(one.inverted_cells.count, 24);
  for (int32_t workers : {2, 3, 8}) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    const unresolved_extents many = find_unresolved_extents(m.blocks, m.nodes(), cfx4_vertex_digits, workers);
    for (const auto member :
         {&unresolved_extents::edges, &unresolved_extents::thin_cells, &unresolved_extents::folded_cells,
          &unresolved_extents::inverted_cells, &unresolved_extents::partly_inverted_cells}) {
      const unresolved_count &a = one.*member, &b = many.*member;
      EXPECT_EQ(b.count, a.count);
      EXPECT_EQ(b.resolution, a.resolution);
      EXPECT_EQ(b.shortest, a.shortest);
      EXPECT_EQ(b.block, a.block);
      EXPECT_EQ(b.vertex, a.vertex);
      EXPECT_EQ(b.direction, a.direction);
    }
  }
}

}  // namespace
}  // namespace hf::io
