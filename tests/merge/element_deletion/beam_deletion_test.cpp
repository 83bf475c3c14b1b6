// Tests of beam deletion over hand-made beam records: marking, the part
// ranges, the beam-numbered condition records and the node bits.
#include <gtest/gtest.h>

#include "../face_tables/merged_model_fixture.h"
#include "merge/element_deletion/deletion_bookkeeping.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

using testing_support::merged_model;
using testing_support::model_point;

// Beam records held by the test, read and rewritten as the beam file does.
struct beam_file {
  std::vector<beam_access_record> records;
  std::size_t cursor = 0;
  beam_record_access access() {
    return {.size = [this] { return static_cast<int32_t>(records.size()); },
            .rewind = [this] { cursor = 0; },
            .read_next =
                [this](beam_access_record& r) {
                  if (cursor >= records.size()) return false;
                  r = records[cursor++];
                  return true;
                },
            .rewrite =
                [this](int32_t n, const beam_access_record& r) {
                  if (n < 1 || n > static_cast<int32_t>(records.size())) return false;
                  records[static_cast<std::size_t>(n - 1)] = r;
                  return true;
                }};
  }
  void add(int32_t a, int32_t b, int32_t orientation, int32_t material) {
    beam_access_record r{};
    r[0] = a;
    r[1] = b;
    r[2] = orientation;
    r[3] = material;
    records.push_back(r);
  }
};

// A chain of nodes 1-7 along x with orientation node 8: part 1 holds beams
// 1-3 (nodes 1-4), part 2 beams 4-5 (nodes 5-7) after an old deleted record.
class BeamChain : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<model_point> nodes;
    for (int i = 0; i < 8; ++i) nodes.push_back({static_cast<float>(i), 0, i == 7 ? 1.0f : 0.0f});
    model.set_nodes(nodes);
    model.set_parts(2);
    model.set_materials(2);
    for (int32_t a = 1; a <= 3; ++a) file.add(a, a + 1, 8, 1);
    file.add(5, 6, 8, 2 - deletion_offset);  // deleted before: uses no number
    file.add(5, 6, 8, 2);
    file.add(6, 7, 8, 2);
    model.set_part_range(1, 1, 1, 4);
    model.set_part_range(2, 1, 5, 8);
    model.set_part_range(1, 3, 1, 3);
    model.set_part_range(2, 3, 4, 5);
    model.rc().counts.beam_count = 5;
  }
  bool remove(const std::vector<int32_t>& list) {
    run::run_context& rc = model.rc();
    if (!delete_listed_beams(file.access(), list)) return false;
    shift_element_ranges(rc, deleted_kind::beam, list);
    return renumber_element_condition_records(rc, deleted_kind::beam, list);
  }
  int32_t bit(int32_t node) {
    return run::get_packed_bit(std::as_const(model.rc().ws).array(run::ws_slot::node_active_bits), node - 1);
  }
  merged_model model;
  beam_file file;
};

TEST_F(BeamChain, ListedBeamsAreMarkedAndRangesCloseUp) {
  ASSERT_TRUE(remove({2, 4}));
  const std::vector<int32_t> materials{1, 1 - deletion_offset, 1, 2 - deletion_offset, 2 - deletion_offset, 2};
  for (std::size_t r = 0; r < materials.size(); ++r) {
    SCOPED_TRACE(r + 1);
    EXPECT_EQ(file.records[r][3], materials[r]);
  }
  const std::span<const int32_t> t = std::as_const(model.rc().ws).array(run::ws_slot::part_ranges);
  EXPECT_EQ(t[2], 1);
  EXPECT_EQ(t[3], 2);
  EXPECT_EQ(t[31 + 2], 3);
  EXPECT_EQ(t[31 + 3], 3);
  EXPECT_EQ(model.rc().counts.beam_count, 3);
}

TEST_F(BeamChain, BeamConditionRecordsFollowAndOthersStay) {
  struct row {
    int32_t kind, word1, kind_after, word1_after;
  };
  const std::vector<row> rows{
      {12, 1, 12, 1},            // before the first listed beam
      {12, 2, -20000, 0},        // the deleted beam
      {12, 5, 12, 3},            // behind both: two down
      {14, 5, 14, 5},            // a brick number: not the beams' to change
  };
  for (const row& r : rows) {
    run::boundary_record b{};
    b[0] = r.word1;
    b[6] = r.kind;
    model.add_boundary_record(b);
  }
  ASSERT_TRUE(remove({2, 4}));
  run::record_file<run::boundary_record>& records = model.rc().scratch.boundary_records;
  records.rewind();
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "kind " << r.kind << " element " << r.word1);
    run::boundary_record b{};
    ASSERT_EQ(records.read_next(b), run::io_ok);
    EXPECT_EQ(b[6], r.kind_after);
    EXPECT_EQ(b[0], r.word1_after);
  }
}

// The node bits count the ends and orientation node of every live beam; a
// node only deleted beams used drops out.
TEST_F(BeamChain, NodeBitsCountLiveBeams) {
  ASSERT_TRUE(remove({3, 4}));
  ASSERT_TRUE(rebuild_active_node_bits(model.rc(), {.mark_joint_nodes = {}, .beams = file.access()}));
  const std::vector<int32_t> expected{1, 1, 1, 0, 0, 1, 1, 1};
  for (int32_t n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(bit(n), expected[static_cast<std::size_t>(n - 1)]);
  }
}

TEST_F(BeamChain, UnsetRecordsDeleteNothing) {
  ASSERT_TRUE(delete_listed_beams({}, std::vector<int32_t>{1}));
  EXPECT_EQ(file.records[0][3], 1);
  ASSERT_TRUE(rebuild_active_node_bits(model.rc(), {}));
  EXPECT_EQ(bit(1), 0);
}

}  // namespace
}  // namespace hf::merge
