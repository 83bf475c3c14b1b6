// The walk of the brick file for the face table on the workers: the same
// faces, parts, ordinals and end state of the file as the walk record by
// record, on 3 and 7 workers, with the file in memory and on the disk, the
// part ranges taking fewer, all or more bricks than the file holds; and the
// group decisions it keeps for the reads after it.
#include "merge/face_tables/brick_face_walk.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "merged_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::lattice;
using testing_support::merged_model;

constexpr int brick_range = 7;

// Every cell of the lattice a brick, with a dead record before every seventh,
// materials 1 to 3, assorted face flags, and group marks on some bricks, one
// of them on a dead record and one on a dead record after the last brick.
// Two groups, each over several stretches, are written top face first but
// for every tenth brick, so that they read turned; another group's marked
// brick alone is written top first, so that the group reads as it is.
void write_bricks(merged_model& m, const lattice& g, int32_t& live) {
  const auto marked_at = [](int32_t c) { return c == 0 || c == 20'011 || c == 47'000 || c == 70'003 || c == 95'000; };
  const auto top_first = [](int32_t c) {
    const bool turned_group = (c >= 47'000 && c < 70'003) || c >= 95'000;
    return turned_group ? c % 10 != 0 : c == 20'011;
  };
  int32_t c = 0;
  live = 0;
  for (int32_t k = 0; k + 1 < g.nk; ++k) {
    for (int32_t j = 0; j + 1 < g.nj; ++j) {
      for (int32_t i = 0; i + 1 < g.ni; ++i, ++c) {
        std::array<int32_t, 8> cell = g.cell(i, j, k);
        if (c % 7 == 3) {
          const int32_t mark = c == 31'006 ? run::group_orientation_mark : 0;
          std::array<int32_t, 8> turned = cell;
          std::swap_ranges(turned.begin(), turned.begin() + 4, turned.begin() + 4);
          m.add_brick(mark != 0 ? turned : cell, 0, 63 | mark);
        }
        const bool marked = marked_at(c);
        if (top_first(c)) std::swap_ranges(cell.begin(), cell.begin() + 4, cell.begin() + 4);
        m.add_brick(cell, 1 + c % 3, ((c * 37) % 64) | (marked ? run::group_orientation_mark : 0));
        ++live;
      }
    }
  }
  std::array<int32_t, 8> last = g.cell(0, 0, 0);
  std::swap_ranges(last.begin(), last.begin() + 4, last.begin() + 4);
  m.add_brick(last, 0, run::group_orientation_mark);
}

struct walk_case {
  const char* name;
  std::size_t memory_budget;
  bool write_behind;
  int32_t output_format;
  int32_t slots_beyond_live;  // the part ranges' total less the live bricks
};

struct walk_end {
  std::vector<int32_t> words;
  int32_t position = 0;
  float decision = 0.0f;
  int32_t turned = 0;  // live bricks read turned
};

