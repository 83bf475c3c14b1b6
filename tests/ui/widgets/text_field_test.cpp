// The text entry field: sizes, keys and the selection they keep, the view
// that follows the caret, pastes, clicks, and selections dragged with the
// pointer (copied, and scrolling the view while the pointer is beyond it).
#include "ui/widgets/text_field.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../../platform/window/ring_events.h"
#include "panel_window_fixture.h"
#include "platform/display/display.h"
#include "platform/window/clipboard.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;
namespace script = platform::display::script;

class TextField : public test_support::PanelWindowTest {
 protected:
  void SetUp() override {
    PanelWindowTest::SetUp();
    panel_ = add_panel(0, 0, 400, 300);
    wi_.services.sleep_microseconds = [this](int32_t us) {
      sleeps_.push_back(us);
      if (on_sleep_) on_sleep_();
    };
    (void)pw::test_support::drain();
  }
  // A field at (20, 40) with no label, width w (negative: light) and room m.
  int32_t field(std::string_view contents, int32_t w = 10, int32_t m = 20, std::string_view label = {}) {
    const int32_t f = create_widget(wi_.widgets, 3);
    define_text_field(wi_.widgets, f, label, static_cast<int32_t>(label.size()), 1, w, contents,
                      static_cast<int32_t>(contents.size()), m);
    set_widget_position(wi_.widgets, f, 20, 40);
    return f;
  }
  text_field_record rec(int32_t f) { return text_field_record{{&wi_.widgets, f}}; }
  std::string contents(int32_t f) {
    const text_field_record r = rec(f);
    return std::string(wi_.widgets.text_view(r.contents_start(), r.length()));
  }
  int32_t event(int32_t f, int32_t type, int32_t value, int32_t x = 0, int32_t y = 0) {
    int32_t result = -1;
    edit_field_text(wi_, type, value, x, y, f, result, 0, 0);
    return result;
  }
  void give_caret(int32_t f) { (void)event(f, field_event_focus, 1); }
  // A ring event at window pixel (x, y), y upward as the ring reports it.
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    pw::post_event(pw::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
  // The x of the middle of visible column k of a field without a label at x 20.
  static int32_t column_x(int32_t k) { return 20 + 2 + 5 + (k - 1) * 8 + 3; }
  static constexpr int32_t text_y = 40 + 12;
  std::string clipboard() {
    namespace display = platform::display;
    std::string text;
    if (!display::open_clipboard(main_)) return "<closed>";
    if (auto t = display::get_clipboard_text()) text = *t;
    display::close_clipboard();
    return text.substr(0, text.find('\0'));
  }
  void paste(int32_t f, const std::string& text) {
    script::clipboard_from_other_program(text);
    (void)pw::test_event();  // runs the script's step
    ASSERT_EQ(event(f, field_event_paste_request, 1), field_paste_requested);
    const std::vector<pw::test_support::ring_event> events = pw::test_support::drain();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].type, field_event_paste_arrived);
    EXPECT_EQ(event(f, field_event_paste_arrived, events[0].value), 0);
  }

  int32_t panel_ = 0;
  std::vector<int32_t> sleeps_;
  std::function<void()> on_sleep_;
};

TEST_F(TextField, SizesFollowTheLabelTheWidthAndTheFirstSteps) {
  set_field_steps(wi_, 9, 9);  // only the first setting counts
  const int32_t labelled = field("abc", -9, 30, "Label:");
  const int32_t plain = field("abc", 10, 30);
  EXPECT_EQ(text_field_width(wi_, labelled), (6 + 9) * 8 + 3 * 5 + 4);
  EXPECT_EQ(text_field_width(wi_, plain), 10 * 8 + 2 * 5 + 4);
  EXPECT_EQ(text_field_height(wi_, plain), 16 + 2 * (4 + 2));
  // Hit test: outside, in the box on the label, on the text (cut to n - f + 2).
  const int32_t x = 20, y = 40;
  EXPECT_EQ(field_hit_test(wi_, labelled, x - 1, y + 5), 0);
  EXPECT_EQ(field_hit_test(wi_, labelled, x + 3, y + 5), -1);
  EXPECT_EQ(field_hit_test(wi_, plain, column_x(2), y + 5), 2);
  EXPECT_EQ(field_hit_test(wi_, plain, column_x(9), y + 5), 4);
}

