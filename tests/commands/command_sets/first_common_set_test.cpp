// The first common command set: what each command stores, its refusals and
// what a failed read leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/command_sets/common_commands.h"
#include "expr/parameters.h"
#include "merge/picture_hooks.h"
#include "platform/draw/image_buffer.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// Offers the next keyword of the text to the first set.
handled_code offer(command_text_run& r) { return run_common_commands_a(r.cc(), r.next_keyword()); }

// Offers n keywords in turn; every one must be taken.
void offer_all(command_text_run& r, int n) {
  // Each keyword is read only when its turn comes, so words that a command leaves unread turn up
  // as the next keyword and fail there. The trace counts from 1, the place of the command in the
  // text.
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE("command " + std::to_string(i + 1));
    EXPECT_EQ(offer(r), handled_code::taken);
  }
}

// The stored name fills a fixed number of columns without a terminator; only the trailing blanks
// are cut, so "a b" comes back whole although its name_length is 1.
std::string text_of(const std::array<char, run::postscript_name_columns>& name) {
  return std::string(name.data(), static_cast<std::size_t>(run::trimmed_length({name.data(), name.size()})));
}

// Returns the word with its padding blanks; callers compare a trimmed length and a prefix.
std::string picture_word(command_text_run& r) {
  const auto& w = r.rc().io.default_picture_word;
  return std::string(w.data(), w.size());
}

TEST(CommonCommandsA, LeavesOtherKeywordsToTheLoop) {
  // "postscr" and "velocit" are one letter short of keywords the set takes, so a match on a mere
  // prefix would show here. A keyword that is not taken must also leave the run going, since
  // another set may still want it.
  for (std::string_view keyword : {"bogus", "block", "merge", "sd", "postscr", "velocit"}) {
    SCOPED_TRACE(keyword);
    command_text_run r(std::string(keyword) + "\n");
    EXPECT_EQ(offer(r), handled_code::not_taken);
    EXPECT_FALSE(r.rc().io.run_ended);
  }
}

struct postscript_case {
  std::string_view text;
  int commands;
  std::string_view family;
  int length;
  std::string_view saved;
};

TEST(CommonCommandsA, PostscriptSetsSwitchesAndRestoresTheFamily) {
  // One character more than the 77 columns used: the family name keeps all 78 while name_length
  // stops at 77. Both strings are named locals because the table holds only views of them.
  const std::string long_name(78, 'p');
  const std::string long_text = "postscri\n" + long_name + "\n";  // the name on a line of its own
  const postscript_case cases[] = {
      {"postscri MyPics\n", 1, "MyPics", 6, "none"},  // case kept
      {"postscri pics\npostscri off\n", 2, "none", 4, "pics"},
      {"postscri pics\npostscri off\npostscri on\n", 3, "pics", 4, "pics"},
      {"postscri on\n", 1, "none", 4, "none"},  // nothing switched off: the start name
      {long_text, 1, long_name, 77, "none"},   // 77 columns at most are used
      {"postscri \"a b\"\n", 1, "a b", 1, "none"},  // the length stops at the first blank
  };
  for (const postscript_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(c.text);
    r.settings().postscript.family_counter = 5;
    offer_all(r, c.commands);
    const run::postscript_picture_state& ps = r.settings().postscript;
    EXPECT_EQ(text_of(ps.family_name), c.family);
    // The length is checked apart from the text because the two can differ, as in the rows with
    // the long name and with the inner blank.
    EXPECT_EQ(ps.name_length, c.length);
    EXPECT_EQ(text_of(ps.saved_family_name), c.saved);
  }
}

TEST(CommonCommandsA, PostscriptOffKeepsTheFamilyCounter) {
  command_text_run r("postscri pics\npostscri off\n");
  // The commands are offered one at a time so that the counter can be moved to 3 between them;
  // otherwise a counter cleared by "off" could not be told from the 0 it already had.
  offer_all(r, 1);
  EXPECT_EQ(r.settings().postscript.family_counter, 0);
  r.settings().postscript.family_counter = 3;
  offer_all(r, 1);
  EXPECT_EQ(r.settings().postscript.family_counter, 3);
}

struct set_case {
  std::string_view text;
  std::string_view message;  // "": none
};

