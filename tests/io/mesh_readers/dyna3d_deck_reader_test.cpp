#include "io/mesh_readers/dyna3d_deck_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "mesh_reader_fixture.h"
#include "run/text/number_text.h"
#include "run/work_space/material_records.h"

namespace hf::io {
namespace {

using testing_support::mesh_reader_run;
using testing_support::string_lines;

// Fields of a card, each right-aligned in its width.
std::string fields(int width, std::initializer_list<std::string> values) {
  std::string card;
  for (const std::string& v : values) card += std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(v.size()))), ' ') + v;
  return card;
}
std::string ints(int width, std::initializer_list<int> values) {
  std::string card;
  char text[32];
  for (int v : values) {
    std::snprintf(text, sizeof text, "%*d", width, v);
    card += text;
  }
  return card;
}

// The cards of a deck, built in file order.
struct deck_text {
  bool large = false;
  std::string number_form = "     ";
  int materials = 0, nodes = 0, bricks = 0, beams = 0, shells = 0, second_bricks = 0;
  int curve_groups = 0, list_groups = 0;
  bool control9 = false;
  std::string material_cards;  // the cards of the materials
  std::string node_cards, element_cards;

  std::string text() const {
    std::string s = "* a comment before the title\n";
    s += std::string(75, ' ') + (large ? "large" : "     ") + "\n";
    s += ints(5, {materials}) + ints(10, {nodes, bricks, beams, shells, second_bricks, 0, 0}) + "  0.0\n";
    s += ints(5, {1, 2, 3, 4, 5, 6, 7, 8, 9}) + "\n";
    s += std::string(30, ' ') + number_form + "\n";
    s += "\n";
    s += std::string(60, ' ') + ints(5, {0, control9 ? 1 : 0}) + "\n";
    s += "\n";
    s += ints(5, {0, 0}) + std::string(10, ' ') + ints(5, {curve_groups, 0, list_groups, 0, 0}) + "\n";
    s += "\n";
    if (control9) s += ints(5, {3}) + "\n";
    s += material_cards;
    for (int g = 0; g < curve_groups; ++g) s += ints(5, {2}) + "\n" + fields(10, {"0.", "1.", "2."}) + "\n\n";
    for (int g = 0; g < list_groups; ++g) s += ints(5, {1}) + "\n" + fields(10, {"0.", "1."}) + ints(5, {1}) + "\n";
    return s + node_cards + element_cards;
  }
};

std::string material_card(int type, int set, int a = 0, int b = 0) {
  return ints(5, {1, type}) + fields(10, {"7.8"}) + ints(5, {set, 0}) + std::string(35, ' ') + ints(5, {a, 0, b}) +
         "\n";
}

// A standard node card (I5, I5, 3G20, I5, I5).
std::string node_card(int number, int tc, float x, float y, float z, int rc = 0) {
  char text[96];
  std::snprintf(text, sizeof text, "%5d%5d%20.6f%20.6f%20.6f%5d%5d\n", number, tc, x, y, z, 0, rc);
  return text;
}
std::string brick_card(int material, std::initializer_list<int> nodes) {
  return ints(5, {1, material, 0}) + ints(5, nodes) + "\n";
}

// Eight skewed nodes numbered 101 to 108 on their cards, a comment card
// among them.
std::string skewed_nodes() {
  const float p[8][3] = {{0, 0, 0}, {2, 0.2f, 0}, {2.3f, 1.5f, 0.1f}, {0.1f, 1.2f, 0},
                         {0, 0.1f, 1}, {2, 0.3f, 1.2f}, {2.2f, 1.6f, 1.1f}, {0.2f, 1.1f, 1.3f}};
  std::string s;
  for (int k = 0; k < 8; ++k) {
    if (k == 4) s += "* the top face\n";
    s += node_card(101 + k, 0, p[k][0], p[k][1], p[k][2]);
  }
  return s;
}

deck_text one_brick_deck() {
  deck_text d;
  d.nodes = 8;
  d.bricks = 1;
  d.node_cards = skewed_nodes();
  d.element_cards = brick_card(1, {1, 2, 3, 4, 5, 6, 7, 8});
  return d;
}

