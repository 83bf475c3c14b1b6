// The part-phase picture settings and display lists: the messages of
// refused words and numbers, which of them are input errors, the thickness
// kept after a refused value, the label option dropping a pending redraw,
// the part, surface and curve display words and the PostScript family name.
#include "graphics/partview/part_picture_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "geometry/curves_3d/curve_3d_table.h"
#include "part_command_fixture.h"
#include "run/settings/picture_setting_words.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

using part_command_testing::part_command_run;

struct message_case {
  const char* commands;
  const char* message;
  int32_t errors, warnings;
};

// None of these ends the run: they are messages, not input errors.
TEST(PartPictureSettings, RefusedWordsAreReported) {
  const message_case cases[] = {
      {"set mesh black\n", " warning - illegal color - no action taken", 0, 1},
      {"set bogus\n", " warning - illegal set option - no action taken", 0, 1},
      {"set thick 12\n", " error - line thickness cannot exceed 10.0", 1, 0},
      {"set thick -1\n", " error - line thickness must be non-negative", 1, 0},
      {"sdint maybe\n", " error - illegal surface interiors option", 1, 0},
      {"set tv bogus\n", " error - illegal default graphics option bogus", 1, 0},
      {"dsd 0\n", " error - surface definition number must br positive", 1, 0},
      {"dsd 5\n", " error - surface definition number too large", 1, 0},
  };
  for (const message_case& c : cases) {
    SCOPED_TRACE(c.commands);
    part_command_run r(c.commands);
    r.state.surface_count = [] { return 4; };
    r.rc().settings.picture_line_thickness = 2.5f;
    r.rc().settings.set_graphics_parameter(1, 3);
    const std::string out = r.run_commands();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(r.rc().io.messages.error_count, c.errors);
    EXPECT_EQ(r.rc().io.messages.warning_count, c.warnings);
    EXPECT_FALSE(r.rc().io.run_ended);
    EXPECT_EQ(r.change_word(), 0);
    // The thickness and colour as they were.
    EXPECT_EQ(r.rc().settings.picture_line_thickness, 2.5f);
    EXPECT_EQ(r.rc().settings.get_graphics_parameter(1), 3);
  }
}

TEST(PartPictureSettings, AcceptedSettings) {
  part_command_run r("set tax red set thick 0.5 set tv disp sdint off labels sdedge\n");
  r.run_commands();
  EXPECT_EQ(r.rc().settings.get_graphics_parameter(6), 2);
  EXPECT_EQ(r.rc().settings.picture_line_thickness, 0.5f);
  EXPECT_EQ(std::string(r.rc().io.default_picture_word.data(), 8), "disp    ");
  EXPECT_EQ(r.state.surface_interiors_off, 1);
  EXPECT_EQ(r.state.label_option, 49);
  EXPECT_EQ(r.change_word(), 2);  // the content change is added once

  part_command_run bad("set tv bogus\n");
  bad.run_commands();
  EXPECT_EQ(std::string(bad.rc().io.default_picture_word.data(), 8), "none    ");
}

// An unknown label option drops the redraw asked for before it on the line
// and, from a command file, ends the run.
TEST(PartPictureSettings, IllegalLabelOptionEndsTheFile) {
  part_command_run r("rx 30 labels bogus\n");
  const std::string out = r.run_commands();
  EXPECT_NE(out.find(" error - illegal label option"), std::string::npos) << out;
  EXPECT_EQ(r.change_word(), 0);
  EXPECT_TRUE(r.rc().io.run_ended);
  EXPECT_NE(r.view().view_rotation, identity_matrix);  // the view stays rotated
}

