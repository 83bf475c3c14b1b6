// Contacts of a tolerance merge: the node-on-node test of two faces, the
// overlap of two faces of one block and the merged nodes left unjoined, on
// small blocks whose merged numbers are written out by hand.
#include "io/cfd/joining/face_contacts.h"
#include "io/cfd/joining/unjoined_contacts.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace hf::io {
namespace {

// Blocks whose vertices get their merged numbers from a function of the
// block and the vertex (i, j, k).
struct numbered_blocks {
  std::vector<block_size> sizes;
  std::vector<std::size_t> starts{0};
  std::vector<int32_t> numbers;
  int32_t merged_count = 0;

  void add(block_size s, const std::function<int32_t(int32_t, int32_t, int32_t)>& number) {
    for (int32_t k = 1; k <= s.nk; ++k)
      for (int32_t j = 1; j <= s.nj; ++j)
        for (int32_t i = 1; i <= s.ni; ++i) {
          numbers.push_back(number(i, j, k));
          merged_count = std::max(merged_count, numbers.back());
        }
    sizes.push_back(s);
    starts.push_back(numbers.size());
  }
  merged_vertex_map map() const { return {{sizes, starts}, numbers, merged_count}; }
};

// Node numbers of a lattice of points (x, y, z) with x, y, z in 0..9.
int32_t lattice(int32_t x, int32_t y, int32_t z) { return 1 + x + 10 * y + 100 * z; }

face_of_block face(int32_t block, face_range r) { return {block, r}; }

TEST(MergedContacts, FacesLieNodeOnNodeOnlyOneToOne) {
  struct row {
    std::string what;
    std::function<void(numbered_blocks&)> build;
    face_of_block a, b;
    bool contact;
  };
  // Block 1 of 3 x 2 x 2 vertices at x 0..2; the second block starts at x = 2.
  const auto first = [](numbered_blocks& m) {
    m.add({3, 2, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i - 1, j - 1, k - 1); });
  };
  const std::vector<row> rows = {
      {"a shared face",
       [&](numbered_blocks& m) {
         first(m);
         m.add({2, 2, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i + 1, j - 1, k - 1); });
       },
       face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 2}), true},
      {"a shared face, the second block turned about x (j and k swapped, k reversed)",
       [&](numbered_blocks& m) {
         first(m);
         m.add({2, 2, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i + 1, 2 - k, j - 1); });
       },
       face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 2}), true},
      {"one vertex of the second face another node",
       [&](numbered_blocks& m) {
         first(m);
         m.add({2, 2, 2}, [](int32_t i, int32_t j, int32_t k) {
           return i == 1 && j == 2 && k == 2 ? lattice(9, 9, 9) : lattice(i + 1, j - 1, k - 1);
         });
       },
       face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 2}), false},
      {"faces collapsed to a line on both sides",
       [&](numbered_blocks& m) {
         m.add({3, 2, 2}, [](int32_t i, int32_t, int32_t k) { return lattice(i - 1, 0, k - 1); });
         m.add({2, 2, 2}, [](int32_t i, int32_t, int32_t k) { return lattice(i + 1, 0, k - 1); });
       },
       face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 2}), false},
      {"the second side a line",
       [&](numbered_blocks& m) {
         first(m);
         m.add({2, 2, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i + 1, j - 1, k - 1); });
       },
       face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 1}), false},
      {"faces of unequal counts",
       [&](numbered_blocks& m) {
         first(m);
         m.add({2, 3, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i + 1, j - 1, k - 1); });
       },
       face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 3, 1, 2}), false},
      {"a range outside its block",
       [&](numbered_blocks& m) {
         first(m);
         m.add({2, 2, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i + 1, j - 1, k - 1); });
       },
       face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 3}), false},
      {"the two end planes of a block folded flat",
       [](numbered_blocks& m) {
         m.add({3, 2, 2}, [](int32_t, int32_t j, int32_t k) { return lattice(0, j - 1, k - 1); });
       },
       face(1, {1, 1, 1, 2, 1, 2}), face(1, {3, 3, 1, 2, 1, 2}), false},
      {"the two end planes in j of a block folded flat, i and k skewed",
       [](numbered_blocks& m) {
         m.add({2, 3, 3}, [](int32_t i, int32_t, int32_t k) { return lattice(i + k, 0, k); });
       },
       face(1, {1, 2, 1, 1, 1, 3}), face(1, {1, 2, 3, 3, 1, 3}), false},
      {"the seam of a block closed on itself, its axis one node through the block",
       [](numbered_blocks& m) {
         // j runs round: j = 4 is j = 1 again; the vertices at i = 1 are the axis.
         m.add({2, 4, 2}, [](int32_t i, int32_t j, int32_t k) {
           return i == 1 ? lattice(0, 0, k - 1) : lattice(1, j == 4 ? 0 : j - 1, k - 1);
         });
       },
       face(1, {1, 2, 1, 1, 1, 2}), face(1, {1, 2, 4, 4, 1, 2}), true},
      {"the seam of a block closed on itself",
       [](numbered_blocks& m) {
         m.add({2, 4, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i, j == 4 ? 0 : j - 1, k - 1); });
       },
       face(1, {1, 2, 1, 1, 1, 2}), face(1, {1, 2, 4, 4, 1, 2}), true},
      {"two full turns stacked: faces that hold their seam twice",
       [](numbered_blocks& m) {
         for (const int32_t lift : {0, 1}) {
           m.add({2, 5, 2}, [lift](int32_t i, int32_t j, int32_t k) { return lattice(i, j == 5 ? 0 : j - 1, k - 1 + lift); });
         }
       },
       face(1, {1, 2, 1, 5, 2, 2}), face(2, {1, 2, 1, 5, 1, 1}), true},
      {"a face with its edge on the axis: cells collapsed along it",
       [](numbered_blocks& m) {
         for (const int32_t lift : {0, 1}) {
           m.add({3, 3, 2}, [lift](int32_t i, int32_t j, int32_t k) {
             return i == 1 ? lattice(0, 0, k - 1 + lift) : lattice(i, j, k - 1 + lift);
           });
         }
       },
       face(1, {1, 3, 1, 3, 2, 2}), face(2, {1, 3, 1, 3, 1, 1}), false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    numbered_blocks m;
    r.build(m);
    EXPECT_EQ(faces_are_joinable(m.map(), r.a, r.b), r.contact);
    EXPECT_EQ(faces_are_joinable(m.map(), r.b, r.a), r.contact);
  }
}

