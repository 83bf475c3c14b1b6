// Parameter table of the grid database library: lookups search the
// temporaries newest first, then the permanent entries by binary search.
#include "io/tasclib/parameter_table.h"

#include <algorithm>

#include "io/tasclib/library_internals.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::io::tasclib {

namespace {

// Keys are compared as whole padded strings, so a name matches with or without trailing blanks.
std::string padded_name(std::string_view name) { return run::pad_right(name, parameter_name_length); }

bool is_full(const parameter_table& t) {
  return static_cast<int32_t>(t.permanent.size() + t.temporary.size()) >= max_parameters;
}

// The binary search of the permanent entries; found tells whether at
// returns the entry itself or the place a new one goes.
std::size_t find_permanent(const parameter_table& t, const std::string& name, bool& found) {
  // Needs the permanent half sorted by name; inserting at the returned place keeps it so.
  const auto it = std::lower_bound(t.permanent.begin(), t.permanent.end(), name,
                                   [](const parameter_entry& e, const std::string& n) { return e.name < n; });
  found = it != t.permanent.end() && it->name == name;
  return static_cast<std::size_t>(it - t.permanent.begin());
}

// The kind bonus of the context parameter "_PARAMETER_TYPE".
int32_t context_kind(const parameter_table& t, bool with_restart) {
  std::string value;
  int32_t ierr = 1;
  get_tasclib_parameter(t, "_PARAMETER_TYPE", value, ierr);
  if (ierr != 0) return 0;
  // The lookup sees temporaries first, so a temporary _PARAMETER_TYPE decides over a permanent
  // one. Only the first characters are compared, as the value is padded.
  if (value.compare(0, 8, "GRID GEN") == 0) return 10;
  if (with_restart && value.compare(0, 12, "RESTART FILE") == 0) return 20;
  return 0;
}

}  // namespace

// An existing entry is overwritten even when the table is full; only a new name needs room.
int define_tasclib_parameter(parameter_table& t, std::string_view name, std::string_view value) {
  const std::string key = padded_name(name);
  bool found = false;
  const std::size_t at = find_permanent(t, key, found);
  if (!found) {
    if (is_full(t)) return 1;
    t.permanent.insert(t.permanent.begin() + static_cast<std::ptrdiff_t>(at), parameter_entry{key, {}, 0});
  }
  // Read after the insert, so a first definition of _PARAMETER_TYPE finds its own still empty
  // value and gets kind 0. The reference below must also follow the insert, which can move the
  // entries.
  const int32_t kind = context_kind(t, true);
  parameter_entry& e = t.permanent[at];
  e.value = run::pad_right(value, parameter_value_length);
  e.kind = kind;
  return 0;
}

// Does not look for an older entry of the name: each call adds one at the front, which takes up
// room until it is deleted or the table is reset. The restart context gives no kind here.
int define_temporary_parameter(parameter_table& t, std::string_view name, std::string_view value) {
  if (is_full(t)) return 1;
  const int32_t kind = context_kind(t, false);
  t.temporary.insert(t.temporary.begin(),
                     parameter_entry{padded_name(name), run::pad_right(value, parameter_value_length), kind});
  return 0;
}

int define_integer_parameter(parameter_table& t, std::string_view name, int32_t value) {
  return define_tasclib_parameter(t, name, std::to_string(value));
}

void get_tasclib_parameter(const parameter_table& t, std::string_view name, std::string& value, int32_t& ierr) {
  ierr = 1;
  const std::string key = padded_name(name);
  // The newest entry comes first, so the first match is the one that counts.
  for (const parameter_entry& e : t.temporary) {
    if (e.name == key) {
      value = e.value;
      ierr = 0;
      return;
    }
  }
  bool found = false;
  const std::size_t at = find_permanent(t, key, found);
  if (!found) return;
  value = t.permanent[at].value;
  ierr = 0;
}

void get_integer_parameter(const parameter_table& t, std::string_view name, int32_t& value, int32_t& ierr) {
  std::string text;
  get_tasclib_parameter(t, name, text, ierr);
  if (ierr != 0) return;
  int col = 0;
  // A value without digits gives 0 with ierr still 0, and text after the digits is ignored: "12
  // MM" reads as 12.
  parse_signed_integer(value, col, text);
}

