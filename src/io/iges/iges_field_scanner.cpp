// IGES field scanning: lines, fields, numbers, strings and delimiter
// definitions of the free-format sections, and the reader's error messages.
#include "io/iges/iges_field_scanner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::io {
namespace {

// Turns lines of a free-format section into fields and those into numbers and strings.
// read_iges_line loads and pads a line, split_iges_line cuts it into fields, and
// next_iges_parameter_field repeats both until a field is at hand. The readers of numbers and
// strings then move the scanner's current field on, past the delimiter behind each value, so calls
// can follow one another within a record. A string field is marked by a negative length. The
// readers mark the scanner failed on bad input.
constexpr std::string_view error_texts[19] = {
    " No record terminator in IGES global section",
    " Bad integer or real data in IGES file",
    " No record terminator in IGES parameter section",
    " Illegal card type in IGES file",
    " Compressed IGES format not supported",
    " Bad delimiter specification in IGES global sectn",
    " Parameter data pointer missing in IGES Dir Entry",
    " Second line missing from IGES Directory Entry",
    " Entity type in 2nd line of Dir Entry not = 1st",
    " Error in reading next line of IGES file",
    " Bad type field in an IGES parameter data record",
    " Error in integer field of an IGES parameter recd",
    " Error in real field of an IGES parameter record",
    " Missing a delimiter in an IGES parameter record",
    " Premature termination of an IGES parameter recd",
    " Premature termination of IGES global data input",
    " IGES String found where integer or real needed.",
    " IGES String needed but not found.",
    " Error in double prec. field of an IGES parm recd",
};


std::string_view trimmed(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// A number's syntax: sign, digits with at most one point, an optional
// exponent introduced by E, e, D or d. is_whole: no point, no exponent.
bool scan_number(std::string_view t, std::string& normal, bool& is_whole) {
  // Rebuilds the number with e as its exponent letter, since strtod does not take D: "1.5D+03"
  // becomes "1.5e+03". "12" is whole, "12." is not.
  normal.clear();
  is_whole = true;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) normal += t[i++];
  int digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (run::is_digit(t[i])) {
      ++digits;
    } else if (t[i] == '.' && !point) {
      point = true;
      is_whole = false;
    } else {
      break;
    }
    normal += t[i];
  }
  // Refuses a lone sign, a lone point and blank text.
  if (digits == 0) return false;
  if (i < t.size()) {
    const char e = t[i];
    if (e != 'e' && e != 'E' && e != 'd' && e != 'D') return false;
    is_whole = false;
    normal += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) normal += t[i++];
    int exponent_digits = 0;
    for (; i < t.size() && run::is_digit(t[i]); ++i, ++exponent_digits) normal += t[i];
    // The exponent needs a digit and nothing may follow it, so "1E" and "1E5x" are refused.
    if (exponent_digits == 0 || i != t.size()) return false;
  }
  return true;
}

// The next line of a parameter record that goes on past its line; false
// (the scanner failed) when it cannot be read or is of another section.
bool read_parameter_continuation(iges_scanner& sc) {
  if (read_iges_line(sc) != 0) {
    if (!sc.stopped()) run::write_message(sc.io, " error - Error in reading next line of IGES file");
    sc.fail();
    return false;
  }
  if (sc.letter != sc.expected_letter) {
    run::write_message(sc.io, " error - No record terminator in IGES parameter section");
    sc.fail();
    return false;
  }
  return true;
}

}  // namespace

