// F7 to F10 at the command window: the last pick's coordinates and the
// highlighted label typed at the prompt, as a person types before Return.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "../headless_screen.h"
#include "ui/command_window/line_editor.h"
#include "ui/event_loop/command_line_reader.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/phase/window_startup.h"
#include "ui/picking/last_pick_keys.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
namespace vk = platform::display::vk;

// The run's window interface started as the run driver starts it, the
// user's keys fed by the display's script.
class LastPickKeys : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("hf_lastpick_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "bin");
    wi_.windows_exist = true;
    wi_.gui_flag = 1;
    wi_.services.beep = [] {};
    start_window_interface(wi_, {{(folder_ / "bin" / "hexforge").string()}, folder_.string()});
    ASSERT_NE(wi_.registry.kind_window_id[1], 0);
    wi_.interface_phase_word = 4;
    float x = 1, y = 1, z = 1;
    show_point_coordinates(wi_, x, y, z, 1, 0);
  }
  void TearDown() override {
    HeadlessScreen::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // Runs reader steps until a line is delivered or the script is used up.
  std::string next_line(std::string_view prompt) {
    for (int step = 0; step < 2'000; ++step) {
      command_line_text line;
      line.fill(' ');
      int32_t length = 0;
      if (read_command_line(wi_, line, length, 1, prompt) == 1) return std::string(line_text(line, length));
      if (script::pending_steps() == 0 && platform::window::test_event() == 0) break;
    }
    return "<none>";
  }

  window_interface wi_;
  std::filesystem::path folder_;
};

TEST_F(LastPickKeys, F7TypesTheLastPickAtThePrompt) {
  script::type_text("ajnp");
  script::press_key(vk::f1 + 6);
  script::type_text("\r");
  EXPECT_EQ(next_line(" merge>"), "ajnp 1.0000000E+00 1.0000000E+00 1.0000000E+00 ");
  // F9 does the same; in the control phase both are ignored.
  script::type_text("a");
  script::press_key(vk::f1 + 8);
  script::type_text("\r");
  EXPECT_EQ(next_line(" merge>"), "a 1.0000000E+00 1.0000000E+00 1.0000000E+00 ");
  wi_.interface_phase_word = 2;
  script::type_text("b");
  script::press_key(vk::f1 + 6);
  script::type_text("\r");
  EXPECT_EQ(next_line("HEXFORGE>"), "b");
}

TEST_F(LastPickKeys, F8TypesTheHighlightedLabel) {
  wi_.mouse_actions.get_highlighted_label_text = [](std::string& text) {
    text = "12";
    return 2;
  };
  script::type_text("pn ");
  script::press_key(vk::f1 + 7);
  script::type_text("\r");
  EXPECT_EQ(next_line(" merge>"), "pn 12 ");
  // Without a highlighted label nothing is typed.
  wi_.mouse_actions.get_highlighted_label_text = [](std::string& text) {
    text.clear();
    return 0;
  };
  script::type_text("c");
  script::press_key(vk::f1 + 9);
  script::type_text("\r");
  EXPECT_EQ(next_line(" merge>"), "c");
}

}  // namespace
}  // namespace hf::ui
