// The dialogue tables: the one open dialogue box. Its template text, cut into
// entries (titles, field prompts, literals, list choices), the display lines
// built from the entries, the keyword line, the page-grid layout words, the
// words set at load and the state of the field being edited. Every table is
// indexed from 1 through the accessors; the storage is allocated once.
//
// dialogue_character_store, positions 1 to 80150:
//   1 .. template_fill - 1   the template text, ending with one blank
//   79980 downward           number slots of 20 characters, handed out downward
//   80001 .. 80150           the field edit line
//
// dialogue_entry_table, 2500 entries of four words:
//   WORD  NAME                 FIELD PROMPT          TITLE, LITERAL   CHOICE
//    1    field_value_locator  where the text lives  0                0
//    2    field_value_length   characters of text    0                1 selected, 0 not
//    3    entry_text_start     first prompt char     after "(" / "!"  the "["
//    4    entry_text_end       last prompt char      before ")" / "!" kind*1e8 + list*80000 + last char
//
// dialogue_line_table, 2500 lines of two words: line_first_entry (entry +
// 2500 * (depth - 1)) and line_last_entry (negative when the line is hidden).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hf::ui {

inline constexpr int32_t dialogue_store_chars = 80'150;
inline constexpr int32_t dialogue_template_limit = 80'000;  // text and number slots below this
inline constexpr int32_t first_number_slot = 79'980;
inline constexpr int32_t number_slot_chars = 20;
inline constexpr int32_t field_edit_line_start = 80'001;   // store position of edit line position 1
inline constexpr int32_t field_edit_line_chars = 150;
inline constexpr int32_t max_dialogue_entries = 2'500;
inline constexpr int32_t max_dialogue_lines = 2'500;
inline constexpr int32_t line_depth_step = 2'500;          // depth factor of line_first_entry
inline constexpr int32_t choice_kind_factor = 100'000'000; // word 4 of a choice
inline constexpr int32_t choice_list_factor = 80'000;
inline constexpr int32_t dialogue_header_chars = 50;
inline constexpr int32_t max_header_words = 26;            // 50 columns hold at most 25 words

// item_kind of a dialogue item.
enum class item_kind : int32_t {
  undefined = -1,
  comment = 0,
  number = 1,
  number_list = 2,
  string = 3,
  literal = 4,
  exclusive_optional = 5,
  exclusive_required = 6,
  multiple_optional = 7,
  multiple_required = 8,
};

// choice_list_kind of a choice entry: 1 "$", 2 "%", 3 "$$", 4 "%%"; odd kinds are exclusive.
enum class choice_list_kind : int32_t { one_of = 1, any_of = 2, one_of_optional = 3, any_of_required = 4 };

// The words of the field being edited, shared by the field editing, the
// dialogue run and the page layout.
struct field_edit_state {
  int32_t current_field = 0;     // entry of the current field; 0 none
  int32_t current_line = 2'500;  // line holding the current field
  int32_t first_cell = 0;        // 0-based page cell of the field's first character
  int32_t line_length = 0;       // characters in the field edit line
  int32_t cursor = 1;            // 1 .. line_length + 1
  int32_t window_start = 1;      // text position of edit line position 1
  int32_t window_end = 1;        // text position of the last character loaded
  int32_t window_first_record = 0;
  int32_t window_last_record = 0;
  int32_t overwrite = 0;         // always 0: insert mode
  int32_t entry_mode = 1;        // 1 while the keys go to the number checker
  int32_t item_start = 0;        // text position where the item being typed begins
  int32_t setup_pending = 0;     // 0 none, 1 set up before the next key, 2 error cursor next, 3 drawing it
  int32_t typing_closed = 1;     // 1 while no field takes typed characters
};

struct dialogue_item_tables {
  // 1-based character store; position 0 is unused.
  std::vector<char> store = std::vector<char>(dialogue_store_chars + 1, ' ');
  int32_t template_fill = 1;