// On failure value is left as it was.
bool parse_iges_real(std::string_view text, double& value) {
  std::string normal;
  bool whole = false;
  if (!scan_number(trimmed(text), normal, whole)) return false;
  char* end = nullptr;
  const double v = std::strtod(normal.c_str(), &end);
  // A number too large for a double, such as 1E999, comes back from strtod as infinity and is
  // refused.
  if (end == normal.c_str() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool parse_iges_integer(std::string_view text, int32_t& value) {
  std::string normal;
  bool whole = false;
  if (!scan_number(trimmed(text), normal, whole)) return false;
  // A whole number stays in integer arithmetic. strtoll stops at its own limits on overflow, which
  // lie outside the 32-bit range, so very long digit strings are refused as well.
  if (whole) {
    char* end = nullptr;
    const long long v = std::strtoll(normal.c_str(), &end, 10);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
  }
  double v = 0;
  if (!parse_iges_real(text, v)) return false;
  // Reals are accepted where an integer is due and cut toward zero: "1.2E2" gives 120, "2.5" gives
  // 2. The factor lifts 2.9999999 just past 3, so it gives 3.
  const double scaled = std::trunc(v * 1.0000001);
  // The range is checked before the cast, because converting a double outside it is undefined.
  if (!(scaled >= std::numeric_limits<int32_t>::min() && scaled <= std::numeric_limits<int32_t>::max())) return false;
  value = static_cast<int32_t>(scaled);
  return true;
}

// Numbers count from 1; outside 1 to 19 the text is empty.
std::string_view iges_error_text(int n) { return n >= 1 && n <= 19 ? error_texts[n - 1] : std::string_view{}; }

// Does not mark the scanner failed, unlike the two reports for directory entries below.
void report_iges_error(iges_scanner& sc, int n) {
  run::write_message(sc.io, " error -" + std::string(iges_error_text(n)));
  write_iges_location(sc);
  run::report_input_error(sc.io);
}

void write_iges_location(iges_scanner& sc) {
  // The place is told once per line, so several errors on one line do not repeat it.
  if (sc.location_told_line == sc.file_line || sc.stopped()) return;
  sc.location_told_line = sc.file_line;
  if (sc.at_end) {
    run::write_message(sc.io, "       - the IGES file ends after line " + std::to_string(sc.file_line));
  } else {
    run::write_message(sc.io, "       - line " + std::to_string(sc.file_line) + " of the IGES file");
  }
  if (sc.entity_de > 0) {
    std::string entity = "         in the parameter data of DE " + std::to_string(sc.entity_de);
    if (sc.entity_type > 0) entity += ", entity type " + std::to_string(sc.entity_type);
    run::write_message(sc.io, entity);
  }
  if (!sc.at_end && sc.file_line > 0 && sc.line_columns < 73) {
    run::write_message(sc.io, "         the line has " + std::to_string(sc.line_columns) +
                                  " columns, too few for its section letter in column 73");
  }
}

void report_iges_type_mismatch(iges_scanner& sc, int32_t record_type, int32_t directory_type) {
  sc.fail();
  run::write_message(sc.io, " IGES Directory Entry type " + run::format_integer(directory_type, 3));
  run::write_message(sc.io, " does not match type of its parameter data: " + run::format_integer(record_type, 3));
  write_iges_location(sc);
  run::report_input_error(sc.io);
}

void report_missing_directory_entry(iges_scanner& sc, int32_t sequence_number) {
  sc.fail();
  run::write_message(sc.io, " IGES Directory Entry sequence number " + run::format_integer(sequence_number, 5) +
                                " not found");
  write_iges_location(sc);
  run::report_input_error(sc.io);
}

int64_t iges_scanner::values_left() const {
  // Even an omitted value takes one column for its delimiter, so the bytes left plus one line for
  // the line in hand limit the values that can follow. An unknown size, given as a negative count,
  // yields 0.
  const int64_t bytes = io.units.bytes_left(unit);
  return bytes < 0 ? 0 : bytes + iges_line_columns;
}

int read_iges_line(iges_scanner& sc) {
  if (sc.stopped()) return iges_read_failed;
  std::string text;
  // On failure the line in hand and the line counts stay as they were; at_end tells the end of the
  // file from a read error.
  if (const int status = sc.io.units.read_line(sc.unit, text); status != run::io_ok) {
    sc.at_end = status == run::io_end_of_file;
    return iges_read_failed;
  }
  ++sc.file_line;
  // Measured before the padding, so that write_iges_location can tell a line too short to have a
  // section letter.
  sc.line_columns = static_cast<int>(std::min<std::size_t>(text.size(), iges_line_columns));
  // Padding makes every fixed column readable, the section letter in column 73 included. A longer
  // line is not cut.
  if (text.size() < iges_line_columns) text.resize(iges_line_columns, ' ');
  sc.line = std::move(text);
  ++sc.line_count;
  sc.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(sc.at(73))));
  // Drops the fields of the previous line; the new line has none until split_iges_line runs.
  sc.field_count = 0;
  sc.current = 1;
  return 0;
}

