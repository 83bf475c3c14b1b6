// Contacts left unjoined: blocks that hold one merged node where no chain of
// joined faces links them, and the warning of them by the parts.
#include "io/cfd/joining/unjoined_contacts.h"

#include <gtest/gtest.h>

#include <functional>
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
      joins.push_back(joined_faces_of(p));
    }
    return joins;
  }
  std::vector<std::pair<int32_t, int32_t>> unjoined() const {
    return find_unjoined_block_contacts(blocks, merged, count(), glues());
  }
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

// Once for each pair of parts: blocks 1 and 2 are two blocks of part 1, block
// 3 part 4; a block past the table is its own part.
TEST(UnjoinedContacts, WarnsOnceForEachPairOfParts) {
  run::command_io io;
  run::testing_support::captured_output out;
  const std::vector<int32_t> parts{1, 1, 4};
  warn_of_unjoined_contacts(io, contact_pairs{{1, 2}, {1, 3}, {2, 3}, {3, 5}}, parts, "glue", "CFX4");
  EXPECT_EQ(out.text(),
            " warning - part 1 shares merged nodes that no glue joins:\n"
            "   the CFX4 file holds the blocks unjoined there\n"
            " warning - parts 1 and 4 share merged nodes that no glue joins:\n"
            "   the CFX4 file holds the blocks unjoined there\n"
            " warning - parts 4 and 5 share merged nodes that no glue joins:\n"
            "   the CFX4 file holds the blocks unjoined there\n");
}

}  // namespace
}  // namespace hf::io