// The verdicts name why, and a joined pair gives the axes of the way the
// faces lie: the second block turned a quarter about k lies on the first
// with its i along the first's j and its j against the first's i.
TEST(MergedContacts, VerdictsAndTheAxesOfTheWayTheFacesLie) {
  numbered_blocks m;
  m.add({3, 2, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i - 1, j - 1, k - 1); });
  m.add({2, 3, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(3 - j, i - 1, k); });
  std::array<int32_t, 3> axes{};
  EXPECT_EQ(judge_contact(m.map(), face(1, {1, 3, 1, 2, 2, 2}), face(2, {1, 2, 1, 3, 1, 1}), &axes),
            contact_verdict::joined);
  EXPECT_EQ(axes, (std::array<int32_t, 3>{5, 1, 3}));
  EXPECT_EQ(judge_contact(m.map(), face(1, {1, 3, 1, 2, 2, 2}), face(2, {1, 2, 1, 3, 2, 2})),
            contact_verdict::not_node_on_node);
  EXPECT_EQ(judge_contact(m.map(), face(1, {1, 3, 1, 2, 2, 2}), face(2, {1, 2, 1, 3, 1, 2})),
            contact_verdict::not_faces);

  numbered_blocks flat;
  flat.add({3, 2, 2}, [](int32_t, int32_t j, int32_t k) { return lattice(0, j - 1, k - 1); });
  EXPECT_EQ(judge_contact(flat.map(), face(1, {1, 1, 1, 2, 1, 2}), face(1, {3, 3, 1, 2, 1, 2})),
            contact_verdict::folded_planes);
  EXPECT_EQ(judge_contact(flat.map(), face(1, {1, 3, 1, 1, 1, 2}), face(1, {1, 3, 2, 2, 1, 2})),
            contact_verdict::collapsed);
}

