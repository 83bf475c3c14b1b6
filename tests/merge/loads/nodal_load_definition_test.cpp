// The nodal load and condition command: records, replacement, counters,
// constraint codes, expressions and every refusal.
#include <gtest/gtest.h>

#include "nodal_load_fixture.h"
#include "merge/node_sets/node_set_store.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

using testing_support::captured_output;
using testing_support::lines_of;
using testing_support::nodal_load_run;
using testing_support::text_input;

// Six nodes; node 4 was merged into node 3, so merged number 3 is node 3 and
// merged number 5 is node 6.
void set_model(nodal_load_run& run) {
  // The second list gives the merged number of each node. Nodes 3 and 4 share the point (2, 0, 0)
  // and the number 3, so the later nodes move down by one: node 5 has number 4 and node 6 has
  // number 5.
  run.set_nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 5, 6}}, {1, 2, 3, 3, 4, 5});
}

TEST(NodalLoads, ForceOnAMergedNodeWritesOneRecordAndCountsIt) {
  // The command gives merged node 5, load curve 2, the magnitude 1.5 and the direction (1, 0, 0).
  nodal_load_run run("fc n 5 2 1.5 1 0 0\n");
  set_model(run);
  ASSERT_EQ(run.define_next(), nodal_load_status::done);
  const std::vector<nodal_load_record> records = run.records();
  ASSERT_EQ(records.size(), 1u);
  const nodal_load_record& r = records[0];
  // The record keeps the node's own number, 6, not the merged number 5 that was typed.
  EXPECT_EQ(r.node(), 6);
  EXPECT_EQ(r.identifier(), 2);
  // Words 3 to 5 hold the direction and word 6 the magnitude; they are not multiplied together.
  EXPECT_EQ(r.real_word(3), 1.0f);
  EXPECT_EQ(r.real_word(4), 0.0f);
  EXPECT_EQ(r.real_word(5), 0.0f);
  EXPECT_EQ(r.real_word(6), 1.5f);
  EXPECT_EQ(r.kind(), 0);
  for (int w : {8, 9, 10}) EXPECT_EQ(r.integer_word(w), 0);
  EXPECT_EQ(run.loads.counters.force_count, 1);
  // The components counted are the nonzero parts of the direction, here one of three.
  EXPECT_EQ(run.loads.counters.force_component_count, 1);
  EXPECT_EQ(run.rc().counts.boundary_record_count, 1);
}

TEST(NodalLoads, NewRecordsReplaceTheirKindOnTheSameNodes) {
  struct replacement_case {
    const char* commands;
    std::vector<int32_t> kinds;  // of the records afterwards, in file order
  };
  // A replaced record stays in the file with its kind k changed to -10000 - k: 0 becomes -10000, 3
  // becomes -10003 and 25 becomes -10025. For fc the node, kind and curve must agree, for mom the
  // axis too, while ft replaces even under another curve. te and sw records are not replaced at
  // all.
  const replacement_case cases[] = {
      {"fc n 5 2 1 1 0 0\nfc n 5 2 1 0 1 0\n", {-10000, 0}},
      {"fc n 5 2 1 1 0 0\nfc n 5 3 1 0 1 0\n", {0, 0}},
      {"fc n 5 2 1 1 0 0\nfd n 5 2 1 0 1 0\n", {0, 1}},
      {"fc n 5 2 1 1 0 0\nfc n 4 2 1 0 1 0\n", {0, 0}},
      {"mom n 5 0 1 x\nmom n 5 0 1 y\n", {25, 25}},
      {"mom n 5 0 1 x\nmom n 5 0 1 y\nmom n 5 0 2 x\n", {-10025, 25, 25}},
      {"ft n 5 1 20\nft n 5 2 30\n", {-10003, 3}},
      {"te n 5 20\nte n 5 30\n", {30, 30}},
      {"sw n 5 3\nsw n 5 3\n", {5, 5}},
  };
  for (const replacement_case& c : cases) {
    SCOPED_TRACE(c.commands);
    nodal_load_run run(c.commands);
    set_model(run);
    captured_output out;
    // Each command writes one record, so the number of expected kinds is also the number of
    // commands to run.
    for (std::size_t k = 0; k < c.kinds.size(); ++k) ASSERT_EQ(run.define_next(), nodal_load_status::done);
    EXPECT_EQ(run.kinds(), c.kinds);
  }
}

