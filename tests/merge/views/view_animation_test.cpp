// The view animation between saved views: the axis and angle of a relative
// rotation, the frames av and avc draw between the views, the refusals of
// the command's arguments, and frames left pending while pictures are off.
#include "merge/views/view_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../merge_run_fixture.h"

namespace hf::merge::view_animation_test {
namespace {

using testing::merge_run;

// A rotation by degrees about z, by columns (the saved views' order).
std::array<float, 9> about_z(float degrees) {
  const float a = degrees * 0.017453292f;
  const float c = std::cos(a), s = std::sin(a);
  return {c, s, 0, -s, c, 0, 0, 0, 1};
}

// A run that has been through the merge phase once and left for the control
// phase, so that the views set here survive the next entry; the frames it
// draws are recorded.
struct animation_run {
  // The hooks capture this object and the run keeps a pointer to its pictures member, so it must
  // not be copied or moved once constructed.
  merge_run m;
  merge_picture_hooks pictures;
  std::vector<saved_view> frames;
  std::vector<int32_t> drawn_modes;

  animation_run() {
    m.add_part({{0, 0, 0}, {1, 1, 0}});
    (void)m.enter("control\n");
    // The hooks are installed after the first entry, so nothing from that entry gets into the
    // recorded frames.
    pictures.set_view_frame = [this](const saved_view& v) { frames.push_back(v); };
    pictures.draw_picture = [this](merge_context&, int32_t mode) { drawn_modes.push_back(mode); };
    m.hooks.pictures = &pictures;
  }
  // Slots are numbered from 1, as in the commands.
  saved_view& slot(int n) { return m.phase().picture.saved_view_slots[static_cast<std::size_t>(n - 1)]; }
  std::string run(const std::string& text) { return m.enter(text + "\ncontrol\n"); }
};

TEST(ViewAnimation, AxisAndAngleOfRelativeRotations) {
  struct row {
    const char* name;
    std::array<float, 9> r;  // by rows
    std::array<float, 3> axis;
    float angle;
  };
  // For the quarter turn the diagonal sums to 1, which gives a cosine of 0, and r[7] - r[5] = 2
  // points the axis along +x. A half turn has a symmetric matrix, so that difference vanishes and
  // the axis must come from the other terms, with its sign a matter of choice; the x-y row pins
  // that choice. With no rotation the axis is z by convention.
  const row rows[] = {
      {"none", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 1}, 0.0f},
      {"quarter about x", {1, 0, 0, 0, 0, -1, 0, 1, 0}, {1, 0, 0}, 1.5707964f},
      {"half about y", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 1, 0}, 3.14159265f},
      {"half about x+y", {0, 1, 0, 1, 0, 0, 0, 0, -1}, {0.70710678f, 0.70710678f, 0}, 3.14159265f},
      {"half about x-y", {0, -1, 0, -1, 0, 0, 0, 0, -1}, {-0.70710678f, 0.70710678f, 0}, 3.14159265f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::array<float, 3> axis{};
    // Starting from -1 makes the "none" row fail if the function leaves the angle unset.
    float angle = -1.0f;
    rotation_axis_angle(r.r, axis, angle);
    EXPECT_NEAR(angle, r.angle, 1e-6f);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(axis[k], r.axis[k], 1e-6f);
  }
}

TEST(ViewAnimation, EvenFramesRunFromTheFirstViewToTheLastItself) {
  animation_run a;
  a.slot(1) = saved_view{};
  a.slot(2) = saved_view{about_z(45.0f), {1.0f, 2.0f, 3.0f}, 2.0f, 0.5f};
  // The arguments are the number of views, then slot 1, 4 frames, and slot 2.
  const std::string out = a.run("av poor 2 1 4 2");
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  // Four frames lie between the views and both end views are shown, which makes 6 frames at steps
  // of 0.2.
  ASSERT_EQ(a.frames.size(), 6u);
  EXPECT_EQ(a.drawn_modes, std::vector<int32_t>(6, 1));
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    // Zoom, centre, perspective and angle all run linearly in t. At k = 2, t is 0.4: zoom 1.4,
    // centre y 0.8, perspective 0.38 and an angle of 18 degrees.
    const float t = 0.2f * static_cast<float>(k);
    EXPECT_NEAR(a.frames[k].zoom, 1.0f + t, 1e-5f);
    EXPECT_NEAR(a.frames[k].centre[1], 2.0f * t, 1e-5f);
    EXPECT_NEAR(a.frames[k].perspective, 0.3f + 0.2f * t, 1e-5f);
    const std::array<float, 9> expected = about_z(45.0f * t);
    for (std::size_t w = 0; w < 9; ++w) EXPECT_NEAR(a.frames[k].rotation[w], expected[w], 1e-5f);
  }
  // Zero means that no segment is left to show.
  EXPECT_EQ(a.m.phase().picture.animation_segment, 0);
}

