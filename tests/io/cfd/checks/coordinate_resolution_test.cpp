#include "io/cfd/checks/coordinate_resolution.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../../../run/input/command_text_fixture.h"

#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "io/cfd/checks/written_folds.h"

namespace hf::io {
namespace {

using vec3 = std::array<double, 3>;

// The node words of a model of skewed blocks: block b's vertex (i, j, k) at
// origin + i a + j b + k c, rounded to 32 bits, blocks one after another.
struct skewed_block {
  super_block_bounds size;
  vec3 origin, a, b, c;
};

struct model_words {
  std::vector<super_block_bounds> blocks;
  std::vector<int32_t> x, y, z, merged;
  cfd_model_nodes nodes() const { return {x, y, z, merged}; }
};

model_words build(std::initializer_list<skewed_block> blocks) {
  model_words m;
  for (const skewed_block& s : blocks) {
    m.blocks.push_back(s.size);
    for (int64_t k = 0; k < s.size.nk(); ++k)
      for (int64_t j = 0; j < s.size.nj(); ++j)
        for (int64_t i = 0; i < s.size.ni(); ++i) {
          std::array<float, 3> p{};
          for (std::size_t d = 0; d < 3; ++d) {
            p[d] = static_cast<float>(s.origin[d] + static_cast<double>(i) * s.a[d] +
                                      static_cast<double>(j) * s.b[d] + static_cast<double>(k) * s.c[d]);
          }
          m.x.push_back(std::bit_cast<int32_t>(p[0]));
          m.y.push_back(std::bit_cast<int32_t>(p[1]));
          m.z.push_back(std::bit_cast<int32_t>(p[2]));
          m.merged.push_back(static_cast<int32_t>(m.merged.size()) + 1);
        }
  }
  return m;
}

constexpr super_block_bounds five_by_four_by_three{1, 5, 1, 4, 1, 3};
constexpr int64_t k_edges = 5 * 4 * 2;  // of five_by_four_by_three
// A UTM-like place (metres) and a block there with floor edges of 20 m and
// k edges of 2 m that climb by 0.5 in y: a unit of the seventh digit at
// 4.8e6 is 1 m, and 32-bit reals hold 0.5 m there.
constexpr vec3 utm{581400, 4785400, 1000};
constexpr vec3 floor_i{20, 1, 0.5}, floor_j{-1, 20, 0.25}, short_k{0.25, 0.5, 2};

// One cell at `at` whose i edge (1, 0, 1) and k edge (1, 0, 1.00001) lie
// nearly along each other, its j edge (0, 1, 0): the cell is folded to
// 7.07e-6 across its i faces and across its k faces, every edge 1 or more
// long.
model_words folded_sliver(const vec3& at) {
  return build({{{1, 2, 1, 2, 1, 2}, at, {1, 0, 1}, {0, 1, 0}, {1, 0, 1.00001}}});
}

// A row of three cells at `at` (1e6 and more: a unit of the seventh digit
// is 1 there) 40 wide and 2.375 high under k edges that slant 80 across in
// i, its floor and roof bent in z by steps the 32-bit reals hold there:
// every corner Jacobian of the row is 1300 or more, twice what the 32-bit
// rounding there may reach, yet the digits round the floor's second vertex
// up and the roof's down so that two corners of the first cell turn inside
// out.
model_words bent_row(const vec3& at) {
  model_words m = build({{{1, 4, 1, 2, 1, 2}, at, {40, 0, 0}, {0, 40, 0}, {80, 0, 2.375}}});
  struct bend {
    std::size_t i, k;
    double dz;
  };
  for (const bend& b : {bend{1, 0, 0.5625}, bend{2, 0, -0.625}, bend{1, 1, 0.125}, bend{2, 1, -0.375}}) {
    for (std::size_t j = 0; j < 2; ++j) {
      const std::size_t v = b.i + 4 * (j + 2 * b.k);
      const double z = at[2] + static_cast<double>(b.k) * 2.375 + b.dz;
      m.z[v] = std::bit_cast<int32_t>(static_cast<float>(z));
    }
  }
  return m;
}

// A cube of side 40 at `at` whose last corner is pulled in to (26.5, 26.5,
// 27 + above) on, `above` over the plane of its three neighbours in
// x + y + z: that corner's Jacobian is 1600 `above` against the 64000 of the
// others. At 1e6 the 32-bit reals' spacing of 1/16 may move it by some 300;
// where the seventh digit is a unit the corner's coordinates round to 26,
// 26 and 27 on, below that plane.
model_words corner_by_its_neighbours_plane(const vec3& at, double above = 0.4375) {
  model_words m = build({{{1, 2, 1, 2, 1, 2}, at, {40, 0, 0}, {0, 40, 0}, {0, 0, 40}}});
  m.x[7] = std::bit_cast<int32_t>(static_cast<float>(at[0] + 26.5));
  m.y[7] = std::bit_cast<int32_t>(static_cast<float>(at[1] + 26.5));
  m.z[7] = std::bit_cast<int32_t>(static_cast<float>(at[2] + 27 + above));
  return m;
}

// One cell of side 0.05 at (0.5, 0.5, 0.5) whose last corner lies 1.5e-10
// (in its Jacobian, some 1e-6 of the cell's 1.25e-4) above the plane of its
// three neighbours: as near as the 32-bit reals there hold it, a corner of
// a face fitted flat. The seven digits round it below.
model_words flat_corner_near_origin() {
  model_words m = build({{{1, 2, 1, 2, 1, 2}, {0.5, 0.5, 0.5}, {0.05, 0, 0}, {0, 0.05, 0}, {0, 0, 0.05}}});
  m.x[7] = std::bit_cast<int32_t>(0.533000112f);
  m.y[7] = std::bit_cast<int32_t>(0.532999933f);
  m.z[7] = std::bit_cast<int32_t>(0.534000039f);
  return m;
}

// corner_by_its_neighbours_plane's cube mirrored in x, its i edges running
// back by 40: after a row of `ahead` right-handed cubes of side 40 from
// `at` on, it runs from the last of them back over it (alone, from `at` to
// x - 40). Every corner of it is left-handed, and at 1e6 the seven digits
// turn its pulled-in corner.
model_words mirrored_pulled_cube(const vec3& at, int ahead) {
  const int ni = ahead + 2;
  model_words m;
  m.blocks.push_back({1, ni, 1, 2, 1, 2});
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < ni; ++i) {
        const int step = i <= ahead ? i : ahead - 1;  // the last vertex back by one cube
        const bool pulled = i == ni - 1 && j == 1 && k == 1;
        const vec3 p{at[0] + (pulled ? 40.0 * ahead - 26.5 : 40.0 * step), at[1] + (pulled ? 26.5 : 40.0 * j),
                     at[2] + (pulled ? 27.4375 : 40.0 * k)};
        m.x.push_back(std::bit_cast<int32_t>(static_cast<float>(p[0])));
        m.y.push_back(std::bit_cast<int32_t>(static_cast<float>(p[1])));
        m.z.push_back(std::bit_cast<int32_t>(static_cast<float>(p[2])));
        m.merged.push_back(static_cast<int32_t>(m.merged.size()) + 1);
      }
  return m;
}

// A row of skewed cells, 1 x 1 x nk of them per step: vertex (i, j, k) at
// origin + t[i] a + j b + k c, with a, b and c a right-handed frame leaning
// off the axes (det 0.953). Where t falls from one vertex to the next the
// cell between is mirrored, every corner Jacobian -0.953.
model_words skewed_row(const vec3& origin, std::initializer_list<double> t, int nk = 2, double mirror_x = 1) {
  const vec3 a{0.8, 0.3, -0.2}, b{-0.25, 0.9, 0.3}, c{0.15, -0.2, 1.1};
  const std::vector<double> steps(t);
  model_words m;
  m.blocks.push_back({1, static_cast<int32_t>(steps.size()), 1, 2, 1, nk});
  for (int k = 0; k < nk; ++k)
    for (int j = 0; j < 2; ++j)
      for (double s : steps) {
        std::array<float, 3> p{};
        for (std::size_t d = 0; d < 3; ++d) p[d] = static_cast<float>(origin[d] + s * a[d] + j * b[d] + k * c[d]);
        p[0] *= static_cast<float>(mirror_x);
        m.x.push_back(std::bit_cast<int32_t>(p[0]));
        m.y.push_back(std::bit_cast<int32_t>(p[1]));
        m.z.push_back(std::bit_cast<int32_t>(p[2]));
        m.merged.push_back(static_cast<int32_t>(m.merged.size()) + 1);
      }
  return m;
}

// The skewed row of three cells whose second cell has its high i, j and k
// vertex put along i at `back` from its low one (1 as the row has it, 0 on
// it): inside out at the two corners at that edge's ends where back < 0,
// the rest of the row sound.
model_words pulled_back_top(const vec3& origin, double back) {
  model_words m = skewed_row(origin, {0, 1, 2, 3});
  const vec3 a{0.8, 0.3, -0.2}, b{-0.25, 0.9, 0.3}, c{0.15, -0.2, 1.1};
  std::array<float, 3> p{};
  for (std::size_t d = 0; d < 3; ++d) p[d] = static_cast<float>(origin[d] + (1 + back) * a[d] + b[d] + c[d]);
  const std::size_t v = 2 + 4 * 1 + 4 * 2 * 1;
  m.x[v] = std::bit_cast<int32_t>(p[0]);
  m.y[v] = std::bit_cast<int32_t>(p[1]);
  m.z[v] = std::bit_cast<int32_t>(p[2]);
  return m;
}

// The models one after another, each vertex its own node.
model_words joined(std::initializer_list<model_words> models) {
  model_words m;
  for (const model_words& part : models) {
    m.blocks.insert(m.blocks.end(), part.blocks.begin(), part.blocks.end());
    for (auto member : {&model_words::x, &model_words::y, &model_words::z}) {
      (m.*member).insert((m.*member).end(), (part.*member).begin(), (part.*member).end());
    }
  }
  for (std::size_t v = 0; v < m.x.size(); ++v) m.merged.push_back(static_cast<int32_t>(v) + 1);
  return m;
}

// A block of one cell of side 100 at `at`: axis-aligned, it folds nothing.
model_words cube_of_100(const vec3& at) {
  return build({{{1, 2, 1, 2, 1, 2}, at, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}}});
}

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