TEST(NodalLoads, CountersByKind) {
  nodal_load_run run(
      "fd n 1 0 1 1 1 0\nfv n 1 0 1 0 0 0\nacc n 1 0 1 0 0 1\nft n 1 0 1\ntm n 1 3\nv n 1 2\nsw n 1 4\n"
      "lb n 1 7 dx 1 ;\nmom n 2 0 1 z\n");
  set_model(run);
  captured_output out;
  // The nine commands are run in one go and share one set of counters, so a command that raised
  // the counter of another kind would show below.
  for (int k = 0; k < 9; ++k) ASSERT_EQ(run.define_next(), nodal_load_status::done);
  const load_record_counters& c = run.loads.counters;
  EXPECT_EQ(c.displacement_count, 1);
  // The direction (1, 1, 0) has two nonzero parts.
  EXPECT_EQ(c.displacement_component_count, 2);
  // The fv and acc commands share this counter, one each.
  EXPECT_EQ(c.velocity_acceleration_count, 2);
  EXPECT_EQ(c.temperature_curve_count, 1);
  EXPECT_EQ(c.thermal_count, 1);
  EXPECT_EQ(c.electrostatic_count, 1);
  // The index is the plane number less one, so plane 4 is counted at 3.
  EXPECT_EQ(c.stone_wall_node_counts[3], 1);
  EXPECT_EQ(c.local_constraint_count, 1);
  // There is no fc among the commands; this one comes from mom, which is counted as a force with
  // one component for its single axis.
  EXPECT_EQ(c.force_count, 1);
  EXPECT_EQ(c.force_component_count, 1);
  // Every record raises the common count, whatever its kind.
  EXPECT_EQ(run.rc().counts.boundary_record_count, 9);
}

TEST(NodalLoads, ConstraintFlagsSetAndClearOnlyTheirBits) {
  // A 1 sets the flag of a direction and a 0 clears it; directions that are not named keep theirs.
  nodal_load_run run("b n 3 dx 1 rz 0 ;\n");
  set_model(run);
  // dy and rz fixed, and bit 1 of the dx field set.
  run.nodes().constraint_code(3) = (1 << 3) | (1 << 15) | (1 << 1);
  ASSERT_EQ(run.define_next(), nodal_load_status::done);
  // The code goes from 32778 (bits 1, 3 and 15) to 11 (bits 0, 1 and 3). dx sets bit 0 without
  // disturbing bit 1, rz clears bit 15, and dy at bit 3 was not named.
  EXPECT_EQ(run.nodes().constraint_code(3), (1 << 0) | (1 << 1) | (1 << 3));
  EXPECT_EQ(run.nodes().constraint_code(4), 0);  // merged into node 3, but not the node found
  // The b command works on the constraint code of the node and writes no load record, unlike lb.
  EXPECT_TRUE(run.records().empty());
}

TEST(NodalLoads, LocalConstraintStoresItsFlagsAsIntegers) {
  nodal_load_run run("lb n 2 4 dy 1 ;\n");
  set_model(run);
  ASSERT_EQ(run.define_next(), nodal_load_status::done);
  const std::vector<nodal_load_record> records = run.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].identifier(), 4);
  std::vector<int32_t> flags;
  // The six flags lie in words 3 to 6, 8 and 9, with word 7 left out between them. dy is the
  // second direction, so its 1 is in word 4. The words are read as integers, since the bits of an
  // integer 1 are not those of 1.0.
  for (int w : {3, 4, 5, 6, 8, 9}) flags.push_back(records[0].integer_word(w));
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(records[0].kind(), 26);
}

TEST(NodalLoads, StoneWallPlaneMustBeDefinedAsAStoneWall) {
  nodal_load_run run("sw n 2 3\n");
  set_model(run);
  // The type of a plane is asked through a service, which lets the test declare plane 3 a symmetry
  // plane without defining any planes.
  run.services.boundary_plane_type = [](int32_t plane) { return plane == 3 ? "symm" : "ston"; };
  captured_output out;
  ASSERT_EQ(run.define_next(), nodal_load_status::done);
  EXPECT_EQ(lines_of(out.text()), (std::vector<std::string>{" warning - stone wall number   3 not defined (PLANE)"}));
  // The wrong plane type is a warning and not a refusal: the record is written, and the warning is
  // counted.
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{5}));
  EXPECT_EQ(run.rc().io.messages.warning_count, 1);
}

