// Interactive rotation of the selected regions: the rotation for a pointer
// position under a skewed perspective view (a quarter turn counter-clockwise
// on the screen, a turn past the opposite direction that stays continuous),
// the transformation text, and the drag on a block part that writes "tri",
// snaps back outside the picture and is cancelled by the end of the events.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "merge/queries/point_readers.h"
#include "core_pick_fixture.h"
#include "region_pick_fixture.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/region_rotation.h"
#include "ui/picking/region_selection.h"

namespace hf::ui {
namespace {

// The core picks' view turned off every axis, parallel and with equal axis
// scales, so that a turn about the line of sight is a turn on the screen.
class RotationUnderView : public test_support::CorePickTest {
 protected:
  void SetUp() override {
    CorePickTest::SetUp();
    set_view(0.0f, {1.0f, 1.0f, 1.0f});
  }
};

// The screen point of model point p.
screen_point rotation_screen_of(const pick_context& pc, const mouse_point& p) {
  model_point q = p;
  int32_t behind = 0;
  return model_to_screen_point(pc, q, 0, behind);
}

mouse_point rotation_turned(const rotation_matrix& q, const mouse_point& c, const mouse_point& x) {
  mouse_point out = c;
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t k = 0; k < 3; ++k) out[r] += q[r][k] * (x[k] - c[k]);
  return out;
}

TEST_F(RotationUnderView, QuarterTurnCounterClockwiseOnScreen) {
  const picture_area area{g_->device.x_offset, g_->device.y_offset, g_->device.x_scale, g_->device.y_scale};
  const std::array<float, 2> press{400, 350};
  int32_t k = 0;
  rotation_matrix q{};
  mouse_point c{};
  // The reference direction 30 degrees; the pointer at 120 degrees.
  const float theta0 = 30;
  const float a = 120.0f * 3.14159265f / 180.0f;
  rotation_from_pointer(pc_, press, {press[0] + 50 * std::cos(a), press[1] + 50 * std::sin(a)}, area, k, theta0, q,
                        c);
  EXPECT_EQ(k, 90);
  // Q is a rotation: orthonormal columns, determinant 1.
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      float dot = 0;
      for (std::size_t r = 0; r < 3; ++r) dot += q[r][i] * q[r][j];
      EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-5f);
    }
  // C lies under the press at depth 0.
  const screen_point sc = rotation_screen_of(pc_, c);
  EXPECT_NEAR(area.x + area.width * sc.u, press[0], 1e-3f);
  EXPECT_NEAR(area.y + area.height * sc.v, press[1], 1e-3f);
  EXPECT_NEAR(sc.depth, 0.0f, 1e-5f);
  // A point to the right of C on the screen turns to above C: counter-clockwise.
  model_point right{};
  ASSERT_TRUE(screen_to_model_point(pc_, {sc.u + 0.01f, sc.v, 0.0f}, right));
  const screen_point st = rotation_screen_of(pc_, rotation_turned(q, c, right));
  const float du = (st.u - sc.u) * area.width, dv = (st.v - sc.v) * area.height;
  EXPECT_GT(dv, 0.0f);
  EXPECT_NEAR(std::atan2(dv, du) * 180.0f / 3.14159265f, 90.0f, 0.01f);
  // The line of sight through C stays in place.
  model_point deeper{};
  ASSERT_TRUE(screen_to_model_point(pc_, {sc.u, sc.v, 0.3f}, deeper));
  const mouse_point d2 = rotation_turned(q, c, deeper);
  for (std::size_t r = 0; r < 3; ++r) EXPECT_NEAR(d2[r], deeper[r], 1e-4f);
}

TEST_F(RotationUnderView, StaysContinuousPastTheOppositeDirection) {
  const picture_area area{g_->device.x_offset, g_->device.y_offset, g_->device.x_scale, g_->device.y_scale};
  const std::array<float, 2> press{400, 350};
  int32_t k = 0;
  rotation_matrix q{};
  mouse_point c{};
  std::vector<int32_t> seen;
  for (const float degrees : {0.5f, 90.5f, 170.5f, 179.5f, 181.5f, 182.5f, 270.5f, 359.5f, 361.5f}) {
    const float a = degrees * 3.14159265f / 180.0f;
    rotation_from_pointer(pc_, press, {press[0] + 80 * std::cos(a), press[1] + 80 * std::sin(a)}, area, k, 0, q, c);
    seen.push_back(k);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 90, 170, 179, 181, 182, 270, 359, 361}));
  rotation_from_pointer(pc_, press, press, area, k, 0, q, c);  // back at the press
  EXPECT_EQ(k, 0);
  EXPECT_EQ(q[0][0], 1.0f);
  EXPECT_EQ(q[0][1], 0.0f);
}

