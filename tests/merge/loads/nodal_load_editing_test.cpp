// Listing, removal and restoring of the load and condition records.
#include <gtest/gtest.h>

#include "merge/node_sets/node_set_store.h"
#include "nodal_load_fixture.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

using testing_support::captured_output;
using testing_support::lines_of;
using testing_support::nodal_load_run;
using testing_support::text_input;

// Drives the list, remove and restore commands through the text reader against load records held
// in scratch storage, then checks the returned status, the printed lines and the kind word of the
// records. A test builds its run from command text, sets the nodes, adds records, and calls
// edit_next once per command, so the calls must follow the order of the text. A removed record
// stays in place with its kind k rewritten as -10000 - k, which is why kinds() alone can prove a
// removal or a restore. Most tests share one nine-node model in which two nodes are merged.
constexpr std::string_view table_title = "                               LOAD TABLE";
constexpr std::string_view table_header = "     NODE STAT  LOAD   CASE     X          Y          Z       AMPLITUDE";
constexpr std::string_view no_match = " warning - there are no nodes with the specified conditions";

// As wide as a formatted value, so a column without a value still keeps the later columns in
// place.
constexpr std::string_view blank_field = "          ";
std::string real(float v) { return run::format_real_text(v); }

// A listing line: NODE (9), STAT after 2 blanks, LOAD (5) after 3 blanks,
// CASE (7), then the four values after one blank each.
std::string row(int32_t node, std::string_view stat, std::string_view load, std::string_view case_number,
                const std::array<std::string, 4>& values) {
  // The fixed part takes 9 + 2 + 3 + 3 + 5 + 7 = 29 characters, so stat must be passed with 3
  // characters, load with 5 and case_number with 7, padded by the caller. Four values of 10
  // characters, each after a blank, bring a full line to 29 + 44 = 73.
  std::string line = run::format_integer(node, 9) + "  " + std::string(stat) + "   " + std::string(load) +
                     std::string(case_number);
  for (const std::string& v : values) line += " " + v;
  // Messages are shown without their trailing blanks.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Merged node 7 joins nodes 7 and 9; node 8 is merged node 8.
void set_nine_node_model(nodal_load_run& run) {
  // Node n sits at x = n, so each node has its own position even when it is merged. The second
  // list gives the merged number per node, and its ninth entry, 7, is what joins node 9 to node 7.
  std::vector<testing_support::point3> points;
  for (int n = 1; n <= 9; ++n) points.push_back({static_cast<float>(n), 0, 0});
  run.set_nodes(points, {1, 2, 3, 4, 5, 6, 7, 8, 7});
}

// The command names node 7 and must also reach the record stored under node 9. Identifier 0
// matches the records of both identifiers 2 and 3, while the record of node 8 and the one of kind
// 1 stay as they are.
TEST(NodalLoadEditing, RemoveListAndRestoreTheForcesOfAMergedNode) {
  nodal_load_run run("rml n 7 fc 0\ninfol n 7 fc 0\nrsl n 7 fc 0\n");
  set_nine_node_model(run);
  run.add_record(7, 2, 0, {1, 0, 0, 1.5f});
  run.add_record(9, 3, 0, {0, -2, 0, 1});
  run.add_record(8, 2, 0);
  run.add_record(7, 2, 1);
  captured_output out;
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{-10000, -10000, 0, 1}));
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  // Removed records are still listed, with "off". The second row was stored for node 9 but shows
  // 7, the merged number.
  EXPECT_EQ(lines_of(out.text()),
            (std::vector<std::string>{
                std::string(table_title),
                std::string(table_header),
                row(7, "off", "fc   ", "      2", {real(1), real(0), real(0), real(1.5f)}),
                row(7, "off", "fc   ", "      3", {real(0), real(-2), real(0), real(1)}),
            }));
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{0, 0, 0, 1}));
}

