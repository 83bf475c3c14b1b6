#include "geometry/curves_2d/line_editor/number_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_behaviour_fixture.h"
#include "geometry/curves_2d/line_editor/node_edits.h"

namespace hf::geometry {
namespace {

// Offers each character of typed; returns the accepted text.
std::string offer(number_entry_state& e, const std::string& typed) {
  (void)check_number_key(e, 0, 0);
  for (char ch : typed) {
    if (ch == '\b') {
      (void)check_number_key(e, backspace_key, -1);
    } else {
      (void)check_number_key(e, ch, 1);
    }
  }
  return e.text;
}

struct entry_case {
  const char* typed;
  const char* accepted;
  number_key_status at_return;
};

constexpr number_key_status ok = number_key_status::complete, no = number_key_status::refused;

const std::vector<entry_case> entry_cases = {
    {"1234567", "123456", ok},           // six significant digits
    {"0.00000123", "0.0000012", ok},     // leading zeros are not significant
    {"12e37", "12e37", ok},
    {"12e38", "12e3", ok},               // the exponent stays within 37
    {"12e45", "12e4", ok},
    {"12e-05", "12e-05", ok},
    {"12e-051", "12e-05", ok},           // a third exponent digit
    {"--", "-", no},                     // a sign alone is incomplete
    {"1e+5", "1e+5", ok},
    {"1E", "1e", no},                    // the letter is stored as e
    {"e", "", ok},                       // nothing typed: Return completes
    {"0e", "0", ok},
    {"0.0e", "0.0", ok},
    {".", ".", no},
    {"1..2", "1.2", ok},
    {"1.5e\be", "1.5e", no},             // backspace removes the e
    {"1x2", "12", ok},
    {"999999e37", "999999e37", no},      // beyond REAL: refused at Return
    {"-0.0000001e-37", "-0.0000001e-37", ok},  // 14 characters, all kept
};

TEST(NumberEntry, ChecksEachCharacter) {
  for (const entry_case& c : entry_cases) {
    SCOPED_TRACE(c.typed);
    number_entry_state e;
    EXPECT_EQ(offer(e, c.typed), c.accepted);
    EXPECT_EQ(e.next_column, static_cast<int32_t>(e.text.size()) + 1);
    EXPECT_EQ(check_number_key(e, return_key, 1), c.at_return);
  }
}

TEST(NumberEntry, BackspaceRecountsTheEntry) {
  number_entry_state e;
  (void)offer(e, "123456");
  EXPECT_EQ(check_number_key(e, '7', 1), no);
  EXPECT_EQ(check_number_key(e, 0, -1), number_key_status::accepted);
  EXPECT_EQ(e.significant_digits, 5);
  EXPECT_EQ(check_number_key(e, '7', 1), number_key_status::accepted);
  (void)check_number_key(e, 0, 0);
  EXPECT_EQ(check_number_key(e, 0, -1), no);  // nothing to remove
}

TEST(NumberEntry, ParsesTypedValues) {
  bool ok_value = false;
  EXPECT_FLOAT_EQ(parse_entry_number("12e-05", 6, ok_value), 1.2e-4f);
  EXPECT_TRUE(ok_value);
  EXPECT_FLOAT_EQ(parse_entry_number("0.0000012", 9, ok_value), 1.2e-6f);
  EXPECT_FLOAT_EQ(parse_entry_number("-2.5xyz", 4, ok_value), -2.5f);
  EXPECT_FLOAT_EQ(parse_entry_number("007", 3, ok_value), 7.0f);
  (void)parse_entry_number("999999e37", 9, ok_value);
  EXPECT_FALSE(ok_value);
}

class NumberEntryPanels : public test_support::EditorBehaviour {};

// INSERT at node 2: x typed, y left empty; the point goes in after node 2
// and the editor moves onto it.
TEST_F(NumberEntryPanels, InsertTakesAnEmptyYAsZero) {
  open_with_line(4);
  left_click(next_arrow());
  left_click(next_arrow());
  right_click(insert_button());
  EXPECT_EQ(s.state.active_panel, 10);
  EXPECT_EQ(s.state.focus_field, 14);
  type("2.5\r\r");
  ASSERT_EQ(s.buffer.point_count(), 5);
  EXPECT_EQ(s.buffer.points[2], (editor_point{2.5f, 0.0f}));
  EXPECT_EQ(s.state.node_count, 5);
  EXPECT_EQ(s.state.current_node, 3);
  EXPECT_EQ(s.state.insert_node, 4);
  EXPECT_EQ(s.state.focus_field, 14);
  EXPECT_TRUE(generated_lines().empty());  // queued only when the insertion is left
  right_click(end_button());
  EXPECT_EQ(generated_lines(), (std::vector<std::string>{"ILD   1   2  LP  2.50000E+00  0.00000E+00;"}));
  EXPECT_EQ(closes, 1);
}

// EDIT of node 4 at (1.5, -2): New x left empty keeps 1.5; node 5 is next.
TEST_F(NumberEntryPanels, EditKeepsAnEmptyNewX) {
  open_with({{0, 0}, {1, 0}, {2, 0}, {1.5f, -2}, {4, 0}, {5, 0}});
  for (int k = 0; k < 4; ++k) left_click(next_arrow());
  right_click(edit_button());
  EXPECT_EQ(s.state.edit_node, 4);
  type("\r7\r");
  EXPECT_EQ(s.buffer.points[3], (editor_point{1.5f, 7.0f}));
  EXPECT_EQ(generated_lines(), (std::vector<std::string>{"MLD   1    4  1.50000E+00  7.00000E+00"}));
  EXPECT_EQ(s.state.current_node, 5);
  EXPECT_EQ(s.state.edit_node, 5);
  EXPECT_EQ(s.state.focus_field, 19);
}

// The text holds what was typed; an incomplete or too large number at
// Return is ignored, Backspace in an empty field beeps.
TEST_F(NumberEntryPanels, IncompleteEntriesWait) {
  open_with_line(3);
  left_click(next_arrow());
  right_click(edit_button());
  type("999999e37\r");
  EXPECT_EQ(s.state.focus_field, 19);
  EXPECT_EQ(s.state.first_text_length, 9);
  EXPECT_EQ(s.state.first_text.substr(0, 9), "999999e37");
  type("\b\b\b\b\r");
  EXPECT_EQ(s.state.focus_field, 20);
  type("\b");
  EXPECT_EQ(beeps, 1);
  type("-\r");
  EXPECT_EQ(s.state.focus_field, 20);
  type("1\r");
  EXPECT_EQ(s.buffer.points[0], (editor_point{99999.0f, -1.0f}));
}

}  // namespace
}  // namespace hf::geometry
