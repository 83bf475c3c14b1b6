// IGES field scanning: reads the 80-column lines of an IGES file, splits the
// free-format global and parameter data into fields (delimiters, tokens and
// Hollerith strings), reads counted runs of numbers and single strings across
// line ends, reads the delimiter definitions of the global section and writes
// the reader's error messages.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/command_io.h"

namespace hf::io {

inline constexpr int iges_line_columns = 80;
inline constexpr int iges_max_fields = 80;
inline constexpr int iges_max_string = 1000;
inline constexpr int iges_read_failed = 10;     // status of a line that cannot be read
inline constexpr int iges_wrong_section = 4;    // status of a line of another section

// The kinds of number read_iges_numbers converts.
enum class iges_number_kind : int { integer = 1, single_real = 2, double_real = 3 };

// One field of the current line: start column (from 1) and length; a length
// of -n is a Hollerith string of n characters starting at `start`.
struct iges_field {
  int start = 0;
  int length = 0;
  bool is_string() const { return length <= 0; }
};

// The reading state of one IGES file: the open unit, the current line, the
// delimiters, the field table and the failure flag.
struct iges_scanner {
  run::command_io& io;
  int32_t unit = 0;
  std::string line = std::string(iges_line_columns, ' ');
  char letter = ' ';              // section letter of the line, lower case
  int64_t line_count = 0;         // lines read; the parameter section's sequence number
  char parameter_delimiter = ',';
  char record_delimiter = ';';
  char expected_letter = 'g';
  int last_column = 72;           // last data column of the section
  std::array<iges_field, iges_max_fields> fields{};
  int field_count = 0;
  int current = 1;                // current field, from 1
  bool failed = false;            // iges_file_failed
  std::string text;               // the last string read
  // Where a fault is told: the lines of the file read so far, the columns the
  // last one had before it was padded, and, while a parameter record is
  // read, its entity's DE number and type (0: none).
  int64_t file_line = 0;
  int line_columns = 0;
  int32_t entity_de = 0;
  int32_t entity_type = 0;
  bool at_end = false;            // the file ended where a line was needed
  int64_t location_told_line = -1;  // file_line when a location was last written

  explicit iges_scanner(run::command_io& command_io) : io(command_io) {}

  char at(int column) const { return line[static_cast<std::size_t>(column - 1)]; }
  bool line_used_up() const { return current > field_count; }
  const iges_field& field() const { return fields[static_cast<std::size_t>(current - 1)]; }
  bool field_is(char delimiter) const {
    return !line_used_up() && field().length == 1 && at(field().start) == delimiter;
  }
  bool field_is_delimiter() const {
    return field_is(parameter_delimiter) || field_is(record_delimiter);
  }
  // True once the run has ended (an input error read from a file): nothing
  // more is read.
  bool stopped() const { return io.run_ended; }
  void fail() { failed = true; }
  // The most parameter values the file can still give: each takes at least
  // one column of a line, so no more than the bytes left after the current
  // line and the columns of that line. 0 when the file's size is not known.
  int64_t values_left() const;
};

// Next line into sc.line (a shorter one padded with blanks); 0 or
// iges_read_failed.
[[nodiscard]] int read_iges_line(iges_scanner& sc);
// Fills the field table from the current line between the two columns; the
// current field becomes 1.
void split_iges_line(iges_scanner& sc, int first_column);
// Makes a field of the current section available, reading lines as needed.
[[nodiscard]] int next_iges_parameter_field(iges_scanner& sc);

// Reads up to values.size() numbers from the current field on. keep: an empty
// field leaves the preset value. Returns the number of places taken (values
// and empty fields); ended is set when the record delimiter was read. A
// failure writes its message and sets sc.failed.
int read_iges_numbers(iges_scanner& sc, iges_number_kind kind, std::span<double> values, bool keep,
                      bool& ended);
// One integer (empty: 0 unless keep); returns false on failure.
bool read_iges_integer(iges_scanner& sc, int32_t& value, bool& ended, bool keep = false);
// One string parameter into sc.text; false on failure.
bool read_iges_string(iges_scanner& sc, bool& ended);
// Passes the fields up to the record delimiter, strings whole; false when
// the fields end without it (the scanner failed when fail_at_end).
bool skip_to_record_delimiter(iges_scanner& sc, bool fail_at_end);
// One delimiter definition of the global section at column; false when bad.
bool read_iges_delimiter(iges_scanner& sc, int& column, char& delimiter);

// Converts a whole text (blanks around it allowed) as an IGES number. The
// integer form truncates a real after multiplying it by 1.0000001.
bool parse_iges_integer(std::string_view text, int32_t& value);
bool parse_iges_real(std::string_view text, double& value);

// The nineteen texts of iges_error_texts, n from 1.
std::string_view iges_error_text(int n);
// " error -", text n whole, the location, then an input-error report.
void report_iges_error(iges_scanner& sc, int n);
// Once a line: the line of the file a fault was found on (or that the file ended
// after it), the entity's DE number and type in the parameter section, and
// that the line was shorter than the 73 columns that hold its section letter.
void write_iges_location(iges_scanner& sc);
void report_iges_type_mismatch(iges_scanner& sc, int32_t record_type, int32_t directory_type);
void report_missing_directory_entry(iges_scanner& sc, int32_t sequence_number);

}  // namespace hf::io