// A block of 2 x 2 x 2 cells leaning 89 degrees over its k-low face, that
// tp folds onto it: each node (j, k) of the j-low face is the node (k, j)
// of the k-low face, so the two faces lie node on node, and the cell
// (i, 1, 1) between them has two corners on one node. Two faces of one
// collapsed cell are no contact, told with the cause of the collapse.
TEST(MergedContacts, FacesOfOneCollapsedCellAreNoContact) {
  // The corners tp joins: (1, 2) with (2, 1), and (1, 3) with (2, 2) and (3, 1).
  const auto folded = [](int32_t x0) {
    return [x0](int32_t i, int32_t j, int32_t k) {
      const int32_t sum = j + k;
      if (j < k && sum <= 4) return lattice(x0 + i - 1, sum - 2, 0);
      if (j == 2 && k == 2) return lattice(x0 + i - 1, 2, 0);
      return lattice(x0 + i - 1, j - 1, k - 1);
    };
  };
  numbered_blocks m;
  m.add({3, 3, 3}, folded(0));
  m.add({3, 3, 3}, folded(2));  // the same fold in a second block on its i-high face
  const merged_vertex_map map = m.map();
  const face_of_block j_low = face(1, {1, 3, 1, 1, 1, 3}), k_low = face(1, {1, 3, 1, 3, 1, 1});
  // The same fold mirrored in k: the base leans under the top, so that the
  // j-low face lies on the k-high one with k reversed (node (j, k) on node
  // (4 - k, j)), through the cell (i, 1, 2).
  numbered_blocks mirrored;
  mirrored.add({3, 3, 3}, [&folded](int32_t i, int32_t j, int32_t k) { return folded(0)(i, j, 4 - k); });
  const merged_vertex_map under = mirrored.map();
  const face_of_block k_high = face(1, {1, 3, 1, 3, 3, 3});
  struct fold_case {
    const char* what;
    const merged_vertex_map& map;
    face_of_block first, second;
    std::array<int32_t, 3> cell;
  };
  const fold_case cases[] = {
      {"j-low face first", map, j_low, k_low, {1, 1, 1}},
      {"k-low face first", map, k_low, j_low, {1, 1, 1}},
      {"under the top, j-low face first", under, j_low, k_high, {1, 1, 2}},
      {"under the top, k-high face first", under, k_high, j_low, {1, 1, 2}},
  };
  for (const fold_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<int32_t, 3> cell{};
    EXPECT_EQ(judge_contact(c.map, c.first, c.second, nullptr, &cell), contact_verdict::one_cell);
    EXPECT_EQ(cell, c.cell);
    EXPECT_FALSE(faces_are_joinable(c.map, c.first, c.second));
  }
  // Between two blocks the fold collapses the faces across it (i): the
  // verdict says so, as before.
  EXPECT_EQ(judge_contact(map, face(1, {3, 3, 1, 3, 1, 3}), face(2, {1, 1, 1, 3, 1, 3})), contact_verdict::collapsed);

  // Told with the cause: tp where the model holds the corners apart (the
  // lean), the axis of a cylinder part where it holds them at one point.
  const refused_contact contact{j_low, k_low, contact_refusal::one_cell, {1, 1, 1}};
  const held_point_lookup leaning = [](int32_t, int32_t i, int32_t j, int32_t k) {
    return std::array<float, 3>{static_cast<float>(i), 0.5f * static_cast<float>(j + k),
                                0.0087f * static_cast<float>(k - 1)};
  };
  const held_point_lookup alike = [&](int32_t b, int32_t i, int32_t j, int32_t k) {
    return std::array<float, 3>{static_cast<float>(map.at(b, i, j, k)), 0, 0};
  };
  const std::vector<int32_t> cylinder{1}, none{};
  EXPECT_EQ(refusal_reason(contact, map, {{}, none, leaning, 7}),
            "   two faces of a block lie on each other through a cell collapsed between them:\n"
            "   tp puts two corners of a cell on one point: merge with a smaller tolerance");
  EXPECT_EQ(refusal_reason(contact, map, {{}, cylinder, alike, 7}),
            "   two faces of a block lie on each other through a cell collapsed between them:\n"
            "   its edge on the axis is one point: mesh a core on the axis as a block part");
  // 1e6 off, where seven digits hold 1: the lean prints alike, and the cell
  // is one that the model moved to the origin resolves.
  const held_point_lookup far = [&](int32_t b, int32_t i, int32_t j, int32_t k) {
    const std::array<float, 3> p = leaning(b, i, j, k);
    return std::array<float, 3>{p[0] + 1e6f, p[1] + 1e6f, p[2] + 1e6f};
  };
  EXPECT_EQ(refusal_reason(contact, map, {{}, none, far, 7, 1e-6}),
            "   two faces of a block lie on each other through a cell collapsed between them:\n"
            "   so far from the origin two corners are one point: move model near origin");
}

