// Tolerance merge commands: the merge commands with their prompt, the stored
// merge run again without it, the restoring of the last merge, what a merge
// makes stale, and the bptol and ptol settings.
#include "merge/tolerance/tolerance_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "run/input/keyword_reader.h"
#include "tolerance_model_fixture.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

using testing_support::add_two_touching_blocks;

using testing_support::block_points;
using testing_support::output_lines;
using testing_support::point3;
using testing_support::text_input;
using testing_support::tolerance_model;

// Feeds one merge keyword to the command and returns what it printed. The keyword is padded to 8
// characters first, the width the reader also gives back ("ztol    "). Any tolerance the command
// asks for comes from the text the model was made with. The result is checked with EXPECT, so a
// mismatch is reported and the text still comes back. The default fits a merge that was carried
// out; refusals and models without nodes pass taken instead.
std::string run_command(tolerance_model& m, std::string_view keyword,
                        merge_command_result expected = merge_command_result::taken_redraw) {
  run::testing_support::captured_output out;
  EXPECT_EQ(run_tolerance_merge_command(m.ctx(), run::pad_right(keyword, 8), m.links), expected);
  return out.text();
}

TEST(ToleranceCommands, TpMergesTwoBlocksSharingAFace) {
  tolerance_model m("0.001\n");
  add_two_touching_blocks(m);
  m.build();
  // Each block has 27 nodes, 9 of them on the shared face, so 9 pairs coincide. The line for the
  // pair of parts comes before the total.
  EXPECT_EQ(output_lines(run_command(m, "tp")),
            (std::vector<std::string>{"    9 nodes merged between parts   1 and   2",
                                      "    9 nodes were deleted by tolerancing"}));
  // Tolerance and kind must both be recorded: the stored merge is run again from these two
  // settings alone.
  EXPECT_EQ(m.rc().settings.merge_tolerance, 0.001f);
  EXPECT_EQ(m.rc().settings.tolerance_mode, run::merge_tolerance_mode::tolerance_parts);
  EXPECT_EQ(m.phase().merge_redraw_flag, 1);
}

TEST(ToleranceCommands, KeywordsRecordTheirKind) {
  struct kind_case {
    const char* keyword;
    run::merge_tolerance_mode kind;
  };
  // The longest spellings fill the 8 characters exactly; the shorter ones rely on the padding in
  // run_command.
  const kind_case cases[] = {
      {"toleranc", run::merge_tolerance_mode::tolerance}, {"tole", run::merge_tolerance_mode::tolerance},
      {"t", run::merge_tolerance_mode::tolerance},        {"tp", run::merge_tolerance_mode::tolerance_parts},
      {"stoleran", run::merge_tolerance_mode::sliding},   {"stol", run::merge_tolerance_mode::sliding},
      {"st", run::merge_tolerance_mode::sliding},         {"stp", run::merge_tolerance_mode::sliding_parts},
  };
  for (const kind_case& c : cases) {
    SCOPED_TRACE(c.keyword);
    // Each keyword gets its own model, as a command uses up the tolerance in the input and leaves
    // its kind in the settings.
    tolerance_model m("0.001\n");
    add_two_touching_blocks(m);
    m.build();
    (void)run_command(m, c.keyword);
    EXPECT_EQ(m.rc().settings.tolerance_mode, c.kind);
  }
  // This model has no input text, so a keyword that is not a merge command has to be turned down
  // without a prompt or a message.
  tolerance_model m;
  EXPECT_EQ(run_command(m, "ptol", merge_command_result::not_taken), "");
}

TEST(ToleranceCommands, StoredMergeRunsWithoutItsPrompt) {
  // The input holds a keyword and no tolerance. A rerun that prompted would use up ztol, and the
  // read further down would not find it.
  tolerance_model m("ztol\n");
  add_two_touching_blocks(m);
  m.build();
  // Set by hand, these two values stand for what an earlier tp command would have left behind.
  m.rc().settings.tolerance_mode = run::merge_tolerance_mode::tolerance_parts;
  m.rc().settings.merge_tolerance = 0.001f;
  run::testing_support::captured_output out;
  EXPECT_TRUE(rerun_stored_merge(m.ctx(), m.links));
  EXPECT_EQ(output_lines(out.text()).front(), "    9 nodes merged between parts   1 and   2");
  EXPECT_EQ(m.phase().rerun_merge_flag, 0);
  std::string keyword;
  EXPECT_EQ(run::read_keyword(m.rc().io, " merge>", keyword), 0);
  EXPECT_EQ(keyword, "ztol    ");  // the input was not touched

  // The tolerance is still 0.001 here, so the kind alone decides whether there is a stored merge
  // to run.
  m.rc().settings.tolerance_mode = run::merge_tolerance_mode::none;
  EXPECT_FALSE(rerun_stored_merge(m.ctx(), m.links));
}

