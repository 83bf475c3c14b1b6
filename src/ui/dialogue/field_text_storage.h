// Field text storage: where a dialogue field keeps its text (a 20-character
// number slot of the character store, or a chain of 50-character records of
// the dialogue record file), and the edit window that brings the current
// field's text, or up to 100 characters of it around a position, into the
// field edit line and writes it back.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace hf::ui {

struct window_interface;
struct dialogue_item_tables;

// field_value_locator (word 1 of a field entry):
//   |locator| = 160000 * form + 80000 * filled + start
//   sign >= 0   the text is in a number slot; start = the slot's first store
//               position, 1 when the field has no slot yet
//   sign <  0   the text is in dialogue text records; start = first record + 1,
//               1 when the field has no record yet
//   form        0 single number (slot) or number list (records), 1 single number
//               kept in records (an expression or parameter reference), 2 text
//   filled      1 when the field counts as filled
inline constexpr int32_t locator_form_step = 160'000;
inline constexpr int32_t locator_filled_step = 80'000;
inline constexpr int32_t empty_number_locator = 1;
inline constexpr int32_t empty_list_locator = -1;
inline constexpr int32_t empty_record_number_locator = -160'001;
inline constexpr int32_t empty_text_locator = -320'001;
inline constexpr int32_t max_dialogue_records = 9'999;  // 4-digit record numbers
inline constexpr int32_t edit_window_reach = 50;         // characters loaded on each side of the cursor

// How a field's text is stored and entered.
enum class field_storage_kind : int32_t {
  slot_number,    // single number in a number slot
  number_list,    // numbers separated by single blanks, in records
  record_number,  // single number kept in records (bracketed expression or %name)
  text,           // text in records, taken without checks
};

inline bool locator_in_records(int32_t locator) { return locator < 0; }
inline int32_t locator_start(int32_t locator) { return std::abs(locator) % locator_filled_step; }
inline bool locator_filled(int32_t locator) { return (std::abs(locator) / locator_filled_step) % 2 == 1; }
inline int32_t locator_form(int32_t locator) { return std::abs(locator) / locator_form_step; }
// The first record of a field kept in records, 0 when it has none yet.
inline int32_t locator_first_record(int32_t locator) { return locator < 0 ? locator_start(locator) - 1 : 0; }
// The store position of a field's slot, 0 when it has none yet.
inline int32_t locator_slot(int32_t locator) {
  return locator > 0 && locator_start(locator) > 1 ? locator_start(locator) : 0;
}
inline field_storage_kind field_kind_of(int32_t locator) {
  if (locator >= 0) return field_storage_kind::slot_number;
  switch (locator_form(locator)) {
    case 1: return field_storage_kind::record_number;
    case 2: return field_storage_kind::text;
    default: return field_storage_kind::number_list;
  }
}
// The locator with its filled flag set or cleared; sign, form and start stay.
inline int32_t locator_with_filled(int32_t locator, bool filled) {
  if (locator_filled(locator) == filled) return locator;
  const int32_t step = filled ? locator_filled_step : -locator_filled_step;
  return locator < 0 ? locator - step : locator + step;
}

// record_text_ring: 250 characters used as a ring to regroup text into
// 50-character records; text position k (from 1) lies at place (k - 1) mod 250.
struct record_text_ring {
  static constexpr int32_t size = 250;
  std::array<char, size> chars{};
  char& at(int64_t k) { return chars[static_cast<std::size_t>((k - 1) % size)]; }
};

// The text in the field edit line: its first line_length characters (at
// most the line's 150).
std::string edit_line_text(dialogue_item_tables& t);

// True when the edit line holds the current field's whole text: the field
// is not kept in records, or no window of its record chain is loaded.
bool edit_line_holds_whole_text(dialogue_item_tables& t);

// Brings field `field` into the field edit line with the cursor at text
// position `position` (1 .. field length + 1). `full` non-zero loads the field
// fresh (it has just become current); 0 reloads the same field around a new
// position: a text in records is loaded as a window of at most 100
// characters around the position; a number in a slot re-checks its first
// position - 1 characters while entry_mode is 1 and writes "Number is not
// correct" / "No further checking will occur" to standard output when one
// is refused. A failed record read ends the run.
void load_field_text(window_interface& wi, int32_t field, int32_t position, int32_t full);

// Writes the edit line back to the current field's place: its slot (only when
// `full` is non-zero; a number is cut to what the number checker accepts and
// to the 20 characters of its slot) or its record chain, rewritten from the
// window's first record on and grown at the end of the file. Nothing when
// there is no current field. When no slot or record is left (the slots would
// meet the template, or records would pass 9999) the text is not stored,
// the call beeps and returns 1; 0 otherwise.
int32_t store_field_text(window_interface& wi, int32_t full);

}  // namespace hf::ui