TEST(RotationText, MovesCentreToOriginAndBack) {
  const rotation_matrix quarter{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
  EXPECT_EQ(rotation_transform_text(quarter, {0.5f, 2.0f, 0}),
            "v -0.500000 -2.00000 0.000000E+00 tf rt 0.500000 2.00000 0.000000E+00 rt 0.500000 3.00000 "
            "0.000000E+00 rt -0.500000 2.00000 0.000000E+00");
}

TEST(RotationText, GeneralForm) {
  const struct {
    float v;
    const char* text;
  } cases[] = {{0.0f, "0.000000E+00"},      {1.0f, "  1.00000    "},  {-0.1f, "-0.100000    "},
               {123456.4f, "  123456.    "}, {1.0e6f, "0.100000E+07"}, {0.05f, "0.500000E-01"},
               {-2.5e-7f, "-0.250000E-06"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    const std::string s = general_form_real(c.v, 13, 6);
    EXPECT_EQ(s.size(), 13u);
    EXPECT_NE(s.find(c.text), std::string::npos) << "[" << s << "]";
  }
}

// A queued command line as the command-line reader takes it: pieces of at
// most 80 characters, a full piece with more behind it cut after its last blank.
std::vector<std::string> rotation_queue_pieces(std::string text) {
  std::vector<std::string> pieces;
  while (text.size() > 80) {
    std::size_t cut = text.rfind(' ', 79);
    cut = cut == std::string::npos ? 80 : cut + 1;
    pieces.push_back(text.substr(0, cut));
    text.erase(0, cut);
  }
  pieces.push_back(text);
  return pieces;
}

class RegionRotation : public test_support::RegionPickTest {
 protected:
  void SetUp() override {
    RegionPickTest::SetUp();
    // "tf" reads its points as the program has it read them.
    cc_->part->services.read_point_by_coord_option = [this](run::command_io& io, float& x, float& y, float& z) {
      return merge::read_point_by_coord_option(io, cc_->run.ws, merge::point_source_tables{}, x, y, z);
    };
    wi_.mouse_actions.part_index_counts = [this] { return cc_->part->space.reduced_index_counts; };
  }
  // The pointer stands at the press.
  pointer_pick pressed(const std::array<float, 3>& p) {
    const pointer_pick at = pick_at(p);
    move_to(at.x, at.y);
    (void)platform::window::test_support::drain();
    return at;
  }
};

TEST_F(RegionRotation, QuarterTurnWritesTriThatTurnsTheNodes) {
  std::string tri;
  run_steps({"block 1 2 3; 1 2 3; 1 2; 0 1 2; 0 1 2; 0 1;"},
            {[&] {
               show_every_edge();
               select_index_box(pc_, {1, 1, 1}, {3, 1, 1});  // the nodes (0 .. 2, 0, 0)
               // Press at (1, 1, 0): the selection lies below, symmetric about
               // the press, base angle -90 (screen down); a pointer to the
               // right of the press is a quarter turn counter-clockwise.
               const pointer_pick p = pressed({1, 1, 0});
               move_to(p.x + 60, p.y);
               release(p.x + 60, p.y);
               rotate_region_interactively(pc_, p, 9);
               tri = queued();
               EXPECT_EQ(tri.rfind("tri", 0), 0u) << tri;
               EXPECT_NE(tri.find(" v -1.00000 -1.00000"), std::string::npos) << tri;
               EXPECT_NE(tri.find(" tf rt 1.00000 1.00000"), std::string::npos) << tri;
               // The turned x axis of the frame: (1, 1) + (0, 1).
               EXPECT_NE(tri.find(" rt 1.00000 2.00000"), std::string::npos) << tri;
               EXPECT_EQ(tri.substr(tri.size() - 2), ";\n") << tri;
               wi_.queue.text.clear();
               wi_.queue.text_end = 0;

               // Released after leaving the picture (the press position), or
               // the events ending before the release: nothing.
               move_to(p.x + 60, p.y);
               move_to(5, 5);
               release(5, 5);
               rotate_region_interactively(pc_, p, 9);
               move_to(p.x + 60, p.y + 30);
               rotate_region_interactively(pc_, p, 9);
               EXPECT_EQ(queued(), "");
               EXPECT_EQ(beeps_, 0);
               // The part loop runs the line as the queue hands it over.
               return rotation_queue_pieces(tri.substr(0, tri.size() - 1));
             },
             [&] {
               // About (1, 1): (0, 0) to (2, 0), (1, 0) to (2, 1), (2, 0) to (2, 2).
               const struct {
                 int32_t i;
                 float x, y;
               } turned[] = {{1, 2, 0}, {2, 2, 1}, {3, 2, 2}};
               for (const auto& t : turned) {
                 SCOPED_TRACE(t.i);
                 const std::array<float, 3> p = node_at(t.i, 1, 1);
                 EXPECT_NEAR(p[0], t.x, 1e-5f);
                 EXPECT_NEAR(p[1], t.y, 1e-5f);
                 EXPECT_NEAR(p[2], 0.0f, 1e-5f);
                 // The nodes above them were not selected: in place.
                 EXPECT_EQ(node_at(t.i, 1, 2)[0], static_cast<float>(t.i - 1));
               }
               return std::vector<std::string>{};
             }});
}

TEST_F(RegionRotation, NoPrincipalDirectionGivesBaseAngleZero) {
  run_steps({"block 1 2 3; 1 2 3; 1 2; 0 1 2; 0 1 2; 0 1;"}, {[&] {
              // One node under the press: no moments at all.
              select_index_box(pc_, {2, 2, 1}, {2, 2, 1});
              EXPECT_TRUE(selection_to_region_list(pc_));
              model_point p{1, 1, 0};
              int32_t behind = 0;
              const screen_point s = model_to_screen_point(pc_, p, 0, behind);
              float theta0 = 99;
              EXPECT_TRUE(region_base_angle(pc_, s.u, s.v, theta0));
              EXPECT_EQ(theta0, 0.0f);
              // Four nodes round the press in a square: moments a multiple of
              // the identity.
              wi_.index_rulers = {};
              select_index_box(pc_, {1, 1, 1}, {3, 3, 1});
              EXPECT_TRUE(selection_to_region_list(pc_));
              theta0 = 99;
              EXPECT_TRUE(region_base_angle(pc_, s.u, s.v, theta0));
              EXPECT_EQ(theta0, 0.0f);
              return std::vector<std::string>{};
            }});
}

TEST_F(RegionRotation, NothingSelectedIsRefused) {
  run_steps({"block 1 2; 1 2; 1 2; 0 1; 0 1; 0 1;"}, {[&] {
              rotate_region_interactively(pc_, pick_at({0.5f, 0.5f, 0.5f}), 9);
              EXPECT_EQ(beeps_, 1);
              EXPECT_EQ(queued(), "");
              return std::vector<std::string>{};
            }});
}

// The computational window's rulers mark the part's own highlight: a
// selection made on them is what the region list and the rotation take, and
// "clrghl" empties them and their region text.
TEST_F(RegionRotation, TheRulersSelectWhatTheRotationTurns) {
  // A 400 x 400 frame at the window's origin, border 20: position p of a
  // ruler of n positions lies 20 + 360 p / (n + 1) along it.
  picture_window_geometry& frame = wi_.picture_layout.computational;
  frame.frame[0] = {400, 400};
  frame.frame[2] = {0, 0};
  frame.border_x = 20;
  const auto along = [](int32_t p, int32_t n) { return static_cast<int32_t>(20 + 360 * p / (n + 1)); };
  // The left button pressed at one ruler point and released at another.
  const auto press_and_release = [&](std::array<int32_t, 2> press, std::array<int32_t, 2> at) {
    (void)platform::window::test_support::drain();
    release(at[0], at[1]);
    int32_t hit = -1;
    index_ruler_interaction(wi_, 0, static_cast<float>(press[0]), static_cast<float>(press[1]), hit);
    EXPECT_EQ(hit, 0);
  };
  run_steps({"block 1 2 3; 1 2 3; 1 2; 0 1 2; 0 1 2; 0 1;"},
            {[&] {
               show_every_edge();
               // The nodes (0 .. 2, 0, 0): a drag along i, clicks at j = 1, k = 1.
               press_and_release({along(1, 3), 10}, {along(3, 3), 10});
               press_and_release({390, along(1, 3)}, {390, along(1, 3)});
               press_and_release({along(1, 2), 390}, {along(1, 2), 390});
               EXPECT_TRUE(selection_to_region_list(pc_));
               const part::index_progression picked = selection_progression(pc_);
               for (std::size_t d = 0; d < 3; ++d) {
                 const auto& list = picked.lists[d];
                 EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + picked.counts[d]),
                           (d == 0 ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{-1}));
               }
               const pointer_pick p = pressed({1, 1, 0});
               move_to(p.x + 60, p.y);
               release(p.x + 60, p.y);
               rotate_region_interactively(pc_, p, 9);
               const std::string tri = queued();
               EXPECT_EQ(tri.rfind("tri", 0), 0u) << tri;
               EXPECT_NE(tri.find(" v -1.00000 -1.00000"), std::string::npos) << tri;
               EXPECT_EQ(beeps_, 0);
               wi_.queue.text.clear();
               wi_.queue.text_end = 0;
               return std::vector<std::string>{"clrghl"};
             },
             [&] {
               EXPECT_EQ(write_picked_region_text(wi_, 2), 4);
               EXPECT_EQ(wi_.index_rulers.picked_region_text, " ;;;");
               rotate_region_interactively(pc_, pick_at({1, 1, 0}), 9);  // " No Region was selected"
               EXPECT_EQ(beeps_, 1);
               EXPECT_EQ(queued(), "");
               return std::vector<std::string>{};
             }});
}

}  // namespace
}  // namespace hf::ui