TEST_F(TextField, DefinedContentsLongerThanTheViewKeepTheirEndInView) {
  const int32_t fill = wi_.widgets.text_fill;
  const int32_t f = field("abcdefghijklmnopqrst", -9, 30, "Label:");
  EXPECT_EQ(wi_.widgets.text_fill - fill, 6 + 30 + 1);
  const text_field_record r = rec(f);
  EXPECT_TRUE(test_flags_bit4_clear(r.flags()));
  EXPECT_EQ(r.visible_width(), 9);
  EXPECT_EQ(r.first_visible(), 12);
  EXPECT_EQ(r.caret(), 21);
  give_caret(f);
  (void)event(f, field_event_character, 'u');
  EXPECT_EQ(contents(f), "abcdefghijklmnopqrstu");
  EXPECT_EQ(r.first_visible(), 14);  // the caret at the last column
  EXPECT_EQ(r.caret() - r.first_visible() + 1, 9);
}

TEST_F(TextField, KeysEditAtTheCaret) {
  struct key_case {
    const char* start;
    int32_t room, caret;
    std::vector<std::pair<int32_t, int32_t>> keys;  // type, value
    const char* text;
    int32_t caret_after;
  };
  const int32_t ch = field_event_character;
  const key_case cases[] = {
      {"abcde", 5, 6, {{ch, 'x'}}, "abcde", 6},           // a full field takes nothing
      {"abc", 20, 1, {{ch, 8}}, "abc", 1},                // backspace at the start
      {"abc", 20, 4, {{ch, 127}}, "abc", 4},              // delete after the end
      {"abd", 20, 3, {{ch, 'c'}}, "abcd", 4},
      {"abcd", 20, 3, {{ch, 8}}, "acd", 2},
      {"abcd", 20, 2, {{ch, 127}, {ch, 127}}, "ad", 2},
      {"abc", 20, 4, {{field_event_left, 1}, {field_event_left, 1}, {ch, 'x'}}, "axbc", 3},
      {"abc", 20, 1, {{field_event_left, 1}, {field_event_right, 1}, {field_event_right, 0}}, "abc", 2},
      {"abc", 20, 2, {{ch, 21}}, "", 1},                  // Control+U empties the field
      {"abc", 20, 2, {{ch, 7}, {ch, 200}, {ev::up, 1}}, "abc", 2},  // ignored
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " -> " + c.text);
    const int32_t f = field(c.start, 10, c.room);
    give_caret(f);
    move_field_cursor(wi_, f, 0, c.caret);
    for (const auto& [type, value] : c.keys) EXPECT_EQ(event(f, type, value), 0);
    EXPECT_EQ(contents(f), c.text);
    EXPECT_EQ(rec(f).caret(), c.caret_after);
    EXPECT_EQ(wi_.widgets.character(rec(f).contents_start() + rec(f).length()), ' ');
  }
  const int32_t f = field("ab");
  give_caret(f);
  EXPECT_EQ(event(f, ch, 13), field_enter_typed);
  EXPECT_EQ(contents(f), "ab");
  insert_field_chars(wi_, f, "\tz\n", 3);  // control characters become blanks
  EXPECT_EQ(contents(f), "ab z ");
  // Without the caret a field takes no keys.
  const int32_t idle = field("ab");
  EXPECT_EQ(event(idle, ch, 'x'), 0);
  EXPECT_EQ(contents(idle), "ab");
}

