// The labels command: its option table, the options with arguments and their
// refusals, the free-edge and free-face pictures, and the exploded picture.
#include "merge/labels/labels_command.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../commands/merge_command_fixture.h"
#include "../../run/input/command_text_fixture.h"

namespace hf::merge {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::text_input;

// A typed (or file) line read up to its first keyword, as the loop leaves it
// before the ladder runs labels.
struct labels_run {
  // Appends the line end, so tests pass the bare text. The keyword is consumed here because the
  // command expects the reading position to be just behind it.
  explicit labels_run(const std::string& line, text_input input = text_input::typed) : run(line + "\n", input) {
    keyword = run.next_keyword();
  }
  merge_command_result labels() { return run_labels_command(run.ctx(), words, finders); }
  int32_t code() { return run.ctx().phase.picture.merge_picture_code; }
  int32_t redraw() { return run.ctx().phase.merge_redraw_flag; }
  // Reads the next keyword, padded with blanks to eight characters. Tests use it to see how much
  // of the line the command has consumed.
  std::string next() { return run.next_keyword(); }

  merge_command_run run;
  std::string keyword;
  // Starts with default values; tests preset single words to tell a value that was kept from one
  // that was written.
  label_picture_words words;
  // The searches for free edges and faces are replaceable functions, so tests can give any count
  // without building a mesh.
  free_boundary_finders finders;
};

TEST(LabelsCommand, PlainOptionsChooseTheirCodeAndAskForARedraw) {
  // A 7 in the expected flags means that the option must leave that flag alone; the ijk options
  // write all three.
  struct option_case {
    const char* option;
    int32_t code;
    std::array<int32_t, 3> index_flags;  // the flags after the command (7 7 7 before)
  };
  const option_case cases[] = {
      {"nodes", 23, {7, 7, 7}}, {"1d", 24, {7, 7, 7}},    {"2d", 25, {7, 7, 7}},    {"3d", 26, {7, 7, 7}},
      {"ijk1", 28, {0, 0, 1}},  {"ijk2", 29, {1, 0, 1}},  {"ijk4", 31, {0, 0, 0}},  {"2q", 32, {7, 7, 7}},
      {"3q", 30, {7, 7, 7}},    {"sdpt", 48, {7, 7, 7}},  {"sd", 47, {7, 7, 7}},    {"crv", 51, {7, 7, 7}},
      {"se", 49, {7, 7, 7}},    {"sdedge", 49, {7, 7, 7}}, {"crvpt", 53, {7, 7, 7}}, {"parts", 57, {7, 7, 7}},
      {"off", 0, {7, 7, 7}},
  };
  for (const option_case& c : cases) {
    SCOPED_TRACE(c.option);
    labels_run r(std::string("la ") + c.option + " next");
    r.words.label_index_flags = {7, 7, 7};
    // 99 is not the code of any row, so each option has to write its own, including off, which
    // must store 0.
    r.run.ctx().phase.picture.merge_picture_code = 99;
    EXPECT_EQ(r.labels(), merge_command_result::taken);
    EXPECT_EQ(r.code(), c.code);
    EXPECT_EQ(r.redraw(), 1);
    EXPECT_EQ(r.words.label_index_flags, c.index_flags);
    EXPECT_EQ(r.next(), "next    ");  // the option took no argument
  }
}

// The command changes the input line itself, and just its first word: the option behind it stays
// in lower case.
TEST(LabelsCommand, KeywordIsUpperCasedInTheLineForThePictureFilter) {
  labels_run r("labels nodes");
  (void)r.labels();
  const auto& line = r.run.rc().io.input.line;
  // Thirteen characters cover the six of the keyword, a blank, the five of the option and the
  // blank after it.
  EXPECT_EQ(std::string(line.begin(), line.begin() + 13), "LABELS nodes ");
}

TEST(LabelsCommand, UnknownOptionIsAnErrorThatKeepsTheCode) {
  // An option is compared whole: a prefix of one is no option.
  for (const char* option : {"node", "fredge", "xyz"}) {
    SCOPED_TRACE(option);
    labels_run r(std::string("la ") + option + " next");
    // A valid earlier choice is set, so the test can tell that a refused option neither clears nor
    // replaces it.
    r.run.ctx().phase.picture.merge_picture_code = 23;
    captured_output out;
    EXPECT_EQ(r.labels(), merge_command_result::taken);
    EXPECT_NE(out.text().find(" error - illegal label type"), std::string::npos);
    EXPECT_EQ(r.code(), 23);
    EXPECT_EQ(r.redraw(), 0);
    EXPECT_EQ(r.run.rc().io.input.next_column, 81);  // the typed line is dropped
  }
}

TEST(LabelsCommand, NodeSetOptionsStoreTheNameAndRange) {
  // The name is stored in lower case and filled with blanks to eight characters, so Wall becomes
  // wall and four blanks.
  labels_run a("la nodeset Wall");
  EXPECT_EQ(a.labels(), merge_command_result::taken);
  EXPECT_EQ(a.code(), 60);
  EXPECT_EQ(a.words.label_node_set_name, "wall    ");

  // The range may start at 0, the lowest number accepted; a negative one is refused, as the next
  // test shows.
  labels_run b("la onset inner 0 12");
  (void)b.labels();
  EXPECT_EQ(b.code(), 68);
  EXPECT_EQ(b.words.label_node_set_name, "inner   ");
  EXPECT_EQ(b.words.picture_range_first, 0);
  EXPECT_EQ(b.words.picture_range_last, 12);
  EXPECT_EQ(b.redraw(), 1);
}

TEST(LabelsCommand, OnsetWithANegativeNumberRedrawsTheEarlierChoice) {
  // The negative number stands once in the first and once in the second place. In the second row
  // the 3 is valid by itself and still must not be stored, so both numbers are checked before the
  // name or the range is changed.
  for (const char* numbers : {"-1 4", "3 -4"}) {
    SCOPED_TRACE(numbers);
    labels_run r(std::string("la onset other ") + numbers);
    r.run.ctx().phase.picture.merge_picture_code = 68;
    r.words.label_node_set_name = "first   ";
    r.words.picture_range_first = 2;
    r.words.picture_range_last = 5;
    captured_output out;
    (void)r.labels();
    EXPECT_NE(out.text().find(" error - node sequence number must be non-negative"), std::string::npos);
    EXPECT_NE(out.text().find('^'), std::string::npos);  // the input error's caret
    EXPECT_EQ(r.code(), 68);
    // Unlike an unknown option, this refusal still asks for a redraw, which shows the earlier set
    // again with its old range.
    EXPECT_EQ(r.redraw(), 1);
    EXPECT_EQ(r.words.label_node_set_name, "first   ");
    EXPECT_EQ(r.words.picture_range_first, 2);
    EXPECT_EQ(r.words.picture_range_last, 5);
  }
}

TEST(LabelsCommand, TolTakesPartNumbersFromZeroToThePartCount) {
  struct tol_case {
    const char* numbers;
    const char* warning;  // nullptr: accepted
    const char* next;     // the keyword read after the command (typed)
  };
  // The rows also show when the reading stops. Both numbers of 2 4 are read before the 4 is
  // refused, so next follows. With -1 2 and 4 1 the first number is refused at once, and the
  // second stays on the line to be read as a keyword.
  const tol_case cases[] = {
      {"0 3", nullptr, "next    "},
      {"2 4", " warning - part number too large - no action taken", "next    "},
      {"-1 2", " warning - illegal part number - no action taken", "2       "},
      {"4 1", " warning - part number too large - no action taken", "1       "},
  };
  for (const tol_case& c : cases) {
    SCOPED_TRACE(c.numbers);
    labels_run r(std::string("la tol ") + c.numbers + " next");
    // With three parts the valid numbers are 0 to 3, so the first row uses both ends of the range
    // and 4 is the first one too large.
    r.run.set_parts(3);
    r.run.ctx().phase.picture.merge_picture_code = 23;
    // 8 and 9 lie outside the valid range, so a range left alone cannot be mistaken for one that
    // was stored.
    r.words.picture_range_first = 8;
    r.words.picture_range_last = 9;
    captured_output out;
    (void)r.labels();
    if (c.warning == nullptr) {
      EXPECT_EQ(r.code(), 33);
      EXPECT_EQ(r.words.picture_range_first, 0);
      EXPECT_EQ(r.words.picture_range_last, 3);
      EXPECT_EQ(r.redraw(), 1);
    } else {
      EXPECT_NE(out.text().find(c.warning), std::string::npos);
      EXPECT_EQ(out.text().find('^'), std::string::npos);  // typed: no input error
      EXPECT_EQ(r.code(), 23);
      EXPECT_EQ(r.words.picture_range_first, 8);
      EXPECT_EQ(r.words.picture_range_last, 9);
      // Nothing was chosen, so no redraw is asked for, in contrast to a refused onset.
      EXPECT_EQ(r.redraw(), 0);
    }
    EXPECT_EQ(r.next(), c.next);
  }
}

// The same refusal that is just a warning for a typed line also becomes an input error in a
// command file: the line number is reported and the run ends.
TEST(LabelsCommand, TolRefusedInACommandFileEndsTheRun) {
  labels_run r("la tol 1 9", text_input::file);
  // With two parts the 1 is valid and the 9 is not, so the pair fails on its second number.
  r.run.set_parts(2);
  captured_output out;
  (void)r.labels();
  EXPECT_NE(out.text().find(" warning - part number too large - no action taken"), std::string::npos);
  EXPECT_NE(out.text().find(" This error was found on line number"), std::string::npos);
  EXPECT_TRUE(r.run.rc().io.run_ended);
  EXPECT_EQ(r.words.picture_range_first, 0);  // nothing of the refused pair is kept
}

TEST(LabelsCommand, SizeSetsTheTokenScaleAndKeepsTheCode) {
  struct size_case {
    const char* factor;
    float stored;  // the factor afterwards (1.0 before)
    int32_t redraw;
  };
  // The factor must be greater than zero. Zero is refused like a negative number, and the old
  // factor 1.0 then stays.
  const size_case cases[] = {{"2.5", 2.5f, 1}, {"0", 1.0f, 0}, {"-3", 1.0f, 0}};
  for (const size_case& c : cases) {
    SCOPED_TRACE(c.factor);
    labels_run r(std::string("la size ") + c.factor);
    r.run.ctx().phase.picture.merge_picture_code = 26;
    r.run.ctx().phase.picture.token_scale_factor = 1.0f;
    captured_output out;
    (void)r.labels();
    EXPECT_EQ(r.run.ctx().phase.picture.token_scale_factor, c.stored);
    // The size changes how the labels are drawn, not which ones, so the code stays 26 whether the
    // factor is taken or refused.
    EXPECT_EQ(r.code(), 26);
    EXPECT_EQ(r.redraw(), c.redraw);
    // The error is expected in exactly the rows without a redraw, so the redraw column serves for
    // both checks.
    EXPECT_EQ(out.text().find(" error - illegal token scale factor") != std::string::npos, c.redraw == 0);
  }
}

TEST(LabelsCommand, AbandonedArgumentKeepsTheRedrawAndTheChoice) {
  // The escape comes in place of the second number, when the name and the first number have been
  // read already.
  labels_run r("la onset wall 1 escape", text_input::typed);
  r.run.ctx().phase.picture.merge_picture_code = 23;
  captured_output out;
  (void)r.labels();
  EXPECT_EQ(r.code(), 23);
  // The name still has its starting value of eight blanks: what was read is held back until all
  // arguments are complete.
  EXPECT_EQ(r.words.label_node_set_name, std::string(8, ' '));
  EXPECT_EQ(r.redraw(), 1);
}

TEST(LabelsCommand, FreeEdgesSelectTheirPictureEvenWhenThereAreNone) {
  // A count of zero is no failure here. The edge picture is chosen all the same, whereas the face
  // option keeps the previous picture when it finds none.
  for (const int32_t found : {0, 5}) {
    SCOPED_TRACE(found);
    labels_run r("la fredges");
    int calls = 0;
    r.finders.find_free_edges = [&](merge_context&, int32_t& count) {
      ++calls;
      count = found;
    };
    // Counts left by other pictures must be cleared when the edges are chosen, so that one kind of
    // item is counted at a time.
    r.words.free_face_count = 3;
    r.words.interface_item_count = 4;
    (void)r.labels();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.code(), 64);
    EXPECT_EQ(r.words.free_edge_count, found);
    EXPECT_EQ(r.words.free_face_count, 0);
    EXPECT_EQ(r.words.interface_item_count, 0);
    EXPECT_EQ(r.redraw(), 1);
  }
}

