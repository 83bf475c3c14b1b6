/*
 * Feeds text to the Viewpoint reader and checks the parsed values, the points and shells written
 * to the run, and the wording of the messages. The parsers of single lines come first, then the
 * node and polygon readers on strings, then the reading of a pair of files. Polygons depend on the
 * nodes read before them: the node reader records the position and coordinates behind each
 * identifier, and shells are numbered from that position plus the node count before the part. The
 * polygon fixture holds this shared state and the captured output; the other tests build a run of
 * their own.
 */
#include "io/mesh_readers/viewpoint_part_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "../../run/input/command_text_fixture.h"
#include "mesh_reader_fixture.h"

namespace hf::io {
namespace {

using testing_support::mesh_reader_run;
using testing_support::string_lines;

// The identifier and coordinates are compared only for a line that reads; in the refused cases
// they are fillers.
struct node_line_case {
  const char* line;
  bool read;
  int32_t id;
  float x, y, z;
};
// Exponents may be written with e or D: -2.5e1 is -25 and 3D2 is 300. The accepted values are
// whole numbers that single precision holds exactly, so the test can compare them without a
// tolerance.
constexpr node_line_case node_line_cases[] = {
    {"12, 1.0, 2.0, 3.0", true, 12, 1, 2, 3},
    {"12 1.0 2.0 3.0", true, 12, 1, 2, 3},
    {"   ,12,1.0 ,\t2.0,3.0", true, 12, 1, 2, 3},     // leading blanks and commas, a tab
    {"12 1.0 2.0 3.0 extra 99", true, 12, 1, 2, 3},  // tokens after the fourth not read (warned of)
    {"-4 1 -2.5e1 3D2", true, -4, 1, -25, 300},
    {"12 1.0 2.0", false, 0, 0, 0, 0},                // three tokens
    {"12 1.0 . 3.0", false, 0, 0, 0, 0},              // no digit
    {"12 1.0 2.0.1 3.0", false, 0, 0, 0, 0},
    {"12 1.0 2.0 3.0e", false, 0, 0, 0, 0},
    {"12x 1.0 2.0 3.0", false, 0, 0, 0, 0},
    {"1.5 1.0 2.0 3.0", false, 0, 0, 0, 0},           // an identifier is an integer
    {"1234567890 1 2 3", false, 0, 0, 0, 0},          // ten digits
    {" , ,  ", false, 0, 0, 0, 0},
};

TEST(ViewpointLines, ReadNodeLinesOfBlanksOrCommas) {
  for (const node_line_case& c : node_line_cases) {
    SCOPED_TRACE(c.line);
    // The identifier starts at 77 so that a refused line can be seen to leave it alone.
    viewpoint_node_line node{.identifier = 77};
    ASSERT_EQ(parse_viewpoint_node_line(c.line, node), c.read);
    if (!c.read) {
      EXPECT_EQ(node.identifier, 77);
      continue;
    }
    EXPECT_EQ(node.identifier, c.id);
    EXPECT_EQ(node.x, c.x);
    EXPECT_EQ(node.y, c.y);
    EXPECT_EQ(node.z, c.z);
  }
}

// Gives the group followed by 1 to `nodes`, joined by commas, so the last identifier read back
// equals the number of nodes.
std::string polygon_line(const std::string& group, int nodes) {
  std::string line = group;
  for (int k = 1; k <= nodes; ++k) line += "," + std::to_string(k);
  return line;
}

TEST(ViewpointLines, ReadElementLinesOfUpToNinetyNineNodesWhole) {
  // One element is reused for the parses that follow, so the sizes checked below also show that a
  // parse replaces the earlier identifiers instead of adding to them.
  viewpoint_element_line e;
  ASSERT_TRUE(parse_viewpoint_element_line("PLATE 1 2 3 4", e));
  EXPECT_EQ(e.group, "PLATE");
  EXPECT_EQ(e.identifiers, (std::vector<int32_t>{1, 2, 3, 4}));
  // Past fourteen nodes and past 128 columns, the polygon is read whole.
  for (const int n : {16, 99}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(parse_viewpoint_element_line(polygon_line("longgroupname", n), e));
    // A group name is cut to its first eight characters.
    EXPECT_EQ(e.group, "longgrou");
    EXPECT_EQ(e.identifiers.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(e.identifiers.back(), n);
  }
  // Refused in turn: fewer than three nodes, a node that is no number, a node written as a real,
  // and one node more than the limit of 99.
  for (const std::string& skipped : {std::string("PLATE 1 2"), std::string("PLATE 1 x 3"),
                                     std::string("PLATE 1 2 3.0"), polygon_line("PLATE", 100)}) {
    SCOPED_TRACE(skipped);
    EXPECT_FALSE(parse_viewpoint_element_line(skipped, e));
  }
}

// Nodes named 101 on; the part begins after 8 nodes and 2 materials.
class ViewpointPolygons : public ::testing::Test {
 protected:
  void SetUp() override {
    run::run_context& rc = run.rc();
    // These counts stand for a model already in the run, so a shell that used file positions
    // without the offset would name the wrong nodes.
    rc.counts.node_count = 8;
    rc.counts.highest_material = 2;
    // A pentagon in a tilted plane z = 0.3 x + 0.2 y, then points off it.
    std::string text;
    const float p[][2] = {{0, 0}, {2, 0}, {2.5f, 1.5f}, {1, 2.5f}, {-0.5f, 1.2f}};
    for (int i = 0; i < 5; ++i) {
      text += std::to_string(101 + i) + " " + std::to_string(p[i][0]) + " " + std::to_string(p[i][1]) + " " +
              std::to_string(0.3f * p[i][0] + 0.2f * p[i][1]) + "\n";
    }
    // Node 106 stands far off the plane, which has z = 0.5 at (1, 1). Nodes 107 and 108 lie on the
    // x axis with node 101, so a triangle of these three has no area and serves as the polygon
    // that cannot be cut.
    text += "106 1 1 5\n107 3 0 0\n108 6 0 0\n";
    string_lines in(text);
    ASSERT_TRUE(read_viewpoint_nodes(rc, in, nodes));
    // The node on line k of the text becomes node 8 + k of the model, so 101 is 9 and 108 is 16;
    // the first new group becomes material 3.
    numbering = {.first_node = 8, .first_material = 2};
  }
  bool read(const std::string& text) {
    string_lines in(text);
    ::testing::internal::CaptureStdout();
    const bool ok = read_viewpoint_polygons(run.rc(), in, nodes, groups, numbering);
    // The capture must end before the function returns, whatever the reader's result, because
    // googletest allows one capture of standard output at a time.
    output = ::testing::internal::GetCapturedStdout();
    return ok;
  }
  mesh_reader_run run;
  viewpoint_nodes nodes;
  viewpoint_groups groups;
  viewpoint_numbering numbering;
  std::string output;
};

TEST_F(ViewpointPolygons, NamesThePartsNodeNumbersNotTheFileIdentifiers) {
  // The second line brings in the group lid as material 4, and the third returns to PLATE and so
  // to material 3. The third also uses commas, and starts from node 105 to show that the order of
  // the nodes is kept.
  ASSERT_TRUE(read("PLATE 101 102 106 105\nlid 102 103 104\nPLATE 105,101,103,104\n"));
  const std::vector<run::shell_record> shells = run.shells();
  ASSERT_EQ(shells.size(), 3u);
  // A quadrilateral as given (its fourth node off the plane), a triangle
  // with its last node twice; groups numbered by first appearance.
  EXPECT_EQ(testing_support::shell_nodes_and_material(shells[0]), (std::array<int32_t, 5>{9, 10, 14, 13, 3}));
  EXPECT_EQ(testing_support::shell_nodes_and_material(shells[1]), (std::array<int32_t, 5>{10, 11, 12, 12, 4}));
  EXPECT_EQ(testing_support::shell_nodes_and_material(shells[2]), (std::array<int32_t, 5>{13, 9, 11, 12, 3}));
  EXPECT_EQ(shells[0][10], 1);  // only the reader's first shell
  // Words 0 to 4 hold the nodes and the material; the others up to word 16 must be zero, apart
  // from word 10, which is checked on its own.
  for (const run::shell_record& r : shells) {
    for (std::size_t w = 5; w < 17; ++w) {
      if (w != 10) {
        EXPECT_EQ(r[w], 0) << w;
      }
    }
  }
  EXPECT_EQ(shells[1][10], 0);
  // A polygon of three or four nodes makes one shell and one face, so the three counts agree with
  // the three lines.
  EXPECT_EQ(run.rc().counts.shell_count, 3);
  EXPECT_EQ(run.rc().counts.shell_record_count, 3);
  EXPECT_EQ(run.rc().counts.face_count, 3);
  EXPECT_TRUE(output.empty()) << output;
}

TEST_F(ViewpointPolygons, CutsAPentagonInATiltedPlaneIntoThreeTriangles) {
  ASSERT_TRUE(read("lid 101 102 103 104 105\n"));
  const std::vector<run::shell_record> shells = run.shells();
  ASSERT_EQ(shells.size(), 3u);
  // The triangles cover the pentagon: their plan areas sum to its plan area.
  const auto at = [&](int32_t node, int c) {
    // Turns a model node number back into an index of the coordinate arrays: node 9 is the part's
    // first, at index 0.
    const auto i = static_cast<std::size_t>(node - 9);
    return c == 0 ? nodes.x[i] : nodes.y[i];
  };
  double area = 0.0;
  for (const run::shell_record& r : shells) {
    // The third node given twice marks a triangle, and all three pieces keep the material of the
    // one polygon they come from.
    EXPECT_EQ(r[2], r[3]);
    EXPECT_EQ(r[4], 3);
    // Half the cross product of two edges, seen in plan. The absolute value keeps triangles of
    // opposite turn from cancelling, so pieces that overlap or reach outside the pentagon would
    // make the sum too large.
    area += 0.5 * std::fabs((at(r[1], 0) - at(r[0], 0)) * (at(r[2], 1) - at(r[0], 1)) -
                            (at(r[2], 0) - at(r[0], 0)) * (at(r[1], 1) - at(r[0], 1)));
  }
  // By the shoelace formula the pentagon has the plan area (3 + 4.75 + 2.45) / 2 = 5.1.
  EXPECT_NEAR(area, 5.1, 1e-5);
}

TEST_F(ViewpointPolygons, SkipsPolygonsWithTheirWarningsYetNumbersTheirGroups) {
  // A line of two nodes, one whose node does not read and a blank line
  // have no group; the blank line alone is passed over in silence.
  ASSERT_TRUE(read("dead 101 107 108\nPLATE 101 102 999\nbar 101 102\n\nx 101 1o2 103\nok 101 102 103\n"));
  ASSERT_EQ(run.shells().size(), 1u);
  // The run begins with 2 materials, so dead takes 3, PLATE 4 and ok 5, although the polygons of
  // the first two were skipped.
  EXPECT_EQ(run.shells()[0][4], 5);  // after the groups dead and PLATE
  // The mark goes to the first shell written, here from the sixth line, not to the first polygon
  // of the file.
  EXPECT_EQ(run.shells()[0][10], 1);
  EXPECT_EQ(groups.names, (std::vector<std::string>{"dead", "PLATE", "ok"}));
  EXPECT_EQ(output,
            "Warning - polygon too distorted\n"
            "          the polygon of 3 nodes at line 1\n"
            "Warning - polygon node not defined\n"
            "          node 999 of the polygon at line 2\n"
            " warning - Viewpoint element line       3 skipped:\n"
            "           bar 101 102\n"
            " warning - Viewpoint element line       5 skipped:\n"
            "           x 101 1o2 103\n"
            " warning - Viewpoint polygons on undefined nodes skipped:       1\n"
            " warning - Viewpoint polygons not cut into triangles skipped:       1\n");
  EXPECT_EQ(run.rc().counts.face_count, 1);
}

// A polygon of more than 99 nodes is skipped with the limit said; one of 99
// is cut into its 97 triangles.
TEST_F(ViewpointPolygons, SaysTheNodeLimitOfAPolygonSkipped) {
  std::string ring;
  // The ring goes round nodes 101 to 105 again and again, so that 99 nodes need no more than the
  // fixture defines.
  for (int k = 0; k < 99; ++k) ring += " " + std::to_string(101 + k % 5);
  ASSERT_TRUE(read(polygon_line("big", 100) + "\nbig" + ring + "\n"));
  // Only the first line of the output is compared; what follows it is left open here.
  EXPECT_EQ(output.substr(0, output.find('\n') + 1),
            " warning - Viewpoint element line       1 skipped: 100 nodes, at most 99\n");
  EXPECT_EQ(output.find("line       2"), std::string::npos) << output;
}

TEST_F(ViewpointPolygons, TellsEachPolygonNotCutWithItsLineAndCountsThemAll) {
  // Eleven collinear triangles among pentagons: the first ten told, all counted.
  std::string text;
  for (int k = 0; k < 11; ++k) text += "lid 101 102 103 104 105\nflat 101 107 108\n";
  ASSERT_TRUE(read(text));
  EXPECT_EQ(run.shells().size(), 33u);
  EXPECT_EQ(output.find("Warning - polygon too distorted\n          the polygon of 3 nodes at line 2\n"), 0u)
      << output;
  EXPECT_NE(output.find("at line 20\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("at line 22\n"), std::string::npos) << output;
  EXPECT_NE(output.find(" warning - Viewpoint polygons not cut into triangles skipped:      11\n"),
            std::string::npos)
      << output;
}

TEST(ViewpointNodes, WritesEveryLineUntransformedInLineOrder) {
  mesh_reader_run run;
  run.rc().state.set_state_word(run::state_word::first_axis, 2);  // exch is not applied here
  run.rc().state.set_state_word(run::state_word::second_axis, 1);
  viewpoint_nodes nodes;
  string_lines in("7 1 2 3\nskip me\n7 4 5 6\n3 7 8 9\n");
  ASSERT_TRUE(read_viewpoint_nodes(run.rc(), in, nodes));
  EXPECT_EQ(run.rc().counts.node_count, 3);
  EXPECT_EQ(nodes.position_of.at(7), 2);  // a repeated identifier names its latest line
  EXPECT_EQ(nodes.position_of.at(3), 3);
  const std::vector<testing_support::written_point> points = run.points();
  ASSERT_EQ(points.size(), 3u);
  // Had the axis words been applied, the first two coordinates would have been exchanged, giving
  // 5, 4, 6.
  EXPECT_EQ(points[1].xyz, (std::array<float, 3>{4, 5, 6}));
  EXPECT_EQ(points[2].tag, 0);
}

TEST(ViewpointNodes, WarnsOfValuesPastTheFourthAndOfIdentifiersGivenAgain) {
  mesh_reader_run run;
  viewpoint_nodes nodes;
  string_lines in("1 0 0 0\n82, 0.83, 0.75, 0 junk\n2 1 0 0\n1 5 5 5\n");
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(read_viewpoint_nodes(run.rc(), in, nodes));
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(output,
            " warning - Viewpoint node line       2: values past the fourth not read:\n"
            "           82, 0.83, 0.75, 0 junk\n"
            " warning - Viewpoint node 1 given again at line 4:\n"
            "           its polygons use this line, not line 1\n");
  // The line with extra text still counts as a node, so the repeated identifier 1 moves from
  // position 1 to position 4.
  EXPECT_EQ(nodes.position_of.at(1), 4);
  EXPECT_EQ(nodes.position_of.at(82), 2);
  EXPECT_EQ(nodes.z[1], 0.0f);
}

TEST(ViewpointNodes, TellsTheFirstTenSkippedLinesAndCountsThemAll) {
  mesh_reader_run run;
  viewpoint_nodes nodes;
  std::string text = "1 0 0 0\n21, 1.0, 1.0e, 0.0\n\n";
  for (int k = 0; k < 11; ++k) text += "2 1.0 2.0\n";  // no z
  string_lines in(text + "3 1 1 1\n");
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(read_viewpoint_nodes(run.rc(), in, nodes));
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(run.rc().counts.node_count, 2);
  EXPECT_EQ(output.find(" warning - Viewpoint node line       2 skipped:\n           21, 1.0, 1.0e, 0.0\n"), 0u)
      << output;
  EXPECT_NE(output.find(" warning - Viewpoint node line      12 skipped:"), std::string::npos) << output;
  EXPECT_EQ(output.find(" warning - Viewpoint node line      13 skipped:"), std::string::npos) << output;
  EXPECT_NE(output.find(" warning - Viewpoint node lines skipped:      12\n"), std::string::npos) << output;
}

// The lines of a string, the one at `too_long` (from 1) without an end.
class lines_with_one_too_long final : public run::line_source {
 public:
  lines_with_one_too_long(std::string text, int too_long) : lines_(std::move(text)), too_long_(too_long) {}
  [[nodiscard]] int next(std::string& line) override {
    // The count goes up before the comparison, so lines are numbered from 1. The wrapped source is
    // not advanced for the line reported as too long.
    if (++read_ == too_long_) {
      // The text handed over is only a beginning of the line; the reader has to go by the returned
      // status, not by what the string holds.
      line = std::string(80, '1');
      return run::io_line_too_long;
    }
    return lines_.next(line);
  }

 private:
  string_lines lines_;
  int too_long_;
  int read_ = 0;
};

// A line without an end within 65536 characters is refused as the command
// reader refuses one, with its line and file, and the run ends.
TEST(ViewpointFiles, LineTooLongEndsTheRunWithItsLineAndFile) {
  for (const bool nodes_file : {true, false}) {
    SCOPED_TRACE(nodes_file);
    mesh_reader_run run;
    viewpoint_nodes nodes;
    // Both texts have a good line before the refused second one. For the element file it is a
    // polygon on nodes that were never read, which gives the reader a total to report had it
    // reached its normal end.
    lines_with_one_too_long in(nodes_file ? "1 0 0 0\n2 1 0 0\n" : "a 1 2 3\n", 2);
    ::testing::internal::CaptureStdout();
    if (nodes_file) {
      EXPECT_FALSE(read_viewpoint_nodes(run.rc(), in, nodes, "wing.nodes"));
    } else {
      viewpoint_groups groups;
      viewpoint_numbering numbering;
      EXPECT_FALSE(read_viewpoint_polygons(run.rc(), in, nodes, groups, numbering, "wing.elements"));
    }
    const std::string output = ::testing::internal::GetCapturedStdout();
    // The run's summary follows; the file's own summaries (of the polygon
    // on undefined nodes) do not.
    const std::string refusal = std::string(" error - line of more than 65536 characters: not a Viewpoint ") +
                                (nodes_file ? "node file\n           line 2 of wing.nodes\n"
                                            : "element file\n           line 2 of wing.elements\n");
    EXPECT_NE(output.find(refusal), std::string::npos) << output;
    EXPECT_EQ(output.find("Viewpoint polygons"), std::string::npos) << output;
    EXPECT_TRUE(run.rc().io.run_ended);
  }
}

TEST(ViewpointPart, ReadsBothFilesAndCountsTheGroupsAsMaterials) {
  const run::testing_support::temp_text_file node_file("1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n");
  const run::testing_support::temp_text_file element_file("a 1 2 3 4\nb 1 2 3\nb 2 3 4\n");
  struct part_case {
    std::string nodes, elements;
    viewpoint_read_status status;
    int32_t node_count, shells, highest_material;
  };
  // Each run starts with highest material 1, so the groups a and b raise it to 3. A missing node
  // file leaves the model as it was; a missing element file is found after the nodes were read, so
  // the 4 nodes stay but no shells or materials are added.
  const part_case cases[] = {
      {node_file.path(), element_file.path(), viewpoint_read_status::read, 4, 3, 3},
      {"/nonexistent/a.nodes", element_file.path(), viewpoint_read_status::node_file_missing, 0, 0, 1},
      {node_file.path(), "/nonexistent/a.elements", viewpoint_read_status::element_file_missing, 4, 0, 1},
  };
  for (const part_case& c : cases) {
    SCOPED_TRACE(c.nodes + " " + c.elements);
    mesh_reader_run run;
    run.rc().counts.highest_material = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(read_viewpoint_part(run.rc(), c.nodes, c.elements), c.status);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Compares two truth values: the message must appear when a file is missing and must not
    // appear when both are read.
    EXPECT_EQ(out.find(" error - cannot open Viewpoint data file") != std::string::npos,
              c.status != viewpoint_read_status::read);
    EXPECT_EQ(run.rc().counts.node_count, c.node_count);
    EXPECT_EQ(run.rc().scratch.shells.size(), c.shells);
    EXPECT_EQ(run.rc().counts.highest_material, c.highest_material);
    // Unit 55 must not be left open, whether the reading succeeds or stops at either file.
    EXPECT_FALSE(run.rc().io.units.is_open(55));
  }
}

}  // namespace
}  // namespace hf::io
