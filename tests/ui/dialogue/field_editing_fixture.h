// A dialogue of one field per line on the headless dialogue window, with its
// record file open: fields are added by kind and default text, opened as the
// definition reader leaves them, typed into key by key and read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue_window_fixture.h"
#include "run/command_io.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/field_checkers.h"
#include "ui/dialogue/field_keys.h"
#include "ui/dialogue/field_location.h"
#include "ui/dialogue/field_navigation.h"
#include "ui/dialogue/field_text_storage.h"

namespace hf::ui::test_support {

inline constexpr char enter_key = '\r';
inline constexpr char backspace = '\b';
inline constexpr char delete_key = '\x18';  // Ctrl-X

class FieldEditingTest : public DialogueWindowTest {
 protected:
  void SetUp() override {
    DialogueWindowTest::SetUp();
    open_dialogue_with_records("TP");
    fresh_dialogue();
  }

  // Empty tables and checkers on the open window, the keyword "TP", no beeps.
  void fresh_dialogue() {
    wi_.dialogue_box.tables = dialogue_item_tables{};
    wi_.dialogue_box.checkers = dialogue_checker_states{};
    beeps_ = 0;
    dialogue_item_tables& t = tables();
    const std::string_view header = "TP ";
    std::copy(header.begin(), header.end(), t.header.begin());
    t.word_starts[1] = 4;
    t.header_word_count = 1;
    restart_dialogue_checkers(wi_.dialogue_box.checkers);
  }

  dialogue_item_tables& tables() { return wi_.dialogue_box.tables; }
  field_edit_state& edit() { return tables().edit; }

  // A line holding the prompt and a field of that kind; a default value makes
  // the field filled. Returns the field's entry.
  int32_t add_field(std::string_view prompt, field_storage_kind kind, std::string_view value = {}) {
    dialogue_item_tables& t = tables();
    const int32_t e = ++t.entry_count;
    const int32_t l = ++t.line_count;
    int32_t pos = t.template_fill;
    t.entry_text_start(e) = pos;
    for (char c : prompt) t.at(pos++) = c;
    t.entry_text_end(e) = pos - 1;
    t.at(pos++) = '|';
    t.at(pos++) = ' ';
    t.template_fill = pos;
    int32_t loc = 0;
    if (kind == field_storage_kind::slot_number) {
      loc = empty_number_locator;
      if (!value.empty()) {
        loc = t.free_slot;
        for (std::size_t k = 0; k < value.size(); ++k) t.at(t.free_slot + static_cast<int32_t>(k)) = value[k];
        t.free_slot -= number_slot_chars;
      }
    } else {
      const int32_t form = kind == field_storage_kind::record_number ? 1 : kind == field_storage_kind::text ? 2 : 0;
      int32_t first = 0;
      if (!value.empty()) {
        EXPECT_EQ(write_new_text_chain(wi_.dialogue_box, value, first), 0);
      }
      loc = -(form * locator_form_step + first + 1);
    }
    t.field_value_locator(e) = locator_with_filled(loc, !value.empty());
    t.field_value_length(e) = static_cast<int32_t>(value.size());
    t.line_first_entry(l) = e;
    t.line_last_entry(l) = e;
    return e;
  }

  // As the definition reader leaves a dialogue: the first field loaded, typing
  // closed; the first drawing opens the first field that needs a value.
  void open_fields() {
    field_edit_state& e = edit();
    e.current_field = 1;
    e.current_line = 1;
    e.typing_closed = 1;
    load_field_text(wi_, 1, tables().field_value_length(1) + 1, 1);
    e.setup_pending = 1;
    draw_dialogue_text(wi_, 0, 1);
  }

  void type(std::string_view keys) {
    for (char c : keys) edit_dialogue_field(wi_, static_cast<unsigned char>(c));
  }

  std::string edit_line() {
    std::string s;
    for (int32_t k = 1; k <= edit().line_length; ++k) s += tables().edit_line(k);
    return s;
  }
  // A field's stored text (its slot or its chain, not the edit line).
  std::string stored(int32_t field) {
    std::string text;
    EXPECT_EQ(read_field_value(wi_.dialogue_box, field, text), 0);
    return text;
  }
  bool filled(int32_t field) { return locator_filled(tables().field_value_locator(field)); }

  // The records of a chain from its first, as (record, next, used).
  std::vector<std::array<int32_t, 3>> chain_of(int32_t first) {
    std::vector<std::array<int32_t, 3>> out;
    for (int32_t r = first; r != 0 && out.size() < 20;) {
      dialogue_text_record rec;
      EXPECT_EQ(read_dialogue_record(wi_.dialogue_box, r, rec), 0);
      out.push_back({r, rec.next, rec.used});
      r = rec.next;
    }
    return out;
  }

  // The colour of a page cell, near its top left corner (clear of its character).
  uint32_t cell_pixel(int32_t cell) {
    const dialogue_item_tables& t = tables();
    const dialogue_window_state& w = wi_.dialogue_box.window;
    const int32_t column = cell % t.cols, row = cell / t.cols + 1;
    return pixel(t.left + w.cw * static_cast<float>(column) - w.sx + 1.5f,
                 t.top - w.ch * static_cast<float>(row) + 0.75f * w.ch - 1.5f);
  }
  uint32_t colour_of(int32_t entry) {
    const auto& c = wi_.dialogue_box.button_style.basic_colours[static_cast<std::size_t>(entry - 1)];
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
    return byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
  }
  int32_t cursor_cell() { return edit().first_cell + edit().window_start + edit().cursor - 2; }
};

}  // namespace hf::ui::test_support
