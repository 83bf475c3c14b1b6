// Reading and writing the dialogue record file: the scratch file of
// 58-character records (unit 46) that holds the texts of long dialogue
// fields as chains of 50-character records, and set_field_text /
// clear_field_value, which give a field a prepared text or empty it.
//
// Record numbers run from 1 to 9999 (4-digit fields): taking a record past
// 9999 is refused, never written. Every failed read or write is reported
// with report_read_error / report_write_error for unit 46 and stop 1, which
// ends the run; the callers then return at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/windows/dialogue_record_file.h"

namespace hf::run {
struct command_io;
}

namespace hf::ui {

struct window_interface;
struct dialogue_session;
struct dialogue_item_tables;

// Status of the chain operations (besides a failed I/O status, reported).
inline constexpr int record_ok = 0;
inline constexpr int record_refused = 1;  // would pass record 9999; nothing written

// The 58 characters of a record and back. parse gives false (record
// untouched) when the columns are not a record (next outside 0..9999, used
// outside 0..50).
void format_dialogue_record(const dialogue_text_record& r, std::span<char, dialogue_record_chars> out);
bool parse_dialogue_record(std::span<const char, dialogue_record_chars> in, dialogue_text_record& r);

// Opens unit 46 as a direct-access formatted scratch file of 58-character
// records (the window start-up, once). Returns the open status; the caller
// reports a failure. Opening again when it is open does nothing.
[[nodiscard]] int open_dialogue_record_file(dialogue_session& s);

// One record, numbered from 1. A failure (a record outside 1..9999, a bad
// record, an I/O error) is reported and ends the run; the status is returned.
[[nodiscard]] int read_dialogue_record(dialogue_session& s, int32_t record, dialogue_text_record& r);
[[nodiscard]] int write_dialogue_record(dialogue_session& s, int32_t record, const dialogue_text_record& r);

// Takes the next free record of the tables (it grows by 1); false, nothing
// taken, when it would pass 9999.
bool take_dialogue_record(dialogue_item_tables& t, int32_t& record);

// Writes text as a new chain of consecutive records from the next free
// record on (the default texts of a definition, a first store). first_record
// gets the chain's first record (0 for an empty text, which writes nothing).
// record_refused when the chain would pass record 9999 (nothing written);
// a failed write's status after its report.
[[nodiscard]] int write_new_text_chain(dialogue_session& s, std::string_view text, int32_t& first_record);

// The first `length` characters of the chain from first_record, following
// next (field_value_length is the authority: the chain may go on). A chain
// that ends early gives what it holds. 0 or the failed read's status.
[[nodiscard]] int read_text_chain(dialogue_session& s, int32_t first_record, int32_t length, std::string& text);

// A field's stored text (its slot, or its record chain; not the edit line).
[[nodiscard]] int read_field_value(dialogue_session& s, int32_t field, std::string& text);

// The text becomes the value of field f (the command text a pick built): a
// field kept in memory takes a slot when it has none, a field kept in
// records rewrites its chain (reusing its records, new ones from the next
// free record) and becomes a filled number list; the length becomes the
// text's. When f is current its edit line is loaded again with the cursor
// after the text. Returns 0 done, 1 refused (a text over the 20 characters
// of a slot, no slot left above the template, records past 9999: nothing
// changes, a beep), -1 nothing (no dialogue window, f not a field).
int32_t set_field_text(window_interface& wi, std::string_view text, int32_t field);

// Empties field f, which is not current: its first record (if any) is
// written back with used 0, its locator loses the filled flag, its length
// becomes 0. Nothing when its locator or length is 0.
void clear_field_value(dialogue_session& s, int32_t field);
void clear_field_value(window_interface& wi, int32_t field);

}  // namespace hf::ui
