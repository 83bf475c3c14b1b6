// Glue finder by shared nodes: pairs from shared merged nodes, the rectangle
// scan and the corner-to-axis table.
#include "io/cfd/joining/shared_node_glue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace hf::io {
namespace {

// Merged numbering of blocks placed in one global lattice of points: a
// vertex takes the number of its lattice point, so blocks that touch share
// nodes. place(i, j, k) gives the lattice point of a block's vertex.
struct lattice_model {
  std::vector<block_size> blocks;
  std::vector<int32_t> merged;
  std::map<std::tuple<int, int, int>, int32_t> numbers;

  template <typename Place>
  void add_block(block_size s, Place place) {
    blocks.push_back(s);
    for (int32_t k = 1; k <= s.nk; ++k) {
      for (int32_t j = 1; j <= s.nj; ++j) {
        for (int32_t i = 1; i <= s.ni; ++i) {
          const auto key = place(i, j, k);
          auto [it, added] = numbers.try_emplace(key, static_cast<int32_t>(numbers.size()) + 1);
          merged.push_back(it->second);
        }
      }
    }
  }
  std::vector<glue_pair_record> glues() const {
    return find_shared_node_glues(blocks, merged, static_cast<int32_t>(numbers.size()));
  }
  // Why the contacts of one rectangle each that are no pair are none.
  std::vector<contact_refusal> refusals() const {
    std::vector<refused_contact> refused;
    (void)find_shared_node_glues(blocks, merged, static_cast<int32_t>(numbers.size()), &refused);
    std::vector<contact_refusal> why;
    for (const refused_contact& r : refused) why.push_back(r.why);
    return why;
  }
};

using side = std::array<int32_t, 7>;  // lo i, j, k, hi i, j, k, block
side first_side(const glue_pair_record& p) {
  return {p.words[0], p.words[1], p.words[2], p.words[3], p.words[4], p.words[5], p.words[6]};
}
side second_side(const glue_pair_record& p) {
  return {p.words[7], p.words[8], p.words[9], p.words[10], p.words[11], p.words[12], p.words[13]};
}

TEST(SharedNodeGlue, WholeSharedFaceIsOnePairWithForwardAxes) {
  lattice_model m;
  m.add_block({3, 3, 3}, [](int i, int j, int k) { return std::tuple{i, j, k}; });
  m.add_block({3, 3, 3}, [](int i, int j, int k) { return std::tuple{i + 2, j, k}; });
  const auto pairs = m.glues();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(first_side(pairs[0]), (side{3, 1, 1, 3, 3, 3, 1}));
  EXPECT_EQ(second_side(pairs[0]), (side{1, 1, 1, 1, 3, 3, 2}));
  EXPECT_EQ(pairs[0].axes(), (std::array<int32_t, 3>{1, 2, 3}));
}

// The second block turned: its i runs along the first's j, its j against
// the first's i, and it sits above the first (k).
TEST(SharedNodeGlue, TurnedNeighbourGivesItsAxisCodes) {
  lattice_model m;
  m.add_block({3, 4, 2}, [](int i, int j, int k) { return std::tuple{i, j, k}; });
  m.add_block({4, 3, 3}, [](int i, int j, int k) { return std::tuple{4 - j, i, k + 1}; });
  const auto pairs = m.glues();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(first_side(pairs[0]), (side{1, 1, 2, 3, 4, 2, 1}));
  EXPECT_EQ(second_side(pairs[0]), (side{1, 1, 1, 4, 3, 1, 2}));
  // First I = second -J, first J = second I, first K = second K.
  EXPECT_EQ(pairs[0].axes(), (std::array<int32_t, 3>{5, 1, 3}));
}

TEST(SharedNodeGlue, EdgesCornersAndLShapesAreNoGlue) {
  lattice_model edge;
  edge.add_block({3, 3, 3}, [](int i, int j, int k) { return std::tuple{i, j, k}; });
  edge.add_block({3, 3, 3}, [](int i, int j, int k) { return std::tuple{i + 2, j + 2, k}; });
  edge.add_block({3, 3, 3}, [](int i, int j, int k) { return std::tuple{i + 4, j + 4, k + 2}; });
  EXPECT_TRUE(edge.glues().empty());

  // An L of shared nodes: block 2 covers two thirds of block 1's high I
  // face, block 3 merges with one corner piece of it.
  lattice_model l;
  l.add_block({3, 5, 5}, [](int i, int j, int k) { return std::tuple{i, j, k}; });
  l.add_block({2, 5, 5}, [](int i, int j, int k) {
    const bool shared = j <= 3 || k <= 3;
    return shared ? std::tuple{i + 2, j, k} : std::tuple{i + 100, j, k};
  });
  EXPECT_TRUE(l.glues().empty());
}

TEST(SharedNodeGlue, PartOfAFaceGivesThatRectangle) {
  lattice_model m;
  m.add_block({3, 5, 4}, [](int i, int j, int k) { return std::tuple{i, j, k}; });
  m.add_block({3, 2, 3}, [](int i, int j, int k) { return std::tuple{i + 2, j + 2, k + 1}; });
  const auto pairs = m.glues();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(first_side(pairs[0]), (side{3, 3, 2, 3, 4, 4, 1}));
  EXPECT_EQ(second_side(pairs[0]), (side{1, 1, 1, 1, 2, 3, 2}));
}

// A block bent round so that its low and high I faces meet gives a pair
// from each face; a block one vertex thick is not glued to itself.
TEST(SharedNodeGlue, BlockClosingOnItselfGivesTwoPairs) {
  lattice_model closed;
  closed.add_block({4, 3, 2}, [](int i, int j, int k) { return std::tuple{i == 4 ? 1 : i, j, k}; });
  const auto pairs = closed.glues();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(first_side(pairs[0]), (side{1, 1, 1, 1, 3, 2, 1}));
  EXPECT_EQ(second_side(pairs[0]), (side{4, 1, 1, 4, 3, 2, 1}));
  EXPECT_EQ(first_side(pairs[1]), second_side(pairs[0]));
  EXPECT_EQ(pairs[0].axes(), (std::array<int32_t, 3>{1, 2, 3}));
  EXPECT_EQ(pairs[1].axes(), (std::array<int32_t, 3>{1, 2, 3}));

  lattice_model flat;
  flat.add_block({1, 3, 3}, [](int i, int j, int k) { return std::tuple{i, j, k}; });
  EXPECT_TRUE(flat.glues().empty());
}

TEST(SharedNodeGlue, BadNodeNumbersAndShortMapsShareNothing) {
  const std::vector<block_size> blocks{{2, 2, 2}, {2, 2, 2}};
  std::vector<int32_t> merged(8, 0);  // numbers outside 1..N
  EXPECT_TRUE(find_shared_node_glues(blocks, merged, 4).empty());
  // Block 2 does not fit in the map: only block 1, which shares nothing.
  EXPECT_TRUE(find_shared_node_glues(blocks, std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2}, 8).empty());
  EXPECT_TRUE(find_shared_node_glues(blocks, {}, 0).empty());
}