TEST(NodalLoads, LoadCurveWarningUnderTheFormatsThatCheckIt) {
  // Whether a curve is checked depends on the output format for fc but not for ft, and curve 0
  // passes without a warning.
  struct curve_case {
    int32_t output_format;
    const char* command;
    int32_t warned_curve;  // 0: no warning
  };
  const curve_case cases[] = {
      {4, "fc n 2 3 1 1 0 0", 3},  // above the highest curve
      {4, "fc n 2 2 1 1 0 0", 2},  // within, not defined
      {4, "fc n 2 1 1 1 0 0", 0},
      {4, "fc n 2 0 1 1 0 0", 0},
      {1, "fc n 2 3 1 1 0 0", 0},  // this format does not check
      {1, "ft n 2 3 1", 3},        // ft always checks
  };
  for (const curve_case& c : cases) {
    SCOPED_TRACE(c.command);
    nodal_load_run run(std::string(c.command) + "\n");
    set_model(run);
    run.rc().state.set_state_word(run::state_word::output_format, c.output_format);
    // Two curves are reported but just number 1 is defined. Curve 3 thus fails by the count, and
    // curve 2 by the second question.
    run.services.load_curve_count = [] { return 2; };
    run.services.load_curve_is_defined = [](int32_t n) { return n == 1; };
    captured_output out;
    ASSERT_EQ(run.define_next(), nodal_load_status::done);
    const std::vector<std::string> expected =
        c.warned_curve == 0 ? std::vector<std::string>{}
                            : std::vector<std::string>{" warning - load curve " + run::format_integer(c.warned_curve, 8) +
                                                       " not defined (see LCD, FLCD)"};
    EXPECT_EQ(lines_of(out.text()), expected);
    // The record is written with or without the warning, so a curve may be defined after the load
    // that uses it.
    EXPECT_EQ(run.records().size(), 1u);
  }
}

TEST(NodalLoads, UnknownNodeSetIsCreatedEmptyAndWarned) {
  // The same command is given twice: the set left by the first one is still empty, so the second
  // warns again and writes nothing either.
  nodal_load_run run("fc nset lid 1 1 1 0 0\nfc nset lid 1 1 1 0 0\n");
  set_model(run);
  captured_output out;
  EXPECT_EQ(run.define_next(), nodal_load_status::nothing_done);
  EXPECT_EQ(run.define_next(), nodal_load_status::nothing_done);
  EXPECT_EQ(lines_of(out.text()),
            (std::vector<std::string>{" warning - node set is empty", " warning - node set is empty"}));
  EXPECT_TRUE(run.records().empty());
  EXPECT_EQ(node_set_count(run.rc().ws), 2);
}

TEST(NodalLoads, NodeSetGetsOneRecordANodeInSetOrder) {
  nodal_load_run run("npb nset top\n");
  set_model(run);
  int32_t set = 0;
  int32_t first = 0;
  ASSERT_TRUE(find_or_add_node_set(run.rc().ws, "top", set, first));
  // The set has to exist and be rewound before nodes are appended to it.
  rewind_node_set(run.rc().ws, set);
  // The numbers are neither rising nor falling, so a sorted result would be noticed. Members of a
  // set are nodes' own numbers: member 5 is written as node 5, whereas a typed n 5 means node 6 in
  // this model.
  for (const int32_t n : {5, 2, 4}) ASSERT_TRUE(append_node_to_set(run.rc().ws, set, n));
  ASSERT_EQ(run.define_next(), nodal_load_status::done);
  std::vector<int32_t> nodes;
  for (const nodal_load_record& r : run.records()) nodes.push_back(r.node());
  EXPECT_EQ(nodes, (std::vector<int32_t>{5, 2, 4}));
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{11, 11, 11}));
}