// The live bricks the part ranges take.
int32_t set_up(merged_model& m, const lattice& g, const walk_case& c, int32_t threads) {
  m.rc().io.units.set_scratch_memory_budget(c.memory_budget);
  m.rc().io.units.set_scratch_write_behind(c.write_behind);
  m.rc().thread_count = threads;
  m.rc().state.set_state_word(run::state_word::output_format, c.output_format);
  m.set_nodes(g.points());
  m.set_parts(3);
  int32_t live = 0;
  write_bricks(m, g, live);
  const std::array<int32_t, 3> sizes{30'000, 41'000, live - 71'000 + c.slots_beyond_live};
  int32_t first = 1;
  for (int32_t p = 1; p <= 3; ++p) {
    m.set_part_range(p, brick_range, first, first + sizes[static_cast<std::size_t>(p - 1)] - 1);
    first += sizes[static_cast<std::size_t>(p - 1)];
  }
  return std::min(live, live + c.slots_beyond_live);
}

walk_end walk_record_by_record(merged_model& m) {
  const face_support::node_coordinates xyz = face_support::copy_node_coordinates(m.rc().ws, m.node_count());
  walk_end end;
  EXPECT_TRUE(face_support::for_each_live_brick(m.rc(), xyz, [&](int32_t part, int32_t k, const run::element_record& b,
                                                                 int32_t turned) {
    end.turned += turned;
    if (face_support::leaves_out_material(m.rc(), b[8]) || (b[9] & face_support::face_flag_bits) == 0) return true;
    std::array<int32_t, 6> flags{};
    for (std::size_t f = 0; f < 6; ++f) flags[f] = (b[9] >> f) & 1;
    if (turned == 1) std::swap(flags[4], flags[5]);
    std::array<int32_t, 6 * face_record_words> words{};
    const int32_t n = form_brick_face_records(b, flags, part, k, words.data());
    end.words.insert(end.words.end(), words.begin(), words.begin() + n * face_record_words);
    return true;
  }));
  end.position = m.rc().scratch.bricks.position();
  end.decision = m.rc().scratch.bricks.orientation_decision();
  return end;
}

TEST(BrickFaceWalk, WorkersWriteTheFacesOfTheWalkRecordByRecord) {
  const lattice g{49, 49, 49};  // 110,592 bricks and 15,800 dead records: seven stretches at most
  const walk_case cases[] = {
      {"in memory, ranges short of the file", std::size_t{1} << 30, false, 1, -100},
      {"on the disk, written behind, material 2 left out", 0, true, 2, -100},
      {"one block in memory, ranges to the last brick", std::size_t{1} << 20, true, 1, 0},
      {"on the disk, ranges beyond the file", 0, false, 1, 50},
  };
  for (const walk_case& c : cases) {
    merged_model m;
    const int32_t taken = set_up(m, g, c, 1);
    const walk_end expected = walk_record_by_record(m);
    ASSERT_FALSE(expected.words.empty());
    // Every brick of the two turned groups, their upright tenth too.
    EXPECT_EQ(expected.turned, (70'003 - 47'000) + (taken - 95'000));
    for (const int32_t threads : {3, 7}) {
      SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(threads));
      m.rc().scratch.bricks.set_position(17);  // the walk starts from the first record all the same
      face_support::record_store store(m.rc().ws, run::ws_slot::merge_face_table, face_record_words);
      int32_t count = 0;
      ASSERT_TRUE(walk_brick_faces_on_workers(m.rc(), store, count, 3, m.node_count(), threads));
      ASSERT_EQ(int64_t{count} * face_record_words, static_cast<int64_t>(expected.words.size()));
      const std::span<const int32_t> got = store.records(count);
      EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.words.begin()));
      EXPECT_EQ(m.rc().scratch.bricks.position(), expected.position);
      EXPECT_EQ(m.rc().scratch.bricks.orientation_decision(), expected.decision);
      ASSERT_TRUE(m.rc().ws.resize_ws_array(run::ws_slot::merge_face_table, 0));
      // The reads after it take the groups' decisions it kept.
      const walk_end again = walk_record_by_record(m);
      EXPECT_EQ(again.words, expected.words);
      EXPECT_EQ(again.turned, expected.turned);
    }
    // One worker, or a file too short for two stretches, is the walk record by record's.
    face_support::record_store store(m.rc().ws, run::ws_slot::merge_face_table, face_record_words);
    int32_t count = 0;
    EXPECT_FALSE(walk_brick_faces_on_workers(m.rc(), store, count, 3, m.node_count(), 1));
    EXPECT_EQ(count, 0);
  }
}

