// NASTRAN reader messages: the text of each error code of the card reader
// and the card record store, with the line, the card image and the field
// where the code shows them, and the warnings of fields whose digits stood
// apart.
#include "io/nastran/card_reader.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "io/nastran/card_field_texts.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/units/unit_files.h"

namespace hf::io {

namespace {

// The line_too_long text spells the bound out.
static_assert(run::max_formatted_line_bytes == 65'536);

struct nastran_error_text_row {
  nastran_error code;
  std::string_view message;
  bool shows_line;
  bool shows_field;
};

constexpr nastran_error_text_row nastran_error_texts[] = {
    {nastran_error::read_failed, "Error while reading NASTRAN input file", false, false},
    {nastran_error::store_transfer_failed, "Internal I/O error for NASTRAN temporary file", false, false},
    {nastran_error::no_parent_entry, "Invalid continuation field - no parent entry found", true, false},
    {nastran_error::too_many_fields, "Invalid NASTRAN record - too many fields", true, false},
    {nastran_error::field_too_long, "Invalid NASTRAN field - exceeds 8 characters", true, true},
    {nastran_error::empty_parentheses, "Invalid NASTRAN replication - () is an illegal specifier", true, true},
    {nastran_error::bad_replication, "Invalid NASTRAN replication specified", true, true},
    {nastran_error::replicated_continuation_field, "\"=\" Replication of continuation fields not allowed", true,
     true},
    {nastran_error::no_previous_record, "\"=\" Replication error - no previous record", false, false},
    {nastran_error::count_not_in_first_field, "\"=n\" Replication specified in other than first field", true,
     true},
    {nastran_error::increment_on_character, "Increment not supported for default or character type", true, true},
    {nastran_error::bad_increment, "Illegal format for increment specifier \"*\"", true, true},
    {nastran_error::bad_field_format, "Bad field format", true, true},
    {nastran_error::continuation_before_any_card, "Automatic Continuation with no parent record", true, false},
    {nastran_error::large_field_continued_by_small, "Incomplete large field logical entry continued by small field",
     true, false},
    {nastran_error::large_field_label_increment, "Large Field continuation fields (1,10) cannot be incremented",
     true, false},
    {nastran_error::no_bulk_data, "File does not contain a BULK DATA section", false, false},
    {nastran_error::missing_parenthesis, "Missing matching delimiter \")\" for an increment", true, true},
    {nastran_error::line_too_long, "line of more than 65536 characters: not a NASTRAN input file", false, false},
};

}  // namespace

void report_spread_digit_fields(run::command_io& io, const card_store_state& state) {
  for (const card_store_state::spread_digit_field& f : state.spread_digit_fields) {
    run::write_message(io, " warning - NASTRAN field " + std::to_string(f.field_number) + " at line " +
                               std::to_string(f.line_number) + " has blanks between its digits");
    run::write_message(io, "           read as " + std::string(card_fields::trimmed(f.text)));
  }
  if (state.spread_digit_count > max_kept_spread_digit_fields) {
    run::write_message(io, " There were " + run::format_integer(state.spread_digit_count, 8) +
                               " NASTRAN fields with blanks between digits");
  }
}

void write_message_naming(run::command_io& io, std::string_view head, std::string_view name, std::string_view tail) {
  std::string whole = std::string(head) + std::string(name) + std::string(tail);
  if (whole.size() <= static_cast<std::size_t>(run::message_columns)) {
    run::write_message(io, whole);
    return;
  }
  // The message without the name, and the whole name on a line of its own.
  std::string_view lead = head;
  while (lead.ends_with(' ')) lead.remove_suffix(1);
  run::write_message(io, std::string(lead) + std::string(tail));
  run::write_console_line(io, "    " + std::string(name));
}

void report_nastran_error(run::command_io& io, const card_store_state& state, std::string_view deck_name) {
  const auto row = std::find_if(std::begin(nastran_error_texts), std::end(nastran_error_texts),
                                [&](const nastran_error_text_row& r) { return r.code == state.error_code; });
  if (row == std::end(nastran_error_texts)) return;
  std::string text = " error - ";
  text += row->message;
  run::write_message(io, text);
  // The file named after "file", so that a deck read within another names
  // itself; a name too long for the line gets a line of its own.
  const auto name_file = [&](const std::string& head, std::string_view tail) {
    if (deck_name.empty()) {
      run::write_message(io, head + "file" + std::string(tail));
    } else {
      write_message_naming(io, head + "file ", deck_name, tail);
    }
  };
  const std::string line = std::to_string(state.current_line_number);
  if (state.error_code == nastran_error::read_failed) {
    name_file("    This error occurred after line " + line + " of the NASTRAN input ", "");
  } else if (state.error_code == nastran_error::line_too_long) {
    name_file("    This error occurred on line " + line + " of the NASTRAN input ", "");
  } else if (state.error_code == nastran_error::no_bulk_data) {
    if (!deck_name.empty()) write_message_naming(io, "    NASTRAN input file ", deck_name, "");
    // Decks written by other programs (Gmsh's) often hold the bulk data alone.
    run::write_message(io, "    put a line BEGIN BULK before the first card");
  } else if (row->shows_line || state.error_code == nastran_error::no_previous_record) {
    // A replication without a card before it is a fault of its line too.
    name_file("    This error occurred on line " + line + " of the NASTRAN input ", ":");
    run::write_message(io, image_view(state.error_card_image));
  }
  if (row->shows_field) {
    run::write_message(io, "    Offending field number: " + std::to_string(state.error_field_number));
  }
}

}  // namespace hf::io