// The table grows past any size a caller would have guessed: a row of 40
// blocks gives 39 pairs.
TEST(SharedNodeGlue, EveryPairIsKept) {
  lattice_model m;
  for (int b = 0; b < 40; ++b) {
    m.add_block({2, 2, 2}, [b](int i, int j, int k) { return std::tuple{i + b, j, k}; });
  }
  EXPECT_EQ(m.glues().size(), 39u);
}

struct rectangle_case {
  const char* name;
  std::vector<const char*> rows;  // row 1 first; '#' set
  bit_rectangle result;
  std::array<int32_t, 4> bounds;  // c1, r1, c2, r2 when found
};

TEST(SharedNodeGlue, RectangleScan) {
  const rectangle_case cases[] = {
      {"whole", {"###", "###"}, bit_rectangle::found, {1, 1, 3, 2}},
      {"inner", {"....", ".##.", ".##.", "...."}, bit_rectangle::found, {2, 2, 3, 3}},
      {"line", {"...", "###", "..."}, bit_rectangle::found, {1, 2, 3, 2}},
      {"empty", {"...", "..."}, bit_rectangle::none, {}},
      {"L", {"##.", "###"}, bit_rectangle::not_one, {}},
      {"hole", {"###", "#.#", "###"}, bit_rectangle::not_one, {}},
      {"two", {"#.#"}, bit_rectangle::not_one, {}},
      {"after", {"##.", "...", "##."}, bit_rectangle::not_one, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dim = static_cast<int32_t>(std::string_view(c.rows[0]).size());
    std::vector<bool> grid;
    for (const char* row : c.rows) {
      for (const char* p = row; *p; ++p) grid.push_back(*p == '#');
    }
    const bit_rectangle_bounds b =
        find_bit_rectangle(1, 1, dim, static_cast<int32_t>(c.rows.size()), dim, grid);
    EXPECT_EQ(b.result, c.result);
    if (c.result == bit_rectangle::found) {
      EXPECT_EQ((std::array{b.c1, b.r1, b.c2, b.r2}), c.bounds);
    }
  }
}

TEST(SharedNodeGlue, CornerTable) {
  // Second face corners: low 10, first neighbour 11, second 12, far 13;
  // in-plane axes 2 and 3.
  const std::array<int32_t, 4> second{10, 11, 12, 13};
  struct corner_case {
    int32_t low, neighbour;
    std::array<int32_t, 2> axes;
  };
  constexpr corner_case cases[] = {
      {10, 11, {2, 3}}, {10, 12, {3, 2}}, {11, 13, {3, 5}}, {11, 10, {5, 3}},
      {12, 13, {2, 6}}, {12, 10, {6, 2}}, {13, 11, {6, 5}}, {13, 12, {5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.low * 100 + c.neighbour);
    EXPECT_EQ(map_glue_corner_axes(c.low, c.neighbour, second, 2, 3), c.axes);
  }
}

// A merge that makes cells flat joins the nodes of several faces of one
// block: the low i face then shares its nodes with a line of the j and k
// faces, and the j faces share a 3 x 2 rectangle with a line of the low i
// face. Neither is one face seen from two sides: no pair (a pair of a
// rectangle and a line writes a glue of unequal faces).
TEST(SharedNodeGlue, CellsMadeFlatGiveNoPairOfUnequalSides) {
  lattice_model m;
  // 4 x 2 x 2 vertices whose first three i layers are one lattice layer.
  m.add_block({4, 2, 2}, [](int i, int j, int k) { return std::tuple{i < 4 ? 1 : 2, j, k}; });
  EXPECT_TRUE(m.glues().empty());
}

// Faces whose points are not distinct merged nodes taken one to one are no
// glue: two quarter cylinders from the axis (i radial, j round, k along
// it) meet in their 90 degree faces, and their faces on the axis, 3 x 2
// cells over 3 nodes, share every node; a quarter stacked on another meets
// it in faces collapsed along the axis edge; two faces with the same corners
// whose edge points lie crossed share every node, yet not point by point.
// The contacts refused between two blocks say why.
TEST(SharedNodeGlue, FacesOfNoDistinctPointsOneToOneAreNoGlue) {
  const auto quarter = [](int turn, int lift) {
    return [turn, lift](int i, int j, int k) {
      return i == 1 ? std::tuple{0, 0, k + lift} : std::tuple{i, j + turn, k + lift};
    };
  };
  lattice_model side_by_side;
  side_by_side.add_block({3, 4, 3}, quarter(0, 0));
  side_by_side.add_block({3, 4, 3}, quarter(3, 0));
  const auto pairs = side_by_side.glues();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(first_side(pairs[0]), (side{1, 4, 1, 3, 4, 3, 1}));
  EXPECT_EQ(second_side(pairs[0]), (side{1, 1, 1, 3, 1, 3, 2}));
  EXPECT_EQ(pairs[0].axes(), (std::array<int32_t, 3>{1, 2, 3}));

  lattice_model stacked;
  stacked.add_block({3, 4, 3}, quarter(0, 0));
  stacked.add_block({3, 4, 3}, quarter(0, 2));
  EXPECT_TRUE(stacked.glues().empty());
  EXPECT_EQ(stacked.refusals(), std::vector{contact_refusal::collapsed});

  lattice_model crossed;
  crossed.add_block({3, 3, 3}, [](int i, int j, int k) { return std::tuple{i, j, k}; });
  crossed.add_block({3, 3, 3}, [](int i, int j, int k) {
    if (i == 1 && j == 2 && k == 1) return std::tuple{3, 1, 2};
    if (i == 1 && j == 1 && k == 2) return std::tuple{3, 2, 1};
    return std::tuple{i + 2, j, k};
  });
  EXPECT_TRUE(crossed.glues().empty());
  EXPECT_EQ(crossed.refusals(), std::vector{contact_refusal::not_node_on_node});

  // A face against one whose row of cells a merge made flat: the flat row
  // collapses the second face, whose cells then differ from the first's.
  lattice_model flat_row;
  flat_row.add_block({2, 3, 2}, [](int i, int j, int k) { return std::tuple{i, j, k}; });
  flat_row.add_block({2, 4, 2}, [](int i, int j, int k) { return std::tuple{i + 1, j < 2 ? 1 : j - 1, k}; });
  EXPECT_TRUE(flat_row.glues().empty());
  const std::vector<contact_refusal> collapsed = flat_row.refusals();
  EXPECT_NE(std::find(collapsed.begin(), collapsed.end(), contact_refusal::collapsed), collapsed.end());
  EXPECT_EQ(std::find(collapsed.begin(), collapsed.end(), contact_refusal::other_cells), collapsed.end());

  // A face of 2 x 2 cells on every other node of one of 2 x 4, either block
  // first: faces of other cells, the finer one's taken round its lattice.
  for (const bool finer_first : {false, true}) {
    SCOPED_TRACE(finer_first ? "finer first" : "coarser first");
    lattice_model lattice;
    const auto coarse = [](int i, int j, int k) { return std::tuple{i, 2 * j, 2 * k}; };
    const auto fine = [](int i, int j, int k) { return std::tuple{i + 2, 2 * j, k + 1}; };
    if (finer_first) lattice.add_block({2, 3, 5}, fine);
    lattice.add_block({3, 3, 3}, coarse);
    if (!finer_first) lattice.add_block({2, 3, 5}, fine);
    EXPECT_TRUE(lattice.glues().empty());
    std::vector<refused_contact> refused;
    (void)find_shared_node_glues(lattice.blocks, lattice.merged, static_cast<int32_t>(lattice.numbers.size()),
                                 &refused);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].why, contact_refusal::other_cells);
    const auto bounds = [](const face_range& r) { return std::array{r.i1, r.i2, r.j1, r.j2, r.k1, r.k2}; };
    const std::array<int32_t, 6> coarse_face{3, 3, 1, 3, 1, 3}, fine_face{1, 1, 1, 3, 1, 5};
    EXPECT_EQ(bounds(refused[0].first.range), finer_first ? fine_face : coarse_face);
    EXPECT_EQ(bounds(refused[0].second.range), finer_first ? coarse_face : fine_face);
  }
}