TEST(ToleranceCommands, SecondMergeStartsFromThePartsCoordinates) {
  // bptol 2 1: part 1's nodes move onto part 2's. With the pair tolerance
  // lowered, a second tp puts them back first, so it gives what a single
  // merge with the lower tolerance gives (node 2 is again 0.03 from node 5).
  auto model = [](std::string_view text, float pair_tolerance) {
    auto m = std::make_unique<tolerance_model>(text);
    // Nodes 1 to 3 belong to this part and 4 to 6 to the next. The facing nodes lie 0.004, 0.03
    // and 0.2 apart: a pair tolerance of 0.1 joins the first two pairs, 0.01 only the first.
    m->add_part({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}});
    m->add_part({{0.004f, 0, 0}, {3.03f, 0, 0}, {6.2f, 0, 0}});
    m->add_pair(2, 1, pair_tolerance);
    m->build();
    return m;
  };
  // One -1 for each of the two tp commands, read as their general tolerance; the pair entry has
  // its own.
  std::unique_ptr<tolerance_model> twice = model("-1\n-1\n", 0.1f);
  (void)run_command(*twice, "tp");
  EXPECT_EQ(twice->phase().moved_node_count, 2);
  EXPECT_EQ(twice->position(2), (point3{3.03f, 0, 0}));
  twice->rc().settings.pair_tolerances.tolerance[0] = 0.01f;
  (void)run_command(*twice, "tp");

  std::unique_ptr<tolerance_model> once = model("-1\n", 0.01f);
  (void)run_command(*once, "tp");
  // Node 4 takes number 1 from node 1, and nodes 5 and 6 move down to 4 and 5.
  EXPECT_EQ(once->merged_numbers(), (std::vector<int32_t>{1, 2, 3, 1, 4, 5}));
  EXPECT_EQ(twice->merged_numbers(), once->merged_numbers());
  // Compared exactly. Had the second merge started from the moved coordinates, node 2 would still
  // lie on node 5 at 3.03 and join it again.
  for (int32_t n = 1; n <= 6; ++n) EXPECT_EQ(twice->position(n), once->position(n)) << "node " << n;
  // The count is that of the last merge, not a running total, which would be 3.
  EXPECT_EQ(twice->phase().moved_node_count, 1);
  EXPECT_EQ(twice->phase().projection_start_offsets, (std::array<int32_t, 2>{2, 3}));
}

