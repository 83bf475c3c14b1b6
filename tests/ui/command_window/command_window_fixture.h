// A run's window interface on a headless 1024 x 768 screen, started as the
// run driver starts it, with the user's input fed by the display's script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_screen.h"
#include "ui/command_window/line_editor.h"
#include "ui/event_loop/command_line_reader.h"
#include "ui/phase/window_startup.h"

namespace hf::ui::test_support {

class CommandWindow : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("hf_cmdwin_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "bin");
    wi_.windows_exist = true;
    wi_.gui_flag = 1;
    wi_.services.beep = [] {};
    wi_.services.confirm_exit = [this] { return answer_; };
    wi_.services.run_shell_command = [this](std::string_view c) { shell_.emplace_back(c); };
    start_window_interface(wi_, {{(folder_ / "bin" / "hexforge").string()}, folder_.string()});
    ASSERT_NE(wi_.registry.kind_window_id[1], 0);
  }
  void TearDown() override {
    HeadlessScreen::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // Nothing left for the reader: no source, notification or expose, and no
  // event or scripted step. A superseded event left at the head of the ring
  // with no step behind it would make the reader wait for the display's quit.
  bool reader_idle() {
    if (wi_.command.source != line_source::none || wi_.notifications.notification_pending != 0) return false;
    for (int32_t e : wi_.registry.kind_expose_pending)
      if (e != 0) return false;
    if (platform::display::script::pending_steps() != 0) return false;
    const int32_t head = platform::window::test_event();
    return head == 0 || head == platform::window::event::cancelled_head;
  }

  // Runs reader steps until a line is delivered or nothing is left to do.
  std::string next_line(std::string_view prompt) {
    for (int step = 0; step < 10'000 && !reader_idle(); ++step) {
      command_line_text line;
      line.fill(' ');
      int32_t length = 0;
      if (read_command_line(wi_, line, length, 1, prompt) == 1) return std::string(line_text(line, length));
    }
    return "<none>";
  }

  // The open line of the transcript, prompt included.
  std::string open_line() const {
    const console_text_ring& r = wi_.console;
    std::string s;
    for (int32_t p = console_line_start(r); p < r.console_fill; ++p)
      s.push_back(r.console_text[static_cast<std::size_t>(p % console_ring_chars)]);
    return s;
  }

  window_interface wi_;
  std::filesystem::path folder_;
  int answer_ = 0;
  std::vector<std::string> shell_;
};

}  // namespace hf::ui::test_support
