// The curve builder's fixture: the core picks' skewed view and the widget
// toolkit, the refresh hooks of the builder, the "Point List" window opened
// on the headless screen in a chosen curve kind, and the rows of the list
// filled through its requests.
#pragma once

#include <bit>
#include <string>
#include <vector>

#include "../../commands/command_context_fixture.h"
#include "commands/driver/control_phase.h"
#include "core_pick_fixture.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/picking/curve_command_text.h"
#include "ui/picking/curve_point_list.h"
#include "ui/picking/point_list_window.h"
#include "ui/windows/pending_refresh.h"

namespace hf::ui::test_support {

class CurveBuilderTest : public CorePickTest {
 protected:
  void SetUp() override {
    CorePickTest::SetUp();
    set_up_widget_toolkit();
    set_screen_cells();
    wi_.screen.screen_width = screen_width;
    wi_.screen.screen_height = screen_height;
    // A physical window of its own, so that the point-list window is another.
    ASSERT_NE(open_standard_window(wi_.registry, {100, 611, 100, 611}, "Physical", 9), 0);
    g_->device.x_offset = 40;
    g_->device.y_offset = 30;
    g_->device.x_scale = 420;
    g_->device.y_scale = 400;
    pending_refresh_hooks& h = wi_.panel_actions.refresh.hooks;
    h.run_point_list_request = [this] { write_curve_command(pc_); };
    h.edit_picked_points = [this](int32_t, std::string_view, int32_t, int32_t code) { request(code, 0); };
  }

  // Opens the window with the curve kind set first, as the dialogue does.
  void open_window(int32_t kind) {
    (void)point_list_curve_kind(pc_, kind);
    ASSERT_LT(build_pick_menu(pc_, 1), 0);
  }

  // A word request; value and extra as words.
  bool request(int32_t code, int32_t value, int32_t* extra_out = nullptr) {
    int32_t extra = extra_out ? *extra_out : 0;
    std::array<char, 32> text{};
    const bool ok = point_list_request(pc_, value, text, extra, code);
    if (extra_out) *extra_out = extra;
    last_value_ = value;
    return ok;
  }
  int32_t answer(int32_t code) {
    (void)request(code, 0);
    return last_value_;
  }
  bool type_cell(int32_t cell, std::string_view text) {
    int32_t value = cell, extra = static_cast<int32_t>(text.size());
    std::vector<char> t(text.begin(), text.end());
    t.push_back(' ');
    return point_list_request(pc_, value, t, extra, point_list_code::read_cell);
  }
  // Rows through the cells, row after row (x, y, z text).
  void set_rows(const std::vector<std::array<float, 3>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < 3; ++c)
        ASSERT_TRUE(type_cell(static_cast<int32_t>(3 * r + c + 1), std::to_string(rows[r][c])));
  }
  void set_derivatives(const std::array<float, 3>& d1, const std::array<float, 3>& d2) {
    for (int32_t k = 0; k < 3; ++k) {
      ASSERT_TRUE(set_end_derivative(pc_, 1, k, d1[static_cast<std::size_t>(k)], k == 2));
      ASSERT_TRUE(set_end_derivative(pc_, 2, k, d2[static_cast<std::size_t>(k)], k == 2));
    }
  }

  // The queued lines (group markers dropped).
  std::vector<std::string> queued_lines() const {
    std::vector<std::string> lines;
    std::string line;
    for (int32_t i = 0; i < wi_.queue.text_end; ++i) {
      const char c = wi_.queue.text[static_cast<std::size_t>(i)];
      if (c == queue_group_start || c == queue_shown_group_start || c == queue_marker) continue;
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
  // One refresh pass as the reader runs it once the queue is used up.
  void refresh_pass() { service_pending_refreshes(wi_, 0, 0, 0); }
  bool writing() { return (pending_refresh_word(wi_) & refresh_request::point_list) != 0; }

  // The lines run through the control phase of a run of their own, then
  // "cdinfo": the run's output.
  static std::string run_through_reader(const std::vector<std::string>& lines, const std::string& before = "") {
    std::string text = before;
    for (const std::string& l : lines) text += l + "\n";
    text += "cdinfo\nmerge\n";
    commands::command_text_run r(text);
    run::testing_support::captured_output out;
    std::string keyword;
    int leave = 0;
    commands::run_control_phase(r.cc(), keyword, leave);
    return out.text();
  }

  int32_t last_value_ = 0;
};

}  // namespace hf::ui::test_support