TEST(PartDisplayLists, PartsShownAndRefused) {
  part_command_run r("rp 0 p ap 0\n");
  r.run_commands();
  EXPECT_EQ(r.state.part_shown_flag, 1);
  EXPECT_EQ(run::part_range_record(r.rc().ws, 1)[run::part_display_word - 1], 1);
  EXPECT_EQ(r.change_word(), 2);

  part_command_run hidden("rp 0\n");
  hidden.run_commands();
  EXPECT_EQ(hidden.state.part_shown_flag, 0);

  part_command_run big("ap 3\n");
  ASSERT_TRUE(big.rc().ws.resize_ws_array(run::ws_slot::part_ranges, 2 * run::part_range_words));
  big.rc().state.set_state_word(run::state_word::parts_started, 2);
  const std::string out = big.run_commands();
  EXPECT_NE(out.find(" warning - part number too large - no action taken"), std::string::npos) << out;
  EXPECT_TRUE(big.rc().io.run_ended);
}

TEST(PartDisplayLists, CurveNumberOutOfRangeEndsTheFile) {
  part_command_run r("dcd 3\n");
  ASSERT_EQ(geometry::curve3d_count(r.rc().ws), 0);
  const std::string out = r.run_commands();
  EXPECT_NE(out.find(" error - 3D curve number out of range"), std::string::npos) << out;
  EXPECT_TRUE(r.rc().io.run_ended);
  EXPECT_EQ(r.change_word(), 0);
}

// Surfaces 1, 2 and 4 are defined (type 1, shown), 3 is not: "dsd 2" hides
// 1 and 4 and shows 2 (word 2 until the extent builds its display mesh);
// the extent is computed again for dsd and asd, not for rsd.
TEST(PartDisplayLists, SurfaceWordsAndTheExtent) {
  part_command_run r("dsd 2 asd 1 rsd 4 asd 4\n");
  std::span<int32_t> table = r.rc().ws.array(run::ws_slot::surface_table);
  for (int s : {0, 1, 3}) {
    table[static_cast<std::size_t>(5 * s)] = 1;
    table[static_cast<std::size_t>(5 * s + 1)] = 1;
  }
  r.state.surface_count = [] { return 4; };
  int fits = 0;
  r.state.compute_surface_view_extent = [&](int32_t mode) {
    EXPECT_EQ(mode, 0);
    ++fits;
    return run::extent_box{};
  };
  r.run_commands();
  table = r.rc().ws.array(run::ws_slot::surface_table);
  EXPECT_EQ(table[1], 2);   // shown again by asd after dsd hid it
  EXPECT_EQ(table[6], 2);   // dsd
  EXPECT_EQ(table[16], 2);  // rsd hid it, asd showed it
  EXPECT_EQ(fits, 3);
  EXPECT_EQ(r.change_word(), 2);
}

struct family_case {
  std::string word;
  const char* name;  // the used part of the family name afterwards
  int32_t length, counter;
};

TEST(PostscriptFamily, NameOffAndOn) {
  run::postscript_picture_state ps;
  ps.family_counter = 7;
  const family_case cases[] = {
      {"pf", "pf", 2, 0},
      {"off", "none", 4, 0},
      {"on", "pf", 2, 0},
      {" lead", "none", 4, 0},
      {std::string(80, 'a'), "", 77, 0},
  };
  for (const family_case& c : cases) {
    SCOPED_TRACE(c.word);
    if (c.word == "off") ps.family_counter = 5;
    run::set_postscript_family_name(ps, c.word);
    EXPECT_EQ(ps.name_length, c.length);
    if (*c.name != '\0') {
      EXPECT_EQ(std::string(ps.family_name.data(), std::string(c.name).size()), c.name);
    }
    if (c.word != "off") {
      EXPECT_EQ(ps.family_counter, c.counter);
    }
  }
  // "off" keeps the counter; "on" restarts it.
  run::set_postscript_family_name(ps, "pf");
  ps.family_counter = 3;
  run::set_postscript_family_name(ps, "off");
  EXPECT_EQ(ps.family_counter, 3);
  run::set_postscript_family_name(ps, "on");
  EXPECT_EQ(ps.family_counter, 0);
  EXPECT_EQ(ps.name_length, 2);
}

}  // namespace
}  // namespace hf::graphics