TEST(CommonCommandsA, SetChoosesTheDefaultPicture) {
  const set_case cases[] = {
      {"set tv draw\n", ""},
      {"set tv display\n", ""},
      {"set tv wire\n", " error - illegal default graphics option wire"},
  };
  for (const set_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_text_run r(c.text);
    captured_output out;
    offer_all(r, 1);
    // Cuts the option out of the command: "set tv draw" with its newline has 12 characters, so 12
    // - 8 = 4 are taken from index 7, which gives "draw". A refused option must leave "none".
    const std::string expected = c.message.empty() ? std::string(c.text.substr(7, c.text.size() - 8)) : "none";
    // The length is needed beside the prefix comparison below, which alone would also accept a
    // longer word starting with the same letters.
    EXPECT_EQ(run::trimmed_length(picture_word(r)), static_cast<int>(expected.size()));
    EXPECT_EQ(picture_word(r).substr(0, expected.size()), expected);
    // The refusal comes from a command file and so ends the run, yet the command itself still
    // counts as taken.
    EXPECT_EQ(r.rc().io.run_ended, !c.message.empty());
    if (!c.message.empty()) {
      EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos);
    }
  }
}

TEST(CommonCommandsA, SetColoursThePictureParts) {
  command_text_run r("set mesh red\nset tax yellow\nset marker white\n");
  offer_all(r, 3);
  // Parameters are numbered by picture part, here 1 for mesh, 6 for tax and 3 for marker, and hold
  // the colour number: red 2, yellow 7, white 1. Parameter 2, the grid, was not named and stays 0.
  EXPECT_EQ(r.settings().get_graphics_parameter(1), 2);
  EXPECT_EQ(r.settings().get_graphics_parameter(6), 7);
  EXPECT_EQ(r.settings().get_graphics_parameter(3), 1);
  EXPECT_EQ(r.settings().get_graphics_parameter(2), 0);
}

TEST(CommonCommandsA, SetRefusesUnknownColoursAndOptions) {
  const set_case cases[] = {
      {"set grid purple\n", " warning - illegal color - no action taken"},
      {"set frame red\n", " warning -  illegal set option - no action taken"},
  };
  for (const set_case& c : cases) {
    SCOPED_TRACE(c.text);
    // Typed input, so the run must go on after the warning. The merge phase's test further down
    // shows the same colour warning ending a run that reads a file.
    command_text_run r(c.text, text_input::typed);
    captured_output out;
    offer_all(r, 1);
    EXPECT_NE(out.text().find(std::string(c.message) + "\n"), std::string::npos);
    EXPECT_EQ(r.settings().get_graphics_parameter(2), 0);
    EXPECT_FALSE(r.rc().io.run_ended);
  }
}

struct thickness_case {
  std::string_view value;
  float stored;
  std::string_view message;  // "": accepted
};

TEST(CommonCommandsA, SetThickKeepsTheOldValueWhenRefused) {
  // Both limits belong to the allowed range: 10.0 and 0 are stored, 12.5 and -1 are refused.
  constexpr thickness_case cases[] = {
      {"10.0", 10.0f, ""},
      {"0", 0.0f, ""},
      {"12.5", 2.5f, " error - line thickness cannot exceed 10.0"},
      {"-1", 2.5f, " error - line thickness must be non-negative"},
  };
  for (const thickness_case& c : cases) {
    SCOPED_TRACE(c.value);
    // The first command supplies the 2.5 that a refused second one must leave in place.
    command_text_run r("set thick 2.5\nset thick " + std::string(c.value) + "\n");
    captured_output out;
    offer_all(r, 2);
    EXPECT_EQ(r.settings().picture_line_thickness, c.stored);
    EXPECT_EQ(r.rc().io.run_ended, !c.message.empty());
    if (!c.message.empty()) {
      EXPECT_NE(out.text().find(c.message), std::string::npos);
    }
  }
}

// The set command of the merge phase, with picture hooks that record the
// lighting setter calls.
struct merge_set_run {
  // The hook captures this and the command context keeps the address of hooks, so an object of
  // this type must stay where it was constructed; a copy or a move would leave both pointing at
  // the old one.
  explicit merge_set_run(std::string_view text, text_input input = text_input::file) : run(text, input) {
    hooks.set_lighting = [this](merge::lighting_setter s, const std::array<float, 3>& v, int32_t n) {
      calls.push_back({s, v, n});
    };
    run.cc().picture_hooks = &hooks;
  }
  // Reads "set" and runs the merge phase's options.
  void set() {
    // set_merge_picture_option reads on from the words after the keyword, so "set" has to be
    // consumed first. The comparison also shows that the option before took exactly its own words,
    // since a leftover word would appear here. Keywords come padded with blanks to eight columns.
    EXPECT_EQ(run.next_keyword(), "set     ");
    set_merge_picture_option(run.cc(), pictures);
  }
  struct call {
    merge::lighting_setter setter;
    std::array<float, 3> values;
    int32_t number;
    // Floats are compared exactly, and values a setter does not use must be zero for two calls to
    // match.
    bool operator==(const call&) const = default;
  };
  command_text_run run;
  merge::merge_picture_hooks hooks;
  merge::merge_picture_settings pictures;
  std::vector<call> calls;
};

