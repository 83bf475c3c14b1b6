// NASTRAN card reader: reads the bulk-data section of a NASTRAN input file
// (from "BEGIN BULK" to "ENDDATA") as 80-column card images in small-field,
// large-field or free-field form, splits and converts their fields, expands
// the replication ("=", "==", "=n") and increment ("*") forms against the
// previous card, and hands every converted line to the card record store,
// which joins continuations to their cards. The reader knows no card names.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "io/nastran/card_record_store.h"
#include "run/command_io.h"

namespace hf::io {

// The unit of the bulk-data file of an import. (The card store keeps its own
// private file and takes no unit.)
enum class nastran_unit : int32_t { bulk_data_file = 94 };

// The largest count of a replication-count line ("=n"): more copies than
// there can be grid ids are refused as a bad replication, so that one short
// line cannot fill the disk.
inline constexpr int32_t max_replication_count = 999'999;

// Next line of the bulk-data file: 0 and the line (whole: the name of an
// INCLUDE may run past column 80), -1 at the end of the file, or a positive
// I/O status (run::io_line_too_long for a line without an end).
using bulk_data_line_source = std::function<int(std::string& line)>;

// Reads the file to its end into the store, which the caller has opened.
// Returns 0 when "ENDDATA" was read or the file ended after "BEGIN BULK";
// otherwise 1, with the store's error code (and, where it applies, the error
// field), the line number and the card image of the failing line set.
// Records stored before an error stay in the store. An INCLUDE line is not
// followed: it is noted with the file it names (card_store_state).
[[nodiscard]] int read_nastran_bulk_data(const bulk_data_line_source& next_line, card_record_store& store);
// The same from the file open on a formatted sequential unit (left open).
[[nodiscard]] int read_nastran_bulk_data(run::unit_files& units, int32_t unit, card_record_store& store);

// Writes the message of the store's error code, with the line number and the
// card image, and the field number, where the code shows them; the deck is
// named when deck_name is not empty. Nothing for 0.
void report_nastran_error(run::command_io& io, const card_store_state& state, std::string_view deck_name = {});

// head, name and tail as one message when it fits the message line;
// otherwise head and tail (head's trailing blanks dropped) and then the whole
// name on a line of its own, so that a long file name is never cut.
void write_message_naming(run::command_io& io, std::string_view head, std::string_view name, std::string_view tail);

// Warns of the value fields whose digits stood apart with blanks between
// them (see card_store_state), each with its line and the value read, and
// tells the count when more than were kept.
void report_spread_digit_fields(run::command_io& io, const card_store_state& state);

// ---- Steps of the reader, open for tests -----------------------------------

using card_image = std::array<char, card_image_columns>;
// A card image seen as a text.
inline std::string_view image_view(const card_image& image) { return {image.data(), image.size()}; }

struct card_image_form {
  bool is_fixed = true;  // no "," or "=" in columns 1 to 10
  bool is_large_field = false;
  bool is_continuation = false;
};
[[nodiscard]] card_image_form classify_card_image(const card_image& image);

// Splits and normalises the fields of a card image into line (its texts,
// field count and form flags). Returns the field count (10 or 6), 0 for a
// blank or comment line, or -1 with the error code (and field) in state.
[[nodiscard]] int split_card_image(const card_image& image, const card_image_form& form, card_line& line,
                                   card_store_state& state);

enum class field_value_class : int { integer, real, character };
// The class of a field text, read up to its first blank after character 1.
[[nodiscard]] field_value_class classify_field_value(std::string_view text);
// An optional sign and at most the first nine digits; no digit gives 0.
[[nodiscard]] int32_t field_text_to_integer(std::string_view text);
// The single-precision value of a text of class real or integer.
[[nodiscard]] float field_text_to_real(std::string_view text);
// Adds one to a label (its first eight characters, right to left, blanks and
// other characters than digits and capitals passed over): 9 goes to A, Z to 0
// with a carry; a carry out of the leftmost character is dropped.
void increment_card_label(card_field_text& label);

// The count n of a replication-count line ("=n" in field 1), 0 for any other
// line, -1 with the error code in state.
[[nodiscard]] int read_replication_count(const card_line& line, card_store_state& state);
// Converts the fields of a split line ("=" and "*" against the last complete
// record of the store) and stores it; previous is a buffer for that record.
// 0, or 1 with the error code set.
[[nodiscard]] int convert_and_store(card_line& line, card_line& previous, card_record_store& store);
// Notes the value fields of a stored line whose digits stood apart (counted
// in state, the first max_kept_spread_digit_fields kept).
void note_spread_digits(const card_line& line, card_store_state& state);

}  // namespace hf::io