TEST_F(TextField, EditsMoveOrDropTheSelection) {
  const int32_t f = field("abcdef");
  give_caret(f);
  const text_field_record r = rec(f);
  auto select = [&](int32_t s1, int32_t s2) {
    r.selection_anchor() = s1;
    r.selection_end() = s2;
  };
  auto selection = [&] { return std::pair{r.selection_anchor(), r.selection_end()}; };
  select(3, 4);
  move_field_cursor(wi_, f, 0, 1);
  insert_field_chars(wi_, f, "x", 1);  // before the selection: it moves right
  EXPECT_EQ(selection(), std::pair(4, 5));
  delete_before_cursor(wi_, f, 1);  // the caret at 1, before the selection end: dropped
  EXPECT_EQ(selection(), std::pair(0, 0));
  select(4, 5);
  move_field_cursor(wi_, f, 0, 1);
  delete_at_cursor(wi_, f, 2);  // "cdef", the selection after the deleted two moves left
  EXPECT_EQ(contents(f), "cdef");
  EXPECT_EQ(selection(), std::pair(2, 3));
  move_field_cursor(wi_, f, 0, 3);
  insert_field_chars(wi_, f, "y", 1);  // the caret inside the selection: dropped
  EXPECT_EQ(selection(), std::pair(0, 0));
  select(1, 2);
  (void)event(f, field_event_character, 21);
  EXPECT_EQ(contents(f), "");
  EXPECT_EQ(selection(), std::pair(0, 0));
  EXPECT_EQ(r.caret(), 1);
  // Another window taking the selection clears it.
  set_field_contents(wi_, f, "abc", 3, true);
  select(1, 2);
  EXPECT_EQ(event(f, field_event_selection_lost, 0), 0);
  EXPECT_EQ(selection(), std::pair(0, 0));
}

TEST_F(TextField, TheViewFollowsTheCaret) {
  const int32_t f = field("", 10, 30);
  give_caret(f);
  const text_field_record r = rec(f);
  set_field_contents(wi_, f, "abcdefghijklmno", 15, true);
  EXPECT_EQ(r.first_visible(), 15 - 10 + 2);
  EXPECT_EQ(r.caret(), 16);
  // The caret cell at the last column is green, the one before it the field's grey.
  const int32_t left_of_column_10 = 20 + 2 + 5 + 9 * 8 - 1;
  EXPECT_EQ(pixel(left_of_column_10, text_y), 0x00FF00u);
  EXPECT_EQ(pixel(left_of_column_10 - 8, text_y), 0x666666u);  // dark field: colour 3
  move_field_cursor(wi_, f, 0, 1);
  EXPECT_EQ(r.first_visible(), 1);
  for (int i = 0; i < 10; ++i) (void)event(f, field_event_right, 1);
  EXPECT_EQ(r.caret(), 11);
  EXPECT_EQ(r.first_visible(), 2);
  // Backspacing the character left of the view shifts the view onto the caret.
  move_field_cursor(wi_, f, 0, 2);
  delete_before_cursor(wi_, f, 1);
  EXPECT_EQ(r.first_visible(), 1);
  EXPECT_EQ(contents(f), "bcdefghijklmno");
  // Typing past the view's end scrolls it.
  move_field_cursor(wi_, f, 0, 15);
  (void)event(f, field_event_character, 'z');
  EXPECT_EQ(r.caret(), 16);
  EXPECT_EQ(r.first_visible(), 16 - 10 + 1);
}

TEST_F(TextField, APasteInsertsTheFirstNonEmptyLine) {
  struct paste_case {
    std::string clipboard, inserted;
  };
  const paste_case cases[] = {
      {"ab\r\ncd", "ab "},            // the line end becomes a blank
      {"\r\n\r\nx\r\n", "  x "},      // a blank for each empty line before it
      {"xy", "xy"},                   // a last piece without a line end: no blank
      {std::string(90, 'q'), std::string(80, 'q')},  // a line comes as its first 80
  };
  for (const paste_case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    const int32_t f = field("<>", 10, 100);
    give_caret(f);
    move_field_cursor(wi_, f, 0, 2);
    paste(f, c.clipboard);
    EXPECT_EQ(contents(f), "<" + c.inserted + ">");
  }
  // The paste is cut to the room left.
  const int32_t small = field("", 10, 3);
  give_caret(small);
  paste(small, "abcdef");
  EXPECT_EQ(contents(small), "abc");
  // Button 2 asks for selection 14, and only while the field holds the caret.
  EXPECT_EQ(event(small, field_event_button_2, 1), field_paste_requested);
  (void)pw::test_support::drain();
  const int32_t idle = field("");
  EXPECT_EQ(event(idle, field_event_button_2, 1), 0);
  EXPECT_EQ(event(idle, field_event_paste_request, 1), 0);
}