class Dyna3dReader : public ::testing::Test {
 protected:
  Dyna3dReader() { open_beam_file(run); }
  static void open_beam_file(mesh_reader_run& r) {
    EXPECT_EQ(r.rc().io.units.open_scratch(15, run::unit_form::unformatted, run::unit_access::direct, 120), run::io_ok);
  }
  // Reads and, when it was read, writes the deck.
  int read(const std::string& text) { return read_in(run, text); }
  int read_in(mesh_reader_run& r, const std::string& text) {
    string_lines in(text);
    ::testing::internal::CaptureStdout();
    const int32_t offset = dyna3d_material_offset(r.rc());
    dyna3d_deck deck;
    int status = read_dyna3d_deck(r.rc(), in, offset, deck);
    if (status == dyna3d_read) status = write_dyna3d_deck(r.rc(), deck, offset);
    output = ::testing::internal::GetCapturedStdout();
    return status;
  }
  std::vector<run::beam_record> beams() { return mesh_reader_run::records_of(run.rc().scratch.beams); }
  mesh_reader_run run;
  std::string output;
};

TEST_F(Dyna3dReader, NumbersTheNodesByTheirPositionAfterTheModel) {
  run::run_context& rc = run.rc();
  rc.counts.node_count = 8;  // an earlier part of two materials
  rc.counts.highest_material = 2;
  rc.state.set_state_word(run::state_word::first_axis, 2);  // exch 2 1
  rc.state.set_state_word(run::state_word::second_axis, 1);
  deck_text d = one_brick_deck();
  d.element_cards += "* cards after the last element group are not read, but said\nnot a card\n";
  ASSERT_EQ(read(d.text()), dyna3d_read) << output;
  const std::vector<testing_support::written_point> points = run.points();
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(points[2].xyz, (std::array<float, 3>{1.5f, 2.3f, 0.1f}));  // x and y exchanged
  EXPECT_EQ(points[7].xyz, (std::array<float, 3>{1.1f, 0.2f, 1.3f}));
  const std::vector<run::element_record> bricks = run.bricks();
  ASSERT_EQ(bricks.size(), 1u);
  EXPECT_EQ(bricks[0], (run::element_record{9, 10, 11, 12, 13, 14, 15, 16, 3, 255}));
  EXPECT_EQ(rc.counts.node_count, 16);
  EXPECT_EQ(rc.counts.highest_material, 3);
  EXPECT_EQ(rc.counts.brick_count, 1);
  EXPECT_EQ(rc.counts.face_count, 6);
  EXPECT_EQ(output,
            " warning - DYNA3D cards after the last element group not read:       1\n"
            "           the first at line 22\n");
}

// What follows the last element group (line 20 of the deck): blank lines
// are no cards, whatever blanks and tabs they hold.
struct tail_case {
  std::string_view tail;
  std::string_view warning;  // "" none
};
constexpr tail_case tail_cases[] = {
    {"\n\n        \n", ""},
    {"\n \t \n\n", ""},
    {"\n\n*END\n\n", ""},
    {"\n\nnot a card\n  \n", " warning - DYNA3D cards after the last element group not read:       1\n"
                               "           the first at line 23\n"},
    {"1\n\n2\n", " warning - DYNA3D cards after the last element group not read:       2\n"
                   "           the first at line 21\n"},
};

TEST_F(Dyna3dReader, TellsTheCardsAfterTheLastGroupButNotBlankLines) {
  for (const tail_case& c : tail_cases) {
    SCOPED_TRACE(std::string(c.tail));
    mesh_reader_run r;
    open_beam_file(r);
    deck_text d = one_brick_deck();
    d.element_cards += c.tail;
    ASSERT_EQ(read_in(r, d.text()), dyna3d_read) << output;
    EXPECT_EQ(output, c.warning);
    EXPECT_EQ(r.bricks().size(), 1u);
  }
}

