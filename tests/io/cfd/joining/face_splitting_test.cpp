// Faces of a join as a grid file holds them: points that are one, collapsed
// cells, the pieces of distinct points and their places on the partner.
#include "io/cfd/joining/face_splitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace hf::io {
namespace {

using point = std::array<float, 3>;

TEST(FacePieces, PointsAreOneWithinTheDigitsOfTheFileOrTheReachGiven) {
  struct row {
    std::string what;
    std::vector<point> points;
    double near;
    bool one;  // the first two points
  };
  const std::vector<row> rows = {
      {"4e-7 apart at x = 2, under the seven digits' 1e-6", {{2.0f, 1, 1}, {2.0000004f, 1, 1}, {5, 5, 5}}, 0, true},
      {"a layer 5e-4 thick in a face of size 1", {{0, 0, 0}, {0, 0, 0.0005f}, {0, 1, 1}}, 0, false},
      {"1.3e-7 off a zero coordinate: the file prints both", {{0.75f, 0, 0}, {0.75f, -1.3e-7f, 0}}, 0, false},
      {"the same within the reach a reader has", {{0.75f, 0, 0}, {0.75f, -1.3e-7f, 0}}, 0.1, true},
      {"apart on one axis only", {{2, 3, 4}, {2, 3, 4.01f}}, 0, false},
      // Far off, 0.002 apart where the digits hold 0.01: one as printed
      // alike, two where they print a last digit apart.
      {"0.002 apart at 1e4, printed alike", {{1, 10000.001f, 10000.001f}, {1, 10000.003f, 10000.003f}}, 0, true},
      {"0.002 apart at 1e4, printed a last digit apart",
       {{1, 10000.004f, 10000.004f}, {1, 10000.006f, 10000.006f}}, 0, false},
      {"a last digit apart on one axis of three at 1e4",
       {{10000.001f, 10000.001f, 10000.004f}, {10000.003f, 10000.003f, 10000.006f}}, 0, false},
      // The points spread most along z: the sweep runs along it, and the
      // pair one at x is still found across the chain.
      {"one pair among points spread along z", {{1, 0, 0}, {1.0000001f, 0, 0}, {1, 0, 5}, {1, 0, 9}}, 0, true},
      {"not finite: nothing is one", {{NAN, 0, 0}, {NAN, 0, 0}}, 1, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::vector<int32_t> ids = coinciding_point_ids(r.points, 7, r.near);
    ASSERT_EQ(ids.size(), r.points.size());
    EXPECT_EQ(ids[0] == ids[1], r.one);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), r.points.size() - (r.one ? 1 : 0));
  }
}

// The points of a full turn of 8 cells round (q), 2 across (p): the last
// column round is the first again, so its ids repeat.
face_point_grid full_turn(int32_t na, int32_t nb) {
  face_point_grid g{na, nb, {}};
  for (int32_t q = 0; q < nb; ++q) {
    for (int32_t p = 0; p < na; ++p) g.ids.push_back(p + na * (q == nb - 1 ? 0 : q));
  }
  return g;
}

// Every cell of the face is in one piece, and the points of each piece are
// distinct.
void expect_distinct_cover(const face_point_grid& g, const std::vector<face_piece>& pieces) {
  std::vector<int> covered(static_cast<std::size_t>((g.na - 1) * (g.nb - 1)), 0);
  for (const face_piece& piece : pieces) {
    std::set<int32_t> ids;
    for (int32_t q = piece.q0; q <= piece.q1; ++q) {
      for (int32_t p = piece.p0; p <= piece.p1; ++p) {
        EXPECT_TRUE(ids.insert(g.id(p, q)).second) << "point " << p << " " << q;
        if (p < piece.p1 && q < piece.q1) ++covered[static_cast<std::size_t>(p + (g.na - 1) * q)];
      }
    }
  }
  for (const int c : covered) EXPECT_EQ(c, 1);
}