TEST(LabelsCommand, FreeFacesGrowThePictureItemsBeforeTheyAreStored) {
  labels_run r("la fraces");
  std::vector<int> modes;
  int32_t length_at_fill = 0;
  r.finders.find_free_faces = [&](merge_context& mc, int mode, int32_t& count) {
    modes.push_back(mode);
    // The length is noted during the storing call itself; reading it after the command could not
    // show that the space was there in time.
    if (mode == 1) length_at_fill = mc.rc.ws.get_ws_array_length(run::ws_slot::picture_items);
    count = 3;
  };
  r.words.free_edge_count = 6;
  r.words.interface_item_count = 2;
  (void)r.labels();
  EXPECT_EQ(modes, (std::vector<int>{0, 1}));
  // Three faces at four words each make 12.
  EXPECT_EQ(length_at_fill, 12);
  EXPECT_EQ(r.code(), 66);
  EXPECT_EQ(r.words.free_face_count, 3);
  EXPECT_EQ(r.words.free_edge_count, 0);
  EXPECT_EQ(r.words.interface_item_count, 0);
}

TEST(LabelsCommand, NoFreeFaceWarnsAndKeepsThePreviousPicture) {
  labels_run r("la fraces");
  int calls = 0;
  // A count of zero in the first call must stop the command before the storing call, so one call
  // is expected in all.
  r.finders.find_free_faces = [&](merge_context&, int, int32_t& count) {
    ++calls;
    count = 0;
  };
  // The earlier picture is one of free edges with six items; both its code and its count must
  // survive, because the picture is redrawn from them.
  r.run.ctx().phase.picture.merge_picture_code = 64;
  r.words.free_edge_count = 6;
  captured_output out;
  (void)r.labels();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(out.text().find(" warning - no free faces"), std::string::npos);
  EXPECT_EQ(r.code(), 64);
  EXPECT_EQ(r.words.free_edge_count, 6);
  EXPECT_EQ(r.words.free_face_count, 0);
  // The redraw is asked for even though nothing new was found.
  EXPECT_EQ(r.redraw(), 1);
  // The slot was not enlarged, because the space is requested after a count above zero.
  EXPECT_EQ(r.run.rc().ws.get_ws_array_length(run::ws_slot::picture_items), 0);
}