// A deck that makes no element is read, and said to have made nothing (or
// its nodes only), with the line of the control card that counts its cards.
TEST_F(Dyna3dReader, TellsADeckThatMakesNoElement) {
  deck_text nodes_only = one_brick_deck();
  nodes_only.bricks = 0;
  nodes_only.element_cards.clear();
  deck_text one_beam = one_brick_deck();
  one_beam.bricks = 0;
  one_beam.beams = 1;
  one_beam.element_cards = ints(5, {1, 1, 0, 1, 2, 0}) + "\n";
  deck_text second_group = one_brick_deck();
  second_group.bricks = 0;
  second_group.second_bricks = 1;
  struct made_case {
    const char* name;
    std::string text;
    int nodes;
    std::string output;
    std::size_t bricks = 0;
  };
  const made_case cases[] = {
      {"blank cards only", std::string(20, '\n') + std::string(80, ' ') + "\n", 0,
       " warning - nothing made from the DYNA3D deck: the part is empty\n"
       "           control card 1, at line 2, counts no nodes and no elements\n"},
      {"nodes only", nodes_only.text(), 8,
       " warning - no element made from the DYNA3D deck: the part holds its nodes only\n"
       "           control card 1, at line 3, counts no elements\n"},
      {"a beam alone", one_beam.text(), 8, ""},
      // Every element group counts: the second brick group alone makes its brick.
      {"a second brick group alone", second_group.text(), 8, "", 1},
  };
  for (const made_case& c : cases) {
    SCOPED_TRACE(c.name);
    mesh_reader_run r;
    open_beam_file(r);
    ASSERT_EQ(read_in(r, c.text), dyna3d_read) << output;
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(r.rc().counts.node_count, c.nodes);
    EXPECT_EQ(r.bricks().size(), c.bricks);
  }
}