// Searches in the opposite order to the lookup: when both halves hold the name, the permanent
// entry goes and get_tasclib_parameter still finds the temporary one. ierr is written only on
// failure, so the caller sets it to 0 beforehand.
void delete_tasclib_parameter(parameter_table& t, std::string_view name, int32_t& ierr) {
  const std::string key = padded_name(name);
  bool found = false;
  const std::size_t at = find_permanent(t, key, found);
  if (found) {
    t.permanent.erase(t.permanent.begin() + static_cast<std::ptrdiff_t>(at));
    return;
  }
  // The oldest temporary entry is the last of the newest-first list.
  for (std::size_t k = t.temporary.size(); k-- > 0;) {
    if (t.temporary[k].name == key) {
      t.temporary.erase(t.temporary.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
  }
  ierr = 1;
}

void reset_parameter_table(parameter_table& t, int all) {
  t.temporary.clear();
  if (all != 0) t.permanent.clear();
}

void parse_unsigned_integer(int32_t& value, int& col, std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  if (p < text.size() && text[p] == '+') ++p;
  int64_t v = 0;
  while (p < text.size() && is_digit_char(text[p])) {
    // Digits beyond the range of an INTEGER keep the largest value.
    v = std::min<int64_t>(v * 10 + (text[p] - '0'), INT32_MAX);
    ++p;
  }
  value = static_cast<int32_t>(v);
  // p counts the characters passed, which is also the column of the last one: "+42 x" gives 3.
  col = static_cast<int>(p);
}

void parse_signed_integer(int32_t& value, int& col, std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool negative = false;
  if (p < text.size() && text[p] == '-') {
    negative = true;
    ++p;
  }
  int rest_col = 0;
  // The rest may bring blanks and a plus sign of its own, so "- 5" reads as -5. The result lies
  // between 0 and INT32_MAX, so the negation cannot overflow.
  parse_unsigned_integer(value, rest_col, text.substr(p));
  if (negative) value = -value;
  col = static_cast<int>(p) + rest_col;
}

void file_format_code(const parameter_table& t, int32_t& form, std::string_view file_type) {
  struct format_row {
    std::string_view type, first, second;
  };
  static constexpr format_row rows[] = {
      {"RSO", "RSOFMT", ""},      {"RSI", "RSIFMT", ""},        {"IR1", "IR1FMT", "IRFFMT"},
      {"IR2", "IR2FMT", "IRFFMT"}, {"GRD", "GRDFMT", "GRIDFMT"},
  };
  std::string value;
  int32_t ierr = 1;
  for (const format_row& r : rows) {
    if (r.type != file_type) continue;
    get_tasclib_parameter(t, r.first, value, ierr);
    // For GRD the order is GRDFMT, GRIDFMT, FMT; a type without a row, such as BCF, goes straight
    // to FMT.
    if (ierr != 0 && !r.second.empty()) get_tasclib_parameter(t, r.second, value, ierr);
  }
  if (ierr != 0) get_tasclib_parameter(t, "FMT", value, ierr);
  if (ierr != 0 || value.empty()) return;
  // Only the first character counts, and only in upper case; a blank or another letter leaves form
  // as it came.
  switch (value[0]) {
    case 'B': form = 4; break;
    case 'T': form = 3; break;
    case 'U': form = 2; break;
    case 'F': form = 1; break;
    default: break;
  }
}

bool is_parameter_true(const parameter_table& t, std::string_view name) {
  std::string value;
  int32_t ierr = 1;
  get_tasclib_parameter(t, name, value, ierr);
  if (ierr != 0) return false;
  // The padding to 80 characters has to go, or no stored value would equal these words.
  value.resize(static_cast<std::size_t>(run::trimmed_length(value)));
  run::uppercase_letters(value);
  return value == "TRUE" || value == "ON" || value == "YES";
}

std::vector<std::string> parameter_limit_lines(std::string_view limit_name, int32_t value,
                                               std::string_view block_name) {
  std::vector<std::string> lines;
  // With 0 or less there is no current value to quote, so the advice is a percentage.
  if (value > 0) {
    lines.push_back(" Please increase the parameter " + std::string(limit_name) + " from its current value of " +
                    run::format_integer(value, 6) + "  in all");
  } else {
    lines.push_back(" Please increase the parameter " + std::string(limit_name) + " by (say) 25 or 50% in all");
  }
  lines.push_back(" TASClib routines that include the common block /" + std::string(block_name) +
                  "/, then re-compile.");
  lines.push_back(" If you do not have access to the source code of these subroutines,");
  lines.push_back(" please consult an DUD representative.");
  return lines;
}

}  // namespace hf::io::tasclib
