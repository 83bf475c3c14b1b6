// Perspective, explosion and surface-interior commands: the angle's range and
// messages, the exploded picture switched on and off with its offsets, and
// the surface-interior switch with its refusal.
#include "merge/picture_table/explosion_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "../../run/input/command_text_fixture.h"
#include "merge/merge_state.h"
#include "picture_table_fixture.h"

namespace hf::merge::explosion_commands_test {

using picture_table_testing::picture_table_run;
using run::testing_support::captured_output;

// The stored angle is compared exactly, with no tolerance. This works because the table and the
// run multiply by the same float factor, so 90 must give 90 * 0.017453292 to the last bit.
TEST(ExplosionCommands, AngleIsStoredInRadiansBelow180AndRefusedOtherwise) {
  struct angle_case {
    const char* degrees;
    float stored;          // radians
    const char* message;   // "": accepted
  };
  const angle_case cases[] = {
      {"0", 0.0f, ""},
      {"90", 90.0f * 0.017453292f, ""},
      {"179.99", 179.99f * 0.017453292f, ""},
      {"180", 0.5f, " error - angle of perspective  1.80000E+02 must be less than 180\n"},
      {"-5", 0.5f, " error - angle of perspective -5.00000E+00 must be non-negative\n"},
      {"1e6", 0.5f, " error - angle of perspective  1.00000E+06 must be less than 180\n"},
  };
  for (const angle_case& c : cases) {
    SCOPED_TRACE(c.degrees);
    picture_table_run r(std::string(c.degrees) + " next\n");
    r.run.rc().constants.degrees_to_radians = 0.017453292f;
    // The angle held beforehand, 0.5, equals none of the accepted results. A refused angle
    // therefore shows by leaving 0.5 in place, and an accepted one, even 0, by replacing it.
    r.view.perspective = 0.5f;
    merge_context mc = r.ctx();
    captured_output out;
    const merge_command_result result = set_perspective_angle(mc);
    EXPECT_EQ(r.view.perspective, c.stored);
    EXPECT_EQ(out.text(), c.message);
    EXPECT_EQ(result, *c.message == '\0' ? merge_command_result::taken_redraw : merge_command_result::taken);
    // No input error: the rest of the line is still read.
    EXPECT_FALSE(r.run.rc().io.run_ended);
    EXPECT_EQ(r.next(), "next    ");
  }
}

// Code 36 marks the picture as exploded and 0 as not. Switching off resets only the code, so the
// scale 2.5 is still held afterwards.
TEST(ExplosionCommands, ScaleSwitchesTheExplodedPictureOnAndExpoffOffKeepingTheScale) {
  picture_table_run r("2.5\n");
  merge_context mc = r.ctx();
  EXPECT_EQ(set_explode_scale(mc), merge_command_result::taken_redraw);
  EXPECT_EQ(mc.phase.picture.explode_scale, 2.5f);
  EXPECT_EQ(mc.phase.picture.merge_picture_code, 36);
  EXPECT_EQ(switch_explosion_off(mc), merge_command_result::taken_redraw);
  EXPECT_EQ(mc.phase.picture.merge_picture_code, 0);
  EXPECT_EQ(mc.phase.picture.explode_scale, 2.5f);
}

TEST(ExplosionCommands, IniexpClearsEveryOffsetWithoutARedraw) {
  // pexp moves part 2, mexp material 1; iniexp clears both, then the scale
  // shows the picture exploded again with no offsets.
  picture_table_run r("1 2 3\n2 ;\n;\n-1 0 0\n1 ;\n;\n");
  // Both commands read from this one text, so their calls must follow its order: the first three
  // lines give part 2 the offsets 1 2 3, the last three give material 1 the offsets -1 0 0.
  r.run.set_parts(2);
  r.run.set_materials(2);
  merge_context mc = r.ctx();
  EXPECT_EQ(explode_merged_parts(mc), merge_command_result::taken_redraw);
  EXPECT_EQ(explode_merged_materials(mc), merge_command_result::taken_redraw);
  EXPECT_EQ(mc.phase.picture.merge_picture_code, 36);
  // The three offsets lie in consecutive words, 20 to 22 for a part and 172 to 174 for a material.
  // The third part offset, 3, is thus in word 22, and the first material offset, -1, in word 172.
  EXPECT_EQ(r.run.part_real(2, 22), 3.0f);
  EXPECT_EQ(r.run.material_property(1, 172), -1.0f);
  EXPECT_EQ(clear_explode_offsets(mc), merge_command_result::taken);
  EXPECT_EQ(mc.phase.picture.merge_picture_code, 36);
  for (int w = 20; w <= 22; ++w) EXPECT_EQ(r.run.part_real(2, w), 0.0f);
  for (int w = 172; w <= 174; ++w) EXPECT_EQ(r.run.material_property(1, w), 0.0f);
}

TEST(ExplosionCommands, IniexpStaysWithinTheTablesItHas) {
  // Five parts counted but room for two: only the records held are cleared.
  picture_table_run r("");
  r.run.set_parts(2);
  r.run.set_part_real(2, 21, 4.0f);
  // The counters now promise more than the tables hold: five parts against two records, and
  // materials up to 3 with none set up here. A clearing loop bounded by the counters alone would
  // run past the records.
  r.run.rc().state.set_state_word(run::state_word::parts_started, 5);
  r.run.rc().counts.highest_material = 3;
  merge_context mc = r.ctx();
  EXPECT_EQ(clear_explode_offsets(mc), merge_command_result::taken);
  EXPECT_EQ(r.run.part_real(2, 21), 0.0f);
}

TEST(ExplosionCommands, SurfaceInteriorsTakeOnOrOffOnly) {
  picture_table_run r("off\non\n", hf::testing_support::text_input::typed);
  merge_context mc = r.ctx();
  EXPECT_EQ(set_surface_interiors(mc), merge_command_result::taken_redraw);
  // The flag is inverted: "off" stores 1 and "on" stores 0.
  EXPECT_EQ(mc.phase.picture_settings.surface_interiors_flag, 1);
  EXPECT_EQ(set_surface_interiors(mc), merge_command_result::taken_redraw);
  EXPECT_EQ(mc.phase.picture_settings.surface_interiors_flag, 0);

  picture_table_run refused("half\n");
  merge_context rc = refused.ctx();
  // Starting from 1 makes a wrong reading of "half" as "on" visible, since that would store 0.
  // Unlike a refused perspective angle, this refusal also ends the run.
  rc.phase.picture_settings.surface_interiors_flag = 1;
  captured_output out;
  EXPECT_EQ(set_surface_interiors(rc), merge_command_result::taken);
  EXPECT_NE(out.text().find(" error - illegal surface interiors option\n"), std::string::npos);
  EXPECT_TRUE(refused.run.rc().io.run_ended);
  EXPECT_EQ(rc.phase.picture_settings.surface_interiors_flag, 1);
}

}  // namespace hf::merge::explosion_commands_test
