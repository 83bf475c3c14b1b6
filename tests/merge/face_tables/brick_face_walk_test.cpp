// The walk of the brick file for the face table on several workers: the same
// faces, parts, ordinals and end state of the file as a model whose bricks are
// written already turned, for 1, 3 and 7 workers, with the file partly in
// memory and partly on the disk.
#include "merge/face_tables/brick_face_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "merged_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::lattice;
using testing_support::merged_model;

constexpr int brick_range = 7;

// The records of the model: every cell of the lattice a brick, with a dead
// record before every seventh, materials 1 to 3, assorted face flags, and
// group marks on some bricks (upright, or written top face first so that the
// bricks after them are read turned), one of them on a dead record and one
// after the last brick the part ranges take.
struct brick_model {
  struct record {
    std::array<int32_t, 8> nodes;
    int32_t material, flags;
    bool marked, upside_down;
  };
  std::vector<record> records;
  int32_t live = 0;
  std::array<int32_t, 3> part_sizes{};
  int32_t last_taken_record = 0;  // the record of the last brick the ranges take
  bool last_decision_negative = false;

  explicit brick_model(const lattice& g) {
    const int32_t cells = (g.ni - 1) * (g.nj - 1) * (g.nk - 1);
    const auto marked_at = [](int32_t c) { return c == 0 || c == 20'011 || c == 47'000 || c == 70'003 || c == 95'000; };
    int32_t c = 0;
    for (int32_t k = 0; k + 1 < g.nk; ++k) {
      for (int32_t j = 0; j + 1 < g.nj; ++j) {
        for (int32_t i = 0; i + 1 < g.ni; ++i, ++c) {
          const std::array<int32_t, 8> cell = g.cell(i, j, k);
          if (c % 7 == 3) records.push_back({cell, 0, 63, c == 31'006, c == 31'006});
          const bool marked = marked_at(c) || c == cells - 40;
          records.push_back({cell, 1 + c % 3, (c * 37) % 64, marked, marked && (c / 1000) % 2 == 1});
          ++live;
        }
      }
    }
    part_sizes = {30'000, 41'000, live - 71'000 - 100};  // the last 100 bricks are left out
  }

  // Writes the records as they are, or (turned_copy) with the bricks the
  // reader turns written turned and no marks, and notes where a walk record
  // by record ends.
  void write(merged_model& m, bool turned_copy) {
    bool negative = false;
    int32_t taken = 0;
    for (std::size_t n = 0; n < records.size(); ++n) {
      const record& r = records[n];
      const bool read = taken < part_sizes[0] + part_sizes[1] + part_sizes[2];
      if (r.marked && read) negative = r.upside_down;
      std::array<int32_t, 8> nodes = r.nodes;
      int32_t flags = r.flags;
      if (r.upside_down) std::swap_ranges(nodes.begin(), nodes.begin() + 4, nodes.begin() + 4);
      if (!turned_copy && r.marked) flags |= run::group_orientation_mark;
      if (turned_copy && negative) {
        // As the reader delivers it: halves exchanged, the flags of faces 5 and 6 with them.
        std::swap_ranges(nodes.begin(), nodes.begin() + 4, nodes.begin() + 4);
        flags = (flags & ~48) | ((flags >> 1) & 16) | ((flags << 1) & 32);
      }
      m.add_brick(nodes, r.material, flags);
      if (r.material >= 1 && read && ++taken == part_sizes[0] + part_sizes[1] + part_sizes[2]) {
        last_taken_record = static_cast<int32_t>(n + 1);
        last_decision_negative = negative;
      }
    }
  }
};

struct walk_case {
  const char* name;
  std::size_t memory_budget;
  bool write_behind;
};

std::vector<int32_t> walk(const lattice& g, brick_model& model, bool turned_copy, const walk_case& c, int32_t threads,
                          float& decision, int32_t& position) {
  merged_model m;
  m.rc().io.units.set_scratch_memory_budget(c.memory_budget);
  m.rc().io.units.set_scratch_write_behind(c.write_behind);
  m.rc().thread_count = threads;
  m.set_nodes(g.points());
  m.set_parts(3);
  int32_t first = 1;
  for (int32_t p = 1; p <= 3; ++p) {
    m.set_part_range(p, brick_range, first, first + model.part_sizes[static_cast<std::size_t>(p - 1)] - 1);
    first += model.part_sizes[static_cast<std::size_t>(p - 1)];
  }
  model.write(m, turned_copy);
  std::vector<int32_t> words;
  EXPECT_EQ(walk_brick_faces(m.rc(), 3, m.node_count(), words), face_table_status::built);
  decision = m.rc().scratch.bricks.orientation_decision();
  position = m.rc().scratch.bricks.position();
  return words;
}

TEST(BrickFaceWalk, WorkersFindTheFacesOfTheBricksAsReadTurned) {
  const lattice g{49, 49, 49};  // 110,592 bricks and 15,799 dead records: four stretches or more
  brick_model model(g);
  const walk_case cases[] = {{"one block in memory", std::size_t{1} << 20, false},
                             {"all on the disk, written behind", 0, true}};
  float decision = 0.0f;
  int32_t position = 0;
  brick_model oracle_model(g);
  const std::vector<int32_t> expected = walk(g, oracle_model, true, cases[0], 1, decision, position);
  ASSERT_FALSE(expected.empty());
  for (const walk_case& c : cases) {
    for (const int32_t threads : {1, 3, 7}) {
      SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(threads));
      const std::vector<int32_t> got = walk(g, model, false, c, threads, decision, position);
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_TRUE(got == expected);
      // The file is left where a walk record by record leaves it.
      EXPECT_EQ(position, model.last_taken_record);
      EXPECT_EQ(decision < 0.0f, model.last_decision_negative);
    }
  }
  // The faces of every part, numbered over the parts, up to the last brick taken.
  std::array<int32_t, 4> faces_of_part{};
  int32_t last_ordinal = 0;
  for (std::size_t at = 0; at < expected.size(); at += face_record_words) {
    ++faces_of_part[static_cast<std::size_t>(packed_part(expected[at + 4]))];
    EXPECT_GE(expected[at + 5], last_ordinal);
    last_ordinal = expected[at + 5];
  }
  EXPECT_EQ(faces_of_part[0], 0);
  for (std::size_t p = 1; p <= 3; ++p) EXPECT_GT(faces_of_part[p], 0) << p;
  EXPECT_LE(last_ordinal, model.live - 100);
}

}  // namespace
}  // namespace hf::merge
