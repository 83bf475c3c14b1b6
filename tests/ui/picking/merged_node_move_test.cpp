// The merged node chosen with F5 in the merge phase: its store, the look-up
// by merged number, the "pn" text, the drag under a skewed perspective view
// (held coordinates, a release in place, a drag that the end of the events
// cancels) and "Attach" placing the node at the pending pick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "core_pick_fixture.h"
#include "graphics/picture/window_labels.h"
#include "run/state/state_table.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/merged_node_move.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_geometry.h"

namespace hf::ui {
namespace {

namespace ev = platform::window::event;

class MergedNodeMove : public test_support::CorePickTest {
 protected:
  void SetUp() override {
    CorePickTest::SetUp();
    wi_.interface_phase_word = 4;
    wi_.mouse_actions.query_graphics_option = [this](int32_t code) -> int32_t {
      if (code == 39) return 39;  // "Move Pts."
      if (code == 40 || code == 66) return constrain_;
      if (code == 48) return 49;  // "Apply to" "Node"
      return 0;
    };
  }
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    namespace pw = platform::window;
    pw::post_event(pw::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
  static void move_to(int32_t x, int32_t y) { post(ev::pointer_motion, 0, x, y); }
  // The pointer stands at the press (the dispatcher read the press itself).
  static pointer_pick pressed(const pointer_pick& p) {
    move_to(p.x, p.y);
    (void)platform::window::test_support::drain();
    return p;
  }
  static void release(int32_t x, int32_t y) { post(ev::left_button, 0, x, y); }
  std::string queued() const { return wi_.queue.text.substr(0, static_cast<std::size_t>(wi_.queue.text_end)); }

  // The words of a "pn n x y z" line.
  struct pn_line {
    std::string keyword;
    int32_t node = 0;
    float x = 0, y = 0, z = 0;
  };
  static pn_line parse_pn(const std::string& text) {
    std::istringstream in(text);
    pn_line p;
    std::string x, y, z;
    in >> p.keyword >> p.node >> x >> y >> z;
    p.x = std::strtof(x.c_str(), nullptr);
    p.y = std::strtof(y.c_str(), nullptr);
    p.z = std::strtof(z.c_str(), nullptr);
    return p;
  }

  int32_t constrain_ = 42;  // "X"
};

TEST_F(MergedNodeMove, StoreKeepsNumberAndStateWord) {
  EXPECT_EQ(selected_merged_node(pc_, -1), 0);
  EXPECT_EQ(selected_merged_node(pc_, 6), 6);
  EXPECT_EQ(selected_merged_node(pc_, -1), 6);
  EXPECT_EQ(cc_->run.state.get_state_word(run::state_word::picked_node), 6);
  (void)selected_merged_node(pc_, 0);  // an F5 that found nothing
  EXPECT_EQ(cc_->run.state.get_state_word(run::state_word::picked_node), 0);
}

TEST_F(MergedNodeMove, CoordinatesCountMergedNumbersInNodeOrder) {
  // Entries 1-2 share merged number 1, 4-5 share 3: merged node 3 is entry 4.
  set_merge_nodes({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 5, 7}}, {1, 1, 2, 3, 3, 4}, {});
  const struct {
    int32_t n;
    bool found;
    float x;
  } cases[] = {{1, true, 0}, {2, true, 1}, {3, true, 2}, {4, true, 3}, {5, false, 0}, {0, false, 0}, {-2, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    mouse_point p{-9, -9, -9};
    EXPECT_EQ(merged_node_coordinates(pc_, c.n, p), c.found);
    if (c.found) {
      EXPECT_EQ(p[0], c.x);
    }
  }
}

TEST_F(MergedNodeMove, TextReadsBackAsTheSameFloats) {
  const mouse_point cases[] = {{1.0f, 1.0f, 1.0f},
                               {1.23456789f, -0.000488281f, 999999.9f},
                               {1.0e6f, 3.0e-4f, -2.5e-20f},
                               {0.0f, -0.0f, 12345.678f}};
  for (const auto& p : cases) {
    const std::string text = merged_node_move_text(12, p);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.rfind("pn 12 ", 0), 0u);
    EXPECT_EQ(text.find("  "), std::string::npos);
    const pn_line read = parse_pn(text);
    EXPECT_EQ(read.node, 12);
    EXPECT_EQ(read.x, p[0]);
    EXPECT_EQ(read.y, p[1]);
    EXPECT_EQ(read.z, p[2]);
  }
  // Fixed notation from 2^-11 up to 10^6, else the exponent form.
  EXPECT_EQ(free_form_real(1.5f).find('E'), std::string::npos);
  EXPECT_NE(free_form_real(1.0e6f).find('E'), std::string::npos);
  EXPECT_NE(free_form_real(4.0e-4f).find('E'), std::string::npos);
  EXPECT_EQ(free_form_real(0.00048828125f).find('E'), std::string::npos);
  EXPECT_EQ(free_form_real(-3.0f).size(), 16u);
}

TEST_F(MergedNodeMove, PressWithoutChosenNodeAsksForF5) {
  set_unit_brick();
  move_merged_node(pc_, pick_at({1, 1, 1}), 9);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(queued(), "");
  (void)selected_merged_node(pc_, 9);  // beyond the eight merged nodes
  move_merged_node(pc_, pick_at({1, 1, 1}), 9);
  EXPECT_EQ(beeps_, 2);
  EXPECT_EQ(queued(), "");
}

TEST_F(MergedNodeMove, DragInXHoldsYAndZ) {
  set_unit_brick();
  (void)selected_merged_node(pc_, 8);  // corner (1, 1, 1)
  const pointer_pick press = pick_at({1, 1, 1});
  move_to(press.x + 20, press.y + 3);
  move_to(press.x + 40, press.y + 5);
  release(press.x + 40, press.y + 5);
  move_merged_node(pc_, press, 9);
  const std::string text = queued();
  SCOPED_TRACE(text);
  const pn_line read = parse_pn(text);
  EXPECT_EQ(read.keyword, "pn");
  EXPECT_EQ(read.node, 8);
  EXPECT_EQ(read.y, 1.0f);
  EXPECT_EQ(read.z, 1.0f);
  EXPECT_NE(read.x, 1.0f);
  // The new node lies on the line x through the node, at the pointer's
  // place along it as the screen shows it.
  model_point moved{read.x, read.y, read.z};
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc_, moved, 0, behind);
  model_point start{1, 1, 1};
  const screen_point s0 = model_to_screen_point(pc_, start, 0, behind);
  EXPECT_GT((s.u - s0.u) * 1.0f, 0.0f);  // to the right on the screen, as dragged
  EXPECT_EQ(beeps_, 0);
}

TEST_F(MergedNodeMove, ScreenPlaneDragFollowsPointer) {
  set_unit_brick();
  constrain_ = 40;
  (void)selected_merged_node(pc_, 2);  // corner (1, 0, 0)
  const pointer_pick press = pick_at({1, 0, 0});
  const pointer_pick target = pick_at({1, 0.25f, 0});
  move_to(target.x, target.y);
  release(target.x, target.y);
  move_merged_node(pc_, press, 9);
  const pn_line read = parse_pn(queued());
  ASSERT_EQ(read.node, 2);
  // Released over the model point (1, 0.25, 0) at the node's screen depth: the
  // node's screen point moves to the pointer's pixel.
  model_point moved{read.x, read.y, read.z};
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc_, moved, 0, behind);
  const window_point w = screen_to_window_point(pc_, s);
  EXPECT_NEAR(w.x, target.x, 0.01f);
  EXPECT_NEAR(w.y, target.y, 0.01f);
}