struct fold_case {
  const char* what;
  model_words model;
  int digits;
  int64_t thin_cells, folded_cells;
};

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
  for (const fold_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_extents found = find_unresolved_extents(c.model.blocks, c.model.nodes(), c.digits);
    EXPECT_EQ(found.thin_cells.count, c.thin_cells);
    EXPECT_EQ(found.folded_cells.count, c.folded_cells);
  }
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
  for (const fold_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_extents found = find_unresolved_extents(c.model.blocks, c.model.nodes(), c.digits);
    EXPECT_EQ(found.thin_cells.count, c.thin_cells);
    EXPECT_EQ(found.folded_cells.count, c.folded_cells);
  }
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
  for (const fold_case& c : cases) {
    SCOPED_TRACE(c.what);
    const unresolved_extents found = find_unresolved_extents(c.model.blocks, c.model.nodes(), c.digits);
    EXPECT_EQ(found.thin_cells.count, c.thin_cells);
    EXPECT_EQ(found.folded_cells.count, c.folded_cells);
  }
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

TEST(GridCoordinateResolution, WrittenValuesAreTheDigitsTheFilePrints) {
  struct written_case {
    float c;
    int digits;
    double value;
  };
  const written_case cases[] = {
      {1000000.5625f, 7, 1000001}, {999999.375f, 7, 999999.4}, {1000000.5f, 7, 1000000},  // ties to even
      {-4.25e-3f, 7, -4.25e-3},    {0.1f, 8, 0.10000000},      {1000000.5625f, 0, 1000000.5625},
  };
  for (const written_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.c << " with " << c.digits << " digits");
    EXPECT_EQ(written_coordinate(c.c, c.digits), c.value);
  }
}