// Two faces of one block that tp lays on each other through its own cells
// are no glue, and the contact is refused once (the finder meets it from
// both faces): a block folded flat between its i faces, and a block of
// 2 x 2 x 2 cells leaning over its k-low face, folded onto it so that its
// j-low face lies node on node on the k-low one through the cells between.
TEST(SharedNodeGlue, FacesOfOneBlockFoldedTogetherAreOneRefusalAndNoGlue) {
  lattice_model flat;
  flat.add_block({2, 2, 2}, [](int, int j, int k) { return std::tuple{1, j, k}; });
  EXPECT_TRUE(flat.glues().empty());
  EXPECT_EQ(flat.refusals(), std::vector{contact_refusal::folded_planes});

  lattice_model leaning;
  leaning.add_block({2, 3, 3}, [](int i, int j, int k) {
    if (j < k && j + k <= 4) return std::tuple{i, j + k - 1, 1};
    if (j == 2 && k == 2) return std::tuple{i, 3, 1};
    return std::tuple{i, j, k};
  });
  EXPECT_TRUE(leaning.glues().empty());
  std::vector<refused_contact> refused;
  (void)find_shared_node_glues(leaning.blocks, leaning.merged, static_cast<int32_t>(leaning.numbers.size()), &refused);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].why, contact_refusal::one_cell);
  EXPECT_EQ(refused[0].cell, (std::array<int32_t, 3>{1, 1, 1}));
}