TEST_F(Dyna3dReader, WritesBeamsShellsAndBothBrickGroupsInTheirFiles) {
  deck_text d;
  d.nodes = 8;
  d.bricks = 1;
  d.beams = 2;
  d.shells = 1;
  d.second_bricks = 1;
  d.node_cards = skewed_nodes();
  d.element_cards = brick_card(2, {1, 2, 3, 4, 5, 6, 7, 8}) +
                    ints(5, {1, 4, 0, 1, 2, 3}) + "\n" +  // a beam oriented by node 3
                    ints(5, {2, 4, 0, 2, 3, 0}) + "\n" +  // and one without orientation node
                    ints(5, {1, 5, 0, 1, 2, 3, 4}) + fields(10, {"0.1", "0.2", "0.3", "0.4"}) + "\n" +
                    brick_card(1, {8, 7, 6, 5, 4, 3, 2, 1});
  ASSERT_EQ(read(d.text()), dyna3d_read) << output;
  // The work space holds no material yet: the deck's materials stand as they are.
  const std::vector<run::element_record> bricks = run.bricks();
  ASSERT_EQ(bricks.size(), 2u);
  EXPECT_EQ(bricks[0][8], 2);
  EXPECT_EQ(bricks[1], (run::element_record{8, 7, 6, 5, 4, 3, 2, 1, 1, 255}));
  const std::vector<run::beam_record> b = beams();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ((std::array<int32_t, 4>{b[0][0], b[0][1], b[0][2], b[0][3]}), (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(b[1][2], 0);
  for (std::size_t w = 4; w < 30; ++w) EXPECT_EQ(b[0][w], 0) << w;
  const std::vector<run::shell_record> shells = run.shells();
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(testing_support::shell_nodes_and_material(shells[0]), (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(shells[0][5], 1);
  EXPECT_EQ(std::bit_cast<float>(shells[0][9]), 0.4f);
  const run::mesh_counts& c = run.rc().counts;
  EXPECT_EQ(c.beam_count, 2);
  EXPECT_EQ(c.shell_count, 1);
  EXPECT_EQ(c.shell_record_count, 1);
  EXPECT_EQ(c.face_count, 6 + 2 + 1 + 6);
  EXPECT_EQ(c.highest_material, 5);
}

TEST_F(Dyna3dReader, KeepsConstraintFlagsFromNodeToNodeOfOneDeck) {
  deck_text d;
  d.nodes = 5;
  d.node_cards = node_card(1, 3, 0, 0, 0) + node_card(2, 7, 1, 0, 0) + node_card(3, 9, 2, 0, 0) +
                 node_card(4, 0, 3, 0, 0, 6) + node_card(5, 9, 4, 0, 0, 9);
  ASSERT_EQ(read(d.text()), dyna3d_read) << output;
  std::vector<int32_t> tags;
  for (const auto& p : run.points()) tags.push_back(p.tag);
  // z; all; code 9 repeats all; none, rotations x and z; both repeat.
  EXPECT_EQ(tags, (std::vector<int32_t>{64, 73, 73, 512 + 32768, 512 + 32768}));

  // A second deck starts from cleared flags.
  mesh_reader_run second;
  open_beam_file(second);
  d.nodes = 1;
  d.node_cards = node_card(1, 9, 0, 0, 0, 9);
  ASSERT_EQ(read_in(second, d.text()), dyna3d_read) << output;
  EXPECT_EQ(second.points()[0].tag, 0);
}

struct deck_form_case {
  const char* name;
  bool large;
  const char* title_flag;  // columns 76-80 of the title when not large
  const char* number_form;
  std::string node_card;   // node 1 at (1.5, -2, 3e3), translational code 1
  std::string brick;
};
const deck_form_case deck_form_cases[] = {
    {"large", true, "", "e10  ", "       1    1" + fields(20, {"1.5", "-2", "3.0e3"}) + ints(5, {0}),
     ints(8, {1}) + ints(5, {1}) + ints(8, {1, 1, 1, 1, 1, 1, 1, 1})},
    {"capitals are not large", false, "LARGE", "     ", ints(5, {1, 1}) + fields(20, {"1.5", "-2", "3.0e3"}),
     ints(5, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1})},
    {"e10 short form", false, "", "e10xx", ints(5, {1, 1}) + fields(10, {"1.5", "-2", "3.0+3"}),
     ints(5, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1})},
    {"E10 short form", false, "", "E10  ", ints(5, {1, 1}) + fields(10, {" 1. 5", "-2", "3.0D3"}),
     ints(5, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1})},
};

TEST_F(Dyna3dReader, ChoosesTheCardFormByTitleAndNumberForm) {
  for (const deck_form_case& c : deck_form_cases) {
    SCOPED_TRACE(c.name);
    mesh_reader_run fresh;
    open_beam_file(fresh);
    deck_text d;
    d.large = c.large;
    d.number_form = c.number_form;
    d.nodes = 1;
    d.bricks = 1;
    d.node_cards = c.node_card + "\n";
    d.element_cards = c.brick + "\n";
    std::string text = d.text();
    if (!c.large && *c.title_flag != 0) text.replace(text.find('\n') + 1 + 75, 5, c.title_flag);
    ASSERT_EQ(read_in(fresh, text), dyna3d_read) << output;
    const std::vector<testing_support::written_point> points = fresh.points();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].xyz, (std::array<float, 3>{1.5f, -2.0f, 3000.0f}));
    EXPECT_EQ(points[0].tag, 1);
    EXPECT_EQ(fresh.bricks().size(), 1u);
  }
}

// The cards after a material's seven, by its type t, card-set code e and
// the codes a and b: the count column of the card-set tables, with the
// value that gives t = 23 its count nt and a = 2 its count r.
struct deck_material_case {
  const char* name;
  int type, set, a, b;
  int further;  // cards after the seven
  int nt = 0;
  int r = 0;
};
const deck_material_case deck_material_cases[] = {
    {"set 1", 1, 1, 0, 0, 3},        {"set 2", 1, 2, 0, 0, 2},        {"set 3", 1, 3, 0, 0, 2},
    {"set 4", 1, 4, 0, 0, 2},        {"set 5", 1, 5, 0, 0, 10},       {"set 6", 1, 6, 0, 0, 3},
    {"set 7", 1, 7, 0, 0, 7},        {"set 8", 1, 8, 0, 0, 10},       {"set 9", 1, 9, 0, 0, 8},
    {"set 11: p 1 and q 2", 1, 11, 0, 0, 2 + 1 + 2},
    {"no set", 1, 12, 0, 0, 0},
    {"a 1 b 3", 1, 0, 1, 3, 2},      {"a 1 b 1", 1, 0, 1, 1, 3},      {"a 1 b 2", 1, 0, 1, 2, 3},
    {"a 1 b 0", 1, 0, 1, 0, 3},      {"a 2", 1, 0, 2, 7, 3},          {"a 3", 1, 0, 3, 0, 3},
    {"type 23: nt 9 gives 13 rows of two", 23, 0, 0, 0, 26, 9},
    {"type 22, a 2: (r + 7) / 8 more", 22, 0, 2, 0, 3 + 3, 0, 17},
};

