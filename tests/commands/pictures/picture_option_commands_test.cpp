// Titles, captions and picture options: which title the pictures print,
// the switches and the redraw request word they leave, and the option
// errors.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../command_context_fixture.h"
#include "commands/pictures/picture_option_commands.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// Takes exactly length characters, blanks included, so the length must not exceed the size of the
// title array.
std::string text_of(const run::picture_title_text& t, int length) { return std::string(t.data(), length); }
// Drops the blanks that fill the end of the array but keeps leading ones, so a title stored with
// blanks in front would still fail a comparison.
std::string trimmed(const run::picture_title_text& t) {
  return text_of(t, run::trimmed_length(std::string_view(t.data(), t.size())));
}

// Runs the picture option commands of text, typed, one keyword at a time.
handled_code run_command(command_text_run& r, run::picture_options& options) {
  // Reads one keyword and calls its handler, so each call in a test uses up one command of the
  // text. Both "titl" and "title" lead to the title command.
  const std::string keyword = r.next_keyword();
  if (run::keyword_is(keyword, "titl") || run::keyword_is(keyword, "title")) {
    return title_command(r.cc(), options, keyword);
  }
  if (run::keyword_is(keyword, "caption")) return caption_command(r.cc(), options, keyword);
  if (run::keyword_is(keyword, "grid")) return grid_command(r.cc(), options, keyword);
  if (run::keyword_is(keyword, "triad")) return triad_command(r.cc(), options, keyword);
  // The box command is not given the options, so it has no way to change them through this call.
  if (run::keyword_is(keyword, "box")) return box_command(r.cc(), keyword);
  // ADD_FAILURE marks the test as failed but does not leave the function, so a value still has to
  // be returned.
  ADD_FAILURE() << "unexpected keyword " << keyword;
  return handled_code::not_taken;
}

TEST(PictureOptions, UpdateStepAddsTwoUnlessARedrawIsPending) {
  struct update_case {
    int32_t before, after;
  };
  // Two is added only while the bit of value 2 is clear: 4 becomes 6, but 6 stays 6. A second
  // request therefore changes nothing, and the other bits, as in 5 to 7, are kept.
  constexpr update_case cases[] = {{0, 2}, {1, 3}, {2, 2}, {3, 3}, {4, 6}, {5, 7}, {6, 6}};
  for (const update_case& c : cases) {
    SCOPED_TRACE(c.before);
    run::picture_options options;
    options.picture_update_word = c.before;
    options.request_picture_update();
    EXPECT_EQ(options.picture_update_word, c.after);
  }
}

TEST(PictureOptions, SecondTitleKeepsTheFirstCaption) {
  command_text_run r("title   First Run of the Day\ntitl Second\n", text_input::typed);
  run::picture_options options;
  EXPECT_EQ(run_command(r, options), handled_code::taken);
  EXPECT_EQ(trimmed(options.model_title), "First Run of the Day");  // case kept, leading blanks gone
  // The printed title carries its own length, here the 20 characters of the text without the
  // blanks in front.
  EXPECT_EQ(options.display_title_length, 20);
  EXPECT_EQ(run_command(r, options), handled_code::taken);
  EXPECT_EQ(trimmed(options.model_title), "Second");
  // The model title is replaced, but the printed title was already filled and stays with the first
  // one.
  EXPECT_EQ(text_of(options.display_title, options.display_title_length), "First Run of the Day");
  // Titles ask for no redraw, in contrast to a caption that is being printed.
  EXPECT_EQ(options.picture_update_word, 0);
}

// A title becomes the printed one only while the printed title has length 0. "A" fills it, the
// caption replaces it, "B" finds it taken, the empty caption sets the length back to 0, and so "C"
// gets in.
TEST(PictureOptions, CaptionReplacesTheTitleUntilItIsEmptied) {
  command_text_run r(
      "title A\n"
      "caption cap  Wing Box\n"
      "title B\n"
      "caption cap\n"
      "title C\n",
      text_input::typed);
  run::picture_options options;
  EXPECT_EQ(run_command(r, options), handled_code::taken);
  EXPECT_EQ(run_command(r, options), handled_code::picture_changed);
  // From the second column after "cap": the extra blank stays.
  EXPECT_EQ(text_of(options.display_title, options.display_title_length), " Wing Box");
  // Captions are printed by default, so the new text asks for a redraw: 0 becomes 2.
  EXPECT_EQ(options.picture_update_word, 2);
  EXPECT_EQ(run_command(r, options), handled_code::taken);
  EXPECT_EQ(text_of(options.display_title, options.display_title_length), " Wing Box");
  EXPECT_EQ(run_command(r, options), handled_code::picture_changed);
  // An empty caption does not bring back title "B"; nothing is printed until another title is
  // given.
  EXPECT_EQ(options.display_title_length, 0);
  EXPECT_EQ(run_command(r, options), handled_code::taken);
  EXPECT_EQ(text_of(options.display_title, options.display_title_length), "C");
}

TEST(PictureOptions, CaptionTextWhileNotPrintedAsksNoRedraw) {
  command_text_run r("caption off\ncaption cap Hidden\n", text_input::typed);
  run::picture_options options;
  // Starting from 4 shows that switching the caption off adds the redraw request and keeps the bit
  // already there, giving 6.
  options.picture_update_word = 4;
  EXPECT_EQ(run_command(r, options), handled_code::picture_changed);
  EXPECT_EQ(options.caption_flag, 0);
  EXPECT_EQ(options.picture_update_word, 6);
  // Back to 0, so that a request made by the caption text alone would show.
  options.picture_update_word = 0;
  // The command still returns picture_changed although the update word stays 0, so the return
  // value and the word must be checked separately.
  EXPECT_EQ(run_command(r, options), handled_code::picture_changed);
  EXPECT_EQ(text_of(options.display_title, options.display_title_length), "Hidden");
  EXPECT_EQ(options.picture_update_word, 0);
}