TEST(SharedNodeGlue, LatticeScan) {
  struct lattice_case {
    const char* name;
    std::vector<const char*> rows;
    bool found;
    std::array<int32_t, 6> bounds;  // c1, r1, c2, r2, columns, rows when found
  };
  const lattice_case cases[] = {
      {"every other row", {"###", "...", "###", "...", "###"}, true, {1, 1, 3, 5, 3, 3}},
      {"every other row and column, inside", {".....", ".#.#.", ".....", ".#.#."}, true, {2, 2, 4, 4, 2, 2}},
      {"a whole rectangle", {"##", "##"}, true, {1, 1, 2, 2, 2, 2}},
      {"a crossing missing", {"#.#", "...", "#.."}, false, {}},
      {"one row", {"#.#.#"}, false, {}},
      {"nothing", {"...", "..."}, false, {}},
  };
  for (const lattice_case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto columns = static_cast<int32_t>(std::string_view(c.rows[0]).size());
    std::vector<bool> grid;
    for (const char* row : c.rows) {
      for (const char* p = row; *p; ++p) grid.push_back(*p == '#');
    }
    const bit_lattice_bounds b = find_bit_lattice(columns, static_cast<int32_t>(c.rows.size()), grid);
    EXPECT_EQ(b.found, c.found);
    if (c.found) {
      EXPECT_EQ((std::array{b.c1, b.r1, b.c2, b.r2, b.columns, b.rows}), c.bounds);
    }
  }
}

