// Running a dialogue box over a field: a press on the field's text starts a
// selection that follows the pointer and is copied at the release, a typed
// character first removes a selection, Delete deletes it, and the second
// button in the text asks for the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "field_editing_fixture.h"
#include "platform/display/display.h"
#include "ui/dialogue/run_dialogue.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
namespace ev = platform::window::event;

class RunDialogueFields : public test_support::FieldEditingTest {
 protected:
  void SetUp() override {
    FieldEditingTest::SetUp();
    field_ = add_field("Name", field_storage_kind::text, "abcdef");
    open_fields();
  }
  // The centre of page cell n, dialogue units.
  std::array<float, 2> cell_centre(int32_t n) {
    const dialogue_item_tables& t = tables();
    const dialogue_window_state& w = wi_.dialogue_box.window;
    const int32_t column = n % t.cols, row = n / t.cols + 1;
    return {t.left + w.cw * (static_cast<float>(column) + 0.5f), t.top - w.ch * static_cast<float>(row) + 0.25f * w.ch};
  }
  int32_t value_end_cell() {
    int32_t end = 0, entry = 0, line = 0, moved = 0;
    EXPECT_TRUE(locate_field_cell(wi_, field_, end, entry, line, 0, moved));
    return end;
  }

  // Drags over the value from cell `from` to `to` with the first button.
  void drag_over(int32_t from, int32_t to) {
    const auto [x0, y0] = cell_centre(from);
    const auto [x1, y1] = cell_centre(to);
    point_at(x0, y0);
    script::press_button(1);
    point_at(x1 - 2 * wi_.dialogue_box.window.cw, y1);
    point_at(x1, y1);  // a burst: only the last position counts
    script::release_button(1);
    EXPECT_TRUE(run_events().empty());
  }
  std::string clipboard() {
    namespace display = platform::display;
    if (!display::open_clipboard(0)) return "(no clipboard)";
    const std::optional<std::string> text = display::get_clipboard_text();
    display::close_clipboard();
    return text.value_or("(empty)");
  }

  int32_t field_ = 0;
};

TEST_F(RunDialogueFields, ASelectionFollowsThePointerAndIsCopiedAtTheRelease) {
  const int32_t end = value_end_cell();  // "abcdef" at end - 6 .. end - 1
  drag_over(end - 5, end - 2);
  EXPECT_EQ(wi_.dialogue_box.selection.active, 1);
  EXPECT_EQ(wi_.dialogue_box.selection.end_position, 5);
  EXPECT_EQ(clipboard(), "bcde");

  // Delete removes the selected text; any other key first removes the
  // selection, then goes to the field.
  EXPECT_EQ(run_character(127), 0);
  EXPECT_EQ(wi_.dialogue_box.selection.active, 0);
  EXPECT_EQ(edit_line(), "af");
  drag_over(end - 6, end - 5);
  ASSERT_EQ(wi_.dialogue_box.selection.active, 1);
  EXPECT_EQ(run_character('x'), 0);
  EXPECT_EQ(wi_.dialogue_box.selection.active, 0);
  EXPECT_EQ(edit_line(), "xaf");
}

TEST_F(RunDialogueFields, APressOutsideAnyFieldSelectsNothing) {
  const auto [x, y] = cell_centre(tables().cols * 5 + 3);  // an empty row
  point_at(x, y);
  script::press_button(1);
  script::release_button(1);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(wi_.dialogue_box.selection.active, 0);
}

TEST_F(RunDialogueFields, TheSecondButtonInTheTextAsksForTheClipboard) {
  script::clipboard_from_other_program("12 3");
  wi_.dialogue_box.selection.active = 1;
  const auto [x, y] = cell_centre(value_end_cell() - 1);
  point_at(x, y);
  script::press_button(2);
  script::release_button(2);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(wi_.dialogue_box.selection.active, 0);  // forgotten, not removed
  EXPECT_NE(std::find(codes_.begin(), codes_.end(), ev::clipboard_pasted), codes_.end());
}

}  // namespace
}  // namespace hf::ui