TEST(CommonCommandsA, MergeSetOptionsAreNoSetOptionsElsewhere) {
  // These go through the ordinary set command, which must refuse them with its general warning;
  // only set_merge_picture_option knows them.
  for (const char* text : {"set pcolor 1 1 0 0\n", "set spow 4\n", "set preso 600\n"}) {
    SCOPED_TRACE(text);
    command_text_run r(text, text_input::typed);
    captured_output out;
    offer_all(r, 1);
    EXPECT_NE(out.text().find(" warning -  illegal set option - no action taken\n"), std::string::npos);
  }
}

TEST(CommonCommandsA, MergeSetPartColoursAreClampedOrCleared) {
  struct colour_case {
    const char* text;
    std::array<float, 3> stored;  // of part 2, 0.25 each before
    const char* message;          // "": accepted
  };
  // A component above 1 is cut to 1, so 2.0 becomes 1.0, but one negative component turns the
  // whole colour into three times -1. Part 0 and part 4 fall just outside the range of 1 to 3 set
  // up below.
  const colour_case cases[] = {
      {"set pcolor 2 2.0 0.5 0\n", {1.0f, 0.5f, 0.0f}, ""},
      {"set pcolor 2 -0.1 0.5 0.5\n", {-1.0f, -1.0f, -1.0f}, ""},
      {"set pcolor 0 1 1 1\n", {0.25f, 0.25f, 0.25f}, " error - part number must be positive"},
      {"set pcolor 4 1 1 1\n", {0.25f, 0.25f, 0.25f}, " warning - part number too large - no action taken"},
      {"set pcolor 2 0.5 0.5 x\n", {0.25f, 0.25f, 0.25f}, " error"},  // an abandoned colour stores nothing
  };
  for (const colour_case& c : cases) {
    SCOPED_TRACE(c.text);
    merge_set_run r(c.text);
    // With three parts started, part 4 is the first number that is too large.
    r.run.rc().state.set_state_word(run::state_word::parts_started, 3);
    // Part n is kept at index n - 1, so this is part 2. The value 0.25 differs from the results of
    // the accepted rows, which tells a stored colour from an untouched one.
    r.pictures.part_colours[1] = {0.25f, 0.25f, 0.25f};
    captured_output out;
    r.set();
    EXPECT_EQ(r.pictures.part_colours[1], c.stored);
    // Index 3 belongs to the refused part 4 and must still hold the -1 of a part without a colour.
    EXPECT_EQ(r.pictures.part_colours[3], (std::array<float, 3>{-1.0f, -1.0f, -1.0f}));
    // The "too large" row is only a warning, but it too ends the run here because the text is a
    // command file.
    EXPECT_EQ(r.run.rc().io.run_ended, *c.message != '\0');
    EXPECT_NE(out.text().find(c.message), std::string::npos);
  }
}

TEST(CommonCommandsA, MergeSetLightingPassesTheRulesToTheSetters) {
  using merge::lighting_setter;
  // The number that follows the three components of lcol and ldir is the light: "lcol 1.5 -0.2 0.5
  // 2" colours light 2.
  merge_set_run r(
      "set spow 0\nset spow 3\nset spow -5\nset spow 8\nset dcon -1\nset acon 0.25\nset scon 2\n"
      "set scol 2 0.5 -1\nset lcol 1.5 -0.2 0.5 2\nset ldir 0 3 0 1\n");
  for (int i = 0; i < 10; ++i) r.set();
  // The powers come out positive, even and at least 2: 0 gives 2, 3 gives 4, -5 gives 6 and 8
  // stays. Colours are cut to the range 0 to 1, so 2 0.5 -1 becomes 1 0.5 0. A constant is raised
  // to 0 when negative but has no upper limit of 1, as scon 2 shows, and a direction is passed
  // without being scaled to unit length.
  const std::vector<merge_set_run::call> calls = {
      {lighting_setter::specular_power, {}, 2},
      {lighting_setter::specular_power, {}, 4},
      {lighting_setter::specular_power, {}, 6},
      {lighting_setter::specular_power, {}, 8},
      {lighting_setter::light_intensity, {0.0f, 0.0f, 0.0f}, 0},
      {lighting_setter::ambient_constant, {0.25f, 0.0f, 0.0f}, 0},
      {lighting_setter::specular_constant, {2.0f, 0.0f, 0.0f}, 0},
      {lighting_setter::specular_colour, {1.0f, 0.5f, 0.0f}, 0},
      {lighting_setter::light_colour, {1.0f, 0.0f, 0.5f}, 2},
      {lighting_setter::light_direction, {0.0f, 3.0f, 0.0f}, 1},
  };
  // Comparing the whole list checks the number and the order of the calls as well as their values.
  EXPECT_EQ(r.calls, calls);
  EXPECT_FALSE(r.run.rc().io.run_ended);
}

