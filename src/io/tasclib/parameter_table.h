// Parameter table of the grid database library: named text parameters (file
// formats, replacement lengths of topology lists, switches), a sorted
// permanent half and a temporary half whose newest entry hides older ones
// and the permanent entry of the same name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hf::io::tasclib {

inline constexpr int32_t max_parameters = 12000;  // MXOPT
inline constexpr std::size_t parameter_name_length = 20;
inline constexpr std::size_t parameter_value_length = 80;

struct parameter_entry {
  std::string name;   // 20 characters, blank-padded
  std::string value;  // 80 characters, blank-padded
  int32_t kind = 0;   // 0, +10 defined under "GRID GEN", +20 under "RESTART FILE"
};

// Permanent entries sorted by name; temporaries newest first. Together they
// never hold more than max_parameters entries.
struct parameter_table {
  std::vector<parameter_entry> permanent;
  std::vector<parameter_entry> temporary;
};

// define_* return 0, or 1 when the table is full (nothing is defined; the
// caller reports it as its own failure).
[[nodiscard]] int define_tasclib_parameter(parameter_table& t, std::string_view name, std::string_view value);
[[nodiscard]] int define_temporary_parameter(parameter_table& t, std::string_view name, std::string_view value);
[[nodiscard]] int define_integer_parameter(parameter_table& t, std::string_view name, int32_t value);

// ierr 0 and value (80 characters) when found; ierr 1 and value untouched otherwise.
void get_tasclib_parameter(const parameter_table& t, std::string_view name, std::string& value, int32_t& ierr);
void get_integer_parameter(const parameter_table& t, std::string_view name, int32_t& value, int32_t& ierr);
// The permanent entry, else the oldest temporary one; ierr 1 when neither exists.
void delete_tasclib_parameter(parameter_table& t, std::string_view name, int32_t& ierr);
// Drops the temporaries, and the permanent entries too when all is not 0.
void reset_parameter_table(parameter_table& t, int all);

// Blanks and tabs, an optional sign, then digits; col gets the column
// (from 1) of the last character read; no digit reads as 0.
void parse_signed_integer(int32_t& value, int& col, std::string_view text);
void parse_unsigned_integer(int32_t& value, int& col, std::string_view text);

// The record form of a file type from its format parameters: 4 "B", 3 "T",
// 2 "U", 1 "F"; form is left alone when no parameter decides.
void file_format_code(const parameter_table& t, int32_t& form, std::string_view file_type);

// Whether the parameter is defined and its whole value, in upper case, is
// TRUE, ON or YES.
[[nodiscard]] bool is_parameter_true(const parameter_table& t, std::string_view name);

// The lines that advise raising a fixed limit (without the leading blank line).
[[nodiscard]] std::vector<std::string> parameter_limit_lines(std::string_view limit_name, int32_t value,
                                                             std::string_view block_name);

}  // namespace hf::io::tasclib
