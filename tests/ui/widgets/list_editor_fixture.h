// A list editor of 8 rows by 3 cells (x, y, z) inside a panel on the panel
// window, with a fake provider that keeps the values as texts and accepts
// only numbers, as the point list's owner does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "panel_window_fixture.h"
#include "platform/display/display.h"
#include "platform/window/clipboard.h"
#include "ui/widgets/list_editor.h"
#include "ui/widgets/list_operations.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui::test_support {

// The owner's storage: items 1.. of K values a line.
struct fake_list_store {
  // Must agree with the row length a test expects, since lines, set_lines and line all divide the
  // flat items by it.
  int32_t columns = 3;
  int32_t first = 1;
  int32_t maximum = 2500;
  // Becomes the result of requests 11 to 13, which still write their value when it is false.
  bool available = true;
  std::vector<std::optional<std::string>> items;
  std::vector<int32_t> notices;  // lines told by request 9

  // An unfinished last line does not count: 7 items in 3 columns make 2 lines.
  int32_t lines() const { return static_cast<int32_t>(items.size()) / columns; }
  // Lines of values, each a row of texts ("" = no value).
  void set_lines(const std::vector<std::vector<std::string>>& rows) {
    items.clear();
    for (const auto& row : rows)
      for (int32_t k = 0; k < columns; ++k) {
        // A short row is filled up with cells that have no value, and texts beyond the last column
        // are ignored.
        const std::string& t = k < static_cast<int32_t>(row.size()) ? row[static_cast<std::size_t>(k)] : "";
        items.push_back(t.empty() ? std::nullopt : std::optional<std::string>(t));
      }
  }
  std::string item(int32_t i) const {
    // Keeps a number outside the list apart from an item without a value, which reads as an empty
    // text.
    if (i < 1 || i > static_cast<int32_t>(items.size())) return "<none>";
    return items[static_cast<std::size_t>(i - 1)].value_or("");
  }
  std::vector<std::string> line(int32_t n) const {
    std::vector<std::string> row;
    for (int32_t k = 1; k <= columns; ++k) row.push_back(item((n - 1) * columns + k));
    return row;
  }

  // The meaning of value depends on the request: an item number for 1, 4, 6, 7 and 8, a line for
  // 9, and a result for 11 to 13. False means refused or, for 6, no value.
  bool answer(int32_t& value, std::span<char> text, int32_t& count, int32_t request) {
    const auto index = static_cast<std::size_t>(value - 1);
    // The range is tested first, so items is never indexed with a number outside it, such as 0.
    const bool held = value >= 1 && value <= static_cast<int32_t>(items.size()) && items[index].has_value();
    switch (request) {
      case 1:
        if (!held) return false;
        // count comes in as the room in text and goes out as the length copied; a longer value is
        // cut.
        count = std::min<int32_t>(count, static_cast<int32_t>(items[index]->size()));
        items[index]->copy(text.data(), static_cast<std::size_t>(count));
        return true;
      case 4: {
        // strtod needs a terminated string, which the span with its count does not promise, so the
        // text is copied first.
        const std::string t(text.data(), static_cast<std::size_t>(std::max(count, 0)));
        char* end = nullptr;
        (void)std::strtod(t.c_str(), &end);
        // The whole text has to be a number: "1.5" passes, while "1.5x" and an empty text are
        // refused and the old value stays.
        if (t.empty() || end == t.c_str() || *end != '\0') return false;
        // A value can only be put into an item that exists; request 7 makes the room for new ones.
        if (value < 1 || value > static_cast<int32_t>(items.size())) return false;
        items[index] = t;
        return true;
      }
      case 6:
        return held;
      case 7:
        // count is in items, not lines. With 6 items, value 4 and count 3 open empty items 4 to 6,
        // and the old item 4 becomes 7. A value past the end appends.
        items.insert(items.begin() + std::clamp<std::ptrdiff_t>(value - 1, 0, std::ssize(items)),
                     static_cast<std::size_t>(count), std::nullopt);
        return true;
      case 8: {
        const auto from = std::clamp<std::ptrdiff_t>(value - 1, 0, std::ssize(items));
        // Both ends are held within the list: with 6 items, value 5 and count 9 remove only items
        // 5 and 6.
        const auto to = std::clamp<std::ptrdiff_t>(from + count, 0, std::ssize(items));
        items.erase(items.begin() + from, items.begin() + to);
        return true;
      }
      case 9:
        notices.push_back(value);
        return true;
      case 11:
        value = first;
        return available;
      case 12:
        value = maximum;
        return available;
      case 13:
        value = lines();
        return available;
      default:
        return false;
    }
  }
};