TEST(CommonCommandsA, MergeSetLightingSaysSoWhenNothingChanges) {
  // Light 3 and light 0 lie on either side of the allowed 1 and 2; the middle command has a valid
  // light but a direction of zero length.
  merge_set_run r("set ldir 1 0 0 3\nset ldir 0 0 0 1\nset lcol 1 1 1 0\n");
  captured_output out;
  for (int i = 0; i < 3; ++i) r.set();
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(out.text(),
            " warning - light number must be 1 or 2 - no action taken\n"
            " warning - zero lighting direction - no action taken\n"
            " warning - light number must be 1 or 2 - no action taken\n");
  // These warnings let the run go on even from a command file, unlike the warning about a part
  // number that is too large.
  EXPECT_FALSE(r.run.rc().io.run_ended);
}

TEST(CommonCommandsA, MergeSetPrinterResolutionIsAMultipleOfFourFrom512) {
  struct resolution_case {
    const char* value;
    int32_t side;
  };
  // Values are rounded down to a multiple of four, 1023 to 4 x 255 = 1020, and raised to 512 when
  // smaller, which also covers negative input.
  constexpr resolution_case cases[] = {{"1023", 1020}, {"100", 512}, {"513", 512}, {"-2000", 512}, {"2048", 2048}};
  for (const resolution_case& c : cases) {
    SCOPED_TRACE(c.value);
    merge_set_run r(std::string("set preso ") + c.value + "\n");
    r.set();
    int32_t width = -1;
    int32_t height = -1;
    // Despite its name the call serves here to read the size back: both arguments go in as -1 and
    // return the current width and height.
    platform::draw::set_image_size(width, height);
    EXPECT_EQ(width, c.side);
    EXPECT_EQ(height, c.side);
  }
  // The image size is held by the drawing platform and not by the run, so without this the last
  // 2048 would carry over into later tests.
  platform::draw::reset_image_state();
}

TEST(CommonCommandsA, MergeSetTypedColourWarningKeepsTheLine) {
  // The second command on the same line shows that the warning drops only the refused one.
  merge_set_run typed("set mesh purple ; set grid red\n", text_input::typed);
  captured_output out;
  typed.set();
  EXPECT_NE(out.text().find(" warning - illegal color - no action taken\n"), std::string::npos);
  // The semicolon is read as a keyword of its own and must be taken here, because set() expects
  // "set" next.
  EXPECT_EQ(typed.run.next_keyword(), ";       ");
  typed.set();
  EXPECT_EQ(typed.run.settings().get_graphics_parameter(2), 2);
  EXPECT_EQ(typed.run.settings().get_graphics_parameter(1), 0);
  // From a command file the same warning ends the run.
  merge_set_run from_file("set mesh purple\n");
  from_file.set();
  EXPECT_TRUE(from_file.run.rc().io.run_ended);
}

TEST(CommonCommandsA, TemperatureAndPartModeAreDefaultsOfNewParts) {
  // The mode goes from interval to standard and back, so each abbreviation has to make a visible
  // change; the offers below are split to look at the mode after each step.
  command_text_run r("temp 300.5\npartmode interval\npartmode s\npartmode i\n");
  offer_all(r, 2);
  EXPECT_EQ(r.settings().global_temperature, 300.5f);
  EXPECT_EQ(r.settings().global_temperature_given, 1);
  EXPECT_EQ(r.settings().index_mode, run::part_index_mode::interval);
  offer_all(r, 1);
  EXPECT_EQ(r.settings().index_mode, run::part_index_mode::standard);
  offer_all(r, 1);
  EXPECT_EQ(r.settings().index_mode, run::part_index_mode::interval);
}

TEST(CommonCommandsA, IllegalPartModeIsAnInputError) {
  command_text_run r("partmode x\n");
  captured_output out;
  offer_all(r, 1);
  EXPECT_NE(out.text().find(" error - illegal part mode\n"), std::string::npos);
  EXPECT_TRUE(r.rc().io.run_ended);
  // The mode is still the one a run starts with, so the refusal stored nothing.
  EXPECT_EQ(r.settings().index_mode, run::part_index_mode::standard);
}