TEST(LabelsCommand, FreeBoundaryOptionWithoutItsSearchIsRefused) {
  for (const char* option : {"fredges", "fraces"}) {
    SCOPED_TRACE(option);
    labels_run r(std::string("la ") + option);
    // Either search may be missing. The command has to notice that before calling it, and then
    // refuse without touching the picture code.
    r.finders.find_free_edges = nullptr;
    r.finders.find_free_faces = nullptr;
    r.run.ctx().phase.picture.merge_picture_code = 23;
    captured_output out;
    (void)r.labels();
    EXPECT_NE(out.text().find(" is not available in this version"), std::string::npos);
    EXPECT_EQ(r.code(), 23);
    EXPECT_EQ(r.redraw(), 0);
  }
}

TEST(ExplodedPicture, SelectsCodeThirtySixAndReadsNothing) {
  labels_run r("exp next");
  // Returns a result of its own, taken_redraw, where the labels command returns taken; the redraw
  // flag is set as well.
  EXPECT_EQ(select_exploded_picture(r.run.ctx()), merge_command_result::taken_redraw);
  EXPECT_EQ(r.code(), 36);
  EXPECT_EQ(r.redraw(), 1);
  EXPECT_EQ(r.next(), "next    ");
}

}  // namespace
}  // namespace hf::merge
