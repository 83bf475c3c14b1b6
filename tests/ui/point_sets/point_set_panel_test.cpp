// The "Point Set" panel on the headless screen: opening empties the set
// (not an expose), the tolerance and number fields, loading a point file,
// the change of edited object, and the fits of a sphere patch saved as
// "curd" and "sd ... bsps" text that the command reader runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "commands/wiring/run_hooks.h"
#include "curve_builder_fixture.h"
#include "geometry/fitting/pick_buffer.h"
#include "platform/display/input_script.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/widgets/widget_pool.h"
#include "run/work_space/ws_slots.h"
#include "ui/point_sets/fit_command_passes.h"
#include "ui/point_sets/list_points.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_panel.h"
#include "ui/point_sets/point_set_panel_parts.h"
#include "ui/point_sets/point_set_queries.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui {
namespace {

namespace pw = point_set_widget;
namespace d = point_set_panel_detail;
namespace ev = platform::window::event;

class PointSetPanelTest : public test_support::CurveBuilderTest {
 protected:
  void SetUp() override {
    CurveBuilderTest::SetUp();
    wi_.services.sleep_microseconds = [](int32_t) {};
    pending_refresh_hooks& h = wi_.panel_actions.refresh.hooks;
    h.fitted_curve_request = [this](int32_t) { fitted_curve_request(pc_, 0); };
    h.fitted_surface_request = [this](int32_t) { fitted_surface_request(pc_, 0); };
    // Short and relative, in the working directory: the file fields hold 80
    // characters, which a long scratch path (TMPDIR) would outgrow.
    dir_ = "hfps" + std::to_string(::getpid());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    CurveBuilderTest::TearDown();
  }

  // The dialogue's "dial fit": an expose for the panel.
  void open_panel() {
    open_point_set_panel(pc_, ev::expose, 1, 0, 0);
    ASSERT_NE(run_point_set_panel(pc_, 0), 0);
  }
  void close_panel() { open_point_set_panel(pc_, ev::close_requested, 1, 0, 0); }

  int32_t w(int index) const { return pc_.picks.points.panel.widgets[static_cast<size_t>(index)]; }
  void type_into(int field, std::string_view text) {
    set_field_contents(wi_, w(field), text, static_cast<int32_t>(text.size()), false);
  }
  // A click on widget k (a check box on its box), handed to the panel as
  // the event loop hands its window's events.
  void click_widget(int k) {
    namespace pwin = platform::window;
    namespace script = platform::display::script;
    ASSERT_NE(get_window_handle(wi_.registry, -point_set_panel_kind(pc_)), 0);
    int ox = 0, oy = 0, x = 0, y = 0, width = 0, height = 0;
    pwin::get_window_origin(ox, oy);
    get_widget_position(wi_.widgets, w(k), x, y);
    get_widget_size(wi_, w(k), width, height);
    if (k == pw::filter_view) width = height = 20;
    script::move_pointer(ox + x + width / 2, test_support::screen_height - 1 - (oy + y + height / 2));
    script::press_button(1);
    script::release_button(1);
    while (script::pending_steps() != 0 ||
           (pwin::test_event() != 0 && pwin::test_event() != pwin::event::cancelled_head)) {
      int16_t value = 0;
      int32_t ex = 0, ey = 0;
      const int32_t type = pwin::read_event(value, ex, ey);
      if (type == pwin::event::quit_seen) break;
      if (type == 1 && value == 1) open_point_set_panel(pc_, type, value, ex, ey);
    }
  }
  geometry::point_set_record set() { return point_set_view(cc_->run.ws); }

