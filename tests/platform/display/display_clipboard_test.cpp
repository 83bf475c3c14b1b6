// The clipboard of the display core: one opener at a time, ownership passing
// with the destroy-clipboard notice, and text held by another program.
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "message_log.h"

namespace hf::platform::display {
namespace {

using testing::display_fixture;
using testing::message_log;
using testing::recording_class;

class DisplayClipboard : public display_fixture {
 protected:
  void SetUp() override {
    display_fixture::SetUp();
    a = create_window(recording_class, "a", ws::popup, 0, 0, 10, 10, 0, 0);
    b = create_window(recording_class, "b", ws::popup, 0, 0, 10, 10, 0, 0);
    message_log().clear();
  }
  // The windows that were told they lost the clipboard (then forgotten).
  static std::vector<window_handle> told() {
    std::vector<window_handle> out;
    for (const auto& m : message_log())
      if (m.message == msg::destroy_clipboard) out.push_back(m.window);
    message_log().clear();
    return out;
  }
  static void copy(window_handle owner, std::string_view text) {
    ASSERT_TRUE(open_clipboard(owner));
    ASSERT_TRUE(empty_clipboard());
    ASSERT_TRUE(set_clipboard_text(text));
    ASSERT_TRUE(close_clipboard());
  }
  window_handle a = 0, b = 0;
};

TEST_F(DisplayClipboard, OwnerChangeTellsThePreviousOwner) {
  copy(a, "first");
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(get_clipboard_owner(), a);
  EXPECT_TRUE(clipboard_has_text());

  // One opener at a time.
  ASSERT_TRUE(open_clipboard(b));
  EXPECT_FALSE(open_clipboard(a));
  ASSERT_EQ(get_clipboard_text(), std::optional<std::string>("first"));
  ASSERT_TRUE(empty_clipboard());
  EXPECT_EQ(told(), std::vector<window_handle>{a});
  EXPECT_FALSE(clipboard_has_text());
  ASSERT_TRUE(set_clipboard_text("second"));
  ASSERT_TRUE(close_clipboard());
  EXPECT_EQ(get_clipboard_owner(), b);

  // The owner copying again is told too, as the system does.
  copy(b, "third");
  EXPECT_EQ(told(), std::vector<window_handle>{b});
}

TEST_F(DisplayClipboard, TextFromAnotherProgram) {
  copy(a, "ours");
  script::clipboard_from_other_program("theirs\r\nline");
  testing::display_fixture::pump_all();
  EXPECT_EQ(told(), std::vector<window_handle>{a});
  EXPECT_EQ(get_clipboard_owner(), 0u);
  EXPECT_TRUE(clipboard_has_text());
  ASSERT_TRUE(open_clipboard(b));
  EXPECT_EQ(get_clipboard_text(), std::optional<std::string>("theirs\r\nline"));
  ASSERT_TRUE(empty_clipboard());  // no window of ours to tell
  EXPECT_TRUE(told().empty());
  ASSERT_TRUE(close_clipboard());
}

TEST_F(DisplayClipboard, RefusesCallsOutOfOrder) {
  EXPECT_FALSE(close_clipboard());
  EXPECT_FALSE(empty_clipboard());
  EXPECT_FALSE(set_clipboard_text("x"));
  EXPECT_EQ(get_clipboard_text(), std::nullopt);
  EXPECT_FALSE(open_clipboard(0xBAD0));
  ASSERT_TRUE(open_clipboard(a));
  EXPECT_FALSE(set_clipboard_text("x"));  // not emptied
  ASSERT_TRUE(close_clipboard());
  // A destroyed owner leaves the text without an owner.
  copy(a, "kept");
  ASSERT_TRUE(destroy_window(a));
  EXPECT_EQ(get_clipboard_owner(), 0u);
  ASSERT_TRUE(open_clipboard(b));
  EXPECT_EQ(get_clipboard_text(), std::optional<std::string>("kept"));
  ASSERT_TRUE(close_clipboard());
}

}  // namespace
}  // namespace hf::platform::display
