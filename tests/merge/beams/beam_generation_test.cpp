// Tests of the merge-phase beam command: the beams and nodes it adds, the
// values interpolated along the run, and the commands it refuses without
// touching the model.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "../merge_run_fixture.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::merge::beam_generation_test {
namespace {

using testing::merge_run;

std::vector<run::beam_record> beam_records(run::run_context& rc) {
  std::vector<run::beam_record> out;
  rc.scratch.beams.rewind();
  run::beam_record r{};
  while (!rc.scratch.beams.at_end() && rc.scratch.beams.read_next(r) == 0) out.push_back(r);
  return out;
}

float real(const run::beam_record& r, int word) { return std::bit_cast<float>(r[static_cast<std::size_t>(word - 1)]); }

// Two nodes on a skewed line, so that no coordinate of the run vanishes.
void add_skewed_pair(merge_run& m) { m.add_part({{0.5f, -1.0f, 2.0f}, {2.5f, 0.0f, 1.0f}}); }

TEST(MergeBeams, InterpolatesThicknessesAlongEvenlySpacedNodes) {
  merge_run m;
  add_skewed_pair(m);
  (void)m.enter("bm n1 1 n2 2 sthi1 0.2 sthi2 0.4 nbms 2 ;\ncontrol\n");
  run::run_context& rc = m.rc();
  ASSERT_EQ(rc.counts.node_count, 3);
  const node_table_view nodes = m.nodes();
  EXPECT_FLOAT_EQ(nodes.x(3), 1.5f);
  EXPECT_FLOAT_EQ(nodes.y(3), -0.5f);
  EXPECT_FLOAT_EQ(nodes.z(3), 1.5f);
  EXPECT_EQ(nodes.merged_number(3), 3);
  const std::vector<run::beam_record> beams = beam_records(rc);
  ASSERT_EQ(beams.size(), 2u);
  EXPECT_EQ(beams[0][0], 1);
  EXPECT_EQ(beams[0][1], 3);
  EXPECT_EQ(beams[1][0], 3);
  EXPECT_EQ(beams[1][1], 2);
  EXPECT_FLOAT_EQ(real(beams[0], 5), 0.2f);
  EXPECT_FLOAT_EQ(real(beams[0], 6), 0.3f);
  EXPECT_FLOAT_EQ(real(beams[1], 5), 0.3f);
  EXPECT_FLOAT_EQ(real(beams[1], 6), 0.4f);
  EXPECT_EQ(rc.counts.beam_count, 2);
  EXPECT_EQ(m.session().faces().line_record_count, 2);
}

TEST(MergeBeams, NoInterpolationLeavesInteriorOffsetsUndefined) {
  merge_run m;
  add_skewed_pair(m);
  (void)m.enter("bm n1 1 n2 2 roff1 1 roff2 3 noint nbms 3 ;\nbm n1 1 n2 2 roff1 1 roff2 3 nbms 2 ;\ncontrol\n");
  const std::vector<run::beam_record> beams = beam_records(m.rc());
  ASSERT_EQ(beams.size(), 5u);
  EXPECT_FLOAT_EQ(real(beams[0], 11), 1.0f);
  EXPECT_EQ(real(beams[0], 14), run::undefined_real);
  EXPECT_EQ(real(beams[1], 11), run::undefined_real);
  EXPECT_FLOAT_EQ(real(beams[2], 14), 3.0f);
  // Interpolated: the middle node of the second run halfway between.
  EXPECT_FLOAT_EQ(real(beams[3], 14), 2.0f);
  EXPECT_FLOAT_EQ(real(beams[4], 11), 2.0f);
  EXPECT_FLOAT_EQ(real(beams[4], 14), 3.0f);
}

TEST(MergeBeams, NewEndPointsAreNumberedAfterTheLiveNodes) {
  merge_run m;
  add_skewed_pair(m);
  (void)m.enter("bm rt1 0 0 0 dx ; rt2 3 0 0 ; nbms 3 ;\ncontrol\n");
  run::run_context& rc = m.rc();
  ASSERT_EQ(rc.counts.node_count, 6);
  const node_table_view nodes = m.nodes();
  for (int32_t n = 3; n <= 6; ++n) EXPECT_EQ(nodes.merged_number(n), n);
  EXPECT_EQ(nodes.words[4 * 6 + 2], 3);  // end 1: three times its code (dx)
  EXPECT_FLOAT_EQ(nodes.x(5), 1.0f);
  EXPECT_FLOAT_EQ(nodes.x(6), 2.0f);
  const std::vector<run::beam_record> beams = beam_records(rc);
  ASSERT_EQ(beams.size(), 3u);
  EXPECT_EQ(beams[0][0], 3);
  EXPECT_EQ(beams[2][1], 4);
}

TEST(MergeBeams, RefusedCommandsLeaveTheModelUnchanged) {
  const char* refused[] = {
      "bm rt1 0 0 0 ; n2 9 nbms 3 ;\n",   // end 2 names no node
      "bm rt1 0 0 0 ; n2 2 nbms 0 ;\n",   // no beams
      "bm n1 1 pm2 4 ;\n",                // no such point mass
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    merge_run m;
    add_skewed_pair(m);
    (void)m.enter(text);
    EXPECT_EQ(m.rc().counts.node_count, 2);
    EXPECT_EQ(m.rc().counts.beam_count, 0);
    EXPECT_TRUE(beam_records(m.rc()).empty());
  }
}

}  // namespace
}  // namespace hf::merge::beam_generation_test