// Two full turns stacked along their axis (i across, j round, k along it):
// each closes on itself at its seam (j = 1 on j = 5), and their faces at
// k = 2 and k = 1, which hold the seam's nodes twice, are one contact.
TEST(SharedNodeGlue, FullTurnsStackedMeetInTheirWholeFaces) {
  lattice_model m;
  for (const int lift : {0, 1}) {
    m.add_block({3, 5, 2}, [lift](int i, int j, int k) { return std::tuple{i, j == 5 ? 1 : j, k + lift}; });
  }
  const auto pairs = m.glues();
  std::vector<std::pair<side, side>> found;
  for (const glue_pair_record& p : pairs) found.emplace_back(first_side(p), second_side(p));
  const std::pair<side, side> stacked{{1, 1, 2, 3, 5, 2, 1}, {1, 1, 1, 3, 5, 1, 2}};
  ASSERT_EQ(std::count(found.begin(), found.end(), stacked), 1);
  const auto at = std::find(found.begin(), found.end(), stacked) - found.begin();
  EXPECT_EQ(pairs[static_cast<std::size_t>(at)].axes(), (std::array<int32_t, 3>{1, 2, 3}));
}

// Turns of 4 cells (j = 5 is j = 1 again): a second turn started one cell
// on lies on the first only cut at the seams, in two pairs; a quarter of a
// cut turn beside the seam of a whole turn below it, whose face holds the
// quarter's nodes at j = 1 and again at j = 5, is one pair of the quarter's
// cells.
TEST(SharedNodeGlue, FacesRoundASeamArePairsCutThere) {
  const auto round = [](int j) { return (j - 1) % 4 + 1; };
  {
    SCOPED_TRACE("a turn started one cell on");
    lattice_model m;
    m.add_block({3, 5, 2}, [&](int i, int j, int k) { return std::tuple{i, round(j), k}; });
    m.add_block({3, 5, 2}, [&](int i, int j, int k) { return std::tuple{i, round(j + 1), k + 1}; });
    std::vector<std::pair<side, side>> between;
    for (const glue_pair_record& p : m.glues()) {
      if (p.first_block() != p.second_block()) between.emplace_back(first_side(p), second_side(p));
    }
    EXPECT_EQ(between, (std::vector<std::pair<side, side>>{{{1, 1, 2, 3, 2, 2, 1}, {1, 4, 1, 3, 5, 1, 2}},
                                                           {{1, 2, 2, 3, 5, 2, 1}, {1, 1, 1, 3, 4, 1, 2}}}));
    EXPECT_TRUE(m.refusals().empty());
  }
  {
    SCOPED_TRACE("the last quarter of a cut turn on a whole turn");
    lattice_model m;
    m.add_block({3, 2, 2}, [&](int i, int j, int k) { return std::tuple{i, round(j + 3), k}; });
    m.add_block({3, 5, 2}, [&](int i, int j, int k) { return std::tuple{i, round(j), k + 1}; });
    std::vector<std::pair<side, side>> between;
    for (const glue_pair_record& p : m.glues()) {
      if (p.first_block() != p.second_block()) between.emplace_back(first_side(p), second_side(p));
    }
    EXPECT_EQ(between, (std::vector<std::pair<side, side>>{{{1, 1, 2, 3, 2, 2, 1}, {1, 4, 1, 3, 5, 1, 2}}}));
  }
}

}  // namespace
}  // namespace hf::io
