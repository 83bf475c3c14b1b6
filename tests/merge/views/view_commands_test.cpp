// The merge-phase view commands: what each hands to the view, the refusal of
// scale factors that are not positive (which goes on with the line), and a
// centre translation abandoned half-way.
#include "merge/views/view_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../merge_run_fixture.h"

namespace hf::merge::view_commands_test {
namespace {

using testing::merge_run;

// A merge phase whose view hooks log what they are asked, one word a call.
struct view_log_run {
  merge_run m;
  merge_picture_hooks pictures;
  std::vector<std::string> calls;
  // Decides what restore_view returns: true makes the command set the view extent again, false
  // leaves it as it is.
  bool fixed = false;

  view_log_run() {
    // The largest y is 4, which is why the extent calls are logged as "extent 4.000000".
    m.add_part({{0, 0, 0}, {3, 4, 0}});
    // Each hook holds its own copy of this lambda, but they all append to the same list through
    // this object, so it must stay where it was built.
    const auto log = [this](std::string s) { calls.push_back(std::move(s)); };
    pictures.scale_view = [log](int32_t axis, float f) { log("scale " + std::to_string(axis) + " " + std::to_string(f)); };
    pictures.rotate_view = [log](merge_context&, int32_t axis, float d) {
      log("rotate " + std::to_string(axis) + " " + std::to_string(d));
    };
    pictures.set_rotation_centre = [log](int32_t axis, float v) {
      log("centre " + std::to_string(axis) + " " + std::to_string(v));
    };
    pictures.fix_view = [log] { log("fix"); };
    pictures.unfix_view = [log] { log("unfix"); };
    pictures.restore_view = [this, log] {
      log("restore");
      return !fixed;
    };
    pictures.set_view_extent = [log](const std::array<float, 3>&, const std::array<float, 3>& max) {
      log("extent " + std::to_string(max[1]));
    };
    pictures.centre_picture = [log](merge_context&) {
      log("centre picture");
      return true;
    };
    pictures.draw_picture = [log](merge_context&, int32_t mode) { log("draw " + std::to_string(mode)); };
    m.hooks.pictures = &pictures;
  }
  std::string enter(const std::string& text) { return m.enter(text); }
};

TEST(ViewCommands, EachCommandHandsItsChangeToTheView) {
  struct row {
    const char* text;
    std::vector<std::string> calls;  // after the entry's extent
  };
  // Scaling uses axis 0 for the whole view and 1 to 3 for x, y and z, and rotation uses 1 to 3 as
  // well, but the centre counts its axes from 0. A closing semicolon holds back the picture: "rz
  // 45;" just rotates, while "rz 10" also draws.
  const row rows[] = {
      {"scale 2;", {"scale 0 2.000000"}},
      {"xscl 3; yscale 0.5; zscl 4;", {"scale 1 3.000000", "scale 2 0.500000", "scale 3 4.000000"}},
      {"rx 90 ry -30 rz 45;", {"rotate 1 90.000000", "rotate 2 -30.000000", "rotate 3 45.000000"}},
      {"trans 1 2 3;", {"centre 0 1.000000", "centre 1 2.000000", "centre 2 3.000000"}},
      {"fix unfix", {"fix", "unfix"}},
      {"rest;", {"restore", "extent 4.000000"}},
      {"center;", {"centre picture"}},
      {"rz 10", {"rotate 3 10.000000", "draw 1"}},  // the default picture follows
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    view_log_run v;
    const std::string out = v.enter(std::string(r.text) + "\ncontrol\n");
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    // Stops here on an empty log, since front() and begin() + 1 below need at least one entry.
    ASSERT_FALSE(v.calls.empty());
    EXPECT_EQ(v.calls.front(), "extent 4.000000");  // the entry's
    EXPECT_EQ(std::vector<std::string>(v.calls.begin() + 1, v.calls.end()), r.calls);
  }
  view_log_run fixed;  // a fixed view goes back to its fixed state: no new extent
  fixed.fixed = true;
  (void)fixed.enter("restore;\ncontrol\n");
  EXPECT_EQ(fixed.calls, (std::vector<std::string>{"extent 4.000000", "restore"}));
}

TEST(ViewCommands, FactorsNotAboveZeroAreRefusedAndTheLineGoesOn) {
  view_log_run v;
  // Both refused factors stand before a valid command on the same line, so xscale takes effect
  // only if reading continues after each error.
  const std::string out = v.enter("scale 0 scale -1 xscale 2;\ncontrol\n");
  EXPECT_NE(out.find(" error - scale factor  0.00000E+00 must be positive\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" error - scale factor -1.00000E+00 must be positive\n"), std::string::npos) << out;
  // A refused factor never reaches the hook.
  EXPECT_EQ(v.calls, (std::vector<std::string>{"extent 4.000000", "scale 1 2.000000"}));
  EXPECT_FALSE(v.m.rc().io.run_ended);
  // Holds the last accepted factor, not the refused 0 or -1.
  EXPECT_EQ(v.m.phase().picture.view_scale_input, 2.0f);
}

TEST(ViewCommands, TranslationAbandonedAfterXKeepsXAndAsksNoRedraw) {
  // The semicolon comes where y is expected. By then x has already been handed to the view, and it
  // is not taken back.
  view_log_run v;
  (void)v.enter("trans 7 ;\ncontrol\n");
  // Entry 0 is the extent set on entering the phase, so the translation is entry 1.
  ASSERT_GE(v.calls.size(), 2u);
  EXPECT_EQ(v.calls[1], "centre 0 7.000000");
  EXPECT_EQ(std::count(v.calls.begin(), v.calls.end(), std::string("draw 1")), 0);
}

}  // namespace
}  // namespace hf::merge::view_commands_test
