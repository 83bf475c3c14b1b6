// The cells of the walk: those the file's digits fold, where the move
// mends them, and those the nodes hold inside out against the hand the file
// gives their block.
#include "io/cfd/checks/coordinate_resolution.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "grid_models.h"
#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "io/cfd/checks/written_folds.h"

namespace hf::io {
namespace {

using namespace grid_models;

struct fold_case {
  const char* what;
  model_words model;
  int digits;
  int64_t thin_cells, folded_cells;
};

// Each case's cells counted thin and folded by the file's digits.
void expect_fold_cases(std::span<const fold_case> cases) {
  for (const fold_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_extents found = find_unresolved_extents(c.model.blocks, c.model.nodes(), c.digits);
    EXPECT_EQ(found.thin_cells.count, c.thin_cells);
    EXPECT_EQ(found.folded_cells.count, c.folded_cells);
  }
}

TEST(GridCoordinateResolution, CountsTheCellsTheWrittenValuesFold) {
  const fold_case cases[] = {
      // The file puts the middle layer on the floor: flat, none turned.
      {"far off, thin sheared layers", build({{{1, 3, 1, 3, 1, 3}, {1e6, 1e6, 1e6}, {20, 0.5, 0}, {-0.5, 20, 0}, {20, 0, 0.5}}}),
       cfx4_vertex_digits, 8, 0},
      {"far off, the bent row", bent_row({1e6, 1e6, 1e6}), cfx4_vertex_digits, 3, 1},
      // The 32-bit reals' 0.0625 alone: held, and none turned.
      {"the bent row in a binary file", bent_row({1e6, 1e6, 1e6}), 0, 0, 0},
      // Eight digits keep 0.1 at 1e6: two cells thin, none turned.
      {"the bent row with eight digits", bent_row({1e6, 1e6, 1e6}), 8, 2, 0},
      {"the bent row at the origin", bent_row({0, 0, 0}), cfx4_vertex_digits, 0, 0},
      // Thick, and its mean edges far from folding: one corner turns.
      {"far off, a corner just off the plane of its neighbours", corner_by_its_neighbours_plane({1e6, 1e6, 1e6}),
       cfx4_vertex_digits, 0, 1},
      {"the same corner at the origin", corner_by_its_neighbours_plane({0, 0, 0}), cfx4_vertex_digits, 0, 0},
      // Its 7e-6 between edges of 1.4 is held in the digits at the origin.
      {"near the origin, a sliver thinner than the digits", folded_sliver({0, 0, 0}), cfx4_vertex_digits, 1, 0},
  };
  expect_fold_cases(cases);
}

TEST(GridCoordinateResolution, JudgesOnlyCornersClearlyOfTheirCellsSign) {
  // A corner whose Jacobian the rounding that formed the nodes may carry
  // through 0 has the sign of the nodes' last bit, not the mesh's: the
  // digits that turn it fold nothing.
  const fold_case cases[] = {
      {"far off, a corner 7/16 off the plane of its neighbours", corner_by_its_neighbours_plane({1e6, 1e6, 1e6}),
       cfx4_vertex_digits, 0, 1},
      {"far off, a corner 1/16, one 32-bit spacing, off that plane",
       corner_by_its_neighbours_plane({1e6, 1e6, 1e6}, 0.0625), cfx4_vertex_digits, 0, 0},
      // Six spacings off: a sign the nodes hold, which the digits turn.
      {"far off, a corner 3/8 off that plane, beyond the nodes' rounding",
       corner_by_its_neighbours_plane({1e6, 1e6, 1e6}, 0.375), cfx4_vertex_digits, 0, 1},
      {"near the origin, a flat corner of a fitted face", flat_corner_near_origin(), cfx4_vertex_digits, 0, 0},
  };
  expect_fold_cases(cases);
}

TEST(GridCoordinateResolution, MovingHelpsFoldsWhereFewerCountWithTheModelCentred) {
  // Moved so that the centre of its box is the origin, a model's cells are
  // printed again; a cell whose digits are no finer there still counts.
  struct moving_case {
    const char* what;
    model_words model;
    bool moving_helps;
  };
  const vec3 far{1e6, 1e6, 1e6};
  const moving_case cases[] = {
      {"the bent row alone far off", bent_row(far), true},
      {"the bent row beside a block as far on the other side", joined({cube_of_100({-1e6, -1e6, -1e6}), bent_row(far)}),
       false},
      // Centred, the cube lies at 9.5e5: its tenths hold the corner above
      // the plane of its neighbours.
      {"the cube with a block at -9e5", joined({cube_of_100({-9e5, -9e5, -9e5}), corner_by_its_neighbours_plane(far)}),
       true},
      // Half the model's size is 1.1e6, yet the cube lies at its centre.
      {"the cube between blocks at -1.1e6 and 1.1e6 in x",
       joined({cube_of_100({-1.1e6 - 100, 1e6, 1e6}), cube_of_100({1.1e6, 1e6, 1e6}),
               corner_by_its_neighbours_plane({0, 1e6, 1e6})}),
       true},
      // Centred, its corner lies at 1.1e6 still.
      {"the cube at 1.1e6 and a block at -1e6",
       joined({cube_of_100({-1e6, 0, 0}), corner_by_its_neighbours_plane({1.1e6, 0, 0})}), false},
  };
  for (const moving_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_count found =
        find_unresolved_extents(c.model.blocks, c.model.nodes(), cfx4_vertex_digits).folded_cells;
    EXPECT_EQ(found.count, 1);
    EXPECT_EQ(found.moving_helps, c.moving_helps);
  }
}

TEST(GridCoordinateResolution, ACellTheNodesFoldAlreadyIsNotTheFilesDoing) {
  // The bent row's first roof vertices lowered under the floor of the
  // second: the node coordinates turn its first cell's corner already.
  model_words m = bent_row({1e6, 1e6, 1e6});
  for (std::size_t v : {8u, 12u}) m.z[v] = std::bit_cast<int32_t>(999999.0f);
  const unresolved_extents found = find_unresolved_extents(m.blocks, m.nodes(), cfx4_vertex_digits);
  EXPECT_EQ(found.folded_cells.count, 0);
}

TEST(GridCoordinateResolution, JudgesEachCellAgainstItsBlocksHand) {
  // The digits fold a cell of its block's hand; a cell the mesh has wholly
  // inside out among right-handed cells stays the mesh's, however the digits
  // turn its corners, and no move of the model mends it.
  const vec3 far{1e6, 1e6, 1e6};
  const fold_case cases[] = {
      {"the mirrored cube alone: a left-handed block, whose fold the digits make", mirrored_pulled_cube({1e6 + 40, 1e6, 1e6}, 0),
       cfx4_vertex_digits, 0, 1},
      {"the mirrored cube after two right-handed ones: inside out in the mesh", mirrored_pulled_cube(far, 2),
       cfx4_vertex_digits, 0, 0},
      {"the cube pulled in as corner_by_its_neighbours_plane, its block right-handed",
       corner_by_its_neighbours_plane(far), cfx4_vertex_digits, 0, 1},
  };
  expect_fold_cases(cases);
}

TEST(GridCoordinateResolution, CountsTheCellsTheNodesHoldInsideOutAgainstTheirBlocksHand) {
  struct inverted_case {
    const char* what;
    model_words model;
    int digits;
    int64_t inverted;
    std::array<int64_t, 3> vertex{};
    int64_t partly = 0;
  };
  const vec3 near{0.5, -0.25, 0.75}, far{1e6, 1e6, 1e6};
  const inverted_case cases[] = {
      {"a sound skewed row", skewed_row(near, {0, 1, 2, 3, 4}), cfx4_vertex_digits, 0},
      {"one mirrored cell in a right-handed row", skewed_row(near, {0, 1, 3, 2, 4}), cfx4_vertex_digits, 1, {2, 0, 0}},
      {"the same in a binary file", skewed_row(near, {0, 1, 3, 2, 4}), 0, 1, {2, 0, 0}},
      {"the row mirrored: a left-handed block, one right-handed cell in it",
       skewed_row(near, {0, 1, 3, 2, 4}, 2, -1), cfx4_vertex_digits, 1, {2, 0, 0}},
      {"a whole left-handed block", skewed_row(near, {0, 1, 2, 3}, 2, -1), cfx4_vertex_digits, 0},
      {"a tie: the file keeps its order, and the cell that turns back is inside out", skewed_row(near, {0, 1, 0}),
       cfx4_vertex_digits, 1, {1, 0, 0}},
      {"a tie mirrored: the first cell turns against the order kept", skewed_row(near, {0, 1, 0}, 2, -1),
       cfx4_vertex_digits, 1, {0, 0, 0}},
      {"one top vertex pulled back past its neighbour: inside out at two corners", pulled_back_top(near, -0.5),
       cfx4_vertex_digits, 0, {}, 1},
      {"pulled back a hair past its neighbour: a flat corner, not clearly inside out",
       pulled_back_top(near, -0.001), cfx4_vertex_digits, 0},
      {"mirrored by less than the 32-bit rounding far off", skewed_row(far, {0, 1, 2, 1.99, 3}),
       cfx4_vertex_digits, 0},
      {"the mirrored pulled cube after two right-handed ones", mirrored_pulled_cube(far, 2), cfx4_vertex_digits, 1,
       {2, 0, 0}},
      {"the mirrored pulled cube alone", mirrored_pulled_cube({1e6 + 40, 1e6, 1e6}, 0), cfx4_vertex_digits, 0},
  };
  for (const inverted_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_extents found = find_unresolved_extents(c.model.blocks, c.model.nodes(), c.digits);
    const unresolved_count& inverted = found.inverted_cells;
    EXPECT_EQ(inverted.count, c.inverted);
    EXPECT_EQ(found.partly_inverted_cells.count, c.partly);
    EXPECT_FALSE(inverted.moving_helps);
    if (c.inverted > 0) {
      EXPECT_EQ(inverted.vertex, c.vertex);
    }
  }
  // Said by its least thickness: its volume 0.953 over its i face's 1.101.
  const model_words row = skewed_row(near, {0, 1, 3, 2, 4});
  const unresolved_count inverted = find_unresolved_extents(row.blocks, row.nodes(), cfx4_vertex_digits).inverted_cells;
  EXPECT_NEAR(inverted.shortest, 0.8656, 1e-3);
  EXPECT_EQ(inverted.direction, 0);
}

TEST(GridCoordinateResolution, HoldsACellInsideOutOnlyBeyondTheNodesRounding) {
  // A skewed cell at 1e6, where the 32-bit reals' spacing is 1/16, its i
  // edges running back by `back` (its corner Jacobians -back - 0.014): by
  // one spacing, within what the nodes' rounding may reach; by 1, clearly.
  const auto cell = [](double back) {
    cell_corners c{};
    for (std::size_t m = 0; m < 8; ++m) {
      const double i = (m & 1) ? 1 : 0, j = (m & 2) ? 1 : 0, k = (m & 4) ? 1 : 0;
      c[m] = {static_cast<float>(1e6 - back * i + 0.25 * j + 0.125 * k), static_cast<float>(1e6 + j + 0.0625 * i),
              static_cast<float>(1e6 + k + 0.1875 * j)};
    }
    return c;
  };
  const std::array<double, 3> reach{1.0 / 32, 1.0 / 32, 1.0 / 32};
  struct held_case {
    const char* what;
    double back, hand;
    int corners;
  };
  const held_case cases[] = {
      {"back by 1 in a right-handed block", 1, 1, 8},
      {"back by one spacing: within the rounding", 0.0625, 1, 0},
      {"back by 1 in a left-handed block: of its hand", 1, -1, 0},
      {"forward by 1 in a left-handed block", -1, -1, 8},
      {"no hand", 1, 0, 0},
  };
  for (const held_case& c : cases) {
    SCOPED_TRACE(c.what);
    const held_turn turn = held_inside_out(cell(c.back), reach, c.hand);
    EXPECT_EQ(turn.corners, c.corners);
    EXPECT_EQ(turn.clear, c.corners > 0);
  }
  // A unit cube whose last corner is put back along x past its i
  // neighbour: the two corners at that edge's ends inside out, clearly (by
  // 0.5 of a largest Jacobian of 1) or a hair (by 2e-3 of it) past flat.
  for (const auto& [back, clear] : {std::pair{0.5f, true}, std::pair{0.002f, false}}) {
    SCOPED_TRACE(back);
    cell_corners c{};
    for (std::size_t m = 0; m < 8; ++m) c[m] = {(m & 1) ? 1.0f : 0.0f, (m & 2) ? 1.0f : 0.0f, (m & 4) ? 1.0f : 0.0f};
    c[7][0] = -back;
    const held_turn turn = held_inside_out(c, {0, 0, 0}, 1);
    EXPECT_EQ(turn.corners, 2);
    EXPECT_EQ(turn.clear, clear);
  }
}

TEST(GridCoordinateResolution, MovingMendsTheFoldsItCounts) {
  // Between a block at -1.1e6 and a pulled-in cube at 1.1e6, a pulled-in
  // cube at x = 0: moved so that the centre of its box is the origin, the
  // model keeps the first at 1.1e6 in x, whose unit still turns its corner,
  // and the second near the origin, whose digits hold it.
  const model_words some = joined({cube_of_100({-1.1e6 - 100, 1e6, 1e6}), corner_by_its_neighbours_plane({1.1e6, 1e6, 1e6}),
                                   corner_by_its_neighbours_plane({0, 1e6, 1e6})});
  const unresolved_count found = find_unresolved_extents(some.blocks, some.nodes(), cfx4_vertex_digits).folded_cells;
  EXPECT_EQ(found.count, 2);
  EXPECT_TRUE(found.moving_helps);
  EXPECT_EQ(found.mended, 1);
  EXPECT_EQ(found.block, 1);  // the one the move leaves folded
  // The pulled-in cube alone, its first corner put on the plane of its
  // three neighbours: that corner's Jacobian is 0, its sign the last bit's,
  // and neither where it lies nor moved is it judged; the moved model is
  // told no fold, so the move mends the cell.
  model_words flat = corner_by_its_neighbours_plane({1e6, 1e6, 1e6});
  flat.x[0] = std::bit_cast<int32_t>(static_cast<float>(1e6 + 13.5));
  flat.y[0] = std::bit_cast<int32_t>(static_cast<float>(1e6 + 13.5));
  flat.z[0] = std::bit_cast<int32_t>(static_cast<float>(1e6 + 13));
  const unresolved_count unsettled = find_unresolved_extents(flat.blocks, flat.nodes(), cfx4_vertex_digits).folded_cells;
  EXPECT_EQ(unsettled.count, 1);
  EXPECT_TRUE(unsettled.moving_helps);
  EXPECT_EQ(unsettled.mended, 1);
  // The model already centred: the move mends nothing.
  const model_words centred = joined({cube_of_100({-1e6 - 40, -1e6 - 40, -1e6 - 40}), corner_by_its_neighbours_plane({1e6, 1e6, 1e6})});
  const unresolved_count kept = find_unresolved_extents(centred.blocks, centred.nodes(), cfx4_vertex_digits).folded_cells;
  EXPECT_EQ(kept.count, 1);
  EXPECT_FALSE(kept.moving_helps);
  EXPECT_EQ(kept.mended, 0);
}

TEST(GridCoordinateResolution, JudgesFoldsInTheCoordinatesTheFileWritesOfMergedNodes) {
  // The bent row with its floor's second vertices unbent, which leaves it
  // unfolded, after a line of two vertices where the bent ones would be.
  // Merged with that line, those vertices are written with its coordinates,
  // and the digits fold the first cell again.
  model_words m = build({{{1, 1, 1, 2, 1, 1}, {1e6 + 40, 1e6, 1e6 + 0.5625}, {0, 0, 0}, {0, 40, 0}, {0, 0, 0}}});
  const model_words row = bent_row({1e6, 1e6, 1e6});
  m.blocks.push_back(row.blocks[0]);
  for (auto member : {&model_words::x, &model_words::y, &model_words::z}) {
    (m.*member).insert((m.*member).end(), (row.*member).begin(), (row.*member).end());
  }
  for (std::size_t v = m.merged.size(); v < m.x.size(); ++v) m.merged.push_back(static_cast<int32_t>(v) + 1);
  for (std::size_t v : {2u + 1u, 2u + 5u}) m.z[v] = std::bit_cast<int32_t>(1e6f);
  EXPECT_EQ(find_unresolved_extents(m.blocks, m.nodes(), cfx4_vertex_digits).folded_cells.count, 0);
  m.merged[2 + 1] = 1;
  m.merged[2 + 5] = 2;
  EXPECT_EQ(find_unresolved_extents(m.blocks, m.nodes(), cfx4_vertex_digits).folded_cells.count, 1);
}

TEST(GridCoordinateResolution, NamesTheFoldedCellAndWhetherMovingHelps) {
  const vec3 far{1e6, 1e6, 1e6};
  // Alone far off, the model centred keeps the bends; beside a block as
  // far on the other side of the origin it keeps no more digits.
  const model_words alone = bent_row(far);
  model_words beside = build({{{1, 2, 1, 2, 1, 2}, {-1e6, -1e6, -1e6}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}}});
  const model_words row = bent_row(far);
  beside.blocks.insert(beside.blocks.end(), row.blocks.begin(), row.blocks.end());
  for (auto member : {&model_words::x, &model_words::y, &model_words::z}) {
    (beside.*member).insert((beside.*member).end(), (row.*member).begin(), (row.*member).end());
  }
  beside.merged.resize(beside.x.size());
  const unresolved_count helped = find_unresolved_extents(alone.blocks, alone.nodes(), cfx4_vertex_digits).folded_cells;
  EXPECT_EQ(helped.count, 1);
  EXPECT_TRUE(helped.moving_helps);
  const unresolved_count found = find_unresolved_extents(beside.blocks, beside.nodes(), cfx4_vertex_digits).folded_cells;
  EXPECT_EQ(found.count, 1);
  EXPECT_FALSE(found.moving_helps);
  EXPECT_EQ(found.block, 1);
  EXPECT_EQ(found.vertex, (std::array<int64_t, 3>{0, 0, 0}));
  // Thinnest across its i faces, which the k edges slant along: its volume
  // over their area, less than the 1.19 of an unbent cell.
  EXPECT_EQ(found.direction, 0);
  EXPECT_NEAR(found.shortest, 0.7341, 1e-4);
}

}  // namespace
}  // namespace hf::io