// The removal mark is its own inverse: kind 30 becomes -10030, and -10000 + 10004 gives back 4.
// Each command must therefore check the present state first, or a second removal would restore the
// record.
TEST(NodalLoadEditing, AllRemovesOnlyActiveAndRestoresOnlyRemovedRecords) {
  nodal_load_run run("rml n 8 all 0\nrml n 8 all 0\nrsl n 8 all 0\n");
  set_nine_node_model(run);
  run.add_record(8, 0, 30);
  run.add_record(8, 0, -10004);
  run.add_record(8, 0, -5);  // a negative kind that is no removal mark
  run.add_record(2, 0, 30);
  captured_output out;
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{-10030, -10004, -5, 30}));
  // The repeat finds only kinds -10030, -10004 and -5 at node 8, none of them active, so it
  // reports that nothing was done. The single warning below also shows that the first, successful
  // removal printed nothing.
  EXPECT_EQ(run.edit_next(), nodal_load_status::nothing_done);
  EXPECT_EQ(lines_of(out.text()), (std::vector<std::string>{std::string(no_match)}));
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{30, 4, -5, 30}));
}

// The first command must pick identifier 3 alone, active or removed. The second takes every
// identifier and prints the rows in the order the records were added.
TEST(NodalLoadEditing, ListingFiltersByIdentifierAndShowsEveryKindsLine) {
  nodal_load_run run("infol n 8 fc 3\ninfol n 8 all 0\n");
  set_nine_node_model(run);
  // The number after fc is checked as a load curve number, so curve 3 has to exist here or a
  // warning line would join the expected output.
  run.services.load_curve_count = [] { return 5; };
  run.services.load_curve_is_defined = [](int32_t) { return true; };
  run.add_record(8, 3, 0, {1, 0, 0, 2});
  run.add_record(8, 4, 0);
  run.add_record(8, 3, -10000);
  run.add_record(8, 1, 25, {0, 1, 0, 4});
  run.add_record(8, 6, 48, {10, 20, 30, 1});
  run.add_record(8, 2, 41);
  run.add_record(8, 0, 8, {0, 0, 0, 9});
  run.add_record(8, 0, 11);
  run.add_record(8, 0, 27, {1, 2, 3, 1});
  run.add_record(8, 0, 43);  // no line form: passed over
  const std::string blank(blank_field);
  const std::string fc3 = row(8, "on ", "fc   ", "      3", {real(1), real(0), real(0), real(2)});
  const std::string fc3_off = row(8, "off", "fc   ", "      3", {real(0), real(0), real(0), real(1)});
  {
    // The inner scope ends this capture before the next one starts, so the second listing is
    // compared without the lines of the first.
    captured_output out;
    ASSERT_EQ(run.edit_next(), nodal_load_status::done);
    EXPECT_EQ(lines_of(out.text()), (std::vector<std::string>{std::string(table_title), std::string(table_header), fc3, fc3_off}));
  }
  captured_output out;
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  const std::vector<std::string> lines = lines_of(out.text());
  const std::vector<std::string> expected{
      std::string(table_title),
      std::string(table_header),
      fc3,
      row(8, "on ", "fc   ", "      4", {real(0), real(0), real(0), real(1)}),
      fc3_off,
      row(8, "on ", "mom  ", "      1", {blank, "    1     ", blank, real(4)}),
      row(8, "on ", "tepro", "      6", {real(10), real(20), blank, blank}),
      row(8, "on ", "si   ", "      2", {blank, blank, blank, blank}),
      row(8, "on ", " v   ", "       ", {blank, blank, blank, real(9)}),
      row(8, "on ", "npb  ", "       ", {blank, blank, blank, blank}),
      row(8, "on ", "ve   ", "       ", {real(1), real(2), real(3), blank}),
  };
  EXPECT_EQ(lines, expected);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u);
  // The row of a force fills every column and ends in a value, so no trailing blank is cut and the
  // full width of 73 remains.
  EXPECT_EQ(lines[2].size(), 73u);
}