TEST(NodalLoads, ExpressionsAreEvaluatedAtTheNodeOfEachMergedNumber) {
  // The first command gives curve 7 and then four fields parted by semicolons: the magnitude 1 for
  // word 6 and the expressions for words 3 to 5.
  nodal_load_run run("vacc nset all 7 1;x;y;z\ntepro n 5 9 x+y;z*2\n", text_input::typed);
  set_model(run);
  // Replaces the six-node table by three nodes. Node 3 is merged into node 2 but keeps its own
  // point (7, 7, 7), so the result shows whose coordinates are used.
  run.set_nodes({{0, 0, 0}, {1, 2, 3}, {7, 7, 7}}, {1, 2, 2});
  int32_t set = 0;
  int32_t first = 0;
  ASSERT_TRUE(find_or_add_node_set(run.rc().ws, "all", set, first));
  rewind_node_set(run.rc().ws, set);
  for (const int32_t n : {1, 3}) ASSERT_TRUE(append_node_to_set(run.rc().ws, set, n));
  ASSERT_EQ(run.define_next(), nodal_load_status::done);
  std::vector<nodal_load_record> records = run.records();
  ASSERT_EQ(records.size(), 2u);
  // The record is written for node 3 itself, although its values come from node 2.
  EXPECT_EQ(records[1].node(), 3);
  EXPECT_EQ(records[1].identifier(), 7);
  EXPECT_EQ(records[1].real_word(6), 1.0f);
  EXPECT_EQ(records[1].real_word(3), 1.0f);  // node 3 stands in for merged node 2 at node 2
  EXPECT_EQ(records[1].real_word(4), 2.0f);
  EXPECT_EQ(records[1].real_word(5), 3.0f);
  EXPECT_EQ(records[1].kind(), 20);
  // Node 1 lies at the origin, so x gives 0 there.
  EXPECT_EQ(records[0].real_word(3), 0.0f);
  // Merged number 5 does not exist in the new table.
  {
    captured_output out;
    // The new table has merged numbers up to 2, so the 5 typed for tepro is out of range, and the
    // two earlier records stay as they are.
    EXPECT_EQ(run.define_next(), nodal_load_status::refused);
    EXPECT_EQ(lines_of(out.text()).front(), " error - illegal node number");
  }
  EXPECT_EQ(run.records().size(), 2u);
}

TEST(NodalLoads, TemperatureProfileTakesTwoExpressionsAndSetsItsFlag) {
  nodal_load_run run("tepro n 2 9 x+y;z*2\n");
  // No merged numbers are passed here, and the node typed as 2 is the one at (1, 2, 3).
  run.set_nodes({{0, 0, 0}, {1, 2, 3}});
  ASSERT_EQ(run.define_next(), nodal_load_status::done);
  const std::vector<nodal_load_record> records = run.records();
  ASSERT_EQ(records.size(), 1u);
  // At (1, 2, 3) the expression x+y gives 3 for word 3, and z*2 gives 6 for word 4.
  EXPECT_EQ(records[0].real_word(3), 3.0f);
  EXPECT_EQ(records[0].real_word(4), 6.0f);
  EXPECT_EQ(records[0].real_word(6), 1.0f);
  EXPECT_EQ(records[0].kind(), 48);
  EXPECT_EQ(run.loads.flags.temperature_profile, 1);
}

TEST(NodalLoads, ExpressionErrorShowsTheCaretAndWritesNothing) {
  // The parenthesis is still open at the semicolon that ends the first expression.
  nodal_load_run run("tepro n 2 9 (x+y;z\n", text_input::typed);
  run.set_nodes({{0, 0, 0}, {1, 2, 3}});
  captured_output out;
  EXPECT_EQ(run.define_next(), nodal_load_status::refused);
  const std::vector<std::string> lines = lines_of(out.text());
  // An ASSERT, because the lines below are taken by index and a shorter output would be read past
  // its end.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], " error - unbalanced parenthesis in expression");
  // The typed command is echoed under the message; its 18 characters are compared and whatever
  // follows them is ignored.
  EXPECT_EQ(lines[1].substr(0, 18), "tepro n 2 9 (x+y;z");
  EXPECT_NE(lines[2].find('^'), std::string::npos);
  EXPECT_TRUE(run.records().empty());
}

TEST(NodalLoads, NearestNodeByPosition) {
  struct position_case {
    const char* selection;
    int32_t node;
  };
  // The nearest node is taken, so the point need not be exact: (3.9, 5, 6) finds node 6 at (4, 5,
  // 6). With zero angles cy 1 0 0 is the point (1, 0, 0) and sp 2 0 0 the point (2, 0, 0), both on
  // the x axis.
  const position_case cases[] = {
      {"rt 3.9 5 6", 6},
      {"rt 2 0.1 0", 3},   // node 4 lies there too, but merged into node 3
      {"cy 1 0 0", 2},
      {"sp 2 0 0", 3},
  };
  for (const position_case& c : cases) {
    SCOPED_TRACE(c.selection);
    nodal_load_run run("te " + std::string(c.selection) + " 75\n");
    set_model(run);
    ASSERT_EQ(run.define_next(), nodal_load_status::done);
    const std::vector<nodal_load_record> records = run.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].node(), c.node);
    // The value after the position is the temperature, stored in word 6.
    EXPECT_EQ(records[0].real_word(6), 75.0f);
    EXPECT_EQ(run.loads.flags.nodal_temperature, 1);
  }
}