// One group over two stretches, its first 12,000 bricks right-handed and the
// 20,768 after them written top face first: the second stretch's head
// outvotes the first, so the group turns. A decision kept on the marked
// record is followed while the coordinates are those produced, and a merge
// that joins nodes makes the bricks vote again; the workers' faces and turns
// are those of the walk record by record in every case.
TEST(BrickFaceWalk, WorkersFollowTheKeptDecisionOrTheVoteOfEveryStretch) {
  const lattice g{33, 33, 33};  // 32,768 bricks: two stretches
  struct kept_case {
    const char* name;
    int32_t mark_flags;
    bool produced;
    bool merged;
    bool turns;
  };
  const int32_t kept = run::group_orientation_mark | run::group_decided_on_record;
  const kept_case cases[] = {
      {"no decision kept: every stretch votes", run::group_orientation_mark, true, false, true},
      {"kept: the group stays", kept, true, false, false},
      {"kept, a merge that joins nodes: the vote", kept, true, true, true},
      {"kept to turn", kept | run::group_turned_on_record, true, false, true},
      {"kept, the coordinates never declared: the vote", kept, false, false, true},
  };
  for (const kept_case& c : cases) {
    merged_model m;
    m.set_nodes(g.points());
    m.set_parts(1);
    int32_t n = 0;
    for (int32_t k = 0; k + 1 < g.nk; ++k) {
      for (int32_t j = 0; j + 1 < g.nj; ++j) {
        for (int32_t i = 0; i + 1 < g.ni; ++i, ++n) {
          std::array<int32_t, 8> cell = g.cell(i, j, k);
          if (n >= 12'000) std::swap_ranges(cell.begin(), cell.begin() + 4, cell.begin() + 4);
          m.add_brick(cell, 1, (n * 37) % 64 | (n == 0 ? c.mark_flags : 0));
        }
      }
    }
    m.set_part_range(1, brick_range, 1, n);
    run::brick_record_file& file = m.rc().scratch.bricks;
    if (c.produced) file.coordinates_as_produced();
    if (c.merged) {
      std::vector<int32_t> own(static_cast<std::size_t>(m.node_count()));
      std::iota(own.begin(), own.end(), 1);
      file.set_merged_nodes(own);
    }
    const walk_end expected = walk_record_by_record(m);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(expected.turned, c.turns ? n : 0);
    face_support::record_store store(m.rc().ws, run::ws_slot::merge_face_table, face_record_words);
    int32_t count = 0;
    ASSERT_TRUE(walk_brick_faces_on_workers(m.rc(), store, count, 1, m.node_count(), 4));
    ASSERT_EQ(int64_t{count} * face_record_words, static_cast<int64_t>(expected.words.size()));
    const std::span<const int32_t> got = store.records(count);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.words.begin()));
    EXPECT_EQ(file.orientation_decision() < 0.0f, c.turns);
  }
}

// The whole table, shared faces removed, and its counts, on 1, 3 and 8 workers.
TEST(BrickFaceWalk, FaceTableIsTheSameOnAnyCountOfWorkers) {
  const lattice g{49, 49, 49};
  const walk_case c{"one block in memory", std::size_t{1} << 20, true, 1, -100};
  std::vector<int32_t> expected;
  merge_face_tables expected_counts;
  for (const int32_t threads : {1, 3, 8}) {
    SCOPED_TRACE("workers " + std::to_string(threads));
    merged_model m;
    (void)set_up(m, g, c, threads);
    merge_face_tables faces;
    ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
    const std::span<const int32_t> table = m.rc().ws.array(run::ws_slot::merge_face_table);
    ASSERT_EQ(static_cast<int64_t>(table.size()), int64_t{faces.line_record_count} * face_record_words);
    if (threads == 1) {
      expected.assign(table.begin(), table.end());
      expected_counts = faces;
      ASSERT_GT(faces.solid_face_count, 10'000);
      continue;
    }
    EXPECT_EQ(faces.solid_face_count, expected_counts.solid_face_count);
    EXPECT_EQ(faces.line_record_count, expected_counts.line_record_count);
    EXPECT_TRUE(std::equal(table.begin(), table.end(), expected.begin(), expected.end()));
  }
}

}  // namespace
}  // namespace hf::merge
