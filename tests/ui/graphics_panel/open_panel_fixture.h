// The Graphics Environment panel opened on the headless screen in the part
// phase, with the run's command words, a captured console output and
// helpers that choose panel buttons and read the command text queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "headless_window_fixture.h"
#include "ui/graphics_panel/graphics_panel_events.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui::test_support {

class OpenPanelTest : public HeadlessWindowTest {
 protected:
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    set_up_widget_toolkit();
    wi_.dialogue_box.io = &io_;
    output_ = std::tmpfile();
    ASSERT_NE(output_, nullptr);
    wi_.console.output = output_;
    wi_.interface_phase_word = 3;
    int32_t x1 = 0, y1 = 0;
    open_graphics_panel(wi_, 10, x1, 10, y1);
    ASSERT_NE(get_window_handle(wi_.registry, graphics_panel_kind), 0);
  }
  void TearDown() override {
    if (output_) std::fclose(output_);
    HeadlessWindowTest::TearDown();
  }

  // Turns the button of code on in its group (the panel that holds it).
  void choose(int32_t code) {
    int32_t panel = panel_code::root_panel;
    if (code >= panel_code::object_surface && code <= panel_code::object_point) panel = panel_code::display_list_page;
    if (code == panel_code::labels_tab || code == panel_code::move_points_tab || code == panel_code::display_list_tab ||
        code == panel_code::pick_tab)
      panel = panel_code::tab_panel;
    set_widget_on(wi_, option_widget(wi_, panel), option_widget(wi_, code), true);
    ASSERT_EQ(query_graphics_option(wi_, code), code);
  }
  void enter_merge_phase() {
    wi_.interface_phase_word = 4;
    set_panel_phase_states(wi_, 4);
  }
  // The queued text not yet read.
  std::string queued() const {
    const command_text_queue& q = wi_.queue;
    if (q.text_end < q.read_position) return {};
    return q.text.substr(static_cast<std::size_t>(q.read_position - 1),
                         static_cast<std::size_t>(q.text_end - q.read_position + 1));
  }
  // Everything the console printed so far.
  std::string printed() const {
    std::fflush(output_);
    std::rewind(output_);
    std::string s;
    for (int c = std::fgetc(output_); c != EOF; c = std::fgetc(output_)) s.push_back(static_cast<char>(c));
    return s;
  }
  // The text of a label or the contents of a text field.
  std::string widget_text(int32_t code) {
    const int32_t w = option_widget(wi_, code);
    if (widget_type_of(wi_.widgets, w) == widget_type::label) {
      const label_record r{{&wi_.widgets, w}};
      return std::string(wi_.widgets.text_view(r.text_start(), r.length()));
    }
    std::string buffer(64, '\0');
    const int32_t n = get_field_text(wi_.widgets, w, buffer, 64);
    buffer.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return buffer;
  }

  std::FILE* output_ = nullptr;
};

}  // namespace hf::ui::test_support
