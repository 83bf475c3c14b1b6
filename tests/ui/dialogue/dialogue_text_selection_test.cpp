// Dialogue text selection: the end follows the pointer within the start
// field and across later fields (only field text is shown inverted), the
// release of a drag copies the selection, and Delete empties the selected
// fields.
#include "ui/dialogue/dialogue_text_selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "page_fixture.h"
#include "platform/display/display.h"

namespace hf::ui {
namespace {

using test_support::DialoguePageTest;
using fk = field_storage_kind;
namespace script = platform::display::script;

class DialogueTextSelection : public DialoguePageTest {
 protected:
  // The middle of whole-text cell n (page scrolled to the top), dialogue units.
  std::pair<int32_t, int32_t> point_of(int32_t n) {
    const dialogue_window_state& w = wi_.dialogue_box.window;
    const float column = static_cast<float>(n % tables().cols), row = static_cast<float>(n / tables().cols + 1);
    return {static_cast<int32_t>(tables().left + w.cw * (column + 0.5f)),
            static_cast<int32_t>(tables().top - w.ch * (row - 0.25f))};
  }
  int32_t press(int32_t n) {
    const auto [x, y] = point_of(n);
    int32_t answer = -1;
    pick_in_dialogue_text(wi_, 1, x, y, answer);
    return answer;
  }
  void drag(int32_t n) {
    const auto [x, y] = point_of(n);
    update_text_selection(wi_, x, y, 0);
  }
  bool selected(int32_t n) {
    platform::draw::flush_gdi();
    return cell_pixel(n) == colour_of(field_text_colour);
  }
  std::string clipboard() {
    namespace display = platform::display;
    if (!display::open_clipboard(0)) return "(no clipboard)";
    const std::optional<std::string> text = display::get_clipboard_text();
    display::close_clipboard();
    std::string out = text.value_or("(empty)");
    std::erase(out, '\r');
    return out;
  }
  const dialogue_selection_words& selection() { return wi_.dialogue_box.selection; }

  // Page of 48 columns:
  //   line 1  Name|abcdefghijkl            prompt 0-3, value 4-15
  //   line 2  Middle text                  48-58
  //   line 3  Size|12345 Count|678         prompt 96-99, value 100-104;
  //                                        prompt 105-109, value 110-112
  //   line 4  [marker]Choice one           marker 144, text 145-154
  //   line 5  Last|xyz                     prompt 192-195, value 196-198
  void build_page() {
    name_ = add_field("Name", fk::text, "abcdefghijkl");
    title_ = add_text("Middle text");
    size_ = add_field("Size", fk::slot_number, "12345");
    count_ = append_field("Count", fk::text, "678");
    add_list(5, {"[$x]Choice one"});
    last_ = add_field("Last", fk::text, "xyz");
    open_fields();
    ASSERT_EQ(tables().cols, 48);
  }
  int32_t name_ = 0, title_ = 0, size_ = 0, count_ = 0, last_ = 0;
};

TEST_F(DialogueTextSelection, DragWithinTheStartFieldFollowsThePointerBack) {
  build_page();
  ASSERT_EQ(press(4 + 4), 3);  // the value's fifth character
  ASSERT_EQ(edit().current_field, name_);
  EXPECT_EQ(selection().start_position, 5);
  struct step {
    int32_t cell;                 // pointed at
    int32_t end_position;
    std::vector<int32_t> marked;  // text positions 6 .. 12 shown selected
  };
  const step steps[] = {
      {4 + 8, 9, {6, 7, 8, 9}},
      {4 + 6, 7, {6, 7}},
      {16, 12, {6, 7, 8, 9, 10, 11, 12}},  // the cell after the text: the whole rest
      {4 + 4, 5, {}},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.cell);
    drag(s.cell);
    EXPECT_EQ(selection().end_entry, name_);
    EXPECT_EQ(selection().end_position, s.end_position);
    std::vector<int32_t> marked;
    for (int32_t p = 6; p <= 12; ++p)
      if (selected(4 + p - 1)) marked.push_back(p);
    EXPECT_EQ(marked, s.marked);
  }
  EXPECT_FALSE(selected(4 + 4));  // the cursor's cell is never drawn selected
}

TEST_F(DialogueTextSelection, TheEndCrossesFieldsAndOnlyFieldTextIsShownSelected) {
  build_page();
  ASSERT_EQ(press(4 + 4), 3);
  struct step {
    const char* name;
    int32_t cell;
    int32_t end_entry;
    bool rest_of_start, size, count, last;
  };
  const int32_t choice = count_ + 1;
  const step steps[] = {
      {"the prompt of a later field", 105 + 1, count_, true, true, true, false},
      {"plain text between fields", 50, title_, true, false, false, false},
      {"below the last line", 7 * 48 + 3, last_, true, true, true, true},
      {"the first field of a line", 97, size_, true, true, false, false},
      {"back into the start field", 4 + 6, name_, false, false, false, false},
      {"before the start field's first character", 2, name_, false, false, false, false},
      {"the choice's text", 147, choice, true, true, true, false},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.name);
    drag(s.cell);
    EXPECT_EQ(selection().end_entry, s.end_entry);
    EXPECT_EQ(selected(15), s.rest_of_start);
    EXPECT_EQ(selected(100), s.size);
    EXPECT_EQ(selected(104), s.size);
    EXPECT_EQ(selected(110), s.count);
    EXPECT_EQ(selected(196), s.last);
    for (int32_t text_cell : {0, 50, 97, 106, 146, 193}) EXPECT_FALSE(selected(text_cell)) << text_cell;
  }
  // Flag 1 draws everything back and removes the selection.
  drag(7 * 48);
  update_text_selection(wi_, 0, 0, 1);
  EXPECT_EQ(selection().active, 0);
  for (int32_t n : {9, 15, 100, 110, 196}) EXPECT_FALSE(selected(n)) << n;
}