TEST(NodalLoadEditing, LocalConstraintLineNamesItsFlags) {
  nodal_load_run run("infol n 3 lb 0\n");
  set_nine_node_model(run);
  // Built by hand because add_record fills words 3 to 6 with reals and stops at word 7, whereas
  // this record needs integer flags and one of them lies in word 9, beyond the kind in word 7.
  nodal_load_record lb;
  lb.set_integer_word(1, 3);
  lb.set_integer_word(2, 5);
  lb.set_integer_word(3, 1);  // dx
  lb.set_integer_word(9, 1);  // rz
  lb.set_integer_word(7, 26);
  ASSERT_EQ(run.rc().scratch.boundary_records.append(lb.words), run::io_ok);
  run.add_record(3, 6, 26);  // no flag set: no line, not counted
  captured_output out;
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  const std::vector<std::string> lines = lines_of(out.text());
  // Title, header and one row: the record with identifier 6 adds none.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "        3  on    lb         5    dx rz");
}

TEST(NodalLoadEditing, NodeWithoutRecordsWarnsOnce) {
  nodal_load_run run("infol n 4 all 0\n");
  set_nine_node_model(run);
  run.add_record(5, 0, 30);
  captured_output out;
  EXPECT_EQ(run.edit_next(), nodal_load_status::nothing_done);
  // The warning stands alone, so the title and header are not printed when no record matches.
  EXPECT_EQ(lines_of(out.text()), (std::vector<std::string>{std::string(no_match)}));
}

// Both curve warnings leave the command running. With -2, the records of identifiers 1 and 2 are
// both removed; with 9, which is within the count of 9 but undefined, the filter still applies and
// kind 2 becomes -10002.
TEST(NodalLoadEditing, NegativeCaseNumberWarnsAndMatchesEveryIdentifier) {
  nodal_load_run run("rml n 4 fc -2\nrml n 4 fv 9\n");
  set_nine_node_model(run);
  run.services.load_curve_count = [] { return 9; };
  run.services.load_curve_is_defined = [](int32_t n) { return n != 9; };
  run.add_record(4, 1, 0);
  run.add_record(4, 2, 0);
  run.add_record(4, 9, 2);
  captured_output out;
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{-10000, -10000, -10002}));
  EXPECT_EQ(lines_of(out.text()),
            (std::vector<std::string>{" warning - load curve number " + run::format_integer(-2, 8) + "out of range",
                                      " warning - load curve " + run::format_integer(9, 8) + " not defined"}));
}

// Listing visits the node once per entry, giving title, header and two rows. Removal visits it
// twice as well, but the second visit must leave -10030 alone instead of turning it back into 30.
TEST(NodalLoadEditing, NodeTwiceInASetIsListedTwice) {
  nodal_load_run run("infol nset twice te\nrml nset twice te\n");
  set_nine_node_model(run);
  int32_t set = 0;
  int32_t first = 0;
  ASSERT_TRUE(find_or_add_node_set(run.rc().ws, "twice", set, first));
  rewind_node_set(run.rc().ws, set);
  for (const int32_t n : {2, 2}) ASSERT_TRUE(append_node_to_set(run.rc().ws, set, n));
  run.add_record(2, 0, 30);
  captured_output out;
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  EXPECT_EQ(lines_of(out.text()).size(), 4u);
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{-10030}));
}

