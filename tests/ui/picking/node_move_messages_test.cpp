// The shared texts of the pick commands: blank squeezing as the work-text
// squeeze does it, the 1P,E14.7 number form, and the refusal of a move in
// the command window.
#include "ui/picking/node_move_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "../headless_window_fixture.h"

namespace hf::ui {
namespace {

TEST(PickCommandTexts, SqueezeDropsLeadingBlanksAndKeepsOneOfEachRun) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},          {"   ", ""},           {"pn  12   1.5 ", "pn 12 1.5 "},
               {"  pb 1", "pb 1"}, {"a   b   ", "a b "}, {"x", "x"}};
  for (const auto& c : cases) EXPECT_EQ(squeeze_command_blanks(c.in), c.out) << "[" << c.in << "]";
}

TEST(PickCommandTexts, ScaledExponentFormFillsFourteenColumns) {
  EXPECT_EQ(scaled_exponent_real(1.5f), " 1.5000000E+00");
  EXPECT_EQ(scaled_exponent_real(-0.000244140625f), "-2.4414062E-04");  // 2^-12
  EXPECT_EQ(scaled_exponent_real(0.0f), " 0.0000000E+00");
  EXPECT_EQ(scaled_exponent_real(-3.4028235e38f).size(), 14u);
}

// A move refused while text stands typed at the prompt: the refusal's lines
// on their own, then the prompt with the typed text after it.
class NodeMoveRefusal : public test_support::HeadlessWindowTest {};

TEST_F(NodeMoveRefusal, TheTypedTextComesBackAfterThePrompt) {
  console_text_ring& r = wi_.console;
  r.windows_enabled = r.has_command_window = true;
  reset_console_text_ring(r);
  console_write_prompt(r, " merge>");
  console_write(r, "draw", 4, -1, -1);
  node_move_console_error(wi_, {" Error : first line", " second line"}, true);
  EXPECT_EQ(beeps_, 1);
  std::string open;
  for (int32_t p = console_line_start(r); p < r.console_fill; ++p) open.push_back(ring_char_at(r, p));
  EXPECT_EQ(open, " merge>draw");
  EXPECT_EQ(r.console_line_count, 4);  // the bare prompt, the two lines, the open line
}

}  // namespace
}  // namespace hf::ui
