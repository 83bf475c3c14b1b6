/*
 * Builds NEUTRAL files as strings of fixed-column cards, runs the packet reader over them, and
 * checks its status, its printed text and the points, shells, bricks and counts left in the run.
 * The builders return whole packets, which the tests join in whatever order the case needs and
 * feed in as lines; the last test instead uses a file on disk and typed commands. Written node and
 * material numbers continue from the counts already in the run, so the tests that loop over a
 * table start a new run for each case. Expected messages name lines of the joined text, so a
 * builder that gains or loses a card shifts those numbers.
 */
#include "io/mesh_readers/neutral_part_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "../../solver/command_text_source.h"
#include "mesh_reader_fixture.h"

namespace hf::io {
namespace {

using testing_support::mesh_reader_run;
using testing_support::string_lines;

// Card images of a NEUTRAL file.
std::string header(int type, int id, int shape, int cards, int n1) {
  // The type takes columns 1-2 and the eight numbers after it eight columns each, 66 in all. A
  // number wider than its field would push the later ones out of their columns; 99999999, the
  // largest count used here, just fits.
  char text[96];
  std::snprintf(text, sizeof text, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", type, id, shape, cards, n1, 0, 0, 0, 0);
  return text;
}
// Two lines: the header, whose fifth field carries the node count, and the one card it announces.
std::string summary(int n) { return header(26, 0, 0, 1, n) + "01-JAN-97   12:00:00hf\n"; }
std::string node(int id, float x, float y, float z) {
  // Three lines per node, the header and the two cards it announces. The tests on how many nodes a
  // file can hold rest on this: 28 lines leave room for 28 / 3 = 9 nodes.
  char text[64];
  std::snprintf(text, sizeof text, "%16.9E%16.9E%16.9E\n", x, y, z);
  return header(1, id, 0, 2, 0) + text + "0G       1       0       0  000000\n";
}
// The shape goes into the header and the PID into the third field of the data card. `values` adds
// cards after the node cards, which the header's card count includes.
std::string element(int shape, int pid, std::initializer_list<int> ids, int values = 0) {
  const auto count = static_cast<int>(ids.size());
  // Both divisions round up, ten ids or five values to a card: 20 ids give (20 + 9) / 10 = 2
  // cards, and 7 values give (7 + 4) / 5 = 2. With 8 ids and 7 values the header announces 1 + 1 +
  // 2 = 4 cards.
  const int node_cards = (count + 9) / 10, value_cards = (values + 4) / 5;
  char text[96];
  std::snprintf(text, sizeof text, "%8d%8d%8d%8d%16.9E%16.9E%16.9E\n", count, 0, pid, 0, 0.0, 0.0, 0.0);
  std::string s = header(2, 1, shape, 1 + node_cards + value_cards, values) + text;
  int k = 0;
  for (int id : ids) {
    std::snprintf(text, sizeof text, "%8d", id);
    s += text;
    // The two conditions share one line break, so a count that is a multiple of ten does not end
    // in an empty card that the header has not announced.
    if (++k % 10 == 0 || k == count) s += "\n";
  }
  // What matters here is the number of cards: each holds the same two numbers, however many values
  // the header names.
  for (int c = 0; c < value_cards; ++c) s += " 1.000000000E+00 2.000000000E+00\n";
  return s;
}
const std::string end_packet = header(99, 0, 0, 0, 0);
// Works on its own copy: the final line break is removed first, so that the search finds the one
// before it and the cut falls after the last line but one. The text must not be empty.
std::string without_last_line(std::string cards) {
  cards.pop_back();
  return cards.substr(0, cards.rfind('\n') + 1);
}

// A skewed hexahedron, its nodes 1-8.
std::string hexahedron_nodes() {
  std::string s;
  // No two nodes share a position, so a node written out of order or with its axes mixed up shows
  // in the points read back.
  const float p[8][3] = {{0, 0, 0}, {2, 0.2f, 0}, {2.3f, 1.5f, 0.1f}, {0.1f, 1.2f, 0},
                         {0, 0.1f, 1}, {2, 0.3f, 1.2f}, {2.2f, 1.6f, 1.1f}, {0.2f, 1.1f, 1.3f}};
  for (int i = 0; i < 8; ++i) s += node(i + 1, p[i][0], p[i][1], p[i][2]);
  return s;
}

class NeutralReader : public ::testing::Test {
 protected:
  // Returns the reader's status and leaves what it printed in `output`, replacing the text of an
  // earlier call. The records stay in `run`, which gtest builds anew for each test of the fixture.
  int read(const std::string& text) {
    string_lines in(text);
    ::testing::internal::CaptureStdout();
    // The status is held in a local so that the capture ends before the return; gtest allows one
    // capture of stdout at a time.
    const int status = read_neutral_packets(run.rc(), in);
    output = ::testing::internal::GetCapturedStdout();
    return status;
  }
  mesh_reader_run run;
  std::string output;
};

TEST_F(NeutralReader, WritesTheNodesOnceAfterTheFileWhateverThePacketOrder) {
  run::run_context& rc = run.rc();
  rc.counts.node_count = 8;  // an earlier part
  rc.counts.highest_material = 2;
  rc.state.set_state_word(run::state_word::first_axis, 2);  // exch 2 1
  rc.state.set_state_word(run::state_word::second_axis, 1);
  const std::string nodes = hexahedron_nodes();
  // Node packets all have the same length, so half the text is exactly four packets and the cut
  // falls between nodes 4 and 5.
  const std::size_t half = nodes.size() / 2;
  // Half the nodes come after the element packet.
  ASSERT_EQ(read(header(25, 0, 0, 1, 0) + "title\n" + summary(8) + nodes.substr(0, half) +
                 element(8, -7, {1, 2, 3, 4, 5, 6, 7, 8}, 7) + nodes.substr(half) + end_packet),
            neutral_read);
  const std::vector<testing_support::written_point> points = run.points();
  ASSERT_EQ(points.size(), 8u);
  // Node 3 was given as 2.3, 1.5, 0.1.
  EXPECT_EQ(points[2].xyz, (std::array<float, 3>{1.5f, 2.3f, 0.1f}));  // x and y exchanged
  EXPECT_EQ(points[7].xyz, (std::array<float, 3>{1.1f, 0.2f, 1.3f}));
  EXPECT_EQ(points[7].tag, 0);
  const std::vector<run::element_record> bricks = run.bricks();
  ASSERT_EQ(bricks.size(), 1u);
  // Nodes 1-8 become 9-16 after the eight of the earlier part, and the material is 2 + 7 = 9, the
  // highest so far plus the PID of -7 without its sign.
  EXPECT_EQ(bricks[0], (run::element_record{9, 10, 11, 12, 13, 14, 15, 16, 9, 255}));
  EXPECT_EQ(rc.counts.node_count, 16);
  EXPECT_EQ(rc.counts.highest_material, 9);
  EXPECT_EQ(rc.counts.brick_count, 1);
  EXPECT_EQ(rc.counts.face_count, 6);
  EXPECT_TRUE(output.empty()) << output;
}

// The list in `ids` does not own its numbers. They last as long as the table because its rows are
// initialised directly as aggregates; a constructor taking the list would leave it dangling.
struct shape_case {
  const char* name;
  int shape, pid;
  std::initializer_list<int> ids;
  bool brick;
  std::array<int32_t, 8> nodes;  // written; all 0: skipped
  int32_t material;
};
// A negative PID gives its absolute value as the material, and zero or a positive one gives 1. A
// triangle repeats its first node as the fourth, and a quadrilateral of five nodes keeps the first
// four. Shape 8 is accepted with 8 nodes and skipped with 20, so the shape number alone does not
// decide.
const shape_case shape_cases[] = {
    {"triangle", 3, -7, {3, 1, 2}, false, {3, 1, 2, 3}, 7},
    {"triangle, positive PID", 3, 12, {1, 2, 3}, false, {1, 2, 3, 1}, 1},
    {"quadrilateral of five", 4, -2, {1, 2, 3, 4, 5}, false, {1, 2, 3, 4}, 2},
    {"tetrahedron", 5, 0, {1, 2, 3, 4}, true, {1, 2, 3, 1, 4, 4, 4, 4}, 1},
    {"wedge", 7, 0, {1, 2, 3, 4, 5, 6}, true, {1, 3, 6, 4, 2, 2, 5, 5}, 1},
    {"hexahedron", 8, 0, {8, 7, 6, 5, 4, 3, 2, 1}, true, {8, 7, 6, 5, 4, 3, 2, 1}, 1},
    {"20-node hexahedron", 8, 0, {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4}, true, {}, 0},
    {"bar", 2, 0, {1, 2}, false, {}, 0},
    {"unknown shape", 6, 0, {1, 2, 3, 4, 5}, true, {}, 0},
};

TEST_F(NeutralReader, WritesEachShapeByItsNodeTable) {
  for (const shape_case& c : shape_cases) {
    SCOPED_TRACE(c.name);
    // A shared run would add each shape's nodes and material to the last one's, and the node
    // numbers would no longer match the table.
    mesh_reader_run fresh;
    string_lines in(summary(8) + hexahedron_nodes() + element(c.shape, c.pid, c.ids) + end_packet);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(read_neutral_packets(fresh.rc(), in), neutral_read);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Node numbers start at 1, so a zero in the first place cannot belong to a written element.
    const bool skipped = c.nodes[0] == 0;
    // A skipped element is counted, never dropped unsaid.
    EXPECT_EQ(out, skipped ? " warning - NEUTRAL elements of an unsupported shape skipped:       1\n" : "");
    const std::vector<run::shell_record> shells = fresh.shells();
    const std::vector<run::element_record> bricks = fresh.bricks();
    EXPECT_EQ(shells.size(), !skipped && !c.brick ? 1u : 0u);
    EXPECT_EQ(bricks.size(), !skipped && c.brick ? 1u : 0u);
    if (!shells.empty()) {
      const run::shell_record& r = shells[0];
      EXPECT_EQ(testing_support::shell_nodes_and_material(r),
                (std::array<int32_t, 5>{c.nodes[0], c.nodes[1], c.nodes[2], c.nodes[3], 1 + c.material}));
      EXPECT_EQ(r[5], 1);
      // These words hold the bits of a float in an integer record, so they are converted before
      // the comparison; as an integer, 1.0f would read 1065353216.
      for (std::size_t w = 6; w < 10; ++w) EXPECT_EQ(std::bit_cast<float>(r[w]), 1.0f);
      for (std::size_t w = 10; w < 17; ++w) EXPECT_EQ(r[w], 0);
      EXPECT_EQ(fresh.rc().counts.shell_count, 1);
      EXPECT_EQ(fresh.rc().counts.shell_record_count, 1);
      EXPECT_EQ(fresh.rc().counts.face_count, 1);
    }
    if (!bricks.empty()) {
      for (std::size_t w = 0; w < 8; ++w) EXPECT_EQ(bricks[0][w], c.nodes[w]);
      EXPECT_EQ(bricks[0][8], 1 + c.material);
    }
    // The added 1 is the highest material of a new run, as the skipped shapes show: they add
    // nothing and the count stays at 1.
    EXPECT_EQ(fresh.rc().counts.highest_material, 1 + c.material);
  }
}

TEST_F(NeutralReader, SkipsNodesOutsideTheCountAndElementsOnThem) {
  // Node 3 is never defined; 0 and 5 lie outside 1 to 4.
  ASSERT_EQ(read(summary(4) + node(1, 0, 0, 0) + node(2, 1, 0, 0) + node(4, 0, 1, 0) + node(0, 9, 9, 9) +
                 node(5, 9, 9, 9) + element(3, -1, {1, 2, 4}) + element(3, -1, {1, 2, 5}) +
                 element(3, -4, {1, 2, 3}) + end_packet),
            neutral_read);
  EXPECT_EQ(run.points().size(), 4u);  // the undefined node keeps its number
  ASSERT_EQ(run.shells().size(), 1u);
  // Node 4 keeps its number although node 3 has no packet; the numbers are not closed up over the
  // gap.
  EXPECT_EQ(run.shells()[0][2], 4);
  EXPECT_EQ(run.rc().counts.node_count, 4);
  // The written triangle gives 1 + 1 = 2; the skipped one with PID -4 would have given 5.
  EXPECT_EQ(run.rc().counts.highest_material, 2);  // the skipped element's material is not counted
  EXPECT_NE(output.find(" warning - NEUTRAL nodes outside 1 to the node count skipped:       2"), std::string::npos);
  EXPECT_NE(output.find(" warning - NEUTRAL elements on undefined nodes skipped:       2"), std::string::npos);
}

TEST_F(NeutralReader, WritesNodesDeclaredAndNotDefinedAtTheOriginWithAWarning) {
  // Nine declared, eight defined (the most the 28 lines after the summary
  // can hold): the one left is written at the origin.
  ASSERT_EQ(read(summary(9) + hexahedron_nodes() + element(3, 0, {1, 2, 3}) + end_packet), neutral_read);
  const std::vector<testing_support::written_point> points = run.points();
  ASSERT_EQ(points.size(), 9u);
  EXPECT_EQ(points[7].xyz, (std::array<float, 3>{0.2f, 1.1f, 1.3f}));
  EXPECT_EQ(points[8].xyz, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(points[8].tag, 0);
  EXPECT_EQ(run.rc().counts.node_count, 9);
  EXPECT_EQ(run.shells().size(), 1u);
  EXPECT_NE(output.find(" warning - NEUTRAL nodes declared and not defined, at the origin:       1"),
            std::string::npos)
      << output;
}

TEST_F(NeutralReader, SizesNothingForACountTheFileCannotHold) {
  // Room for the count in the work space, but not in a file of three lines.
  const int64_t before = run.rc().ws.length();
  // The refusal has to come before any array is sized, which the unchanged length and the empty
  // coordinate array below confirm.
  ASSERT_EQ(read(summary(400'000) + end_packet), neutral_refused);
  EXPECT_NE(output.find(" error - NEUTRAL node count larger than the file can hold:    400000"), std::string::npos)
      << output;
  EXPECT_EQ(run.rc().ws.length(), before);
  EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::part_x), 0);
  EXPECT_TRUE(run.points().empty());
}

TEST_F(NeutralReader, SkipsTheCardsOfAPacketBeyondThoseItReads) {
  // A title packet of three cards, an unknown packet of two, and an element
  // packet whose count names two cards more than it has: none of the
  // skipped cards is taken for a header.
  const std::string looks_like_node = header(1, 3, 0, 2, 0);
  // Taken for a header, this line would define node 3 and consume the two lines after it,
  // upsetting the packets that follow.
  std::string tri = element(3, 0, {1, 2, 3});
  // Offset 18 is where the card count starts, after the type's 2 columns and two fields of 8. The
  // replacement must stay eight characters wide to keep the later fields in place.
  tri.replace(18, 8, "       4");  // KC 4 instead of 2
  ASSERT_EQ(read(header(25, 0, 0, 3, 0) + "title\n" + looks_like_node + looks_like_node + summary(3) +
                 node(1, 0, 0, 0) + node(2, 1, 0, 0) + node(3, 0, 1, 0) + header(40, 0, 0, 2, 0) + looks_like_node +
                 "garbage\n" + tri + looks_like_node + "x\n" + end_packet),
            neutral_read);
  EXPECT_EQ(run.shells().size(), 1u);
  EXPECT_TRUE(output.empty()) << output;
}

TEST_F(NeutralReader, EndOfFileEndsTheReadingAsTheEndPacket) {
  ASSERT_EQ(read(summary(3) + node(1, 0, 0, 0) + node(2, 1, 0, 0) + node(3, 0, 1, 0) + element(3, -3, {1, 2, 3})),
            neutral_read);
  EXPECT_EQ(run.shells().size(), 1u);
  EXPECT_EQ(run.rc().counts.node_count, 3);
  EXPECT_EQ(run.rc().counts.highest_material, 4);
}

TEST_F(NeutralReader, ReadsRealFieldsAsTheCardFormatDefinesThem) {
  // Blanks are ignored; a mantissa without a point has nine decimals; an
  // exponent may be a sign alone.
  const auto field = [](std::string text) { return text.append(16 - text.size(), ' '); };
  ASSERT_EQ(read(summary(1) + header(1, 1, 0, 2, 0) + field("  1 .5E+1") + field("        12") + field("  -2.5+1") +
                 "\n0\n" + end_packet),
            neutral_read);
  const std::vector<testing_support::written_point> points = run.points();
  ASSERT_EQ(points.size(), 1u);
  // The second field shows the implied decimals: 12 without a point is 12 / 10^9.
  EXPECT_EQ(points[0].xyz, (std::array<float, 3>{15.0f, 12.0e-9f, -25.0f}));
}

struct refusal_case {
  const char* name;
  std::string text;
  int status;
  const char* message;
};

// Several faults come after good node packets, so the empty results also show that nothing is
// written until the whole file has been accepted.
TEST_F(NeutralReader, GivesUpAFaultyFileWithoutWritingAnything) {
  const refusal_case cases[] = {
      {"node before summary", node(1, 0, 0, 0) + summary(1) + end_packet, neutral_refused,
       " error - NEUTRAL node packet before the summary packet"},
      {"negative node count", summary(-5) + node(1, 0, 0, 0) + end_packet, neutral_refused,
       " error - NEUTRAL summary node count is negative:        -5"},
      {"node after a summary of no nodes", summary(0) + node(1, 0, 0, 0) + end_packet, neutral_refused,
       " error - NEUTRAL node packet after a summary of no nodes"},
      {"letter in a field", summary(2) + node(1, 0, 0, 0) + header(1, 2, 0, 2, 0) + " 1.0 x\n0\n" + end_packet,
       neutral_card_unreadable, " error - NEUTRAL file cannot be read at line       7"},
      {"truncated node packet", summary(1) + header(1, 1, 0, 2, 0), neutral_card_unreadable,
       " error - NEUTRAL file cannot be read at line       4"},
      {"count beyond the work space", summary(99'999'999) + end_packet, neutral_refused,
       " error - NEUTRAL node count too large for the work space"},
      // Eight node packets, an element and the end take 28 lines after the
      // summary: room for nine nodes, not for ten.
      {"count beyond the file", summary(10) + hexahedron_nodes() + element(3, 0, {1, 2, 3}) + end_packet,
       neutral_refused, " error - NEUTRAL node count larger than the file can hold:        10"},
      // Lines 27 and 28 the nodes of a triangle that lost its node card: the
      // second element's data card (line 30) is met where a header is due.
      {"element that lost its node card",
       summary(8) + hexahedron_nodes() + without_last_line(element(3, 0, {1, 2, 3})) + element(4, 0, {1, 2, 3, 4}) +
           end_packet,
       neutral_refused, " error - NEUTRAL packet header does not read as one at line      30"},
      {"packet type 0", summary(1) + header(0, 1, 0, 2, 0) + end_packet, neutral_refused,
       " error - NEUTRAL packet header does not read as one at line       3"},
      {"packet type negative", summary(1) + header(-1, 1, 0, 2, 0) + end_packet, neutral_refused,
       " error - NEUTRAL packet header does not read as one at line       3"},
      {"packet type blank", summary(1) + "  " + header(1, 1, 0, 2, 0).substr(2) + end_packet, neutral_refused,
       " error - NEUTRAL packet header does not read as one at line       3"},
      {"negative card count", summary(1) + header(21, 1, 0, -2, 0) + end_packet, neutral_refused,
       " error - NEUTRAL packet header does not read as one at line       3"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.name);
    mesh_reader_run fresh;
    // Holds the work space to its present length, so that the count of 99999999 cannot be met by
    // growing it. That count is also beyond what its file can hold, yet the work space message is
    // the one expected.
    fresh.rc().ws.set_memory_ceiling(fresh.rc().ws.length());
    string_lines in(c.text);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(read_neutral_packets(fresh.rc(), in), c.status);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_TRUE(fresh.points().empty());
    EXPECT_EQ(fresh.rc().counts.node_count, 0);
    EXPECT_EQ(fresh.rc().scratch.shells.size() + fresh.rc().scratch.bricks.size(), 0);
  }
}

TEST(NeutralDialogue, AsksForTheClosingKeywordUntilEndpartOrAbort) {
  const run::testing_support::temp_text_file file(summary(3) + node(1, 0, 0, 0) + node(2, 1, 0, 0) +
                                                  node(3, 0, 1, 0) + element(3, 0, {1, 2, 3}) + end_packet);
  struct dialogue_case {
    std::string typed;
    int status;
    int shells;
  };
  // The file name and the closing keyword may stand on one line or on two. After `abort` no shell
  // is written, although the file itself is good.
  const dialogue_case cases[] = {
      {file.path() + "\nbogus\nendpart\n", neutral_read, 1},  // refused, then asked again
      {file.path() + " abort\n", neutral_refused, 0},
      {"/nonexistent/part.neu endpart\n", run::io_file_missing, 0},
  };
  for (const dialogue_case& c : cases) {
    SCOPED_TRACE(c.typed);
    // This variable hides the namespace of the same name in plain use, but names before `::` are
    // looked up among namespaces and types, so `run::io_file_missing` below still resolves.
    mesh_reader_run run;
    // Qualified from `hf` because a bare `testing_support` would find the one inside `hf::io`.
    hf::testing_support::command_text_source typed(run.rc().io, c.typed, hf::testing_support::text_input::typed);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(read_neutral_part(run.rc()), c.status);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(run.rc().scratch.shells.size(), c.shells);
    // The complaint must appear exactly when the typed text holds the wrong keyword, so one check
    // covers both its presence and its absence.
    EXPECT_EQ(out.find(" error - illegal NEUTRAL part command") != std::string::npos, c.typed.find("bogus") != std::string::npos);
    EXPECT_EQ(out.find(" error - cannot open NEUTRAL file\n   /nonexistent/part.neu: No such file or directory\n") !=
                  std::string::npos,
              c.status == run::io_file_missing)
        << out;
    // The unit must be closed after a completed read, an abort and a failed open alike.
    EXPECT_FALSE(run.rc().io.units.is_open(13));
  }
}

}  // namespace
}  // namespace hf::io
