/*
 * Checks the text commands that line editor actions put in a queue: their wording, column layout,
 * order and the inputs that yield none. Each test fills a session with a curve number and points,
 * starts one or more commands, then drains the queue and compares the lines. Coordinates come from
 * the session's points at the time of the start, so the order of starts and edits to the points
 * matters.
 */
#include "geometry/curves_2d/line_editor/generated_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hf::geometry {
namespace {

// Command kinds as start_generated_commands takes them; they yield lines beginning ILD, MLD and
// DLD in turn.
constexpr int32_t insertion = 1, move = 2, deletion = 3;

// Empties the queue, so a second call returns only what was started since. Each line must arrive
// padded with blanks to 80 columns, with length marking its last non-blank column; once nothing is
// left, length must be 0.
std::vector<std::string> drain(line_editor_session& s) {
  std::vector<std::string> lines;
  std::string line;
  int32_t length = 0;
  while (next_generated_command(s, line, length) == 1) {
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.find_last_not_of(' ') + 1, static_cast<std::size_t>(length));
    lines.push_back(line.substr(0, static_cast<std::size_t>(length)));
  }
  EXPECT_EQ(length, 0);
  return lines;
}

line_editor_session session_with(int32_t curve, std::vector<editor_point> points) {
  line_editor_session s;
  s.edited_curve = curve;
  s.buffer.points = std::move(points);
  return s;
}

struct insertion_case {
  const char* name;
  int32_t inserted;
  std::vector<std::string> lines;
};

TEST(GeneratedCommands, InsertionLinesByPointCount) {
  const std::vector<insertion_case> cases = {
      {"one point after node 0", 1, {"ILD   7   0  LP  1.00000E+00 -2.00000E+00;"}},
      {"two points", 2, {"ILD   7   0  LP  1.00000E+00 -2.00000E+00", " 2.00000E+00 -4.00000E+00;"}},
      {"four points",
       4,
       {"ILD   7   0  LP  1.00000E+00 -2.00000E+00", " 2.00000E+00 -4.00000E+00  3.00000E+00 -6.00000E+00",
        " 4.00000E+00 -8.00000E+00;"}},
      {"three points",
       3,
       {"ILD   7   0  LP  1.00000E+00 -2.00000E+00",
        " 2.00000E+00 -4.00000E+00  3.00000E+00 -6.00000E+00;"}},
  };
  for (const insertion_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<editor_point> points;
    // Node k sits at (k, -2k), which makes a misplaced node visible. One node more than the
    // inserted ones is added, and it must not appear in the output.
    for (int32_t k = 1; k <= c.inserted + 1; ++k) points.push_back({float(k), -2.0f * float(k)});
    line_editor_session s = session_with(7, points);
    // Insertion takes the node before the new ones and the last new node, so 0 and 3 cover nodes 1
    // to 3.
    start_generated_commands(s, insertion, 0, c.inserted);
    const std::vector<std::string> lines = drain(s);
    EXPECT_EQ(lines, c.lines);
    ASSERT_FALSE(lines.empty());
    // The first line carries one point: 15 columns of heading, two reals of 13 and the semicolon
    // make 42. Later lines carry two points, 12 + 3 x 13 + 1 = 52 columns, or 26 when an even
    // count leaves one point for the last line.
    EXPECT_EQ(lines.back().size(), c.inserted == 1 ? 42u : c.inserted % 2 == 0 ? 26u : 52u);
  }
}

TEST(GeneratedCommands, MoveAndDeletionLines) {
  line_editor_session s = session_with(2, {{0, 0}, {0, 0}, {0, 0}, {0.5f, -2.25f}, {0, 0}, {0, 0}});
  start_generated_commands(s, move, 4, 0);
  start_generated_commands(s, deletion, 4, 6);
  EXPECT_EQ(drain(s), (std::vector<std::string>{"MLD   2    4  5.00000E-01 -2.25000E+00", "DLD   2    4    6"}));
}

// Moves and deletions need a first node of at least 1, while an insertion may start from 0 but not
// from -1.
TEST(GeneratedCommands, InvalidFirstNodesProduceNothing) {
  line_editor_session s = session_with(2, {{1, 1}, {2, 2}});
  start_generated_commands(s, move, 0, 0);
  start_generated_commands(s, deletion, 0, 1);
  start_generated_commands(s, insertion, -1, 1);
  start_generated_commands(s, insertion, 1, 1);  // no point inserted
  EXPECT_TRUE(drain(s).empty());
  EXPECT_FALSE(has_generated_commands(s));
}

// Commands started while another waits are produced after it, in order,
// with the coordinates the copy held when each was started.
TEST(GeneratedCommands, QueuedCommandsKeepTheirOrderAndCoordinates) {
  line_editor_session s = session_with(1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  start_generated_commands(s, insertion, 1, 3);  // nodes 2, 3
  start_generated_commands(s, deletion, 2, 3);
  // Removes nodes 2 and 3 while their insertion still waits; its lines must show the old
  // coordinates all the same.
  s.buffer.points.erase(s.buffer.points.begin() + 1, s.buffer.points.begin() + 3);
  start_generated_commands(s, move, 2, 0);  // old node 4, now node 2
  // Overwrites node 2 after its move was started, so the expected line keeps (3, 3) and not (9,
  // 9).
  s.buffer.points[1] = {9, 9};
  start_generated_commands(s, insertion, 4, 5);  // beyond the copy: zeros
  EXPECT_EQ(drain(s), (std::vector<std::string>{"ILD   1   1  LP  1.00000E+00  1.00000E+00",
                                                " 2.00000E+00  2.00000E+00;", "DLD   1    2    3",
                                                "MLD   1    2  3.00000E+00  3.00000E+00",
                                                "ILD   1   4  LP  0.00000E+00  0.00000E+00;"}));
}

// The curve field is normally 4 columns wide and a node field 5. A number that fills its field
// gets one more column, so a blank still separates 1234 from DLD and 12345 from 1234.
TEST(GeneratedCommands, WideNumbersWidenTheirFields) {
  line_editor_session s = session_with(1234, {{1, 2}});
  start_generated_commands(s, deletion, 12345, 12346);
  start_generated_commands(s, move, 1, 0);
  EXPECT_EQ(drain(s), (std::vector<std::string>{"DLD 1234 12345 12346", "MLD 1234    1  1.00000E+00  2.00000E+00"}));
}

TEST(GeneratedCommands, EachStartAsksTheReaderToServeTheQueue) {
  line_editor_session s = session_with(1, {{1, 2}, {3, 4}});
  int32_t requests = 0;
  s.services.start_generated_source = [&requests] { ++requests; };
  start_generated_commands(s, move, 1, 0);
  start_generated_commands(s, move, 2, 0);
  // The second start asks again although the first command is still waiting.
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(drain(s).size(), 2u);
}

// A sign or blank, one digit, the point, five decimals and a four-column exponent make twelve,
// even near the upper limit of float.
TEST(GeneratedCommands, RealFieldsAreTwelveColumns) {
  EXPECT_EQ(format_editor_real(1.0f), " 1.00000E+00");
  EXPECT_EQ(format_editor_real(-0.225f), "-2.25000E-01");
  EXPECT_EQ(format_editor_real(3.0e38f), " 3.00000E+38");
}

}  // namespace
}  // namespace hf::geometry