TEST(CommonCommandsA, VelocityIsRecordedForTheNextParts) {
  command_text_run r("velocity 1 2 3\n");
  offer_all(r, 1);
  const run::initial_velocity_block& b = r.settings().initial_velocity;
  // Two flags are kept: any_velocity says that such a command was met, record_flag that a complete
  // velocity was stored. The failing commands below set only the first.
  EXPECT_EQ(b.any_velocity, 1);
  EXPECT_EQ(b.record_flag, 1);
  EXPECT_EQ(b.velocity, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
}

TEST(CommonCommandsA, FailedVelocityKeepsOnlyTheAnyVelocityFlag) {
  // The 1 is readable and only the second number fails, so a command that stored each component as
  // it was read would leave 1 0 0 behind.
  command_text_run r("velo 1 x 3\n", text_input::typed);
  captured_output out;
  offer_all(r, 1);
  const run::initial_velocity_block& b = r.settings().initial_velocity;
  EXPECT_EQ(b.any_velocity, 1);
  EXPECT_EQ(b.record_flag, 0);
  EXPECT_EQ(b.velocity, (std::array<float, 3>{}));
}

TEST(CommonCommandsA, RotationStoresTheUnitAxis) {
  command_text_run r("rota 1 2 3 0 0 2\n");
  offer_all(r, 1);
  const run::initial_velocity_block& b = r.settings().initial_velocity;
  EXPECT_EQ(b.rotation_centre, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
  // The axis 0 0 2 has length 2 and is divided by it; the centre is stored just as given.
  EXPECT_EQ(b.rotation_axis, (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(b.record_flag, 1);
}

TEST(CommonCommandsA, RotationAboutAZeroAxisIsRefused) {
  command_text_run r("rotation 1 2 3 0 0 0\n");
  captured_output out;
  offer_all(r, 1);
  EXPECT_NE(out.text().find(" error - axis of rotation is zero\n"), std::string::npos);
  const run::initial_velocity_block& b = r.settings().initial_velocity;
  EXPECT_EQ(b.any_velocity, 1);
  EXPECT_EQ(b.record_flag, 0);
  // The centre 1 2 3 was valid in itself, but nothing is stored until the axis has passed its
  // check.
  EXPECT_EQ(b.rotation_centre, (std::array<float, 3>{}));
}

TEST(CommonCommandsA, PartToleranceGoesIntoThePartRecord) {
  command_text_run r("ptol 3 0.25\n");
  offer_all(r, 1);
  const run::work_space& ws = r.rc().ws;
  // The tables grow to hold the part named, even though no part has been made: 75 is 3 x 25 words
  // of values, and 93 is 3 x 31 words of ranges.
  EXPECT_GE(ws.get_ws_array_length(run::ws_slot::part_ranges), 93);
  EXPECT_GE(ws.get_ws_array_length(run::ws_slot::part_values), 75);
  // Part 3 starts after two records of 25 words and the tolerance is at offset 8 within the
  // record, so it lies 2 x 25 + 8 = 58 words from the start of the array.
  EXPECT_EQ(ws.real_word(ws.get_ws_array_offset(run::ws_slot::part_values) + 2 * 25 + 8), 0.25f);
}

TEST(CommonCommandsA, PartNumbersBelowOneAreRefused) {
  for (std::string_view text : {"ptol 0 0.1\n", "bptol 0 1 0.1\n", "bptol 1 -2 0.1\n"}) {
    SCOPED_TRACE(text);
    command_text_run r(text);
    // Taken before the command, to show that a refused number does not make the table grow. For
    // bptol each of the two part numbers is tried.
    const int32_t values = r.rc().ws.get_ws_array_length(run::ws_slot::part_values);
    captured_output out;
    offer_all(r, 1);
    EXPECT_NE(out.text().find(" error - part number must be positive\n"), std::string::npos);
    EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::part_values), values);
    EXPECT_EQ(r.settings().pair_tolerances.count, 0);
  }
}

TEST(CommonCommandsA, PairToleranceGivenAgainReplacesTheEntry) {
  // The third command names the first pair in reverse. A pair matches in either order, so it
  // overwrites entry 0, with the part numbers as now given, and the count stays 2.
  command_text_run r("bptol 1 3 0.1\nbptol 2 5 0.2\nbptol 3 1 0.3\n");
  offer_all(r, 3);
  const run::part_pair_tolerances& t = r.settings().pair_tolerances;
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.first_part[0], 3);
  EXPECT_EQ(t.second_part[0], 1);
  EXPECT_EQ(t.tolerance[0], 0.3f);
  EXPECT_EQ(t.tolerance[1], 0.2f);
}

TEST(CommonCommandsA, ThreeHundredAndFirstPairIsRefused) {
  std::string text;
  // The partner 1000 lies outside 1 to 301, so no pair repeats an earlier one and each command
  // needs an entry of its own.
  for (int p = 1; p <= 301; ++p) text += "bptol " + std::to_string(p) + " 1000 0.5\n";
  command_text_run r(text);
  // Entry 300 must still be accepted without ending the run; the 301st is offered separately to
  // catch its message alone.
  offer_all(r, 300);
  EXPECT_EQ(r.settings().pair_tolerances.count, 300);
  EXPECT_FALSE(r.rc().io.run_ended);
  captured_output out;
  offer_all(r, 1);
  EXPECT_NE(out.text().find(" error - exceeded maximum number of bptol commands\n"), std::string::npos);
  EXPECT_EQ(r.settings().pair_tolerances.count, 300);
  // The last entry still belongs to pair 300, so the refused command did not overwrite it.
  EXPECT_EQ(r.settings().pair_tolerances.first_part[299], 300);
}

TEST(CommonCommandsA, FailedPairToleranceLeavesTheCount) {
  // Both part numbers of the second command are readable and only its tolerance fails; the count
  // may go up only once the whole entry has been read.
  command_text_run r("bptol 1 2 0.5\nbptol 4 5 x\n", text_input::typed);
  captured_output out;
  offer_all(r, 2);
  EXPECT_EQ(r.settings().pair_tolerances.count, 1);
}

struct tolerance_case {
  std::string_view keyword;
  run::merge_tolerance_mode mode;
};

TEST(CommonCommandsA, ToleranceKeywordsChooseTheMergeMode) {
  constexpr tolerance_case cases[] = {
      {"t", run::merge_tolerance_mode::tolerance},        {"tole", run::merge_tolerance_mode::tolerance},
      {"tolerance", run::merge_tolerance_mode::tolerance}, {"tp", run::merge_tolerance_mode::tolerance_parts},
      {"st", run::merge_tolerance_mode::sliding},          {"stol", run::merge_tolerance_mode::sliding},
      {"stolerance", run::merge_tolerance_mode::sliding},  {"stp", run::merge_tolerance_mode::sliding_parts},
  };
  for (const tolerance_case& c : cases) {
    SCOPED_TRACE(c.keyword);
    // ztol follows each keyword to show that the zero tolerance is a value of its own and leaves
    // both the mode and the merge tolerance alone.
    command_text_run r(std::string(c.keyword) + " 0.01\nztol 1e-6\n");
    offer_all(r, 2);
    EXPECT_EQ(r.settings().tolerance_mode, c.mode);
    EXPECT_EQ(r.settings().merge_tolerance, 0.01f);
    EXPECT_EQ(r.settings().zero_tolerance, 1e-6f);
  }
}

TEST(CommonCommandsA, DefaultMaterialMustBePositive) {
  command_text_run r("mate 4\nmaterial 0\n");
  offer_all(r, 1);
  EXPECT_EQ(r.settings().default_material_number, 4);
  captured_output out;
  offer_all(r, 1);
  EXPECT_NE(out.text().find(" error - material number must be positive\n"), std::string::npos);
  // The 4 from the first command is what the refused 0 must leave.
  EXPECT_EQ(r.settings().default_material_number, 4);
}

struct exchange_case {
  std::string_view text;
  std::array<int32_t, 3> order;  // {1, 2, 3}: refused
  std::string_view message;
};

TEST(CommonCommandsA, ExchangeAndGlobalExchangeSetAnAxisOrder) {
  // Two indices are given and the third axis is the one left over: 3 1 leaves 2. When the second
  // index is wrong, the message names the first one, which it must not repeat; a wrong first index
  // gets the shorter message.
  constexpr exchange_case cases[] = {
      {"3 1", {3, 1, 2}, ""},
      {"2 3", {2, 3, 1}, ""},
      {"2 2", {1, 2, 3}, " error - index must be 1, 2, or 3 but not equal to 2\n"},
      {"1 4", {1, 2, 3}, " error - index must be 1, 2, or 3 but not equal to 1\n"},
      {"0 1", {1, 2, 3}, " error - index must be 1, 2, or 3\n"},
  };
  for (const exchange_case& c : cases) {
    for (std::string_view keyword : {"exch", "gexc"}) {
      SCOPED_TRACE(std::string(keyword) + " " + std::string(c.text));
      command_text_run r(std::string(keyword) + " " + std::string(c.text) + "\n");
      r.rc().state.set_up_for_run();
      captured_output out;
      offer_all(r, 1);
      const bool global = keyword == "gexc";
      const std::array<int32_t, 3> state_order{r.word(run::state_word::first_axis),
                                               r.word(run::state_word::second_axis),
                                               r.word(run::state_word::third_axis)};
      // The keywords share their rules but not their storage: exch writes the state words of the
      // run, gexc the axis order of the global scaling.
      EXPECT_EQ(global ? r.settings().scaling.axis_order : state_order, c.order);
      // The order the keyword does not own must stay at 1 2 3.
      EXPECT_EQ(global ? state_order : r.settings().scaling.axis_order, (std::array<int32_t, 3>{1, 2, 3}));
      if (!c.message.empty()) {
        EXPECT_NE(out.text().find(c.message), std::string::npos);
      }
    }
  }
}

TEST(CommonCommandsA, ScaleAndOffsetCommandsSetTheGlobalScaling) {
  // csca sets all three scales, and ysca after it replaces only the second, which gives 2 3 2. In
  // the opposite order the 3 would be lost.
  command_text_run r("csca 2\nysca 3\nzoff -1.5\nxoff 4\n");
  offer_all(r, 4);
  const run::global_scaling& g = r.settings().scaling;
  EXPECT_EQ(g.scale, (std::array<float, 3>{2.0f, 3.0f, 2.0f}));
  EXPECT_EQ(g.offset, (std::array<float, 3>{4.0f, 0.0f, -1.5f}));
}

float density_of(command_text_run& r, int m) {
  const run::work_space& ws = r.rc().ws;
  // Materials count from 1 with 175 words each and the density at offset 3, so material 7 has it
  // at 175 x 6 + 3 = 1053.
  return ws.real_word(ws.get_ws_array_offset(run::ws_slot::material_properties) + 175 * (m - 1) + 3);
}

TEST(CommonCommandsA, DensityGrowsTheMaterialTables) {
  command_text_run r("ro 7 2.5\nrho 3 7.8\n");
  // Material 7 lies above this count and has to extend the tables, while material 3 lies below it
  // and must not lower the count again.
  r.rc().counts.highest_material = 5;
  offer_all(r, 2);
  EXPECT_EQ(r.rc().counts.highest_material, 7);
  // Ten header words and 175 property words for each material, so seven materials need 70 and
  // 1225.
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_headers), 70);
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_properties), 1225);
  EXPECT_EQ(density_of(r, 7), 2.5f);
  EXPECT_EQ(density_of(r, 3), 7.8f);
}