TEST_F(Dyna3dReader, StepsOverEveryMaterialCardSet) {
  for (const deck_material_case& c : deck_material_cases) {
    SCOPED_TRACE(c.name);
    mesh_reader_run fresh;
    open_beam_file(fresh);
    deck_text d = one_brick_deck();
    d.materials = 1;
    d.material_cards = material_card(c.type, c.set, c.a, c.b);
    for (int k = 0; k < 7; ++k) {
      d.material_cards += k == 1 && c.type == 23 ? fields(10, {std::to_string(c.nt) + "."}) + "\n" : "\n";
    }
    for (int k = 0; k < c.further; ++k) {
      std::string card = "\n";
      if (c.set == 11 && k == 1) card = ints(5, {1, 2}) + "\n";                          // p and q
      if (c.a == 2 && k == 1) card = fields(10, {"1.", std::to_string(c.r) + "."}) + "\n";  // r
      d.material_cards += card;
    }
    ASSERT_EQ(read_in(fresh, d.text()), dyna3d_read) << output;
    EXPECT_EQ(fresh.points().size(), 8u);
  }
}

TEST_F(Dyna3dReader, AMaterialTypeBeyond41KeepsTheCardSetBeforeIt) {
  deck_text d = one_brick_deck();
  d.materials = 2;
  d.material_cards = material_card(1, 2) + std::string(7 + 2, '\n') + material_card(50, 5) + std::string(7 + 2, '\n');
  ASSERT_EQ(read(d.text()), dyna3d_read) << output;
  EXPECT_EQ(run.points().size(), 8u);
}

TEST_F(Dyna3dReader, ReadsTheNinthControlCardAndTheGroupsOnlyWhenAsked) {
  deck_text d = one_brick_deck();
  d.control9 = true;
  d.curve_groups = 2;
  d.list_groups = 1;
  ASSERT_EQ(read(d.text()), dyna3d_read) << output;
  EXPECT_EQ(run.points().size(), 8u);
  EXPECT_EQ(run.bricks().size(), 1u);
}

TEST_F(Dyna3dReader, TakesTheMaterialOffsetFromTheMaterialsDefined) {
  run::run_context& rc = run.rc();
  EXPECT_EQ(dyna3d_material_offset(rc), 0);
  ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::material_headers, run::material_header_words));
  EXPECT_EQ(dyna3d_material_offset(rc), 0);
  rc.ws.array(run::ws_slot::material_headers)[6] = 1;  // material 1 has a type
  EXPECT_EQ(dyna3d_material_offset(rc), 1);
  // A deck without elements leaves the material count at the offset.
  deck_text d;
  d.nodes = 1;
  d.node_cards = node_card(1, 0, 0, 0, 0);
  ASSERT_EQ(read(d.text()), dyna3d_read) << output;
  EXPECT_EQ(rc.counts.highest_material, 1);
  rc.counts.highest_material = 4;
  EXPECT_EQ(dyna3d_material_offset(rc), 4);
}

struct deck_refusal_case {
  const char* name;
  std::string (*text)();
  int card;            // the file line named
  const char* reason;  // the line told under the refusal; nullptr: none
};
std::string first_lines(const std::string& text, int n) {
  std::size_t at = 0;
  for (int k = 0; k < n; ++k) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}