// Joins a real list editor to the fake store: request runs a list operation, the operation asks
// provider_, and provider_ passes each question to store_. Tests then compare the cells' texts
// with the stored lines.
class ListEditorTest : public PanelWindowTest {
 protected:
  void SetUp() override {
    PanelWindowTest::SetUp();
    // Pauses return at once, so the tests do not wait for them.
    wi_.services.sleep_microseconds = [](int32_t) {};
    outer_ = add_panel(0, 0, 400, 300);
    list_ = build_list_panel(wi_, 4, 1, 3, 8, 3, 8, 12);
    ASSERT_NE(list_, 0);
    // The provider reaches store_ through this, so changes a test makes to the store after SetUp
    // show at the next request.
    provider_ = [this](int32_t& value, std::span<char> text, int32_t& count, int32_t request) {
      return store_.answer(value, text, count, request);
    };
  }

  list_record rec() { return list_record_of(wi_.widgets, list_); }
  int32_t cell(int32_t column, int32_t row) { return list_cell_field(wi_.widgets, list_, column, row); }
  std::string text_of(int32_t w) {
    char buffer[64] = {};
    const int32_t n = get_field_text(wi_.widgets, w, buffer, 63);
    // A negative length marks a widget that is not a text field, which differs from a field with
    // an empty text.
    return n < 0 ? "<not a field>" : std::string(buffer, static_cast<std::size_t>(n));
  }
  std::string label_of(int32_t w) {
    const text_field_record f{{&wi_.widgets, w}};
    return std::string(wi_.widgets.text_view(f.label_start(), f.label_length()));
  }
  // The texts of a visible row's cells.
  std::vector<std::string> row_texts(int32_t row) {
    std::vector<std::string> texts;
    for (int32_t k = 1; k <= 3; ++k) texts.push_back(text_of(cell(k, row)));
    return texts;
  }
  void give_caret(int32_t w) {
    edit_text_field(wi_, w, true);
    // Only a cell of a list has a first field, so a caret given to another field leaves the
    // current line alone.
    if (list_first_field(wi_.widgets, w) != 0) note_current_line(wi_, w);
  }
  // The cell holding the caret as (column, row), (0, 0) when none.
  std::pair<int32_t, int32_t> caret_at() {
    const int32_t c = list_caret_cell(wi_.widgets, list_);
    return {list_cell_column(wi_.widgets, c), list_cell_row(wi_.widgets, c)};
  }
  void request(int32_t code, int32_t a1, int32_t a2) {
    // The operation and its two arguments go into the list's record first, because
    // run_list_operation is not given them directly.
    rec().request(1) = code;
    rec().request(2) = a1;
    rec().request(3) = a2;
    run_list_operation(wi_, list_, provider_);
  }
  void set_field(int32_t w, std::string_view text) {
    replace_widget_text(wi_, rec().panel(), w, text, static_cast<int32_t>(text.size()));
  }
  // Another program's text on the clipboard, pasted into our window.
  void paste_text(const std::string& text) {
    platform::display::script::clipboard_from_other_program(text);
    platform::display::message_record m;
    // Pending messages are dispatched before the paste, so the window side has handled whatever
    // the clipboard change posted.
    while (platform::display::peek_message(m, platform::display::pm::remove))
      (void)platform::display::dispatch_message(m);
    platform::window::set_paste_window(window_);
    platform::window::paste_from_clipboard(14);
  }

  int32_t outer_ = 0;
  int32_t list_ = 0;
  fake_list_store store_;
  list_provider provider_;
};

}  // namespace hf::ui::test_support