  std::string write_file(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  void load(const std::string& path) {
    type_into(pw::load_field, path);
    d::act_on_click(pc_, w(pw::load_apply));
  }

  // Every line that a save writes, pass after pass, as the reader would
  // take them: each pass is collected before the next refresh runs it.
  std::vector<std::string> save_all(int button) {
    std::vector<std::string> lines;
    d::act_on_click(pc_, w(button));
    for (int pass = 0; pass < 1000; ++pass) {
      const std::vector<std::string> part = queued_lines();
      lines.insert(lines.end(), part.begin(), part.end());
      wi_.queue.text_end = 0;
      if (pending_refresh_word(wi_) == 0) break;
      refresh_pass();
    }
    return lines;
  }

  // 11 x 11 points of the unit sphere over |x|, |y| <= 0.5, flagged 9, 3,
  // 6, 12 at the corners and 1, 2, 4, 8 along the sides.
  std::string sphere_file() {
    std::string text;
    char line[128];
    for (int j = 0; j <= 10; ++j)
      for (int i = 0; i <= 10; ++i) {
        const double x = -0.5 + 0.1 * i, y = -0.5 + 0.1 * j, z = std::sqrt(1 - x * x - y * y);
        int flag = 0;
        if (j == 0) flag |= 1;
        if (i == 10) flag |= 2;
        if (j == 10) flag |= 4;
        if (i == 0) flag |= 8;
        std::snprintf(line, sizeof line, "%.7f %.7f %.7f %d\n", x, y, z, flag);
        text += line;
      }
    return write_file("sphere.dat", text);
  }
  // Every point of the set into the surface, as a lasso round them would.
  void take_all_into_surface() {
    geometry::point_set_record r = set();
    for (int32_t i = 1; i <= r.point_count(); ++i) r.set_bit(geometry::point_bits::in_surface, i, true);
  }

  // The lines run through the control phase of a run with the program's
  // hooks, then "cdinfo": the run's output.
  static std::string run_wired_reader(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    text += "cdinfo\nmerge\n";
    commands::command_text_run r(text);
    merge::merge_session session;
    merge::merge_hooks hooks;
    commands::wire_run_hooks(r.cc(), session, hooks);
    run::testing_support::captured_output out;
    std::string keyword;
    int leave = 0;
    commands::run_control_phase(r.cc(), keyword, leave);
    return out.text();
  }

  std::filesystem::path dir_;
};

TEST_F(PointSetPanelTest, OpeningEmptiesTheSetEachTimeButAnExposeDoesNot) {
  open_panel();
  EXPECT_NE(point_set_panel_kind(pc_), 0);
  EXPECT_EQ(current_edited_object(pc_.picks.points), 0);
  EXPECT_EQ(append_mode_state(pc_.picks.points), 1);
  load(write_file("three.dat", "0 0 0\n1 0 0\n1 1 0\n"));
  ASSERT_EQ(set().point_count(), 3);
  set().set_tail_length(0);
  open_point_set_panel(pc_, ev::expose, 1, 0, 0);  // the open window exposed
  EXPECT_EQ(set().point_count(), 3);
  close_panel();
  EXPECT_EQ(run_point_set_panel(pc_, 0), 0);
  EXPECT_EQ(point_set_panel_kind(pc_), 0);
  EXPECT_EQ(current_edited_object(pc_.picks.points), -1);
  // The first event after the close opens it again, the set emptied.
  open_point_set_panel(pc_, ev::left_button, 1, 0, 0);
  EXPECT_NE(run_point_set_panel(pc_, 0), 0);
  EXPECT_EQ(set().point_count(), 0);
  EXPECT_EQ(set().tail_length(), 0);
  EXPECT_GE(cc_->run.ws.array(run::ws_slot::point_sets).size(), 6380u);
}

TEST_F(PointSetPanelTest, RowsLieInsideThePanelWithoutOverlapAtTheTopRight) {
  open_panel();
  const point_set_panel_state& s = pc_.picks.points.panel;
  struct box {
    int32_t x0, y0, x1, y1;
  };
  std::vector<box> boxes;
  for (int k = 1; k < pw::count; ++k) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    get_widget_position(wi_.widgets, w(k), x, y);
    get_widget_size(wi_, w(k), width, height);
    SCOPED_TRACE(k);
    EXPECT_GE(x, 6);
    EXPECT_GE(y, 6);
    EXPECT_LE(x + width, s.panel_width - 6 + 1);
    EXPECT_LE(y + height, s.panel_height);
    for (size_t j = 0; j < boxes.size(); ++j) {
      const box& b = boxes[j];
      const bool apart = x >= b.x1 || x + width <= b.x0 || y >= b.y1 || y + height <= b.y0;
      EXPECT_TRUE(apart) << "overlaps widget " << j + 1;
    }
    boxes.push_back({x, y, x + width, y + height});
  }
  // The load row above the save row, the surface's numbers at the bottom.
  EXPECT_GT(boxes[pw::load_field - 1].y0, boxes[pw::save_field - 1].y0);
  EXPECT_LT(boxes[pw::surface_number - 1].y0, boxes[pw::curve_number - 1].y0);
  int ox = 0, oy = 0;
  (void)get_window_handle(wi_.registry, -point_set_panel_kind(pc_));
  platform::window::get_window_origin(ox, oy);
  EXPECT_EQ(ox, test_support::screen_width - s.panel_width - 10);
}

TEST_F(PointSetPanelTest, ClicksChooseTheObjectAndTheMode) {
  open_panel();
  click_widget(pw::boundary_1 + 2);
  EXPECT_EQ(current_edited_object(pc_.picks.points), 3);
  EXPECT_TRUE(is_widget_on(wi_.widgets, w(pw::boundary_1 + 2)));
  EXPECT_FALSE(is_widget_on(wi_.widgets, w(pw::surface)));
  click_widget(pw::append);
  EXPECT_EQ(append_mode_state(pc_.picks.points), 0);
  click_widget(pw::remove);
  EXPECT_EQ(pc_.picks.points.panel.edit_mode, 2);
  click_widget(pw::filter_view);
  EXPECT_EQ(pc_.picks.points.panel.filter_view, 1);
  // The choices stay across a closing.
  close_panel();
  open_panel();
  EXPECT_EQ(current_edited_object(pc_.picks.points), 3);
  EXPECT_EQ(pc_.picks.points.panel.edit_mode, 2);
}

TEST_F(PointSetPanelTest, EmptyToleranceFieldsGiveMinusOneAndTheLastTolerance) {
  open_panel();
  pc_.picks.points.panel.last_tolerance = 0.25f;
  struct row {
    std::string_view text;
    float boundary, surface;
  };
  for (const row& r : {row{" ", -1.0f, 0.25f}, row{"", -1.0f, 0.25f}, row{"abc", -1.0f, 0.25f},
                       row{" 0.002 ", 0.002f, 0.002f}, row{"1e-3,", 0.001f, 0.001f}, row{"2.5x", -1.0f, 0.25f}}) {
    SCOPED_TRACE(std::string(r.text));
    type_into(pw::boundary_tolerance, r.text);
    type_into(pw::surface_tolerance, r.text);
    EXPECT_FLOAT_EQ(d::boundary_tolerance(pc_), r.boundary);
    EXPECT_FLOAT_EQ(d::surface_tolerance(pc_), r.surface);
  }
}

TEST_F(PointSetPanelTest, LoadingFourIdenticalPointsAddsOne) {
  open_panel();
  load(write_file("same.dat", "0.5 0.5 0.5\n0.5 0.5 0.5\n0.5 0.5 0.5\n0.5 0.5 0.5\n"));
  EXPECT_EQ(set().point_count(), 1);
  // Later loads fold their points into the ones already there, the
  // boundary flags joined.
  load(write_file("flagged.dat", "0.5 0.5 0.5 1.0 12\n"));
  ASSERT_EQ(set().point_count(), 1);
  EXPECT_TRUE(set().bit(geometry::point_bits::on_boundary_1 + 2, 1));
  EXPECT_TRUE(set().bit(geometry::point_bits::on_boundary_1 + 3, 1));
  load(write_file("weighted.dat", "0.25 0.25 0.25 3.5\n"));
  ASSERT_EQ(set().point_count(), 2);
  EXPECT_FALSE(set().bit(geometry::point_bits::on_boundary_1 + 1, 2));
  EXPECT_EQ(beeps_, 0);
  // A missing file and an empty file beep and add nothing.
  load((dir_ / "missing.dat").string());
  load(write_file("empty.dat", ""));
  EXPECT_EQ(set().point_count(), 2);
  EXPECT_EQ(beeps_, 2);
}

TEST_F(PointSetPanelTest, ChoosingBoundaryTwoRedrawsAtTheNextRefresh) {
  open_panel();
  load(write_file("three.dat", "0 0 0\n1 0 0\n1 1 0\n"));
  pending_refresh_word(wi_) = 0;
  d::act_on_selection(pc_, w(pw::boundary_1 + 1));
  EXPECT_EQ(current_edited_object(pc_.picks.points), 2);
  EXPECT_EQ(list_point_object(pc_, -1), 2);
  EXPECT_NE(pending_refresh_word(wi_) & refresh_request::point_set_points, 0);
  d::act_on_selection(pc_, w(pw::append));
  EXPECT_EQ(append_mode_state(pc_.picks.points), 0);
  d::act_on_selection(pc_, w(pw::toggle));
  EXPECT_EQ(pc_.picks.points.panel.edit_mode, 3);
  // Closed, the panel asks for no redraw.
  close_panel();
  pending_refresh_word(wi_) = 0;
  mark_point_set_redraw(pc_);
  EXPECT_EQ(pending_refresh_word(wi_), 0);
}

TEST_F(PointSetPanelTest, ClearEmptiesTheSetItsTailAndThePicks) {
  open_panel();
  load(write_file("three.dat", "0 0 0\n1 0 0\n1 1 0\n"));
  append_pick(pc_, 2, 2, 2, 0);
  ASSERT_EQ(point_pick_buffer(pc_).pick_count, 1);
  set().set_tail_length(0);
  d::act_on_click(pc_, w(pw::clear));
  EXPECT_EQ(set().point_count(), 0);
  EXPECT_EQ(set().tail_length(), 0);
  EXPECT_EQ(point_pick_buffer(pc_).pick_count, 0);
}

TEST_F(PointSetPanelTest, PointsWithoutFlagsAreRefusedAndSavesWriteNothing) {
  open_panel();
  load(write_file("three.dat", "0 0 0\n1 0 0\n1 1 0\n"));
  take_all_into_surface();
  type_into(pw::boundary_tolerance, "0.001");
  type_into(pw::curve_number, "12");
  type_into(pw::surface_number, "7");
  const int before = beeps_;
  d::act_on_click(pc_, w(pw::boundary_fit));
  EXPECT_GT(beeps_, before);
  EXPECT_EQ(set().tail_length(), 0);
  std::array<char, 32> text{};
  const int32_t n = get_field_text(wi_.widgets, w(pw::boundary_tolerance), text, 31);
  EXPECT_EQ(std::string(text.data(), static_cast<size_t>(n)), "0.001");  // the field kept
  d::act_on_click(pc_, w(pw::surface_fit));
  EXPECT_EQ(set().tail_length(), 0);
  // Saves with nothing fitted write nothing and say so with a beep.
  const int before_saves = beeps_;
  EXPECT_TRUE(save_all(pw::boundary_save).empty());
  EXPECT_TRUE(save_all(pw::surface_save).empty());
  EXPECT_EQ(beeps_, before_saves + 2);
}

TEST_F(PointSetPanelTest, FitsOfASpherePatchSaveAsCommandsTheReaderRuns) {
  open_panel();
  load(sphere_file());
  ASSERT_EQ(set().point_count(), 121);
  take_all_into_surface();

  // Numbers that are not above 0 beep and write nothing.
  type_into(pw::boundary_tolerance, "0.001");
  d::act_on_click(pc_, w(pw::boundary_fit));
  ASSERT_GT(set().tail_length(), 0);
  EXPECT_FLOAT_EQ(pc_.picks.points.panel.last_tolerance, 0.001f);
  EXPECT_FLOAT_EQ(wi_.point_picks.snap.spacing, 0.0002f);
  for (std::string_view bad : {"0", "-3", "x", " ", "1.5"}) {
    SCOPED_TRACE(std::string(bad));
    type_into(pw::curve_number, bad);
    const int before = beeps_;
    EXPECT_TRUE(save_all(pw::boundary_save).empty());
    EXPECT_EQ(beeps_, before + 1);
  }
  type_into(pw::curve_number, "12");
  const std::vector<std::string> curve = save_all(pw::boundary_save);
  ASSERT_FALSE(curve.empty());
  EXPECT_EQ(curve.front(), "curd 12");
  EXPECT_EQ(std::count(curve.begin(), curve.end(), "bsp3"), 4);

  // The surface fit reads the last tolerance from an empty field.
  type_into(pw::surface_tolerance, " ");
  const int before = beeps_;
  d::act_on_click(pc_, w(pw::surface_fit));
  EXPECT_EQ(beeps_, before);
  type_into(pw::surface_number, "7");
  const std::vector<std::string> surface = save_all(pw::surface_save);
  ASSERT_FALSE(surface.empty());
  EXPECT_EQ(surface.front(), "sd 7 bsps 3 3");
  EXPECT_EQ(surface.back(), ";;");

  std::vector<std::string> all = curve;
  all.insert(all.end(), surface.begin(), surface.end());
  all.push_back("sdinfo");
  const std::string listing = run_wired_reader(all);
  EXPECT_NE(listing.find("curve     12 has"), std::string::npos) << listing;
  EXPECT_NE(listing.find("and      4 segments"), std::string::npos) << listing;
  EXPECT_NE(listing.find("surface number      7 is a"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("rror"), std::string::npos) << listing;
}

}  // namespace
}  // namespace hf::ui

namespace hf::ui {
namespace {

TEST_F(PointSetPanelTest, ASurfaceFitShortOfItsToleranceWarnsAndStands) {
  // A second point over the pole, 0.05 above it: one parameter pair with
  // two heights, which no refinement resolves.
  open_panel();
  load(sphere_file());
  load(write_file("pole.dat", "0 0 1.05 0\n"));
  ASSERT_EQ(set().point_count(), 122);
  take_all_into_surface();
  type_into(pw::boundary_tolerance, "0.001");
  d::act_on_click(pc_, w(pw::boundary_fit));
  ASSERT_GT(set().tail_length(), 0);
  const int64_t boundary_tail = set().tail_length();
  type_into(pw::surface_tolerance, "0.001");
  const int before = beeps_;
  run::testing_support::captured_output out;
  d::act_on_click(pc_, w(pw::surface_fit));
  const std::string text = out.text();
  EXPECT_EQ(beeps_, before);
  EXPECT_GT(set().tail_length(), boundary_tail);
  EXPECT_NE(text.find(" warning - surface fit did not reach the tolerance"), std::string::npos) << text;
}

}  // namespace
}  // namespace hf::ui