TEST(FacePieces, AFaceRoundAnAxisIsCutBetweenThePointsItHoldsTwice) {
  const face_point_grid plain{3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  EXPECT_EQ(split_into_distinct_pieces(plain), (std::vector<face_piece>{{0, 2, 0, 2}}));

  const face_point_grid turn = full_turn(3, 9);
  EXPECT_FALSE(has_collapsed_cell(turn));
  const std::vector<face_piece> halves = split_into_distinct_pieces(turn);
  EXPECT_EQ(halves, (std::vector<face_piece>{{0, 2, 0, 4}, {0, 2, 4, 8}}));
  expect_distinct_cover(turn, halves);

  // The turn along the first direction: cut across it.
  face_point_grid along{7, 2, {}};
  for (int32_t q = 0; q < 2; ++q) {
    for (int32_t p = 0; p < 7; ++p) along.ids.push_back((p == 6 ? 0 : p) + 10 * q);
  }
  const std::vector<face_piece> across = split_into_distinct_pieces(along);
  EXPECT_EQ(across, (std::vector<face_piece>{{0, 3, 0, 1}, {3, 6, 0, 1}}));

  // Closed round both directions (a torus): four pieces, or more, each of
  // distinct points.
  face_point_grid torus{5, 5, {}};
  for (int32_t q = 0; q < 5; ++q) {
    for (int32_t p = 0; p < 5; ++p) torus.ids.push_back((p == 4 ? 0 : p) + 10 * (q == 4 ? 0 : q));
  }
  expect_distinct_cover(torus, split_into_distinct_pieces(torus));
}

TEST(FacePieces, FacesWithACollapsedCellHaveNoPieces) {
  struct row {
    std::string what;
    face_point_grid grid;
  };
  const std::vector<row> rows = {
      {"an edge on an axis", {3, 3, {1, 1, 1, 4, 5, 6, 7, 8, 9}}},
      {"onto a line", {2, 3, {1, 1, 2, 2, 3, 3}}},
      {"onto a point", {2, 2, {4, 4, 4, 4}}},
      {"two corners of a cell across its diagonal", {2, 2, {1, 2, 3, 1}}},
      {"a turn of one cell round", {2, 2, {1, 2, 1, 2}}},
      {"one vertex wide", {1, 3, {1, 2, 3}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_TRUE(has_collapsed_cell(r.grid));
    EXPECT_TRUE(split_into_distinct_pieces(r.grid).empty());
  }
}

// Face i = 3, j 1..9, k 1..3 of one block on face i = 1, j 1..9 reversed, of
// the next: a half turn j 1..5 lies on j 5..9 of the partner, and a piece of
// the partner's face lies where its axes put it with j and k swapped.
TEST(FacePieces, APieceLiesWhereTheAxesTakeIt) {
  const face_range first{3, 3, 1, 9, 1, 3}, second{1, 1, 1, 9, 1, 3};
  EXPECT_EQ(piece_range(first, {0, 4, 0, 2}).j2, 5);
  const face_range half = map_piece_to_partner(first, second, {1, 5, 3}, piece_range(first, {0, 4, 0, 2}));
  EXPECT_EQ((std::array{half.i1, half.i2, half.j1, half.j2, half.k1, half.k2}), (std::array{1, 1, 5, 9, 1, 3}));
  const face_range turned{1, 1, 1, 3, 1, 9};
  const face_range swapped = map_piece_to_partner(first, turned, {1, 3, 5}, {3, 3, 2, 4, 1, 2});
  EXPECT_EQ((std::array{swapped.i1, swapped.i2, swapped.j1, swapped.j2, swapped.k1, swapped.k2}),
            (std::array{1, 1, 2, 3, 2, 4}));
}

TEST(FacePieces, ClosestCellCornersTakeTheDiagonals) {
  const std::vector<point> layer{{0, 0, 0}, {1, 0, 0}, {0, 0, 0.0005f}, {1, 0, 0.0005f}};
  EXPECT_NEAR(closest_cell_corners(layer, 2, 2), 0.0005, 1e-9);
  // A cell leaning along its edges of 0.5: its short diagonal is 0.15.
  const std::vector<point> leaning{{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0.15f}, {1, 0, 0.15f}};
  EXPECT_NEAR(closest_cell_corners(leaning, 2, 2), 0.15, 1e-7);
  EXPECT_EQ(closest_cell_corners(layer, 1, 1), 0.0);
}

// The points of a ring face round the z axis, na across and nb round: point
// (p, q) at radius r0 + p dr and angle q (360 - gap) / (nb - 1) + p lean
// (degrees), so that the last column round lies `gap` degrees short of the
// first, and a lean near the angle between columns shears the cells along
// their diagonal.
std::vector<point> ring_face(int32_t na, int32_t nb, double r0, double dr, double lean, double gap) {
  std::vector<point> points;
  const double step = (360 - gap) / (nb - 1);
  for (int32_t q = 0; q < nb; ++q) {
    for (int32_t p = 0; p < na; ++p) {
      const double a = (q * step + p * lean) * std::numbers::pi / 180, r = r0 + p * dr;
      points.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0.4f});
    }
  }
  return points;
}

// The points of a face round the z axis at radius r, nz up (0.2 apart)
// and nb round, the last column `gap` degrees short of a full turn.
std::vector<point> cylinder_face(int32_t nz, int32_t nb, double r, double gap) {
  std::vector<point> points;
  const double step = (360 - gap) / (nb - 1);
  for (int32_t q = 0; q < nb; ++q) {
    for (int32_t p = 0; p < nz; ++p) {
      const double a = q * step * std::numbers::pi / 180;
      points.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0.2f * static_cast<float>(p)});
    }
  }
  return points;
}