TEST(NodalLoads, NoNodeTakesPartSoNothingIsWritten) {
  nodal_load_run run("ve rt 0 0 0 1 2 3\n");
  // The single node has merged number 0, which keeps it out of the search even though it lies
  // exactly at the given point.
  run.set_nodes({{0, 0, 0}}, {0});
  EXPECT_EQ(run.define_next(), nodal_load_status::nothing_done);
  EXPECT_TRUE(run.records().empty());
  // The flag is set when records are written, so a command without a node leaves it at 0.
  EXPECT_EQ(run.loads.flags.initial_velocity, 0);
}

TEST(NodalLoads, RefusalsAreInputErrorsAndWriteNothing) {
  struct refusal_case {
    const char* command;
    const char* message;
  };
  // Several rows sit right at a limit: merged numbers run from 1 to 5, planes from 1 to 20, and a
  // curve may be 0 but not negative. In the last row the interface 2 is valid, and the option m
  // after it is what gets refused.
  const refusal_case cases[] = {
      {"fc n 9 1 1 0 0 0", " error - illegal node number"},
      {"fc n 0 1 1 0 0 0", " error - illegal node number"},
      {"fc q 1 1 1 0 0 0", " error - illegal node specification"},
      {"fc n 1 -1 1 0 0 0", " error - load curve/set id number must be non-negative"},
      {"ft n 1 -2 1", " error - load curve/set id number must be non-negative"},
      {"mom n 1 1 1 w", " error - illegal direction of rotation"},
      {"sw n 1 0", " error - stone wall plane number must be positive"},
      {"sw n 1 21", " error - stone wall plane number must not exceed  20"},
      {"si n 1 0 s", " error - sliding interface must be positive"},
      {"si n 1 2 m", " error - illegal nodal interface option"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.command);
    nodal_load_run run(std::string(c.command) + "\n", text_input::typed);
    set_model(run);
    captured_output out;
    EXPECT_EQ(run.define_next(), nodal_load_status::refused);
    EXPECT_EQ(lines_of(out.text()).front(), c.message);
    EXPECT_TRUE(run.records().empty());
    // The picture code has its starting value of 5; a refused si must not clear it as a successful
    // one does.
    EXPECT_EQ(run.picture_code, 5);
  }
}

TEST(NodalLoads, ConstraintsWithoutTheirReaderAreRefused) {
  nodal_load_run run("lb n 2 4 dy 1 ;\n", text_input::typed);
  set_model(run);
  // Constraint flags are read by a service that may be missing. The command is then refused with
  // its name padded to eight characters, instead of writing a record without flags.
  run.services.read_constraint_flags = nullptr;
  captured_output out;
  EXPECT_EQ(run.define_next(), nodal_load_status::refused);
  EXPECT_EQ(lines_of(out.text()).front(), " error - command lb       is not available in this version");
  EXPECT_TRUE(run.records().empty());
}

TEST(NodalLoads, AbandonedReadWritesNothing) {
  // The escape character stands where the direction is expected, after the node, curve and
  // magnitude were read. The result is abandoned, not refused, and the values read so far are
  // dropped.
  nodal_load_run run("fc n 2 1 2 \x1b\n", text_input::typed);
  set_model(run);
  captured_output out;
  EXPECT_EQ(run.define_next(), nodal_load_status::abandoned);
  EXPECT_TRUE(run.records().empty());
}

TEST(NodalLoads, NodalSlideConditionClearsTheBuiltListsAndThePictureCode) {
  nodal_load_run run("si nodal n 2 3 slave\nsi segment\n", text_input::typed);
  set_model(run);
  (void)run.next_keyword();
  // The keyword si has to be consumed first, because this function starts reading at the interface
  // type, nodal.
  ASSERT_EQ(define_nodal_slide_condition(run.ctx()), nodal_load_status::done);
  const std::vector<nodal_load_record> records = run.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].identifier(), 3);
  EXPECT_EQ(records[0].kind(), 41);
  // A successful condition clears both the picture code, 5 before, and the mark that the lists are
  // built, so neither is used with the old set of conditions.
  EXPECT_EQ(run.picture_code, 0);
  EXPECT_EQ(run.lists_built, 0);
  (void)run.next_keyword();
  captured_output out;
  // The type segment is not taken by this function; the refusal leaves the record of the first
  // command in place.
  EXPECT_EQ(define_nodal_slide_condition(run.ctx()), nodal_load_status::refused);
  EXPECT_EQ(lines_of(out.text()).front(), " error - illegal sliding interface type");
  EXPECT_EQ(run.records().size(), 1u);
}

}  // namespace
}  // namespace hf::merge