TEST_F(DialogueTextSelection, ReleasingADragCopiesTheSelectedTexts) {
  build_page();
  const auto [x0, y0] = point_of(4 + 4);
  const auto [x1, y1] = point_of(108);
  point_at(static_cast<float>(x0), static_cast<float>(y0));
  script::press_button(1);
  point_at(static_cast<float>(x1), static_cast<float>(y1));
  script::release_button(1);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(selection().end_entry, count_);
  EXPECT_EQ(clipboard(), "efghijkl\n12345\n678");

  // Within one field only the positions from the start to the end.
  const auto [x2, y2] = point_of(4 + 1);
  const auto [x3, y3] = point_of(4 + 3);
  point_at(static_cast<float>(x2), static_cast<float>(y2));
  script::press_button(1);
  point_at(static_cast<float>(x3), static_cast<float>(y3));
  script::release_button(1);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(clipboard(), "bcd");
}

TEST_F(DialogueTextSelection, DeleteAcrossFieldsEmptiesThemAndKeepsTheirChains) {
  const int32_t a = add_field("A", fk::text, "abcdefghij");  // prompt 0, value 1-10
  const int32_t b = add_field("B", fk::slot_number, "123");  // line 2: 48, 49-51
  add_list(5, {"[$x]Pick"});                                  // line 3
  const std::string long_text(60, 'q');
  const int32_t c = add_field("C", fk::text, long_text);     // line 4: 144, 145-204
  const int32_t d = add_field("D", fk::slot_number, "9");    // line 5
  const int32_t c_first = locator_first_record(tables().field_value_locator(c));
  ASSERT_EQ(chain_of(c_first).size(), 2u);
  open_fields();
  ASSERT_EQ(press(1 + 2), 3);  // A's third character
  drag(144);                  // C's prompt: C is selected whole
  ASSERT_EQ(selection().end_entry, c);
  EXPECT_TRUE(selected(150));

  (void)run_character(127);  // Delete

  EXPECT_EQ(selection().active, 0);
  EXPECT_EQ(edit().current_field, a);
  EXPECT_EQ(edit_line(), "ab");
  EXPECT_EQ(tables().field_value_length(a), 2);
  for (int32_t f : {b, c}) {
    EXPECT_EQ(tables().field_value_length(f), 0) << f;
    EXPECT_FALSE(filled(f)) << f;
  }
  EXPECT_EQ(stored(d), "9");
  EXPECT_TRUE(tables().is_choice(b + 1));  // the choice stays
  // C's first record holds nothing now; its chain stays in the file.
  const auto chain = chain_of(c_first);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0][2], 0);
  EXPECT_EQ(chain[1][2], 10);
  // The page was drawn again: C's cells show no text, nothing is selected.
  EXPECT_TRUE(cell_colours(150).count(colour_of(field_text_colour)) == 0);
  EXPECT_FALSE(selected(49));
}

TEST_F(DialogueTextSelection, AFieldReachingBelowThePageIsHighlightedOnlyOnItsRows) {
  add_field("A", fk::text, "abc");                       // row 1
  for (int i = 0; i < 12; ++i) add_text("Filler");       // rows 2 to 13
  add_field("Long", fk::text, std::string(120, 'w'));    // row 14 and two below the page
  open_fields();
  ASSERT_EQ(tables().rows, 14);
  const int32_t below[] = {14 * 48 + 5, 15 * 48 + 5};
  std::vector<uint32_t> before;
  for (int32_t n : below) before.push_back(cell_pixel(n));
  ASSERT_EQ(press(1 + 1), 3);
  drag(13 * 48 + 1);  // the long field's prompt
  EXPECT_TRUE(selected(13 * 48 + 10));
  std::vector<uint32_t> after;
  for (int32_t n : below) after.push_back(cell_pixel(n));
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace hf::ui