// A face of 3 x 3 points, p along y and q up the lean of the cells: the
// cells of 0.5 along y lean 0.5 in y for 0.15 in z, their short diagonal
// 0.15, as where a block is sheared by moving its top corners.
std::vector<point> sheared_face() {
  std::vector<point> points;
  for (int q = 0; q < 3; ++q) {
    for (int p = 0; p < 3; ++p) points.push_back({1, 0.5f * static_cast<float>(p + q), 0.15f * static_cast<float>(q)});
  }
  return points;
}

// What cfx4ToFoam takes for one point of a glued face: two points within
// the root of a tenth of the square of the closest two corners of a cell
// (an edge, or a diagonal where the cells lean); corners of a cell are
// never within that reach, so a cell is collapsed only where the file
// prints two corners alike. The seam gaps are set against that reach:
// within it the reader merges the seam and aborts on the whole face.
TEST(FacePieces, AReaderTakesForOnePointOnlyWhatItsReachJoins) {
  struct row {
    std::string what;
    std::vector<point> points;
    int32_t na, nb;
    std::vector<face_piece> pieces;
  };
  const std::vector<face_piece> halves_round{{0, 2, 0, 4}, {0, 2, 4, 8}};
  std::vector<point> wedge = sheared_face();
  wedge[6] = wedge[7] = wedge[8];  // the top row pulled onto one point
  std::vector<point> layer;
  for (const float z : {0.0f, 0.0005f, 1.0f}) {
    for (const float y : {0.0f, 0.5f, 1.0f}) layer.push_back({0, y, z});
  }
  std::vector<point> closed_by_digits = ring_face(3, 9, 0.5, 0.25, 0, 0);
  for (int32_t p = 0; p < 3; ++p) closed_by_digits[static_cast<std::size_t>(p + 3 * 8)][1] = -1.3e-7f;
  const std::vector<row> rows = {
      {"a sheared face, its diagonal under the reach of its shortest edge", sheared_face(), 3, 3, {{0, 2, 0, 2}}},
      {"a wedge: two corners of a cell printed alike", wedge, 3, 3, {}},
      {"a layer 5e-4 thick in a face of size 1", layer, 3, 3, {{0, 2, 0, 2}}},
      {"a full turn closed: its seam held twice", ring_face(3, 9, 1, 0.5, 0, 0), 3, 9, halves_round},
      {"a seam 1.3e-7 off a zero coordinate, printed apart", closed_by_digits, 3, 9, halves_round},
      // Edge 0.5: the reader's reach 0.158; cfx4ToFoam aborts on the
      // whole face at a gap of 0.15 and converts it at 0.17.
      {"a seam open by 0.30 of the shortest edge", ring_face(3, 9, 1, 0.5, 0, 0.15 * 180 / std::numbers::pi), 3, 9,
       halves_round},
      {"a seam open by 0.40 of the shortest edge", ring_face(3, 9, 1, 0.5, 0, 0.2 * 180 / std::numbers::pi), 3, 9,
       {{0, 2, 0, 8}}},
      // Edges of 0.73, diagonals of 0.13: the reach is the diagonal's.
      {"sheared cells round a seam open by 0.1", ring_face(3, 9, 1, 0.1, 40, 0.1 * 180 / std::numbers::pi), 3, 9,
       {{0, 2, 0, 8}}},
      {"sheared cells round a seam open by 0.03", ring_face(3, 9, 1, 0.1, 40, 0.03 * 180 / std::numbers::pi), 3, 9,
       halves_round},
      // Edges of 0.2 along z and 0.39 round at radius 0.75, the seam 2
      // degrees open (0.026): within the reach of the squared edge
      // (0.063), beyond a tenth of the edge (0.02).
      {"a turn of 358 degrees cut at radius 0.75", cylinder_face(3, 13, 0.75, 2), 3, 13,
       {{0, 2, 0, 6}, {0, 2, 6, 12}}},
      {"no cell", ring_face(1, 9, 1, 0, 0, 0), 1, 9, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(split_for_reader(r.points, r.na, r.nb, 7), r.pieces);
  }
}

}  // namespace
}  // namespace hf::io