std::string with_elements(const std::string& elements) {
  deck_text d = one_brick_deck();
  d.element_cards = elements;
  return d.text();
}
// The one-brick deck with one count of control card 1 at -1.
template <int deck_text::*count>
std::string with_negative_count() {
  deck_text d = one_brick_deck();
  d.*count = -1;
  return d.text();
}
// The one-brick deck with the count of control card 1 in columns first to
// first + 9 written as text (a number beyond 32 bits).
std::string with_count_field(std::size_t first, std::string_view text) {
  std::string s = one_brick_deck().text();
  const std::size_t card = s.find('\n', s.find('\n') + 1) + 1;  // line 3
  s.replace(card + first - 1, 10, std::string(10 - text.size(), ' ') + std::string(text));
  return s;
}
// The one-brick deck with one more card counted than it holds.
template <int deck_text::*count>
std::string with_count_past_the_cards() {
  deck_text d = one_brick_deck();
  d.*count += 1;
  return d.text();
}
// Eight nodes numbered 1 to 8 and bricks brick cards, control card 1
// counting two nodes more and counted_bricks bricks: the first two brick
// cards are read as nodes 9 and 10.
std::string misread_deck(int bricks, int counted_bricks) {
  deck_text d = one_brick_deck();
  d.nodes = 10;
  d.bricks = counted_bricks;
  d.node_cards.clear();
  for (int k = 1; k <= 8; ++k) d.node_cards += node_card(k, 0, 0.5f * k, 0.25f * k * k, 0.1f * k);
  d.element_cards.clear();
  for (int e = 1; e <= bricks; ++e) d.element_cards += ints(5, {e, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8}) + "\n";
  return d.text();
}
const deck_refusal_case deck_refusal_cases[] = {
    // Lines: 1 comment, 2 title, 3-10 control cards, 11-14 nodes, 15 comment, 16-19 nodes, 20 brick.
    {"end of the file among the nodes", [] { return first_lines(one_brick_deck().text(), 12); }, 13,
     "           the deck ends at card 13 where control card 1 counts 8 nodes"},
    // A field that does not decode is named with its columns as typed.
    {"a letter in a number field", [] { return with_elements(ints(5, {1, 1, 0, 1, 2, 3, 4, 5, 6, 7}) + "  x 1\n"); },
     20, "           columns 51-55 read \"x 1\": an integer is written in digits alone"},
    {"an integer field past 32 bits", [] { return with_count_field(66, "9999999999"); }, 3,
     "           columns 66-75 read \"9999999999\": an integer must fit in 32 bits"},
    {"a real field that is no number",
     [] {
       deck_text d = one_brick_deck();
       d.node_cards.replace(d.node_cards.find("0.200000"), 8, "  0.2.00");
       return d.text();
     },
     12, "           columns 31-50 read \"0.2.00\": a real field holds a number"},
    {"an element node 0", [] { return with_elements(brick_card(1, {1, 2, 3, 4, 5, 6, 7, 0})); }, 20,
     "           it names node 0, where control card 1, at line 3, counts 8 nodes"},
    {"an element node past the deck's", [] { return with_elements(brick_card(1, {1, 2, 3, 4, 5, 6, 7, 9})); }, 20,
     "           it names node 9, where control card 1, at line 3, counts 8 nodes"},
    {"a beam's orientation node past the deck's",
     [] {
       deck_text d = one_brick_deck();
       d.bricks = 0;
       d.beams = 1;
       d.element_cards = ints(5, {1, 1, 0, 1, 2, 12}) + "\n";
       return d.text();
     },
     20, "           it names node 12, where control card 1, at line 3, counts 8 nodes"},
    // A blank node count reads as none: the node cards are then read as
    // element cards, refused for whatever of theirs is no element's.
    {"a blank node count", [] { return with_count_field(6, ""); }, 11,
     "           control card 1, at line 3, counts no nodes: its node count, columns\n"
     "           6-15, is blank, and the cards read as elements from there on are most\n"
     "           likely node cards"},
    {"a material 0", [] { return with_elements(brick_card(0, {1, 2, 3, 4, 5, 6, 7, 8})); }, 20, nullptr},
    {"card set 10",
     [] {
       deck_text d = one_brick_deck();
       d.materials = 1;
       d.material_cards = material_card(1, 10) + std::string(7, '\n');
       return d.text();
     },
     11, nullptr},
    {"a card that is not blank at the end of set 7",
     [] {
       deck_text d = one_brick_deck();
       d.materials = 1;
       d.material_cards = material_card(1, 7) + std::string(7 + 6, '\n') + "not blank\n";
       return d.text();
     },
     25, nullptr},
    // A count below 0 on control card 1 is refused there; read as none, it
    // would leave the cards it counts unread.
    {"a negative node count, no elements",
     [] {
       deck_text d;
       d.nodes = -1;
       return d.text();
     },
     3, "           it counts -1 nodes: a count cannot be below 0"},
    {"a negative brick count", with_negative_count<&deck_text::bricks>, 3,
     "           it counts -1 eight-node elements: a count cannot be below 0"},
    {"a negative beam count", with_negative_count<&deck_text::beams>, 3,
     "           it counts -1 beams: a count cannot be below 0"},
    {"a negative shell count", with_negative_count<&deck_text::shells>, 3,
     "           it counts -1 shells: a count cannot be below 0"},
    {"a negative second brick count", with_negative_count<&deck_text::second_bricks>, 3,
     "           it counts -1 eight-node elements of the second group: a count cannot\n"
     "           be below 0"},
    {"a negative material count", with_negative_count<&deck_text::materials>, 3,
     "           it counts -1 materials: a count cannot be below 0"},
    {"a node count the work space cannot hold",
     [] {
       deck_text d = one_brick_deck();
       d.nodes = 2'000'000'000;
       return d.text();
     },
     3, "           it counts 2000000000 nodes: more than the work space holds"},
    // Counts beyond 32 bits do not decode: the count is told, not just the card.
    {"a node count of 2^31", [] { return with_count_field(6, "2147483648"); }, 3,
     "           it counts 2147483648 nodes: a count can be at most 2147483647"},
    {"a brick count of ten digits", [] { return with_count_field(16, "9999999999"); }, 3,
     "           it counts 9999999999 eight-node elements: a count can be at most\n"
     "           2147483647"},
    {"a shell count of 2^31", [] { return with_count_field(36, "2147483648"); }, 3,
     "           it counts 2147483648 shells: a count can be at most 2147483647"},
    {"a second brick count of 2^32", [] { return with_count_field(46, "4294967296"); }, 3,
     "           it counts 4294967296 eight-node elements of the second group: a count\n"
     "           can be at most 2147483647"},
    // Counts not written in digits.
    {"a node count of letters", [] { return with_count_field(6, "abc"); }, 3,
     "           its count of nodes, in columns 6-15, reads \"abc\": a count is written\n"
     "           in digits alone"},
    {"a node count of 1x", [] { return with_count_field(6, "1x"); }, 3,
     "           its count of nodes, in columns 6-15, reads \"1x\": a count is written\n"
     "           in digits alone"},
    {"a node count of 1e3", [] { return with_count_field(6, "1e3"); }, 3,
     "           its count of nodes, in columns 6-15, reads \"1e3\": a count is written\n"
     "           in digits alone"},
    {"a beam count of 1.5", [] { return with_count_field(26, "1.5"); }, 3,
     "           its count of beams, in columns 26-35, reads \"1.5\": a count is written\n"
     "           in digits alone"},
    // More nodes counted than the deck holds: the element cards read as
    // nodes are named by the node card numbered again, not by the fields
    // of theirs that stand apart or the card where the deck fails.
    {"element cards read as nodes", [] { return misread_deck(3, 3); }, 22,
     "           node card 9, at line 19, is numbered 1 after node 8: control card 1\n"
     "           counts 10 nodes, and the cards read as nodes from there on are most\n"
     "           likely element cards"},
    // Counts that fit, whose cards are not all there: the deck ends among
    // the cards they count.
    {"a brick counted past the cards", with_count_past_the_cards<&deck_text::bricks>, 21,
     "           the deck ends at card 21 where control card 1 counts 2 eight-node\n"
     "           elements"},
    {"a node counted past the cards", with_count_past_the_cards<&deck_text::nodes>, 21,
     "           the deck ends at card 21 where control card 1 counts 1 eight-node\n"
     "           element"},
    {"a beam counted past the cards", with_count_past_the_cards<&deck_text::beams>, 21,
     "           the deck ends at card 21 where control card 1 counts 1 beam"},
    {"a shell counted past the cards", with_count_past_the_cards<&deck_text::shells>, 21,
     "           the deck ends at card 21 where control card 1 counts 1 shell"},
    {"a second brick counted past the cards", with_count_past_the_cards<&deck_text::second_bricks>, 21,
     "           the deck ends at card 21 where control card 1 counts 1 eight-node\n"
     "           element of the second group"},
    {"the end among the cards of a material",
     [] {
       deck_text d;
       d.materials = 1;
       d.material_cards = material_card(1, 0) + "\n\n";
       return d.text();
     },
     14, "           the deck ends at card 14 where control card 1 counts 1 material"},
    {"the end among the cards of a curve group",
     [] {
       deck_text d = one_brick_deck();
       d.curve_groups = 1;
       return first_lines(d.text(), 11);
     },
     12, "           the deck ends at card 12 where control card 7 counts 1 curve group"},
    {"the end among the control cards", [] { return first_lines(one_brick_deck().text(), 6); }, 7,
     "           the deck ends at card 7 among the control cards"},
    {"an empty deck", [] { return std::string(); }, 1, "           the deck ends at card 1 before its title card"},
};