struct switch_case {
  std::string_view line;
  int32_t caption, grid, triad;  // the flags afterwards
  int32_t update_after;          // from an update word of 1
};

TEST(PictureOptions, SwitchesSetTheirFlagAndTheUpdateWord) {
  // The defaults are caption 1, grid 0 and triad 1, and each line must leave the two flags it does
  // not name at these values. "caption on" and "grid off" repeat a default and still turn 1 into
  // 3: the request does not depend on the flag really changing.
  constexpr switch_case cases[] = {
      {"caption off", 0, 0, 1, 3}, {"caption on", 1, 0, 1, 3}, {"grid on", 1, 1, 1, 3},
      {"grid off", 1, 0, 1, 3},    {"triad off", 1, 0, 0, 1},  {"triad on", 1, 0, 1, 1},
  };
  for (const switch_case& c : cases) {
    SCOPED_TRACE(c.line);
    command_text_run r(std::string(c.line) + "\n", text_input::typed);
    // Fresh options for each line, so no case depends on the switch set before it.
    run::picture_options options;
    options.picture_update_word = 1;
    EXPECT_EQ(run_command(r, options), handled_code::picture_changed);
    EXPECT_EQ(options.caption_flag, c.caption);
    EXPECT_EQ(options.grid_flag, c.grid);
    EXPECT_EQ(options.triad_flag, c.triad);
    EXPECT_EQ(options.picture_update_word, c.update_after);
  }
}

TEST(PictureOptions, TriadSetsTheUpdateWordToOneOverPendingBits) {
  command_text_run r("triad off\n", text_input::typed);
  run::picture_options options;
  // Seven has pending bits to lose. From 1, as in the table above, overwriting the word with 1
  // could not be told from leaving it alone.
  options.picture_update_word = 7;
  EXPECT_EQ(run_command(r, options), handled_code::picture_changed);
  EXPECT_EQ(options.picture_update_word, 1);
}

struct option_error_case {
  std::string_view line;
  std::string_view message;
};

TEST(PictureOptions, IllegalOptionsAreInputErrorsThatChangeNothing) {
  constexpr option_error_case cases[] = {
      {"caption show", " error - illegal caption option\n"},
      {"grid maybe", " error - illegal grid option\n"},
      {"triad yes", " error - illegal triad option\n"},
  };
  for (const option_error_case& c : cases) {
    SCOPED_TRACE(c.line);
    // Without text_input::typed the line counts as read from a command file, where an illegal
    // option ends the run.
    command_text_run r(std::string(c.line) + "\n");
    run::picture_options options;
    options.picture_update_word = 1;
    captured_output out;
    // An illegal option returns the same code as an accepted one, so a caller cannot tell them
    // apart by it; the message and the ended run show the error.
    EXPECT_EQ(run_command(r, options), handled_code::picture_changed);
    // Only the start of the output is compared, so whatever is printed after the message does not
    // matter here.
    EXPECT_EQ(out.text().substr(0, c.message.size()), c.message);
    EXPECT_TRUE(r.rc().io.run_ended);  // from a command file the run ends
    EXPECT_EQ(options.caption_flag, 1);
    EXPECT_EQ(options.grid_flag, 0);
    EXPECT_EQ(options.triad_flag, 1);
    EXPECT_EQ(options.picture_update_word, 1);
  }
}

TEST(PictureOptions, CancelledOptionEndsTheCommandAsTaken) {
  command_text_run r("grid escape\n", text_input::typed);
  run::picture_options options;
  // Escape in place of the option returns taken, not picture_changed, and leaves both the flag and
  // the update word as they were.
  EXPECT_EQ(run_command(r, options), handled_code::taken);
  EXPECT_EQ(options.grid_flag, 0);
  EXPECT_EQ(options.picture_update_word, 0);
}

TEST(PictureOptions, GridAndTriadMarkTheirKeywordAsAPictureCommand) {
  for (std::string_view keyword : {"grid", "triad"}) {
    SCOPED_TRACE(keyword);
    // The two blanks in front move the keyword to index 2 of the line. This shows that the mark is
    // made where the keyword stands and not at the start of the line.
    command_text_run r("  " + std::string(keyword) + " on\n", text_input::typed);
    run::picture_options options;
    const std::string read = r.next_keyword();
    const std::string upper = keyword == "grid" ? "GRID" : "TRIAD";
    EXPECT_EQ(keyword == "grid" ? grid_command(r.cc(), options, read) : triad_command(r.cc(), options, read),
              handled_code::picture_changed);
    const auto& line = r.rc().io.input.line;
    // The mark is the keyword rewritten in capitals inside the stored input line itself.
    EXPECT_EQ(std::string(line.data() + 2, upper.size()), upper);
  }
}

TEST(PictureOptions, BoxTakesTheRestOfItsLine) {
  command_text_run r("box grid on triad off\ntitle after box\n");
  run::picture_options options;
  EXPECT_EQ(run_command(r, options), handled_code::taken);
  // The next keyword comes from the second line, so "grid on triad off" was skipped and not run as
  // commands. The flags below keep their defaults for the same reason.
  EXPECT_EQ(r.next_keyword(), "title   ");
  EXPECT_EQ(options.grid_flag, 0);
  EXPECT_EQ(options.triad_flag, 1);
}

}  // namespace
}  // namespace hf::commands