// Faces that lie node on node only taken round the seam of a face that runs
// once round an axis: turns of 8 cells (j = 9 is j = 1 again), i across,
// the second block on top of the first (its k = 1 face on the first's k = 2).
TEST(MergedContacts, FacesRoundASeamAreJoinedInPiecesCutAtTheSeams) {
  using pieces = std::vector<std::pair<face_of_block, face_of_block>>;
  struct row {
    std::string what;
    block_size first;
    std::function<int32_t(int32_t, int32_t, int32_t)> first_number;
    std::function<int32_t(int32_t, int32_t, int32_t)> second_number;  // of the whole turn above
    pieces expected;
    contact_verdict why = contact_verdict::joined;
  };
  // Angle a of 8 round, radius i, height z.
  const auto turn = [](int32_t shift, int32_t lift) {
    return [shift, lift](int32_t i, int32_t j, int32_t k) { return lattice(i, (j - 1 + shift) % 8, k - 1 + lift); };
  };
  const std::vector<row> rows = {
      {"a turn started one cell on (a cyclic shift)", {2, 9, 2}, turn(0, 0), turn(1, 1),
       {{face(1, {1, 2, 1, 2, 2, 2}), face(2, {1, 2, 8, 9, 1, 1})},
        {face(1, {1, 2, 2, 9, 2, 2}), face(2, {1, 2, 1, 8, 1, 1})}}},
      {"a turn started three cells on", {2, 9, 2}, turn(0, 0), turn(3, 1),
       {{face(1, {1, 2, 1, 4, 2, 2}), face(2, {1, 2, 6, 9, 1, 1})},
        {face(1, {1, 2, 4, 9, 2, 2}), face(2, {1, 2, 1, 6, 1, 1})}}},
      {"the first quarter of a cut turn under a whole turn", {2, 3, 2}, turn(0, 0), turn(0, 1),
       {{face(1, {1, 2, 1, 3, 2, 2}), face(2, {1, 2, 1, 3, 1, 1})}}},
      {"the last quarter, ending on the seam", {2, 3, 2}, turn(6, 0), turn(0, 1),
       {{face(1, {1, 2, 1, 3, 2, 2}), face(2, {1, 2, 7, 9, 1, 1})}}},
      {"a quarter across the seam", {2, 3, 2}, turn(7, 0), turn(0, 1),
       {{face(1, {1, 2, 1, 2, 2, 2}), face(2, {1, 2, 8, 9, 1, 1})},
        {face(1, {1, 2, 2, 3, 2, 2}), face(2, {1, 2, 1, 2, 1, 1})}}},
      {"a quarter with two nodes crossed", {2, 3, 2},
       [](int32_t i, int32_t j, int32_t k) { return lattice(i, j == 2 && k == 2 ? 0 : j == 1 && k == 2 ? 1 : j - 1, k - 1); },
       turn(0, 1), {}, contact_verdict::not_node_on_node},
      {"turns from the axis, started one cell on: cells collapsed there", {2, 9, 2},
       [](int32_t i, int32_t j, int32_t k) { return i == 1 ? lattice(0, 0, k - 1) : lattice(i, (j - 1) % 8, k - 1); },
       [](int32_t i, int32_t j, int32_t k) { return i == 1 ? lattice(0, 0, k) : lattice(i, j % 8, k); }, {},
       contact_verdict::collapsed},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    numbered_blocks m;
    m.add(r.first, r.first_number);
    m.add({2, 9, 2}, r.second_number);
    contact_verdict why = contact_verdict::joined;
    const std::vector<contact_piece> found =
        join_round_seams(m.map(), face(1, {1, 2, 1, r.first.nj, 2, 2}), face(2, {1, 2, 1, 9, 1, 1}), why);
    ASSERT_EQ(found.size(), r.expected.size());
    for (std::size_t n = 0; n < found.size(); ++n) {
      EXPECT_EQ(std::tie(found[n].first.block, found[n].first.range.j1, found[n].first.range.j2),
                std::tie(r.expected[n].first.block, r.expected[n].first.range.j1, r.expected[n].first.range.j2));
      EXPECT_EQ(std::tie(found[n].second.block, found[n].second.range.j1, found[n].second.range.j2),
                std::tie(r.expected[n].second.block, r.expected[n].second.range.j1, r.expected[n].second.range.j2));
      EXPECT_EQ(found[n].axes, (std::array<int32_t, 3>{1, 2, 3}));
    }
    if (r.expected.empty()) {
      EXPECT_EQ(why, r.why);
    }
  }
  // Faces neither of which closes on itself are none of this.
  numbered_blocks plain;
  plain.add({2, 3, 2}, turn(0, 0));
  plain.add({2, 3, 2}, turn(1, 1));
  contact_verdict why = contact_verdict::joined;
  EXPECT_TRUE(join_round_seams(plain.map(), face(1, {1, 2, 1, 3, 2, 2}), face(2, {1, 2, 1, 3, 1, 1}), why).empty());
  EXPECT_EQ(why, contact_verdict::not_node_on_node);
}