TEST_F(TextField, ClicksTakeAndGiveUpTheCaret) {
  const int32_t f = field("abcdef", -9, 30, "Name:");
  const text_field_record r = rec(f);
  const int32_t on_label_x = 22, y = text_y;
  EXPECT_EQ(event(f, field_event_button_1, 1, on_label_x, y), field_caret_taken);
  EXPECT_EQ(r.caret(), 7);  // where it was
  EXPECT_EQ(event(f, field_event_button_1, 1, on_label_x, y), 0);
  EXPECT_EQ(event(f, field_event_button_1, 1, 5, y), field_caret_given_up);
  EXPECT_EQ(r.has_caret(), 0);
  // A click on the text and its release, without motion, copies nothing.
  const int32_t x3 = 20 + 2 + 5 * 8 + 2 * 5 + 2 * 8 + 3;  // column 3
  post(ev::left_button, 0, x3, y);
  EXPECT_EQ(event(f, field_event_button_1, 1, x3, y), field_caret_taken);
  EXPECT_EQ(r.caret(), 3);
  post(ev::left_button, 0, x3, y);
  EXPECT_EQ(event(f, field_event_button_1, 1, x3, y), 0);
  EXPECT_EQ(r.selection_anchor(), 0);
  // A hidden field ignores everything and leaves the result alone.
  r.flags() = set_flags_hidden(r.flags(), true);
  int32_t result = 77;
  edit_field_text(wi_, field_event_button_1, 1, 5, y, f, result, 0, 0);
  EXPECT_EQ(result, 77);
  EXPECT_EQ(r.has_caret(), 1);
}

TEST_F(TextField, ADraggedSelectionIsCopied) {
  struct drag_case {
    int32_t from, to;
    int32_t s1, s2;
    std::string copied;
  };
  const drag_case cases[] = {
      {2, 5, 2, 5, "ello"},
      {5, 2, 2, 5, "ello"},
      {9, 14, 9, 12, "rld\r\n"},  // past the end: the selection reaches n + 1
  };
  for (const drag_case& c : cases) {
    SCOPED_TRACE(c.copied);
    const int32_t f = field("hello world", 20, 30);
    post(ev::pointer_motion, 0, column_x(c.from) + 1, text_y);  // within the threshold
    post(ev::pointer_motion, 0, column_x(c.to), text_y);
    post(ev::left_button, 0, column_x(c.to), text_y);
    EXPECT_EQ(event(f, field_event_button_1, 1, column_x(c.from), text_y),
              field_caret_taken | field_selection_copied);
    EXPECT_EQ(rec(f).selection_anchor(), c.s1);
    EXPECT_EQ(rec(f).selection_end(), c.s2);
    EXPECT_EQ(clipboard(), c.copied);
  }
  // In a dark field the selected cells are white, the caret cell (at the
  // anchor) green and the others the field's grey.
  const int32_t f = field("hello world", 20, 30);
  draw_text_field(wi_, f, 4);
  post(ev::pointer_motion, 0, column_x(5), text_y);
  post(ev::left_button, 0, column_x(5), text_y);
  (void)event(f, field_event_button_1, 1, column_x(2), text_y);
  const auto cell = [&](int32_t k) { return pixel(column_x(k) - 4, text_y); };  // its left edge
  EXPECT_EQ(cell(2), 0x00FF00u);
  EXPECT_EQ(cell(3), 0xFFFFFFu);
  EXPECT_EQ(cell(5), 0xFFFFFFu);
  EXPECT_EQ(pixel(column_x(6), text_y), 0x666666u);  // the middle of the blank
  // Another window taking the selection gives the cells their normal look.
  (void)event(f, field_event_selection_lost, 0);
  EXPECT_EQ(cell(3), 0x666666u);
  EXPECT_EQ(cell(2), 0x00FF00u);
}

