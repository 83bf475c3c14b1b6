// A window class whose procedure records every message it gets, for tests of
// the display core. Paint messages are validated through the default
// procedure; everything else returns 0 unless a hook answers it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/input_script.h"

namespace hf::platform::display::testing {

struct logged_message {
  window_handle window = 0;
  std::uint32_t message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

inline std::vector<logged_message>& message_log() {
  static std::vector<logged_message> log;
  return log;
}

// Optional answer for a message: returns true when it handled it (result set).
using message_hook = std::function<bool(window_handle, std::uint32_t, std::uintptr_t,
                                        std::intptr_t, std::intptr_t&)>;
inline message_hook& hook() {
  static message_hook h;
  return h;
}

inline std::intptr_t recording_procedure(window_handle w, std::uint32_t message,
                                         std::uintptr_t wparam, std::intptr_t lparam) {
  message_log().push_back({w, message, wparam, lparam});
  std::intptr_t result = 0;
  if (hook() && hook()(w, message, wparam, lparam, result)) return result;
  if (message == msg::paint) return def_window_proc(w, message, wparam, lparam);
  return 0;
}

inline constexpr const char* recording_class = "recording";
inline constexpr const char* double_click_class = "recording with double clicks";

// Opens a fresh headless display with the recording classes registered.
class display_fixture : public ::testing::Test {
 protected:
  void SetUp() override { open({}); }
  void TearDown() override {
    close_display();
    hook() = nullptr;
  }
  void open(const display_options& options) {
    ASSERT_TRUE(open_display(options));
    script::clear();
    message_log().clear();
    hook() = nullptr;
    ASSERT_TRUE(register_window_class({recording_class, 0, recording_procedure, 0, 0}));
    ASSERT_TRUE(register_window_class(
        {double_click_class, cs::double_clicks, recording_procedure, 0, 0}));
  }
  // The messages logged so far (then forgotten), without the ones listed.
  static std::vector<std::uint32_t> take_codes(std::vector<std::uint32_t> skip = {}) {
    std::vector<std::uint32_t> codes;
    for (const logged_message& m : message_log()) {
      if (std::find(skip.begin(), skip.end(), m.message) == skip.end()) codes.push_back(m.message);
    }
    message_log().clear();
    return codes;
  }
  // Takes and dispatches messages until the quit message; the ones taken.
  static std::vector<message_record> pump_all() {
    std::vector<message_record> taken;
    message_record m;
    for (int guard = 0; guard < 1000 && get_message(m) > 0; ++guard) {
      taken.push_back(m);
      translate_message(m);
      dispatch_message(m);
    }
    return taken;
  }
};

}  // namespace hf::platform::display::testing