// A node count on control card 1 that the work space cannot hold is told
// with the count, and nothing is claimed for it before its cards are read.
TEST_F(Dyna3dReader, TellsANodeCountTheWorkSpaceCannotHold) {
  for (const int count : {999'999'999, 2'147'483'647}) {
    SCOPED_TRACE(count);
    mesh_reader_run fresh;
    open_beam_file(fresh);
    deck_text d = one_brick_deck();
    d.nodes = count;
    const int64_t claimed = fresh.rc().ws.ws_claimed_total();
    EXPECT_EQ(read_in(fresh, d.text()), dyna3d_card_refused);
    EXPECT_TRUE(output.starts_with(" error - cannot read DYNA3D deck at card        3\n"
                                   "           it counts " + std::to_string(count) +
                                   " nodes: more than the work space holds\n"))
        << output;
    EXPECT_EQ(fresh.rc().ws.ws_claimed_total(), claimed);
    EXPECT_EQ(fresh.rc().counts.node_count, 0);
  }
}

// Element cards read as nodes in a deck read whole are warned of by the
// card numbered again, and their fields whose digits stand apart are not;
// those of true node cards still are.
TEST_F(Dyna3dReader, WarnsOfElementCardsReadAsNodesInADeckReadWhole) {
  std::string text = misread_deck(3, 1);
  text.replace(text.find("    3    0      "), 16, "    3    0 1 5  ");  // line 13
  ASSERT_EQ(read(text), dyna3d_read) << output;
  EXPECT_EQ(output,
            " warning - DYNA3D card at line 13, columns 11-30: blanks between digits\n"
            "           read as 151.500000\n"
            " warning - DYNA3D node card 9, at line 19, is numbered 1 after node 8\n"
            "           control card 1 counts 10 nodes, and the cards read as nodes from\n"
            "           there on are most likely element cards\n");
}

TEST_F(Dyna3dReader, DropsADeckThatCannotBeReadWithNothingWritten) {
  for (const deck_refusal_case& c : deck_refusal_cases) {
    SCOPED_TRACE(c.name);
    mesh_reader_run fresh;
    open_beam_file(fresh);
    fresh.rc().counts.node_count = 3;
    EXPECT_NE(read_in(fresh, c.text()), dyna3d_read);
    const std::string refusal = " error - cannot read DYNA3D deck at card " + run::format_integer(c.card, 8) + "\n";
    const std::size_t at = output.find(refusal);
    ASSERT_NE(at, std::string::npos) << output;
    // The reason: the indented lines that follow, without their line ends.
    std::string next;
    for (std::size_t from = at + refusal.size(); output.compare(from, 11, std::string(11, ' ')) == 0;) {
      const std::size_t end = output.find('\n', from);
      if (!next.empty()) next += '\n';
      next += output.substr(from, end - from);
      from = end + 1;
    }
    EXPECT_EQ(next, c.reason ? c.reason : "") << output;
    EXPECT_EQ(fresh.rc().points.point_count, 0);
    EXPECT_TRUE(fresh.bricks().empty());
    EXPECT_EQ(fresh.rc().counts.node_count, 3);
    EXPECT_EQ(fresh.rc().counts.highest_material, 1);
  }
}

}  // namespace
}  // namespace hf::io
