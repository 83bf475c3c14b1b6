// Contacts left unjoined: blocks that hold one merged node where no chain of
// joined faces links them, and the warning of them by the parts.
#include "io/cfd/joining/unjoined_contacts.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <map>
#include <tuple>
#include <vector>

#include "../../../run/input/command_text_fixture.h"

namespace hf::io {
namespace {

// Blocks placed in one lattice of points: a vertex takes the merged number
// of its lattice point, so blocks that touch share nodes; the joins are the
// glues the shared-node finder gives.
struct contact_lattice {
  std::vector<block_size> blocks;
  std::vector<int32_t> merged;
  std::map<std::tuple<int, int, int>, int32_t> numbers;

  void add_block(block_size s, const std::function<std::tuple<int, int, int>(int, int, int)>& place) {
    blocks.push_back(s);
    for (int32_t k = 1; k <= s.nk; ++k) {
      for (int32_t j = 1; j <= s.nj; ++j) {
        for (int32_t i = 1; i <= s.ni; ++i) {
          auto [it, added] = numbers.try_emplace(place(i, j, k), static_cast<int32_t>(numbers.size()) + 1);
          merged.push_back(it->second);
        }
      }
    }
  }
  // A unit-spaced box of s vertices from lattice point (x, y, z).
  void add_box(block_size s, int x, int y, int z) {
    add_block(s, [=](int i, int j, int k) { return std::tuple{x + i, y + j, z + k}; });
  }
  int32_t count() const { return static_cast<int32_t>(numbers.size()); }
  std::vector<joined_faces> glues() const {
    std::vector<joined_faces> joins;
    for (const glue_pair_record& p : find_shared_node_glues(blocks, merged, count())) {
      joins.push_back({p.first_face(), p.second_face()});
    }
    return joins;
  }
  std::vector<std::pair<int32_t, int32_t>> unjoined() const {
    return find_unjoined_block_contacts(blocks, merged, count(), glues());
  }
  // The map of the merged numbers; valid while the lattice is unchanged.
  merged_vertex_map map() const { return merged_vertex_map::of(block_layout::of(blocks), merged, count()); }
};

using contact_pairs = std::vector<std::pair<int32_t, int32_t>>;

struct contact_case {
  const char* what;
  std::function<void(contact_lattice&)> build;
  contact_pairs unjoined;
};

TEST(UnjoinedContacts, BlocksSharingNodesNoJoinLinks) {
  const contact_case cases[] = {
      {"a glued face", [](contact_lattice& m) { m.add_box({3, 3, 3}, 0, 0, 0); m.add_box({3, 3, 3}, 2, 0, 0); }, {}},
      {"a part of a face glued",
       [](contact_lattice& m) { m.add_box({3, 5, 4}, 0, 0, 0); m.add_box({3, 2, 3}, 2, 2, 1); }, {}},
      {"an edge", [](contact_lattice& m) { m.add_box({3, 3, 3}, 0, 0, 0); m.add_box({3, 3, 3}, 2, 2, 0); }, {{1, 2}}},
      {"a corner", [](contact_lattice& m) { m.add_box({2, 2, 2}, 0, 0, 0); m.add_box({2, 2, 2}, 1, 1, 1); }, {{1, 2}}},
      // An arm whose k layers are twice as fine as the face it sits on:
      // its nodes merge in rows 1 and 3 of its face only, 6 nodes in all.
      {"an arm smaller than the face it sits on",
       [](contact_lattice& m) {
         m.add_box({3, 3, 3}, 0, 0, 0);
         m.add_block({3, 2, 3}, [](int i, int j, int k) {
           return k % 2 == 1 ? std::tuple{i, j + 2, (k + 1) / 2} : std::tuple{i, j + 102, k};
         });
       },
       {{1, 2}}},
      // Block 3 stands on block 2, glued beside block 1: the edge that 1 and
      // 3 share lies on both glues.
      {"an edge linked through a third block",
       [](contact_lattice& m) {
         m.add_box({3, 3, 3}, 0, 0, 0);
         m.add_box({3, 3, 3}, 2, 0, 0);
         m.add_box({3, 3, 3}, 2, 0, 2);
       },
       {}},
      // A large block 3 touches the corner of the glued face of 1 and 2: one
      // pair, with the lowest block of the two glued.
      {"a third block at a corner of a glue",
       [](contact_lattice& m) {
         m.add_box({3, 3, 3}, 0, 0, 0);
         m.add_box({3, 3, 3}, 2, 0, 0);
         m.add_block({2, 2, 2}, [](int i, int j, int k) {
           return std::tuple{3 + 10 * (i - 1), 3 + 10 * (j - 1), 3 + 10 * (k - 1)};
         });
       },
       {{1, 3}}},
      // Thin cells that the merge made flat onto the glued face: block 2's
      // first three i layers are one, block 1's high i face.
      {"planes flattened onto the glued face",
       [](contact_lattice& m) {
         m.add_box({2, 2, 2}, 0, 0, 0);
         m.add_block({4, 2, 2}, [](int i, int j, int k) { return std::tuple{i < 4 ? 2 : 3, j, k}; });
       },
       {}},
      // A core on the axis: two quarters share the axis, which lies on
      // their glue; their faces on it are no glue.
      {"quarters meeting on the axis",
       [](contact_lattice& m) {
         for (const int turn : {0, 3}) {
           m.add_block({3, 4, 3}, [turn](int i, int j, int k) {
             return i == 1 ? std::tuple{0, 0, k} : std::tuple{i, j + turn, k};
           });
         }
       },
       {}},
  };
  for (const contact_case& c : cases) {
    SCOPED_TRACE(c.what);
    contact_lattice m;
    c.build(m);
    EXPECT_EQ(m.unjoined(), c.unjoined);
  }
}

// Joins that name no block, or lie outside theirs, link nothing; blocks
// beyond the node map hold nothing.
TEST(UnjoinedContacts, JoinsOutsideTheBlocksAreLeftOut) {
  contact_lattice m;
  m.add_box({3, 3, 3}, 0, 0, 0);
  m.add_box({3, 3, 3}, 2, 0, 0);
  std::vector<joined_faces> joins = m.glues();
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_TRUE(find_unjoined_block_contacts(m.blocks, m.merged, m.count(), joins).empty());
  for (joined_faces& j : joins) j.second.range = {1, 1, 1, 3, 1, 4};
  joins.push_back({{0, {1, 1, 1, 1, 1, 1}}, {3, {1, 1, 1, 1, 1, 1}}});
  EXPECT_EQ(find_unjoined_block_contacts(m.blocks, m.merged, m.count(), joins), (contact_pairs{{1, 2}}));
  const std::span<const int32_t> first_block = std::span(m.merged).first(27);
  EXPECT_TRUE(find_unjoined_block_contacts(m.blocks, first_block, m.count(), {}).empty());
  EXPECT_TRUE(find_unjoined_block_contacts(m.blocks, m.merged, 0, {}).empty());
}

// Once for each pair of parts, with the reason of its first meeting: blocks
// 1 and 2 (part 1) meet along an edge, where the writer knows why; block 3
// (part 4) overlaps 1 and 2, holding a corner of each inside it; block 4
// (part 4) stands apart; block 5, past the table, is its own part and
// touches block 3 at a corner.
TEST(UnjoinedContacts, WarnsOnceForEachPairOfParts) {
  contact_lattice m;
  m.add_box({2, 2, 2}, 0, 0, 0);
  m.add_box({2, 2, 2}, 1, 1, 0);
  m.add_box({3, 3, 3}, 0, 0, 0);
  m.add_box({2, 2, 2}, 10, 10, 10);
  m.add_box({2, 2, 2}, 2, 2, 2);
  const std::vector<int32_t> parts{1, 1, 4, 4};
  const block_origins origins{parts, {}, {}, 7};
  const std::vector<unjoined_meeting> known{{2, 1, "   the writer's reason\n   its remedy"}};
  run::command_io io;
  run::testing_support::captured_output out;
  warn_of_unjoined_contacts(io, m.map(), m.glues(), {}, known, origins, "glue", "CFX4");
  EXPECT_EQ(out.text(),
            " warning - part 1 shares merged nodes that no glue joins:\n"
            "   the writer's reason\n"
            "   its remedy\n"
            "   the CFX4 file holds the blocks unjoined there\n"
            " warning - parts 1 and 4 share merged nodes that no glue joins:\n"
            "   they overlap: nodes inside one block are nodes of the other too\n"
            "   the CFX4 file holds the blocks unjoined there\n"
            " warning - parts 4 and 5 share merged nodes that no glue joins:\n"
            "   they meet along an edge, at a corner or in no rectangle of a face\n"
            "   the CFX4 file holds the blocks unjoined there\n");
}

// The remedy of a collapsed face names its cause: the tolerance where the
// corners it joined lie apart as the model holds them, the axis in a block
// of a cylinder part, else the corners put on one point. Block 1's face
// k = 1 has its row j = 1 on one node (a cell of 2 x 2 vertices).
TEST(UnjoinedContacts, ACollapsedFaceIsToldItsCause) {
  contact_lattice m;
  m.add_block({2, 2, 2}, [](int i, int j, int k) { return j == 1 ? std::tuple{0, 0, k} : std::tuple{i, j, k}; });
  const face_of_block face{1, {1, 2, 1, 2, 1, 1}};
  const refused_contact contact{face, {2, {1, 2, 1, 2, 1, 1}}, contact_refusal::collapsed};
  // Held apart by 5e-4 along x, or at one point.
  const held_point_lookup apart = [](int32_t, int32_t i, int32_t j, int32_t k) {
    return std::array<float, 3>{0.0005f * static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
  };
  const held_point_lookup alike = [](int32_t, int32_t i, int32_t j, int32_t k) {
    return std::array<float, 3>{j == 1 ? 0.0f : static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
  };
  const std::vector<int32_t> cylinder{1}, none{};
  struct row {
    const char* what;
    block_origins origins;
    collapse_cause cause;
    const char* remedy;
  };
  const row rows[] = {
      {"joined by tp", {{}, none, apart, 7}, collapse_cause::tolerance,
       "   tp puts two corners of a cell on one point: merge with a smaller tolerance"},
      {"joined by tp in a cylinder part", {{}, cylinder, apart, 7}, collapse_cause::tolerance,
       "   tp puts two corners of a cell on one point: merge with a smaller tolerance"},
      {"on the axis of a cylinder part", {{}, cylinder, alike, 7}, collapse_cause::axis,
       "   its edge on the axis is one point: mesh a core on the axis as a block part"},
      {"put on one point in a block part", {{}, none, alike, 7}, collapse_cause::corners,
       "   two corners of a cell lie on one point: move them apart"},
      {"no coordinates held apart from the file's", {{}, cylinder, {}, 7}, collapse_cause::axis,
       "   its edge on the axis is one point: mesh a core on the axis as a block part"},
  };
  const merged_vertex_map map = m.map();
  face_point_grid ids{2, 2, {1, 1, 2, 3}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(judge_collapse(face, ids, r.origins), r.cause);
    EXPECT_EQ(refusal_reason(contact, map, r.origins),
              "   a face where they meet is collapsed along an edge, onto a line or a point:\n" + std::string(r.remedy));
  }
  EXPECT_EQ(collapsed_face_reason(collapse_cause::corners, true),
            "   points of a face coincide as the file holds them (two corners of a cell):\n"
            "   two corners of a cell lie on one point: move them apart");
}

// A face whose cell corners the file prints alike only so far from the
// origin (0.25 apart at x = 1e6, where seven digits hold 1), among them
// those of cells too small to be resolved there (1 wide), is told to move
// the model near the origin where the model moved there prints them apart;
// corners that are one point in the nodes (typed onto one point, in a cell
// however wide), or that a model as large as its distance from the origin
// holds alike wherever it lies, keep their own remedy.
TEST(UnjoinedContacts, CornersAlikeFarOffAreToldToMoveTheModel) {
  const face_of_block face{1, {1, 2, 1, 2, 1, 1}};
  const std::vector<int32_t> cylinder{1}, none{};
  struct row {
    const char* what;
    float apart;                // along x, of the cell's corners i = 2 from i = 1
    float wide;                 // along y
    double centred_resolution;  // of the model moved to the origin
    const std::vector<int32_t>& cylinder_blocks;
    collapse_cause cause;
  };
  const row rows[] = {
      {"0.25 apart in a small model", 0.25f, 28, 1e-6, none, collapse_cause::far_off},
      {"0.25 apart in a small model of a cylinder part", 0.25f, 28, 1e-6, cylinder, collapse_cause::far_off},
      {"0.25 apart in a model 2e6 across", 0.25f, 28, 1.0, none, collapse_cause::corners},
      {"0.25 apart, the model's resolution not known", 0.25f, 28, 0.0, none, collapse_cause::corners},
      {"one point", 0.0f, 28, 1e-6, none, collapse_cause::corners},
      {"one point in a cylinder part", 0.0f, 28, 1e-6, cylinder, collapse_cause::axis},
      {"0.25 apart in a cell 1 wide at 1e6", 0.25f, 1, 1e-6, none, collapse_cause::far_off},
      {"one point in a cell 1 wide at 1e6: one point once moved too", 0.0f, 1, 1e-6, none, collapse_cause::corners},
      {"one point in a cell 1 wide at 1e6, in a model 2e6 across", 0.0f, 1, 1.0, none, collapse_cause::corners},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::vector<std::array<float, 3>> written{
        {1e6f, 2, 3}, {1e6f + r.apart, 2, 3}, {1e6f, 2 + r.wide, 3}, {1e6f + r.apart, 2 + r.wide, 3}};
    const face_point_grid ids{2, 2, coinciding_point_ids(written, 7)};
    ASSERT_TRUE(has_collapsed_cell(ids));
    EXPECT_EQ(judge_collapse(face, ids, {{}, r.cylinder_blocks, {}, 7, r.centred_resolution}, written), r.cause);
  }
  EXPECT_EQ(collapsed_face_reason(collapse_cause::far_off, true),
            "   points of a face coincide as the file holds them (two corners of a cell):\n"
            "   so far from the origin two corners are one point: move model near origin");
}

}  // namespace
}  // namespace hf::io