// A tolerance that reads as 0 is refused before the last merge is undone:
// that merge and its tolerance stay.
TEST(ToleranceCommands, ToleranceThatReadsAsZeroKeepsTheLastMerge) {
  // The smallest positive 32-bit real is about 1.4e-45. 5e-46 is less than half of it and so
  // rounds to 0, although the typed number is not 0.
  tolerance_model m("0.001\n5e-46\n", text_input::typed);
  add_two_touching_blocks(m);
  m.build();
  (void)run_command(m, "tp");
  const std::vector<int32_t> merged = m.merged_numbers();
  const std::string out = run_command(m, "tp", merge_command_result::taken);
  EXPECT_NE(out.find(" error - tolerance 5e-46 must be 0 or round to 1.4E-45 or more in magnitude\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("nodes were deleted"), std::string::npos) << out;
  EXPECT_EQ(m.merged_numbers(), merged);
  EXPECT_EQ(m.rc().settings.merge_tolerance, 0.001f);
}

TEST(ToleranceCommands, ModelWithoutNodesOnlyWarns) {
  tolerance_model m("0.5 ztol\n");
  m.build();
  m.rc().settings.merge_tolerance = 0.25f;
  m.rc().settings.tolerance_mode = run::merge_tolerance_mode::sliding;
  // With the flag set the command must not read a tolerance: 0.5 has to be left in the input for
  // the second command below.
  m.phase().rerun_merge_flag = 1;
  EXPECT_EQ(run_command(m, "tp", merge_command_result::taken),
            " warning - no merging because there are no nodes\n");
  EXPECT_EQ(m.rc().settings.tolerance_mode, run::merge_tolerance_mode::sliding);
  // The stored merge's flag does not outlive the command: a later typed
  // merge prompts again.
  EXPECT_EQ(m.phase().rerun_merge_flag, 0);
  EXPECT_EQ(m.rc().settings.merge_tolerance, 0.25f);

  // Typed, the tolerance given with the command is taken, not read as the
  // next keyword.
  EXPECT_EQ(run_command(m, "t", merge_command_result::taken),
            " warning - no merging because there are no nodes\n");
  // The 0.5 has been read but not stored, since no merge took place.
  EXPECT_EQ(m.rc().settings.merge_tolerance, 0.25f);
  std::string keyword;
  EXPECT_EQ(run::read_keyword(m.rc().io, " merge>", keyword), 0);
  EXPECT_EQ(keyword, "ztol    ");
}

TEST(ToleranceCommands, MergeDiscardsTheListsItMakesStale) {
  struct picture_case {
    int32_t code, after;
  };
  for (const picture_case& c : {picture_case{64, 0}, picture_case{66, 0}, picture_case{5, 5}}) {
    SCOPED_TRACE(c.code);
    tolerance_model m("0.001\n");
    add_two_touching_blocks(m);
    m.build();
    // The array needs a length above 0 beforehand, or the check for 0 after the merge would prove
    // nothing.
    ASSERT_TRUE(m.rc().ws.resize_ws_array(run::ws_slot::grid_gluing_records, 17));
    int discarded = 0;
    m.links.discard_merged_lists = [&discarded] { ++discarded; };
    m.phase().picture.merge_picture_code = c.code;
    (void)run_command(m, "t");
    EXPECT_EQ(m.phase().picture.merge_picture_code, c.after);
    EXPECT_EQ(m.rc().ws.get_ws_array_length(run::ws_slot::grid_gluing_records), 0);
    EXPECT_EQ(discarded, 1);
  }
}

TEST(ToleranceCommands, PartPairEntriesReplaceInPlace) {
  // The third entry names the same two parts as the second in the other order, so it overwrites
  // that one: four commands leave three entries.
  tolerance_model m("3 4 0.1\n1 2 0.5\n2 1 0.7\n1 99 0.2\n", text_input::typed);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(set_part_pair_merge_tolerance(m.ctx()), merge_command_result::taken);
  const run::part_pair_tolerances& t = m.rc().settings.pair_tolerances;
  ASSERT_EQ(t.count, 3);
  // The order of the parts is replaced along with the tolerance. It matters to the merge, where an
  // entry 2 1 moves part 1's nodes onto part 2's.
  EXPECT_EQ(t.first_part[1], 2);
  EXPECT_EQ(t.second_part[1], 1);
  EXPECT_EQ(t.tolerance[1], 0.7f);
  EXPECT_EQ(t.second_part[2], 99);  // not compared with the number of parts
}

TEST(ToleranceCommands, PartPairRefusals) {
  struct refusal_case {
    const char* name;
    const char* typed;
    int32_t entries_before;
    const char* message;
  };
  const refusal_case cases[] = {
      {"first part 0", "0 2 0.5", 0, " error - part number must be positive"},
      {"second part negative", "1 -2 0.5", 0, " error - part number must be positive"},
      {"the 301st entry", "1 2 0.5", 300, " error - exceeded maximum number of bptol commands"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.name);
    tolerance_model m(std::string(c.typed) + "\n", text_input::typed);
    // The filler pairs run 10 11, 11 12 and so on. None repeats another or matches 1 2, so the
    // typed pair would need an entry of its own.
    for (int32_t e = 0; e < c.entries_before; ++e) m.add_pair(e + 10, e + 11, 1.0f);
    run::testing_support::captured_output out;
    // A refused entry still counts as taken: the command was recognised, and only the message and
    // the unchanged count tell of the refusal.
    EXPECT_EQ(set_part_pair_merge_tolerance(m.ctx()), merge_command_result::taken);
    EXPECT_NE(out.text().find(c.message), std::string::npos);
    EXPECT_EQ(m.rc().settings.pair_tolerances.count, c.entries_before);
  }
}

TEST(ToleranceCommands, PartTolerance) {
  // The second line holds a part number only. Part 0 must be refused before a tolerance is read,
  // or the 4 of the next line would be used up as that tolerance.
  tolerance_model m("2 0.25\n0\n4 1\n", text_input::typed);
  for (int p = 0; p < 3; ++p) m.add_part({{static_cast<float>(p), 0, 0}});
  m.build();
  EXPECT_EQ(set_part_merge_tolerance(m.ctx()), merge_command_result::taken);
  const std::span<const int32_t> extents = m.rc().ws.array(run::ws_slot::part_values);
  // Part 2's values start at index 25, after those of part 1, and the word number counts from 1.
  // The array holds integers, so the tolerance is kept as the bits of a 32-bit real.
  EXPECT_EQ(std::bit_cast<float>(extents[25 + run::part_tolerance_word - 1]), 0.25f);
  {
    run::testing_support::captured_output out;
    EXPECT_EQ(set_part_merge_tolerance(m.ctx()), merge_command_result::taken);
    EXPECT_NE(out.text().find(" error - part number must be positive"), std::string::npos);
  }
  {
    // A capture of its own for each refusal keeps the message of one from satisfying the check of
    // the other.
    run::testing_support::captured_output out;
    EXPECT_EQ(set_part_merge_tolerance(m.ctx()), merge_command_result::taken);
    EXPECT_NE(out.text().find(" error - number exceeds the number of parts,      3"), std::string::npos);
  }
}

}  // namespace
}  // namespace hf::merge