// With the delimiters comma and semicolon, "128,3HABC;" gives {1,3}, {4,1}, {7,-3} and {10,1}: a
// number, a delimiter, a string starting after its H, and a delimiter. Blanks separate fields but
// form none.
void split_iges_line(iges_scanner& sc, int first_column) {
  sc.field_count = 0;
  sc.current = 1;
  int c = first_column;
  const int last = sc.last_column;
  auto add = [&](int start, int length) {
    if (sc.field_count < iges_max_fields) sc.fields[static_cast<std::size_t>(sc.field_count++)] = {start, length};
  };
  while (c <= last) {
    const char ch = sc.at(c);
    if (ch == ' ') {
      ++c;
      continue;
    }
    if (ch == sc.parameter_delimiter || ch == sc.record_delimiter) {
      add(c, 1);
      ++c;
      continue;
    }
    if (run::is_digit(ch)) {
      int d = c;
      while (d <= last && run::is_digit(sc.at(d))) ++d;
      // Eight digits at most keep the count within an int. Digits without an H after them are
      // taken as an ordinary token below.
      if (d <= last && (sc.at(d) == 'H' || sc.at(d) == 'h') && d - c <= 8) {
        const int n = std::atoi(sc.line.substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(d - c)).c_str());
        add(d + 1, -n);
        // Jumps over the text, so delimiters inside a string are not seen. The string may run past
        // the last column; the loop then ends and read_iges_string fetches the rest.
        c = d + 1 + n;
        continue;
      }
    }
    const int start = c;
    while (c <= last && sc.at(c) != ' ' && sc.at(c) != sc.parameter_delimiter && sc.at(c) != sc.record_delimiter) ++c;
    add(start, c - start);
  }
}

int next_iges_parameter_field(iges_scanner& sc) {
  // A loop, because a blank line has no fields and the next one must be read.
  while (sc.line_used_up()) {
    if (read_iges_line(sc) != 0) {
      if (!sc.stopped()) run::write_message(sc.io, " error - cannot read next line of IGES file");
      return iges_read_failed;
    }
    if (sc.letter != sc.expected_letter) {
      run::write_message(sc.io, " error - Illegal card type in IGES file");
      return iges_wrong_section;
    }
    split_iges_line(sc, 1);
  }
  return 0;
}

int read_iges_numbers(iges_scanner& sc, iges_number_kind kind, std::span<double> values, bool keep,
                      bool& ended) {
  ended = false;
  std::size_t taken = 0;
  bool value_read = false;
  // value_read means a value was stored and its delimiter is still due, so the loop runs once more
  // after the last value. "5,,7;" read into three values gives 5, 0 and 7 with ended true; with
  // keep the second stays as the caller set it.
  while (taken < values.size() || value_read) {
    if (next_iges_parameter_field(sc) != 0) {
      run::write_message(sc.io, "       - expecting to read a number from the IGES file");
      sc.fail();
      return static_cast<int>(taken);
    }
    if (sc.field_is_delimiter()) {
      const bool is_record_end = sc.field_is(sc.record_delimiter);
      ++sc.current;
      if (!value_read) {
        if (taken >= values.size()) {
          ended = is_record_end;
          return static_cast<int>(taken);
        }
        if (!keep) values[taken] = 0;
        ++taken;
      }
      value_read = false;
      // The record may end early: the values not reached are left untouched, and the count
      // returned tells how many were filled.
      if (is_record_end) {
        ended = true;
        return static_cast<int>(taken);
      }
      continue;
    }
    // Two tokens parted by a blank alone, as in "12 13,", end up here.
    if (value_read) {
      run::write_message(sc.io, " error - Missing a delimiter in an IGES parameter record");
      sc.fail();
      return static_cast<int>(taken);
    }
    const iges_field f = sc.field();
    if (f.is_string()) {
      run::write_message(sc.io, " error - IGES String found where integer or real needed");
      sc.fail();
      return static_cast<int>(taken);
    }
    const std::string_view token(sc.line.data() + f.start - 1, static_cast<std::size_t>(f.length));
    bool ok = false;
    double v = 0;
    if (kind == iges_number_kind::integer) {
      int32_t i = 0;
      ok = parse_iges_integer(token, i);
      v = i;
    } else {
      ok = parse_iges_real(token, v);
      // Rounds to float precision although the result is stored as a double.
      if (ok && kind == iges_number_kind::single_real) v = static_cast<float>(v);
    }
    if (!ok) {
      run::write_message(sc.io, kind == iges_number_kind::integer
                                    ? " error - Error in integer field of an IGES parameter record"
                                : kind == iges_number_kind::double_real
                                    ? " error - Error in double precsion field of an IGES parameter record"
                                    : " error - Error in real field of an IGES parameter record");
      // Located at once, before anything its caller writes on the way out.
      write_iges_location(sc);
      sc.fail();
      return static_cast<int>(taken);
    }
    values[taken++] = v;
    ++sc.current;
    value_read = true;
  }
  return static_cast<int>(taken);
}