TEST_F(TextField, DraggingBeyondTheViewScrollsOnePositionAStep) {
  const int32_t f = field("abcdefghijklmnopqrst", 10, 30);
  give_caret(f);
  move_field_cursor(wi_, f, 0, 1);
  const text_field_record r = rec(f);
  ASSERT_EQ(r.first_visible(), 1);
  const int32_t beyond = column_x(12);
  wi_.services.pointer_value = [&](int32_t) { return beyond; };
  on_sleep_ = [&] {
    if (sleeps_.size() == 3) post(ev::left_button, 0, beyond, text_y);
  };
  post(ev::pointer_motion, 0, beyond, text_y);
  EXPECT_EQ(event(f, field_event_button_1, 1, column_x(5), text_y), field_selection_copied);
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{30'000, 30'000, 30'000}));
  EXPECT_EQ(r.first_visible(), 4);
  EXPECT_EQ(r.selection_anchor(), 5);
  EXPECT_EQ(r.selection_end(), 13);
  EXPECT_EQ(clipboard(), "efghijklm");
  // Back to the left: the pointer before the text scrolls back by one a step.
  sleeps_.clear();
  const int32_t before = 10;
  wi_.services.pointer_value = [&](int32_t) { return before; };
  on_sleep_ = [&] {
    if (sleeps_.size() == 2) post(ev::left_button, 0, before, text_y);
  };
  post(ev::pointer_motion, 0, before, text_y);
  (void)event(f, field_event_button_1, 1, column_x(3), text_y);
  EXPECT_EQ(r.first_visible(), 2);
  EXPECT_EQ(r.selection_anchor(), 2);
  EXPECT_EQ(r.selection_end(), 6);
}

// Random edits with odd counts, moves and texts of up to 8192 characters
// stay inside the field's room: the texts stored around it are untouched and
// the caret stays within the contents.
TEST_F(TextField, RandomEditsStayInsideTheFieldsRoom) {
  widget_toolkit& tk = wi_.widgets;
  const int32_t before = create_widget(tk, 4);
  set_widget_text(tk, before, "BEFORE", 6, 1);
  const int32_t f = field("abc", 6, 12, "L:");
  const int32_t after = create_widget(tk, 4);
  set_widget_text(tk, after, "AFTER", 5, 1);
  give_caret(f);
  std::mt19937 rng(5);
  const std::string long_text(8192, 'w');
  const int32_t counts[] = {-2147483647 - 1, -1, 0, 1, 3, 12, 13, 2147483647};
  for (int32_t round = 0; round < 3000; ++round) {
    const int32_t n = counts[rng() % std::size(counts)];
    switch (rng() % 7) {
      case 0: insert_field_chars(wi_, f, long_text, n); break;
      case 1: insert_field_chars(wi_, f, "xy", n); break;
      case 2: delete_before_cursor(wi_, f, n); break;
      case 3: delete_at_cursor(wi_, f, n); break;
      case 4: move_field_cursor(wi_, f, rng() % 2 == 0 ? 1 : -1, 0); break;
      case 5: move_field_cursor(wi_, f, 0, static_cast<int32_t>(rng() % 40) - 5); break;
      default: set_field_contents(wi_, f, long_text, n, true); break;
    }
    const text_field_record r = rec(f);
    ASSERT_GE(r.length(), 0);
    ASSERT_LE(r.length(), r.max_length());
    ASSERT_GE(r.caret(), 1);
    ASSERT_LE(r.caret(), r.length() + 1);
  }
  EXPECT_EQ(tk.text_view(tk.word(before + 1), 6), "BEFORE");
  EXPECT_EQ(tk.text_view(tk.word(after + 1), 5), "AFTER");
  EXPECT_EQ(tk.text_view(rec(f).label_start(), 2), "L:");
}

}  // namespace
}  // namespace hf::ui
