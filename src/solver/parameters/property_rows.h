// Property rows: the keyword tables of the material commands that read a
// property record keyword by keyword with their own loops (TOPAZ3D, ANSYS,
// PATRAN, NASTRAN). One row per keyword: the values it asks for and the
// record words they go to, a list, a constant, or a handler of its own,
// then copies into other words and a test of the values read.
//
//   property_values("e", e_prompts, e_words).then_copy({{28, 27}, {29, 27}})
//   property_list("temp", "temperature", 121, 8)
//   property_values("rho", rho_prompt, word_2).tested(above_zero(" error - Density must be > 0"))
//
// Word numbers count from 1 within the material's 175 property words. The
// rows write nothing but property words (a handler may do more).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/run_context.h"
#include "solver/options/analysis_option_blocks.h"

namespace hf::solver {

struct property_row;

// What the rows work on: the run and the record (the material table's index).
struct property_context {
  run::run_context& rc;
  int32_t record = 0;
  const option_services* services = nullptr;  // load curves, transformations
  // Values a type reader keeps from one keyword to the next (PATRAN's last
  // E and G, both 1.0 when the reader starts).
  std::array<float, 2> kept{1.0f, 1.0f};
};

enum class property_outcome : uint8_t {
  done,       // the row ran (also after a refusal it reported)
  abandoned,  // a read was abandoned or could not be decoded (reported by the reader)
  refused,    // the row refused its input (a handler's own test): the reader ends
};

using property_handler = property_outcome (*)(property_context& ctx, const property_row& row);

enum class property_kind : uint8_t {
  values,     // the prompts in turn, value k into words[k]
  list,       // read_list of at most `capacity` reals into words from first_word
  constant,   // nothing read: first_word := constant
  handler,
};

// The test of the values read.
enum class value_test : uint8_t {
  none,
  above_zero,         // v > 0
  not_negative,       // v >= 0
  not_zero,           // v != 0
  half_open_poisson,  // -1 <= v < 0.5
  open_poisson,       // -1 < v < 0.5
};

// What a failed test does.
enum class test_failure : uint8_t {
  keep,          // the values stay; the copies are made all the same
  skip_copies,   // the values stay; no copies
  store_none,    // none of the row's values is stored (every value is tested)
  undefine,      // the value's word := undefined_real
};

// How a message shows the value: not, as 0.ddd (" 0.150E+01") or with one
// digit before the point (" 1.500E+00"), both 10 columns.
enum class value_shown : uint8_t { none, fraction, scaled };

struct property_check {
  value_test test = value_test::none;
  std::string_view head;         // the message, before the value
  value_shown shown = value_shown::none;
  std::string_view tail;         // after the value
  std::string_view second_line;  // a line of its own after the message
  test_failure failure = test_failure::keep;
};

// word := the content of `from`, or := value when from is 0.
struct property_copy {
  int16_t word = 0;
  int16_t from = 0;
  float value = 0;
};

struct property_row {
  std::string_view keyword;
  property_kind kind = property_kind::values;
  std::span<const std::string_view> prompts{};
  std::span<const int16_t> words{};
  bool integers = false;          // values: the REAL of the integer read
  std::string_view list_name;
  int16_t first_word = 0;         // list, constant
  int16_t capacity = 0;           // list
  float constant = 0;
  property_check check{};
  std::array<property_copy, 5> copies{};
  property_handler handler = nullptr;
  int16_t handler_word = 0;       // a word the handler works on

  constexpr property_row tested(property_check c) const { property_row r = *this; r.check = c; return r; }
  constexpr property_row then_copy(std::array<property_copy, 5> c) const { property_row r = *this; r.copies = c; return r; }
  constexpr property_row as_integers() const { property_row r = *this; r.integers = true; return r; }
};

// ---------------------------------------------------------------- builders

constexpr property_row property_values(std::string_view keyword, std::span<const std::string_view> prompts,
                                       std::span<const int16_t> words) {
  property_row r;
  r.keyword = keyword;
  r.prompts = prompts;
  r.words = words;
  return r;
}
constexpr property_row property_list(std::string_view keyword, std::string_view name, int first, int capacity) {
  property_row r;
  r.keyword = keyword;
  r.kind = property_kind::list;
  r.list_name = name;
  r.first_word = static_cast<int16_t>(first);
  r.capacity = static_cast<int16_t>(capacity);
  return r;
}
constexpr property_row property_constant(std::string_view keyword, int w, float value) {
  property_row r;
  r.keyword = keyword;
  r.kind = property_kind::constant;
  r.first_word = static_cast<int16_t>(w);
  r.constant = value;
  return r;
}
constexpr property_row property_handled(std::string_view keyword, property_handler h, int word = 0,
                                        std::span<const std::string_view> prompts = {}) {
  property_row r;
  r.keyword = keyword;
  r.kind = property_kind::handler;
  r.handler = h;
  r.handler_word = static_cast<int16_t>(word);
  r.prompts = prompts;
  return r;
}
constexpr property_copy copy_of(int word, int from) { return {static_cast<int16_t>(word), static_cast<int16_t>(from), 0}; }
constexpr property_copy zero_in(int word) { return {static_cast<int16_t>(word), 0, 0}; }

constexpr property_check checked_value(value_test t, std::string_view head, test_failure f = test_failure::keep,
                                       value_shown shown = value_shown::none, std::string_view tail = {},
                                       std::string_view second_line = {}) {
  return {t, head, shown, tail, second_line, f};
}

// The rows of the parts one after the other: a type's own rows and the
// blocks it shares with other types.
template <std::size_t... n>
constexpr std::array<property_row, (n + ...)> joined_property_rows(const std::array<property_row, n>&... parts) {
  std::array<property_row, (n + ...)> rows{};
  std::size_t next = 0;
  ((std::copy(parts.begin(), parts.end(), rows.begin() + static_cast<std::ptrdiff_t>(next)), next += n), ...);
  return rows;
}

// ------------------------------------------------------------------ reader

// The row of the table whose keyword is the keyword (8 characters,
// blank-padded); nullptr when none is.
[[nodiscard]] const property_row* find_property_row(std::span<const property_row> rows, const std::string& keyword);

// Runs the row: reads, stores, copies, tests. A value that passes no test
// gets the row's message (and its second line), then an input error.
[[nodiscard]] property_outcome run_property_row(property_context& ctx, const property_row& row);

// True when v passes the test.
[[nodiscard]] bool passes_value_test(value_test t, float v);

// Property word w of the context's record; a word outside the tables reads 0.
[[nodiscard]] float record_real(property_context& ctx, int w);
void set_record_real(property_context& ctx, int w, float v);

}  // namespace hf::solver