// At the start of a run the tables are one word long although material 1
// counts as existing: its density must not be written past them.
TEST(CommonCommandsA, DensityOfMaterialOneAtTheStartOfARunHasRoom) {
  command_text_run r("ro 1 7.8\n");
  // The case exists only while the table is one word long, so the test stops here if the starting
  // length differs.
  ASSERT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_properties), 1);
  offer_all(r, 1);
  // The count does not change although the tables grow, so growth has to follow the table length
  // and not the count alone.
  EXPECT_EQ(r.rc().counts.highest_material, 1);
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_headers), 10);
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_properties), 175);
  EXPECT_EQ(density_of(r, 1), 7.8f);
}

TEST(CommonCommandsA, DensityOfMaterialZeroIsRefused) {
  command_text_run r("ro 0 1.0\n");
  captured_output out;
  offer_all(r, 1);
  EXPECT_NE(out.text().find(" error - material number must be positive\n"), std::string::npos);
  // Still the single word of the start: the number is refused before room is made.
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::material_properties), 1);
}

TEST(CommonCommandsA, ParameterCommandDefinesUntilTheSemicolon) {
  // The sum uses both parameters of the first command, so they must be in the table before the
  // second is evaluated: 1 + 2.5 = 3.5.
  command_text_run r("para a 1 b 2.5 ;\nparameter sum [%a+%b] ;\n");
  offer_all(r, 2);
  const expr::parameter_table& t = r.cc().expressions.parameters;
  // The entries are indexed below, so a wrong count stops the test here.
  ASSERT_EQ(t.count, 3);
  EXPECT_EQ(expr::name_string(t.entries[0].name).substr(0, 1), "a");
  EXPECT_EQ(t.entries[0].integer, 1);
  EXPECT_EQ(t.entries[1].real, 2.5f);
  EXPECT_EQ(t.entries[2].real, 3.5f);
  EXPECT_EQ(t.entries[2].kind[0], 'b');
  EXPECT_EQ(r.next_keyword().substr(0, 3), "end");  // the text is used up
}