bool read_iges_integer(iges_scanner& sc, int32_t& value, bool& ended, bool keep) {
  double v = keep ? value : 0;
  read_iges_numbers(sc, iges_number_kind::integer, std::span<double>(&v, 1), keep, ended);
  // The count is not needed: an omitted value leaves v at 0, or at the old value with keep, and
  // that is a success.
  if (sc.failed) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool read_iges_string(iges_scanner& sc, bool& ended) {
  ended = false;
  sc.text.clear();
  if (next_iges_parameter_field(sc) != 0) {
    sc.fail();
    return false;
  }
  // An omitted string is valid and gives empty text.
  if (sc.field_is_delimiter()) {
    ended = sc.field_is(sc.record_delimiter);
    ++sc.current;
    return true;
  }
  const iges_field f = sc.field();
  if (!f.is_string()) {
    run::write_message(sc.io, " error - IGES String needed but not found");
    sc.fail();
    return false;
  }
  const int n = -f.length;
  if (n > iges_max_string) {
    run::write_message(sc.io, " error - IGES file with Hollerith too long");
    sc.fail();
    return false;
  }
  int column = f.start;
  bool continued = false;
  // Takes n characters, going on at column 1 of the next line whenever the last column is reached.
  // Blanks count as text.
  while (true) {
    while (static_cast<int>(sc.text.size()) < n && column <= sc.last_column) sc.text += sc.at(column++);
    if (static_cast<int>(sc.text.size()) >= n) break;
    if (!read_parameter_continuation(sc)) return false;
    column = 1;
    continued = true;
  }
  // After a continuation the fields belong to an earlier line, so the new one is split from the
  // column behind the text. If 6 characters were still missing, that is column 7.
  if (continued) {
    split_iges_line(sc, column);
  } else {
    ++sc.current;
  }
  // When the text ends at the last column, its delimiter stands on a following line.
  while (sc.line_used_up()) {
    if (!read_parameter_continuation(sc)) return false;
    split_iges_line(sc, 1);
  }
  if (!sc.field_is_delimiter()) {
    run::write_message(sc.io, " error - Required delimiter missing in IGES file");
    sc.fail();
    return false;
  }
  ended = sc.field_is(sc.record_delimiter);
  ++sc.current;
  return true;
}

bool skip_to_record_delimiter(iges_scanner& sc, bool fail_at_end) {
  while (true) {
    if (next_iges_parameter_field(sc) != 0) {
      if (fail_at_end) sc.fail();
      return false;
    }
    if (sc.field_is(sc.record_delimiter)) {
      ++sc.current;
      return true;
    }
    // A string must be read, not just stepped over, because its text may go on in the next line
    // and would be split into fields there. read_iges_string also takes the delimiter behind it,
    // hence the test of ended. A failure in it marks the scanner failed whatever fail_at_end says.
    if (sc.field().is_string()) {
      bool ended = false;
      if (!read_iges_string(sc, ended)) return false;
      if (ended) return true;
      continue;
    }
    ++sc.current;
  }
}

// A bare parameter delimiter keeps the current setting. With "1H,,1H;," the first call, for the
// parameter delimiter, sets a comma and moves column from 1 to 5; the second, for the record
// delimiter, sets a semicolon and moves to 9. On false the delimiter is unchanged, but column may
// have moved.
bool read_iges_delimiter(iges_scanner& sc, int& column, char& delimiter) {
  if (column > sc.last_column) return false;
  if (sc.at(column) == sc.parameter_delimiter) {
    ++column;
    return true;
  }
  if (column + 1 <= sc.last_column && sc.at(column) == '1' && (sc.at(column + 1) == 'H' || sc.at(column + 1) == 'h')) {
    column += 2;
    if (column >= sc.last_column) return false;
    const char d = sc.at(column);
    // The definition is followed by the parameter delimiter in force, this
    // change counted.
    const char in_force = &delimiter == &sc.parameter_delimiter ? d : sc.parameter_delimiter;
    if (sc.at(column + 1) != in_force) return false;
    delimiter = d;
    column += 2;
    return true;
  }
  return false;
}

}  // namespace hf::io
