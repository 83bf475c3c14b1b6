/*
 * Opens windows from a set of preferences on a headless screen and checks the window record, the
 * kind and what is written back. Each test starts from freshly reset preferences, sets some or
 * none of them, then calls open_window_from_prefs. That call returns the window id, or 0 on
 * failure, and reports the chosen kind through its reference argument.
 */
#include "ui/windows/window_preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "headless_screen.h"
#include "platform/window/window_record.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;

class WindowPreferences : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    reg_.gui_flag = 1;
    reset_window_prefs(prefs_);
  }
  const pw::window_record& record(int32_t id) { return pw::windows().table[static_cast<std::size_t>(id)]; }
  window_registry reg_;
  window_prefs prefs_;
};

TEST_F(WindowPreferences, NothingSetGivesAnUnnamedHundredSquareOnADynamicKind) {
  int32_t kind = 0;
  // Kind 0 asks for a dynamic kind; with none taken yet, the first one comes back in kind.
  const int32_t id = open_window_from_prefs(reg_, prefs_, kind);
  ASSERT_NE(id, 0);
  EXPECT_EQ(kind, first_dynamic_kind);
  EXPECT_EQ(reg_.kind_window_id[static_cast<std::size_t>(kind)], id);
  EXPECT_EQ(std::string(record(id).name.data()), " ");
  EXPECT_EQ(record(id).width, 100);
  EXPECT_EQ(record(id).height, 100);
  // The default size is also stored back into the preferences, not only used for the window.
  EXPECT_EQ(prefs_.width, 100);
  EXPECT_EQ(prefs_.height, 100);
  // A positive kind is used unchanged.
  int32_t fixed = 20;
  EXPECT_NE(open_window_from_prefs(reg_, prefs_, fixed), 0);
  EXPECT_EQ(fixed, 20);
}

TEST_F(WindowPreferences, TitlesAreCutAndAPositionGivesTheCorners) {
  const std::string long_title(55, 'T');
  set_window_pref_title(prefs_, long_title, 55);
  EXPECT_EQ(prefs_.title_length, 40);
  set_window_pref_icon_title(prefs_, "Physical 2", 10);
  set_window_pref_position(prefs_, 30, 40);
  int32_t kind = 0;
  const int32_t id = open_window_from_prefs(reg_, prefs_, kind);
  ASSERT_NE(id, 0);
  EXPECT_EQ(std::string(record(id).name.data()), std::string(40, 'T'));
  EXPECT_EQ(std::string(record(id).label.data()), "Physical 2");
  int x = 0, y = 0, w = 0, h = 0;
  // The origin and size getters take no id, so the window must be selected first.
  pw::select_window(id);
  pw::get_window_origin(x, y);
  pw::get_window_size(w, h);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 100);
}

TEST_F(WindowPreferences, NoFreeWindowRecordReturnsAtOnce) {
  // Claims records until 0 comes back, so the open below finds none free.
  while (pw::claim_window_record("filler") != 0) {
  }
  // A marker value, so that any write to this field by the failed open would show.
  reg_.current_kind_window_id = 5;
  int32_t kind = 0;
  EXPECT_EQ(open_window_from_prefs(reg_, prefs_, kind), 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(reg_.current_kind_window_id, 5);
  EXPECT_EQ(prefs_.width, pref_unset);  // nothing was stored back either
}

}  // namespace
}  // namespace hf::ui