TEST(ViewAnimation, EasedFramesAndRepeatedSlotsAndSegments) {
  {
    animation_run a;
    a.slot(2) = saved_view{about_z(90.0f), {}, 1.0f, 0.3f};
    (void)a.run("avc draw 2 1 4 2");
    ASSERT_EQ(a.frames.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
      // avc eases in and out: a fifth of the way through, t is (1 - 0.809) / 2, about 0.095
      // instead of 0.2. The end frames are the same as with av.
      const float t = (1.0f - std::cos(3.14159265f * 0.2f * static_cast<float>(k))) / 2.0f;
      EXPECT_NEAR(a.frames[k].rotation[0], std::cos(t * 1.5707964f), 1e-5f) << k;
    }
    // "draw" gives mode 5 where "poor" gives 1.
    EXPECT_EQ(a.drawn_modes, std::vector<int32_t>(6, 5));
  }
  {
    animation_run a;
    a.slot(3) = saved_view{about_z(30.0f), {5, 5, 5}, 3.0f, 0.3f};
    (void)a.run("av view 2 3 2 3");
    ASSERT_EQ(a.frames.size(), 3u);  // the same slot twice: no extra frame
    for (const saved_view& f : a.frames) EXPECT_EQ(f.zoom, 3.0f);
  }
  {
    animation_run a;  // 1 -> 2 (2 frames typed: 3 shown), 2 -> 1 (1 typed: 2 shown + the last)
    a.slot(2) = saved_view{{}, {}, 2.0f, 0.3f};
    (void)a.run("av disp 3 1 2 2 1 1");
    ASSERT_EQ(a.frames.size(), 6u);
    // The first segment moves in thirds and the second in halves. View 2 ends one and starts the
    // other but is shown once, and the last view closes the list.
    const float zooms[] = {1.0f, 4.0f / 3.0f, 5.0f / 3.0f, 2.0f, 1.5f, 1.0f};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(a.frames[k].zoom, zooms[k], 1e-5f) << k;
  }
}

TEST(ViewAnimation, RefusesBadArgumentsAndDrawsNothing) {
  struct row {
    const char* text;
    const char* message;
  };
  // The rows fail at different arguments. Where slot 7 comes last, slot 1 is valid, yet no frame
  // may be drawn: the whole list is checked before the animation starts.
  const row rows[] = {
      {"av junk", " error - junk     illegal graphics option"},
      {"av poor 0", " error - number of views        0must be positive"},
      {"av poor 31", " error - number of views       31 must be no greater than 30"},
      {"av poor 2 31", " error - view number       31 not between 1 and       30"},
      {"av poor 2 -5", " error - view number       -5 not between 1 and       30"},
      {"av poor 2 1 0", " error - number of frames        0 must be positive"},
      {"av poor 2 1 2 7", " error - view number        7 not initialized"},
      {"av poor 2 1 10001 2", " error - number of frames    10001 must be no greater than    10000"},
      {"av poor 1 7", " error - view number        7 not initialized"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    animation_run a;
    // A zoom of zero is what marks a slot as not initialized.
    a.slot(7).zoom = 0.0f;
    const std::string out = a.run(r.text);
    EXPECT_NE(out.find(std::string(r.message) + "\n"), std::string::npos) << out;
    // An error in these arguments ends the run.
    EXPECT_TRUE(a.m.rc().io.run_ended);
    EXPECT_TRUE(a.frames.empty());
    EXPECT_TRUE(a.drawn_modes.empty());
  }
  animation_run one;  // a single view is checked and shows nothing
  EXPECT_EQ(one.run("av poor 1 2").find("error"), std::string::npos);
  EXPECT_TRUE(one.frames.empty());
  EXPECT_EQ(one.m.phase().display_mode_word, 0);
}

TEST(ViewAnimation, PicturesOffLeaveTheRestPendingForTheNextPicture) {
  animation_run a;
  a.slot(2) = saved_view{{}, {}, 2.0f, 0.3f};
  (void)a.run("noplot\nav poor 2 1 1 2");
  // One typed frame makes three in all. With pictures off the first is handed to the view but not
  // drawn, and the rest wait.
  ASSERT_EQ(a.frames.size(), 1u);
  EXPECT_TRUE(a.drawn_modes.empty());
  // The pending segment is kept in the phase state, so it survives leaving the merge phase and
  // entering it again.
  EXPECT_EQ(a.m.phase().picture.animation_segment, 1);
  (void)a.run("plot\ndraw");
  // Two frames are added but three pictures are drawn, because the view set earlier still has to
  // be shown. They use the mode of "draw", 5, not the 1 of "poor".
  ASSERT_EQ(a.frames.size(), 3u);
  EXPECT_EQ(a.drawn_modes, (std::vector<int32_t>{5, 5, 5}));
  EXPECT_NEAR(a.frames.back().zoom, 2.0f, 1e-6f);
  EXPECT_EQ(a.m.phase().picture.animation_segment, 0);
}

}  // namespace
}  // namespace hf::merge::view_animation_test