// A set keeps one node of a merged class while the load records may name
// another node of it (the later part's): the set stands for the whole class.
TEST(NodalLoadEditing, NamedSetStandsForEveryNodeMergedWithItsMembers) {
  // Two records belong to the merged class, so one pass over it lists 2 rows. Naming both nodes
  // still gives 2, while repeating the same node gives 2 x 2 = 4.
  struct set_case {
    const char* name;
    std::vector<int32_t> members;
    std::size_t listed;  // record lines of infol
  };
  const set_case cases[] = {
      {"first node of the class", {7}, 2},
      {"the other node of the class", {9}, 2},
      {"both nodes, each once", {7, 9}, 2},
      {"first node twice", {7, 7}, 4},
  };
  for (const set_case& c : cases) {
    SCOPED_TRACE(c.name);
    nodal_load_run run("infol nset f all 0\nrml nset f all 0\ninfol n 8 all 0\n");
    set_nine_node_model(run);
    int32_t set = 0;
    int32_t first = 0;
    ASSERT_TRUE(find_or_add_node_set(run.rc().ws, "f", set, first));
    rewind_node_set(run.rc().ws, set);
    for (const int32_t n : c.members) ASSERT_TRUE(append_node_to_set(run.rc().ws, set, n));
    run.add_record(9, 1, 0, {0, 0, 1, 10});
    run.add_record(7, 1, 30);
    run.add_record(8, 1, 0);
    captured_output out;
    ASSERT_EQ(run.edit_next(), nodal_load_status::done);
    const std::vector<std::string> listed = lines_of(out.text());
    ASSERT_EQ(listed.size(), 2 + c.listed);
    // The first record was added under node 9 and is listed first, under merged number 7,
    // whichever member the set holds.
    EXPECT_EQ(listed[2], row(7, "on ", "fc   ", "      1", {real(0), real(0), real(1), real(10)}));
    ASSERT_EQ(run.edit_next(), nodal_load_status::done);
    EXPECT_EQ(run.kinds(), (std::vector<int32_t>{-10000, -10030, 0}));
  }
}

// The fixture starts with lists_built 1 and picture_code 5, so a 0 below means the command cleared
// the value. The status is ignored because the te case matches no record.
TEST(NodalLoadEditing, SlideFilterAndRemovedSlideRecordsClearTheBuiltLists) {
  struct slide_case {
    const char* command;
    int32_t lists_built;
    int32_t picture_code;
  };
  const slide_case cases[] = {
      {"rml n 2 si 1 s", 0, 0},
      {"rml n 2 all 0", 0, 5},   // an interface node record was removed
      {"rml n 2 te 0", 1, 5},    // nothing of an interface changed
      {"infol n 2 all 0", 1, 5},
  };
  for (const slide_case& c : cases) {
    SCOPED_TRACE(c.command);
    nodal_load_run run(std::string(c.command) + "\n");
    set_nine_node_model(run);
    run.add_record(2, 1, 41);
    captured_output out;
    (void)run.edit_next();
    EXPECT_EQ(run.lists_built, c.lists_built);
    EXPECT_EQ(run.picture_code, c.picture_code);
  }
}

// Each command is refused at a different point of its text: node number, node specification, load
// name and interface option. The kind must still be 41 afterwards, so nothing may be marked before
// the whole command has been accepted.
TEST(NodalLoadEditing, RefusalsChangeNothing) {
  struct refusal_case {
    const char* command;
    const char* message;
  };
  const refusal_case cases[] = {
      {"rml n 12 all 0", " error - illegal node number"},
      {"rml x 1 all 0", " error - illegal node specification"},
      {"rml n 2 ab", " error - illegal nodal load or condition"},
      {"rml n 2 si 1 m", " error - illegal nodal interface option"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.command);
    // Typed input replaces the fixture's default of file input for these refusals.
    nodal_load_run run(std::string(c.command) + "\n", text_input::typed);
    set_nine_node_model(run);
    run.add_record(2, 1, 41);
    captured_output out;
    EXPECT_EQ(run.edit_next(), nodal_load_status::refused);
    // Only the first printed line is compared; whatever follows the message is left open.
    EXPECT_EQ(lines_of(out.text()).front(), c.message);
    EXPECT_EQ(run.kinds(), (std::vector<int32_t>{41}));
  }
}

// The point 7.1 lies 0.1 from node 7 and 0.9 from node 8, so node 7 is picked. The record of node
// 9 goes too, although that node's own position is x = 9, because the merged number decides and
// not the distance.
TEST(NodalLoadEditing, NodeByPositionStandsForEveryNodeMergedWithIt) {
  nodal_load_run run("rml rt 7.1 0 0 te\n");
  set_nine_node_model(run);
  run.add_record(9, 0, 30);
  run.add_record(7, 0, 30);
  run.add_record(8, 0, 30);
  ASSERT_EQ(run.edit_next(), nodal_load_status::done);
  EXPECT_EQ(run.kinds(), (std::vector<int32_t>{-10030, -10030, 30}));
}

}  // namespace
}  // namespace hf::merge