struct calculator_case {
  std::string_view line;
  std::string_view shown;
};

TEST(CommonCommandsA, DeskCalculatorShowsTheValueAndTakesTheLine) {
  // The column before the first digit holds a blank or the minus sign, so positive and negative
  // values line up.
  constexpr calculator_case cases[] = {
      {"dc 2*3", " =  6.000000E+00\n"},
      {"dc -1/8", " = -1.250000E-01\n"},
      {"dc 1e30*1e3", " =  1.000000E+33\n"},
  };
  for (const calculator_case& c : cases) {
    SCOPED_TRACE(c.line);
    command_text_run r(std::string(c.line) + "\nmate 2\n");
    captured_output out;
    offer_all(r, 1);
    EXPECT_EQ(out.text(), c.shown);
    // One past the 80 columns of a line, which marks the line as used up and makes the next
    // keyword come from a new one.
    EXPECT_EQ(r.rc().io.input.next_column, 81);
    offer_all(r, 1);  // the next line is the next command
    EXPECT_EQ(r.settings().default_material_number, 2);
  }
}

TEST(CommonCommandsA, DeskCalculatorErrorsDoNotEndARun) {
  // The whole rest of the line is the expression: "mate 5" is part of it.
  for (std::string_view line : {"dc 2*", "dc (1+2", "dc", "dc 1/0", "dc 2 mate 5"}) {
    SCOPED_TRACE(line);
    command_text_run r(std::string(line) + "\n");
    captured_output out;
    offer_all(r, 1);
    // The text is a command file, where the input errors of other commands in this set end the
    // run; a failed calculation must not.
    EXPECT_FALSE(r.rc().io.run_ended);
    EXPECT_NE(out.text().find(" error - "), std::string::npos);
    // A failed expression must not show a value as well.
    EXPECT_EQ(out.text().find(" = "), std::string::npos);
    EXPECT_EQ(out.text().find("carot"), std::string::npos);  // no input-error report
  }
}