  // Entry words, each a column of 2500 words (index 0 unused).
  std::vector<int32_t> value_locator = std::vector<int32_t>(max_dialogue_entries + 1, 0);
  std::vector<int32_t> value_length = std::vector<int32_t>(max_dialogue_entries + 1, 0);
  std::vector<int32_t> text_start = std::vector<int32_t>(max_dialogue_entries + 1, 0);
  std::vector<int32_t> text_end = std::vector<int32_t>(max_dialogue_entries + 1, 0);
  int32_t entry_count = 0;

  std::vector<int32_t> first_entry_words = std::vector<int32_t>(max_dialogue_lines + 1, 0);
  std::vector<int32_t> last_entry_words = std::vector<int32_t>(max_dialogue_lines + 1, 0);
  int32_t line_count = 0;

  // The keyword line: the keyword then the top-level item names, each
  // followed by one blank. word_starts[k] (from 1) is the first column of
  // item name k (the column after the blank that ends the word before it);
  // one element more closes the last name (its end + 2); the word count is
  // the number of names + 1. Name k spans word_starts[k] .. word_starts[k+1] - 2.
  std::array<char, dialogue_header_chars> header{};
  std::array<int32_t, max_header_words + 2> word_starts{};
  int32_t header_word_count = 0;
  // Per top-level item (from 1): store positions of its template text.
  std::array<int32_t, max_header_words + 2> item_text_start{};
  std::array<int32_t, max_header_words + 2> item_text_end{};

  // Page-grid layout words.
  int32_t cols = 0;
  int32_t rows = 0;
  int32_t scroll_offset = 0;
  float left = 0, top = 0, width = 0, height = 0, margin = 0;

  // Words set at load.
  int32_t list_counter = 0;
  int32_t marker_one_entry = 0;
  int32_t marker_two_entry = 0;
  int32_t list_to_flag = 0;
  int32_t field_to_flag = 0;
  int32_t free_slot = first_number_slot;  // the next free number slot position
  int32_t next_free_record = 1;           // of the dialogue record file
  char open_bracket = '[';
  char close_bracket = ']';

  field_edit_state edit;

  // 1-based accessors.
  char& at(int32_t pos) { return store[static_cast<std::size_t>(pos)]; }
  char at(int32_t pos) const { return store[static_cast<std::size_t>(pos)]; }
  int32_t& field_value_locator(int32_t e) { return value_locator[static_cast<std::size_t>(e)]; }
  int32_t& field_value_length(int32_t e) { return value_length[static_cast<std::size_t>(e)]; }
  int32_t& entry_text_start(int32_t e) { return text_start[static_cast<std::size_t>(e)]; }
  int32_t& entry_text_end(int32_t e) { return text_end[static_cast<std::size_t>(e)]; }
  int32_t& line_first_entry(int32_t l) { return first_entry_words[static_cast<std::size_t>(l)]; }
  int32_t& line_last_entry(int32_t l) { return last_entry_words[static_cast<std::size_t>(l)]; }
  // The field edit line, positions 1 to 150.
  char& edit_line(int32_t pos) { return store[static_cast<std::size_t>(field_edit_line_start - 1 + pos)]; }

  // A line's first entry and depth (from 1).
  int32_t line_entry(int32_t l) const { return first_entry_words[static_cast<std::size_t>(l)] % line_depth_step; }
  int32_t line_depth(int32_t l) const { return first_entry_words[static_cast<std::size_t>(l)] / line_depth_step + 1; }
  bool line_hidden(int32_t l) const { return last_entry_words[static_cast<std::size_t>(l)] < 0; }
  // A choice's list number, list kind and last description position.
  int32_t choice_list(int32_t e) const { return (text_end[static_cast<std::size_t>(e)] % choice_kind_factor) / choice_list_factor; }
  int32_t choice_kind(int32_t e) const { return text_end[static_cast<std::size_t>(e)] / choice_kind_factor; }
  bool is_choice(int32_t e) const { return at(text_start[static_cast<std::size_t>(e)]) == '['; }

  // The keyword: the header's first word_starts[1] - 2 characters.
  std::string_view keyword() const {
    const int32_t n = std::clamp(word_starts[1] - 2, 0, dialogue_header_chars);
    return {header.data(), static_cast<std::size_t>(n)};
  }
};

}  // namespace hf::ui