TEST_F(MergedNodeMove, FrontViewSlidesOverTheDepthRaster) {
  set_unit_brick();
  constrain_ = 41;  // "Front View"
  (void)selected_merged_node(pc_, 2);
  const pointer_pick press = pick_at({1, 0, 0});
  const pointer_pick target = pick_at({1, 0.25f, 0});
  const auto drag = [&] {
    wi_.queue.text.clear();
    wi_.queue.text_end = 0;
    (void)pressed(press);
    move_to(target.x, target.y);
    release(target.x, target.y);
    move_merged_node(pc_, press, 9);
    return parse_pn(queued());
  };
  // Without a depth raster the drag runs in the screen plane: the node keeps
  // its screen depth.
  pn_line read = drag();
  ASSERT_EQ(read.node, 2);
  model_point moved{read.x, read.y, read.z}, start{1, 0, 0};
  int32_t behind = 0;
  const float start_depth = model_to_screen_point(pc_, start, 0, behind).depth;
  EXPECT_NEAR(model_to_screen_point(pc_, moved, 0, behind).depth, start_depth, 1e-5f);
  // The merge display's raster shows a surface at screen depth 0 everywhere.
  merge_display_mode_ = 4;
  offer_raster(64, 48, -1.0f, 10000.0f);
  std::fill(raster_.begin(), raster_.end(), int16_t{10000});
  read = drag();
  ASSERT_EQ(read.node, 2);
  moved = {read.x, read.y, read.z};
  const screen_point s = model_to_screen_point(pc_, moved, 0, behind);
  EXPECT_NEAR(s.depth, 0.0f, 1e-4f);
  EXPECT_GT(std::fabs(start_depth), 1e-3f);
  const window_point w = screen_to_window_point(pc_, s);
  EXPECT_NEAR(w.x, target.x, 0.01f);
  EXPECT_NEAR(w.y, target.y, 0.01f);
}

TEST_F(MergedNodeMove, ReleaseInPlaceOrEndOfEventsWritesNothing) {
  set_unit_brick();
  (void)selected_merged_node(pc_, 8);
  const pointer_pick press = pressed(pick_at({1, 1, 1}));
  release(press.x, press.y);
  move_merged_node(pc_, press, 9);
  EXPECT_EQ(queued(), "");
  // The pointer moves but the events end before the release: cancelled.
  move_to(press.x + 30, press.y);
  move_merged_node(pc_, press, 9);
  EXPECT_EQ(queued(), "");
  EXPECT_EQ(beeps_, 0);
}

TEST_F(MergedNodeMove, AttachPlacesNodeAtPendingPick) {
  set_unit_brick();
  g_->current_picture_window = 1;
  graphics::window_label_store* labels = graphics::current_window_labels(*g_);
  ASSERT_NE(labels, nullptr);
  float x = 0.25f, y = 2.5f, z = -1.0f;
  show_point_coordinates(wi_, x, y, z, 1, 0);
  labels->highlight = 0;
  place_merged_node_at_pick(pc_);  // no label and no pending pick: nothing
  EXPECT_EQ(queued(), "");
  labels->highlight = -1;
  place_merged_node_at_pick(pc_);  // no node chosen: silent
  EXPECT_EQ(queued(), "");
  (void)selected_merged_node(pc_, 3);
  place_merged_node_at_pick(pc_);
  const pn_line read = parse_pn(queued());
  EXPECT_EQ(read.node, 3);
  EXPECT_EQ(read.x, 0.25f);
  EXPECT_EQ(read.y, 2.5f);
  EXPECT_EQ(read.z, -1.0f);
  EXPECT_EQ(beeps_, 0);
}

}  // namespace
}  // namespace hf::ui