TEST(GridCoordinateResolution, WrittenValuesAreThoseOfThePrintedTextInEveryDecade) {
  // The printed value read back, as a reader takes it.
  const auto text_value = [](float c, int digits) {
    char text[48];
    const char* end = std::to_chars(text, text + sizeof text, c, std::chars_format::scientific, digits - 1).ptr;
    double value = 0;
    (void)std::from_chars(text, end, value);
    return value;
  };
  // The reals on either side of each power of ten, of each half of a unit
  // of the last digit there, and a spread of others, both signs.
  std::vector<float> values;
  for (int k = -44; k <= 38; ++k) {
    const auto power = static_cast<float>(std::pow(10.0, k));
    float below = power, above = power;
    for (int step = 0; step < 40; ++step) {
      values.insert(values.end(), {below, above, -above});
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, HUGE_VALF);
    }
  }
  for (const float half : {1000000.5f, 999999.375f, 1.25f, 0.125f, 2.5e-5f, 1234567.5f, 12345678.0f, 0.1234565f}) {
    values.insert(values.end(), {half, -half});
  }
  uint32_t bits = 12345;
  for (int n = 0; n < 20000; ++n) {
    bits = bits * 1664525u + 1013904223u;
    const float c = std::bit_cast<float>(bits);
    if (std::isfinite(c) && c != 0) values.push_back(c);
  }
  for (const int digits : {1, 7, 8, 15}) {
    for (const float c : values) {
      ASSERT_EQ(written_coordinate(c, digits), text_value(c, digits)) << c << " to " << digits << " digits";
    }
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

struct warning_case {
  const char* what;
  unresolved_extents found;
  const char* text;
};

TEST(GridCoordinateResolution, WarnsOfEdgesThinCellsAndFoldedCellsApartInEightyColumns) {
  const warning_case cases[] = {
      {"none: nothing", {}, ""},
      {"moving helps", {.edges = {.count = 36, .resolution = 1.0, .shortest = 0.5, .moving_helps = true}},
       " warning - 36 edges under 10 x resolution 1.0E+00: move model near origin\n"},
      {"one edge near the origin", {.edges = {.count = 1, .resolution = 1e-7, .shortest = 4.17e-7, .vertex = {1, 0, 0}}},
       " warning - 1 edge under 10 x resolution 1.0E-07: shortest 4.2E-07\n"
       "   along i from vertex 2 1 1 of super block 1 of part 1\n"},
      {"millions of edges along a long block, the last direction",
       {.edges = {.count = 37735648, .resolution = 1e-6, .shortest = 5.96e-8, .vertex = {9456690, 0, 12}, .direction = 2}},
       " warning - 37735648 edges under 10 x resolution 1.0E-06: shortest 6.0E-08\n"
       "   along k from vertex 9456691 1 13 of super block 1 of part 1\n"},
      {"one thin cell", {.thin_cells = {.count = 1, .resolution = 7e-5, .shortest = 3.8e-5, .vertex = {7, 11, 0},
                                        .direction = 1}},
       " warning - 1 cell thinner than 10 x resolution 7.0E-05: thinnest 3.8E-05\n"
       "   the file holds its thickness to less than a tenth: thinnest across j\n"
       "   at cell 8 12 1 of super block 1 of part 1\n"},
      {"thin cells far off, and short edges",
       {.edges = {.count = 4, .resolution = 1e-6, .shortest = 9.5e-6},
        .thin_cells = {.count = 37735648, .resolution = 1.0, .shortest = 0.5, .vertex = {9456690, 0, 12},
                       .moving_helps = true, .mended = 37735648}},
       " warning - 4 edges under 10 x resolution 1.0E-06: shortest 9.5E-06\n"
       "   along i from vertex 1 1 1 of super block 1 of part 1\n"
       " warning - 37735648 cells thinner than 10 x resolution 1.0E+00: thinnest 5.0E-01\n"
       "   the file holds their thickness to less than a tenth: move model near origin\n"},
      {"thin cells far off, and folded ones among them",
       {.thin_cells = {.count = 39, .resolution = 1.0, .shortest = 4.9, .moving_helps = true, .mended = 39},
        .folded_cells = {.count = 4, .resolution = 1.0, .shortest = 8.2, .moving_helps = true, .mended = 4}},
       " warning - 39 cells thinner than 10 x resolution 1.0E+00: thinnest 4.9E+00\n"
       "   the file holds their thickness to less than a tenth: move model near origin\n"
       " warning - 4 cells folded by the file's digits: thinnest 8.2E+00\n"
       "   so far from the origin the file folds them: move model near origin\n"},
      {"folded cells of which moving mends some: the count it mends, and the thinnest it leaves",
       {.folded_cells = {.count = 4, .resolution = 1.0, .shortest = 2.4, .block = 0, .vertex = {20, 30, 0},
                         .moving_helps = true, .mended = 3}},
       " warning - 4 cells folded by the file's digits: thinnest 2.4E+00\n"
       "   far from the origin the file folds 3 of them: move model near origin\n"
       "   moved, the file still folds 1: a corner turned inside out at\n"
       "   cell 21 31 1 of super block 1 of part 1\n"},
      {"millions of folded cells, one mended",
       {.folded_cells = {.count = 1234567890, .resolution = 1.0, .shortest = 2.4, .vertex = {9456690, 99, 12},
                         .moving_helps = true, .mended = 1}},
       " warning - 1234567890 cells folded by the file's digits: thinnest 2.4E+00\n"
       "   far from the origin the file folds 1 of them: move model near origin\n"
       "   moved, the file still folds 1234567889, the thinnest turned inside out at\n"
       "   cell 9456691 100 13 of super block 1 of part 1\n"},
      {"thin cells of which moving mends some: the count it mends, and the thinnest it leaves",
       {.thin_cells = {.count = 12345678, .resolution = 1e-4, .shortest = 5.8e-7, .vertex = {9456690, 99, 12},
                       .direction = 2, .moving_helps = true, .mended = 8}},
       " warning - 12345678 cells thinner than 10 x resolution 1.0E-04: thinnest 5.8E-07\n"
       "   far from the origin the file thins 8 of them: move model near origin\n"
       "   moved, the file still thins 12345670, the thinnest across k at\n"
       "   cell 9456691 100 13 of super block 1 of part 1\n"},
      {"one folded cell where moving cannot help",
       {.folded_cells = {.count = 1, .resolution = 1e-6, .shortest = 2.1e-6, .vertex = {9456690, 99, 12}}},
       " warning - 1 cell folded by the file's digits: thinnest 2.1E-06\n"
       "   a corner turned inside out at cell 9456691 100 13 of super block 1 of part 1\n"},
      {"cells the nodes hold inside out, and a fold of the digits",
       {.folded_cells = {.count = 1, .resolution = 1e-6, .shortest = 2.1e-6, .vertex = {9456690, 99, 12}},
        .inverted_cells = {.count = 2, .shortest = 0.095, .block = 0, .vertex = {2, 26, 2}}},
       " warning - 1 cell folded by the file's digits: thinnest 2.1E-06\n"
       "   a corner turned inside out at cell 9456691 100 13 of super block 1 of part 1\n"
       " warning - 2 cells inside out at every corner: thinnest 9.5E-02\n"
       "   the nodes fold them, not the digits: use blocks that follow the surface\n"
       "   at cell 3 27 3 of super block 1 of part 1\n"},
      {"one cell inside out, of no volume in its mean edges, in a long block",
       {.inverted_cells = {.count = 1, .vertex = {9456690, 99, 12}}},
       " warning - 1 cell inside out at every corner\n"
       "   the nodes fold it, not the digits: use blocks that follow the surface\n"
       "   at cell 9456691 100 13 of super block 1 of part 1\n"},
      {"cells inside out at every corner and more at some: the thinnest of the first named",
       {.inverted_cells = {.count = 2377, .shortest = 1.6e-3, .vertex = {0, 26, 3}},
        .partly_inverted_cells = {.count = 1234567890, .shortest = 1e-6, .vertex = {9456690, 99, 12}}},
       " warning - 2377 cells inside out at every corner: thinnest 1.6E-03\n"
       "   and 1234567890 more inside out at some corners\n"
       "   the nodes fold them, not the digits: use blocks that follow the surface\n"
       "   at cell 1 27 4 of super block 1 of part 1\n"},
      {"one cell inside out at some corners only",
       {.partly_inverted_cells = {.count = 1, .shortest = 0.55, .vertex = {9456690, 99, 12}}},
       " warning - 1 cell inside out at some corners: thinnest 5.5E-01\n"
       "   the nodes fold it, not the digits: use blocks that follow the surface\n"
       "   at cell 9456691 100 13 of super block 1 of part 1\n"},
      {"a folded cell whose mean edges span no volume: no thickness told",
       {.folded_cells = {.count = 2, .resolution = 1e-6, .shortest = 0, .vertex = {3, 0, 0}}},
       " warning - 2 cells folded by the file's digits\n"
       "   a corner turned inside out at cell 4 1 1 of super block 1 of part 1\n"},
  };
  for (const warning_case& c : cases) {
    SCOPED_TRACE(c.what);
    run::command_io io;
    const run::saved_comments comments;
    run::testing_support::captured_output out;
    warn_of_unresolved_extents(io, comments, c.found);
    EXPECT_EQ(out.text(), c.text);
    std::size_t line_start = 0;
    const std::string text = out.text();
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', line_start = end + 1)) {
      EXPECT_LE(end - line_start, 80u);
    }
  }
}

struct spacing_case {
  float c;
  int digits;
  double spacing;
};

TEST(GridCoordinateResolution, IsTheCoarserOfTheDigitsAndTheReal) {
  const spacing_case cases[] = {
      {4.8e6f, 7, 1.0},   {-4.8e6f, 7, 1.0},  // a unit of the seventh digit
      {4.8e6f, 8, 0.5},   {4.8e6f, 9, 0.5},   // the 32-bit real between 2^22 and 2^23
      {3.0e6f, 0, 0.25},  {5.8e5f, 7, 0.1},   // the real below 2^22; the digits of x at UTM
      {1.0f, 7, 1e-6},    {9.5f, 7, 1e-6},    {0.001f, 7, 1e-9},
      {0.0f, 7, 0},
  };
  for (const spacing_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.c << " with " << c.digits << " digits");
    EXPECT_DOUBLE_EQ(coordinate_resolution(c.c, c.digits), c.spacing);
  }
}

}  // namespace
}  // namespace hf::io