TEST(MergedContacts, AFaceIsJoinedOnce) {
  joined_face_set held;
  held.add(face(2, {3, 3, 1, 4, 1, 4}));
  EXPECT_TRUE(held.holds_area_of(face(2, {3, 3, 2, 3, 2, 3})));
  EXPECT_FALSE(held.holds_area_of(face(2, {3, 3, 4, 6, 1, 4})));  // a line in common
  EXPECT_FALSE(held.holds_area_of(face(1, {3, 3, 1, 4, 1, 4})));
  EXPECT_FALSE(held.holds_area_of(face(7, {3, 3, 1, 4, 1, 4})));
}

TEST(MergedContacts, FacesOverlapWhereTheyShareAnArea) {
  const face_of_block whole = face(1, {3, 3, 1, 4, 1, 4});
  EXPECT_TRUE(faces_overlap(whole, whole));
  EXPECT_TRUE(faces_overlap(whole, face(1, {3, 3, 3, 5, 2, 3})));
  EXPECT_FALSE(faces_overlap(whole, face(1, {3, 3, 4, 6, 1, 4})));  // only the line j = 4
  EXPECT_FALSE(faces_overlap(whole, face(2, {3, 3, 1, 4, 1, 4})));  // another block
  EXPECT_FALSE(faces_overlap(whole, face(1, {1, 1, 1, 4, 1, 4})));  // another plane
  EXPECT_FALSE(faces_overlap(whole, face(1, {1, 3, 1, 1, 1, 4})));  // a face across: a line in common
}

TEST(MergedContacts, UnjoinedMergedNodesAreThoseNoJoinedFacesJoin) {
  using pairs = std::vector<std::pair<int32_t, int32_t>>;
  using joins = std::vector<std::pair<face_of_block, face_of_block>>;
  // The interface pairs as the writer hands them to the shared scan.
  const auto unjoined = [](const numbered_blocks& m, std::span<const std::pair<face_of_block, face_of_block>> joined) {
    std::vector<joined_faces> faces;
    for (const auto& [a, b] : joined) faces.push_back({a, b});
    const merged_vertex_map map = m.map();
    return find_unjoined_block_contacts(map.blocks, map.numbers, map.merged_count, faces);
  };
  const auto plain = [](int32_t x0) {
    return [x0](int32_t i, int32_t j, int32_t k) { return lattice(x0 + i - 1, j - 1, k - 1); };
  };
  {
    SCOPED_TRACE("two blocks sharing a face");
    numbered_blocks m;
    m.add({3, 2, 2}, plain(0));
    m.add({2, 2, 2}, plain(2));
    const joins joined{{face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 2})}};
    EXPECT_EQ(unjoined(m, joined), pairs{});
    EXPECT_EQ(unjoined(m, {}), (pairs{{1, 2}}));
  }
  {
    // Block 2's first three planes lie on block 1's face: its own flat cells
    // join them to its first face, which the interface joins.
    SCOPED_TRACE("a block whose planes are flattened onto the joined face");
    numbered_blocks m;
    m.add({3, 2, 2}, plain(0));
    m.add({4, 2, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i <= 3 ? 2 : 3, j - 1, k - 1); });
    const joins joined{{face(1, {3, 3, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 2})}};
    EXPECT_EQ(unjoined(m, joined), pairs{});
  }
  {
    // Blocks 1 and 3 share only block 2's edge nodes: joined through block 2.
    SCOPED_TRACE("an edge joined through a third block");
    numbered_blocks m;
    m.add({2, 2, 2}, plain(0));
    m.add({2, 2, 2}, plain(1));
    m.add({2, 2, 2}, [](int32_t i, int32_t j, int32_t k) { return lattice(i, j, k - 1); });
    const joins joined{{face(1, {2, 2, 1, 2, 1, 2}), face(2, {1, 1, 1, 2, 1, 2})},
                       {face(2, {1, 2, 2, 2, 1, 2}), face(3, {1, 2, 1, 1, 1, 2})}};
    EXPECT_EQ(unjoined(m, joined), pairs{});
    EXPECT_EQ(unjoined(m, std::span(joined).first(1)), (pairs{{1, 3}, {2, 3}}));
  }
  {
    SCOPED_TRACE("numbers outside the merged range share nothing");
    numbered_blocks m;
    m.add({2, 2, 2}, [](int32_t, int32_t, int32_t) { return 0; });
    m.add({2, 2, 2}, [](int32_t, int32_t, int32_t) { return 0; });
    EXPECT_EQ(unjoined(m, {}), pairs{});
  }
}

}  // namespace
}  // namespace hf::io