TEST(CommonCommandsA, TypedDeskCalculatorErrorShowsTheCaret) {
  command_text_run r("dc 2*\n", text_input::typed);
  captured_output out;
  offer_all(r, 1);
  // Typed input gets its line echoed with a caret below. Five blanks put the caret in column 6,
  // just after "dc 2*", where the operand should have followed.
  EXPECT_EQ(out.text(), "dc 2*\n     ^\n error - missing an operand in expression\n");
}

// "dc" in the last columns leaves no room for an expression.
TEST(CommonCommandsA, DeskCalculatorAtTheEndOfTheLineReportsAMissingOperand) {
  // After 78 blanks the keyword fills columns 79 and 80, so the expression would start at column
  // 81, beyond the line.
  command_text_run r(std::string(78, ' ') + "dc\n");
  captured_output out;
  offer_all(r, 1);
  EXPECT_EQ(out.text(), " error - missing an operand in expression\n");
  EXPECT_EQ(r.rc().io.input.col(81), ' ');
}

TEST(CommonCommandsA, FailedReadEndsTheCommandWithNothingChanged) {
  command_text_run r("temp x\n");
  captured_output out;
  offer_all(r, 1);
  // The given flag must stay 0, because with it set a temperature that was not read would count as
  // stated.
  EXPECT_EQ(r.settings().global_temperature_given, 0);
  EXPECT_TRUE(r.rc().io.run_ended);
}

TEST(CommonSettings, ResetForRunRestoresTheRunDefaults) {
  run::common_settings s;
  // Each field is moved off its run default first, since a reset that skipped a field could not be
  // noticed otherwise.
  s.index_mode = run::part_index_mode::interval;
  s.pair_tolerances.count = 4;
  s.default_material_number = 9;
  s.global_temperature_given = 1;
  s.scaling.axis_order = {3, 1, 2};
  s.merge_tolerance = 0.5f;
  s.picture_line_thickness = 2.0f;
  s.reset_for_run();
  EXPECT_EQ(s.index_mode, run::part_index_mode::standard);
  EXPECT_EQ(s.pair_tolerances.count, 0);
  EXPECT_EQ(s.default_material_number, 1);
  EXPECT_EQ(s.global_temperature_given, 0);
  EXPECT_EQ(s.scaling.axis_order, (std::array<int32_t, 3>{1, 2, 3}));
  EXPECT_EQ(s.merge_tolerance, 0.0f);
  EXPECT_EQ(s.picture_line_thickness, 2.0f);  // kept from run to run
}

TEST(CommonSettings, GraphicsParametersOutsideOneToSixAreIgnored) {
  run::common_settings s;
  // 0 and 7 are the nearest numbers outside the range. The comparison of the whole array below
  // shows that neither wrote into a neighbouring element, and that parameter 6 is the last one.
  s.set_graphics_parameter(0, 3);
  s.set_graphics_parameter(7, 3);
  s.set_graphics_parameter(6, 3);
  EXPECT_EQ(s.get_graphics_parameter(7), 0);
  EXPECT_EQ(s.get_graphics_parameter(6), 3);
  EXPECT_EQ(s.graphics_parameters, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 3}));
}

}  // namespace
}  // namespace hf::commands
