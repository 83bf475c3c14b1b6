// Parameter rows: the tables that drive the one material parameter reader.
// A type (or an equation-of-state form, or the common options) is a table:
// its heading, its keyword rule, its entry presets, an optional form
// question, the action at ";" and one row per keyword. The reader
// (parameter_reader.h) walks the rows in order; the first row that names the
// keyword wins.
//
// Rows are built with the constexpr helpers at the end of this file and
// modified by the row's own constexpr members:
//
//   value("e", " Youngs modulus:", 21)
//   value(keyword_set("gama", "gamma"), " Initial plastic strain:", 25)
//   value("rem", " Element erosion option (0 or 1):", 37).integer()
//       .checked(integer_between(0, 1, " error - illegal element erosion option", on_failure::store))
//   list("eps", "effective plastic strain", 53, 8).counted()
//
// Word numbers count from 1 within the record (property words 1 to 175,
// header words 1 to 10).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "solver/parameters/joined_rows.h"

namespace hf::solver {

struct material_reader_context;
struct parameter_row;
struct reader_state;

// What a row does with the keyword.
enum class row_kind : uint8_t {
  value,             // one number into the row's words
  values,            // the row's prompts in turn, each into its word; or one prompt `repeat` times
  list,              // read_list into consecutive words from words[0]
  paired_list,       // read_list of up to 10 values spread as pairs (the soil and foam types)
  list_pair,         // the row's two lists in turn
  choice,            // a sub-keyword from the row's choices; its code into words[0]
  constant_or_curve, // a flag: 0 a constant, 1 a load curve stored negated
  angle_list,        // material angles into the extra buffer (word 101 set)
  buffer_card,       // card `repeat` of the user-defined types into the extra buffer
  mark,              // nothing read: the row's clear, set and mode steps only
  heading,           // the rest of the input line becomes the heading
  end,               // ";" inside the common options: the reader's loop ends
  ignored,           // nothing stored, no message
  handler,           // a function of its own (rigid, laminate, pore-collapse rows)
};

// Where a value goes.
enum class word_target : uint8_t {
  property,     // the material's property words
  header,       // the material's header words (INTEGER)
  reader_mode,  // the reader's mode, applied at ";" (not stored)
};

// How the value read is stored.
enum class value_form : uint8_t {
  real,             // the REAL as read
  integer,          // the REAL of the integer read (header words: the integer)
  negated,          // minus the REAL read
  negated_integer,  // minus the integer read
  minus_magnitude,  // minus the magnitude of the integer read
  flag,             // the REAL read, 1.0 when it is not 0
};

// What a failed check leaves in the row's words.
enum class on_failure : uint8_t {
  keep,   // the words keep their former content
  store,  // the value is stored all the same
  zero,   // the words become 0
};

// How a check message shows the value.
enum class shown_value : uint8_t { none, exponent_10_3, integer_8 };

// A check of the value read: integer or real bounds, both inclusive.
struct value_check {
  enum class kind : uint8_t { none, integer_between, real_between, real_not_above, real_above, integer_not_zero };
  kind test = kind::none;
  float low = 0;
  float high = 0;
  std::string_view message;  // written before the value
  shown_value shows = shown_value::none;
  std::string_view message_tail;  // written after the value
  on_failure failure = on_failure::keep;
  bool reports_input_error = true;
  bool ends_reader = false;
};

// The running point count of the lists of one definition.
enum class list_count : uint8_t {
  none,          // the count is not kept
  running,       // the warnings and the count word of the table
  in_word,       // the count, as a REAL, into count_word
  flags_counted, // items not 0 become 1.0, then the count into count_word
};

struct list_spec {
  std::string_view name;  // the item name of the prompts
  int16_t first_word = 0;
  int16_t capacity = 0;
  list_count count = list_count::none;
  int16_t count_word = 0;
};

// A sub-keyword and the code it stores.
struct choice_code {
  std::string_view word;
  float code = 0;
};

// A question asked on entry (the forms of the elastic types): each answer
// fixes the reader's form and sets words.
struct preset {
  word_target target = word_target::property;
  int16_t word = 0;
  int32_t bits = 0;  // the word's 32 bits (a REAL's pattern for property words)
};

struct form_answer {
  std::string_view word;
  int form = 0;
  std::array<preset, 3> presets{};
};

struct form_question {
  std::string_view prompt;
  bool after_heading = false;  // the heading is written first, whatever the answer
  std::array<form_answer, 2> answers{};
  std::string_view error;      // any other answer: the error, then the reader ends
};

// What a row handler or the action at ";" answers.
enum class row_outcome : uint8_t { next_keyword, end_reader };

using row_handler = row_outcome (*)(material_reader_context& ctx, const parameter_row& row, reader_state& state);

struct parameter_row {
  std::array<std::string_view, 3> keywords{};
  row_kind kind = row_kind::value;
  std::string_view prompt;                // value prompt, choice prompt, flag prompt
  std::array<int16_t, 6> words{};         // target words; 0 ends the list
  word_target target = word_target::property;
  value_form form = value_form::real;
  int8_t only_in_form = 0;                // 0: every form of the type
  int16_t repeat = 0;                     // values: times the one prompt is asked; buffer_card: the card
  value_check check{};
  std::array<std::string_view, 6> prompts{};  // values: the prompts in turn; constant_or_curve: constant, curve
  std::array<list_spec, 2> lists{};       // list, paired_list (lists[0]), list_pair
  int8_t pair_position = 0;               // paired_list: 0 the first of each pair, 1 the second
  bool list_errors_end = true;            // a list status other than 0 ends the reader
  std::span<const choice_code> choices{};
  std::string_view choice_error;          // written before the sub-keyword
  std::string_view choice_error_tail;     // written after it
  bool choice_error_shows_word = false;
  on_failure choice_failure = on_failure::zero;
  bool choice_into_current_keyword = false;
  std::array<int16_t, 2> clear_words{};   // words first..last := 0 before the row reads
  int16_t then_word = 0;                  // after the row: then_word := then_value
  float then_value = 0;
  bool then_only_if = false;              // ... only when the integer read is then_if_integer
  int32_t then_if_integer = 0;
  int16_t then_header_first = 0;          // before the row reads (a mark: instead): header word := value
  int32_t then_header_value = 0;
  int8_t mode_value = -1;                 // mark: the reader's mode := mode_value
  row_handler handler = nullptr;

  // Modifiers, each returning the changed row.
  constexpr parameter_row integer() const { parameter_row r = *this; r.form = value_form::integer; return r; }
  constexpr parameter_row negated() const { parameter_row r = *this; r.form = value_form::negated; return r; }
  constexpr parameter_row with_form(value_form f) const { parameter_row r = *this; r.form = f; return r; }
  constexpr parameter_row checked(value_check c) const { parameter_row r = *this; r.check = c; return r; }
  constexpr parameter_row in_form(int f) const { parameter_row r = *this; r.only_in_form = static_cast<int8_t>(f); return r; }
  constexpr parameter_row into_header() const { parameter_row r = *this; r.target = word_target::header; return r; }
  constexpr parameter_row into_mode() const { parameter_row r = *this; r.target = word_target::reader_mode; return r; }
  constexpr parameter_row counted() const { parameter_row r = *this; r.lists[0].count = list_count::running; return r; }
  constexpr parameter_row count_into(int w) const {
    parameter_row r = *this; r.lists[0].count = list_count::in_word; r.lists[0].count_word = static_cast<int16_t>(w); return r;
  }
  constexpr parameter_row flags_counted_into(int w) const {
    parameter_row r = *this; r.lists[0].count = list_count::flags_counted; r.lists[0].count_word = static_cast<int16_t>(w); return r;
  }
  constexpr parameter_row list_errors_go_on() const { parameter_row r = *this; r.list_errors_end = false; return r; }
  constexpr parameter_row clearing(int first, int last) const {
    parameter_row r = *this; r.clear_words = {static_cast<int16_t>(first), static_cast<int16_t>(last)}; return r;
  }
  constexpr parameter_row then_set(int w, float v) const {
    parameter_row r = *this; r.then_word = static_cast<int16_t>(w); r.then_value = v; return r;
  }
  constexpr parameter_row then_set_if(int32_t integer_read, int w, float v) const {
    parameter_row r = then_set(w, v); r.then_only_if = true; r.then_if_integer = integer_read; return r;
  }
  constexpr parameter_row first_header(int w, int32_t v) const {
    parameter_row r = *this; r.then_header_first = static_cast<int16_t>(w); r.then_header_value = v; return r;
  }
};

// The order of the keyword prompt and the keyword variable.
enum class keyword_rule : uint8_t {
  shared_keyword,  // types 1 to 30 and the forms: " parameter or ; :", read into the command keyword
  own_keyword,     // types above 30: " next option or ; :", copied to the command keyword only when handed on
};

// The extra record that the material command appends after the reader.
enum class extra_record : uint8_t {
  none,
  angle_list,    // the buffer's material angles, as many as the reader counted
  user_cards,    // the 90 words of the user-defined cards, always
};

enum class heading_table : uint8_t { material, eos };

// The element-kind test of the implicit solvers' types at ";": a header
// word 3 the type cannot use is reset, with warning lines naming the type.
enum class element_kind_check : uint8_t {
  none,
  bricks,              // any kind but brick becomes brick
  bricks_or_shells,    // brick and shell pass; others become brick ("   automatically set to brick type")
  bricks_else_brick,   // brick and shell pass; others become brick ("   or shells; setting type to brick")
  shells,              // any kind but shell becomes shell
  shells_one_line,     // the same with the first warning line only
  hughes_liu_shell,    // a shell of formulation 0 (property word 120) passes; else both become so
};

using end_action = void (*)(material_reader_context& ctx, const reader_state& state);

struct parameter_table {
  std::string_view heading;
  keyword_rule rule = keyword_rule::shared_keyword;
  heading_table headings = heading_table::material;
  std::span<const preset> presets{};       // on entry, after the heading
  const form_question* question = nullptr;
  std::span<const parameter_row> rows{};
  end_action at_end = nullptr;             // at ";" (not after an abandoned read)
  int16_t count_word = 169;                // the word of the running point count
  extra_record extra = extra_record::none;
  bool reserves_lamina_block = false;      // the command lengthens ws_slot::lamina_blocks by 624 first
  element_kind_check kind_check = element_kind_check::none;  // at ";", before at_end
  int16_t kind_type = 0;                   // the type number its warnings name
};

// ---------------------------------------------------------------- builders

constexpr std::array<std::string_view, 3> keyword_set(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  return {a, b, c};
}

constexpr preset preset_real(int word, float value) {
  return {word_target::property, static_cast<int16_t>(word), std::bit_cast<int32_t>(value)};
}
constexpr preset preset_header(int word, int32_t value) {
  return {word_target::header, static_cast<int16_t>(word), value};
}
constexpr preset preset_bits(int word, int32_t bits) {
  return {word_target::property, static_cast<int16_t>(word), bits};
}

// A value into one word, or into several words at once.
constexpr parameter_row value(std::array<std::string_view, 3> keywords, std::string_view prompt, int w1, int w2 = 0,
                              int w3 = 0, int w4 = 0) {
  parameter_row r;
  r.keywords = keywords;
  r.kind = row_kind::value;
  r.prompt = prompt;
  r.words = {static_cast<int16_t>(w1), static_cast<int16_t>(w2), static_cast<int16_t>(w3), static_cast<int16_t>(w4)};
  return r;
}
constexpr parameter_row value(std::string_view keyword, std::string_view prompt, int w1, int w2 = 0, int w3 = 0,
                              int w4 = 0) {
  return value(keyword_set(keyword), prompt, w1, w2, w3, w4);
}

// One prompt asked `times` times, the values into consecutive words.
constexpr parameter_row repeated_values(std::string_view keyword, std::string_view prompt, int first_word, int times) {
  parameter_row r = value(keyword, prompt, first_word);
  r.kind = row_kind::values;
  r.repeat = static_cast<int16_t>(times);
  return r;
}

// Prompts in turn, each value into its word (up to six).
constexpr parameter_row prompted_values(std::array<std::string_view, 3> keywords, std::array<std::string_view, 6> prompts,
                                        std::array<int16_t, 6> words) {
  parameter_row r;
  r.keywords = keywords;
  r.kind = row_kind::values;
  r.prompts = prompts;
  r.words = words;
  return r;
}

constexpr parameter_row list(std::array<std::string_view, 3> keywords, std::string_view name, int first_word, int capacity) {
  parameter_row r;
  r.keywords = keywords;
  r.kind = row_kind::list;
  r.lists[0] = {name, static_cast<int16_t>(first_word), static_cast<int16_t>(capacity)};
  return r;
}
constexpr parameter_row list(std::string_view keyword, std::string_view name, int first_word, int capacity) {
  return list(keyword_set(keyword), name, first_word, capacity);
}

// Up to 10 values spread over the pairs 29-30, 31-32, 37-38, ... 63-64;
// position 0 the first word of each pair, 1 the second.
constexpr parameter_row paired_list(std::string_view keyword, std::string_view name, int position) {
  parameter_row r = list(keyword, name, 29, 10);
  r.kind = row_kind::paired_list;
  r.pair_position = static_cast<int8_t>(position);
  return r;
}

constexpr parameter_row list_pair(std::string_view keyword, list_spec first, list_spec second) {
  parameter_row r;
  r.keywords = keyword_set(keyword);
  r.kind = row_kind::list_pair;
  r.lists = {first, second};
  return r;
}

// A sub-keyword: each choice stores its code in word w; any other word writes
// error (+ the word in 8 columns when shows_word) + tail, reports an input
// error and leaves `failure` in the word.
constexpr parameter_row choice(std::string_view keyword, std::string_view prompt, int w, std::span<const choice_code> choices,
                               std::string_view error, bool shows_word, std::string_view tail = {},
                               on_failure failure = on_failure::zero) {
  parameter_row r;
  r.keywords = keyword_set(keyword);
  r.kind = row_kind::choice;
  r.prompt = prompt;
  r.words = {static_cast<int16_t>(w)};
  r.choices = choices;
  r.choice_error = error;
  r.choice_error_shows_word = shows_word;
  r.choice_error_tail = tail;
  r.choice_failure = failure;
  return r;
}

// A flag prompt: 0 asks constant_prompt and stores the value; 1 asks
// curve_prompt and stores the curve number negated; any other flag writes
// error, reports an input error and ends the reader.
constexpr parameter_row constant_or_curve(std::string_view keyword, std::string_view flag_prompt, int w,
                                          std::string_view constant_prompt, std::string_view curve_prompt = " load curve:",
                                          std::string_view error = " error - invalid option") {
  parameter_row r;
  r.keywords = keyword_set(keyword);
  r.kind = row_kind::constant_or_curve;
  r.prompt = flag_prompt;
  r.words = {static_cast<int16_t>(w)};
  r.prompts = {constant_prompt, curve_prompt};
  r.choice_error = error;
  return r;
}

// The material angle list of the types that append it after the reader.
constexpr parameter_row angle_list(std::string_view keyword = "beta") {
  parameter_row r;
  r.keywords = keyword_set(keyword);
  r.kind = row_kind::angle_list;
  r.lists[0] = {"material angle", 1, 400};
  return r;
}

// Card k (1 to 10) of the user-defined types.
constexpr parameter_row buffer_card(std::string_view keyword, int card) {
  parameter_row r;
  r.keywords = keyword_set(keyword);
  r.kind = row_kind::buffer_card;
  r.repeat = static_cast<int16_t>(card);
  r.lists[0] = {" parameters", 0, 8};
  return r;
}

// Nothing read; the row's clear, set and mode steps.
constexpr parameter_row mark(std::array<std::string_view, 3> keywords) {
  parameter_row r;
  r.keywords = keywords;
  r.kind = row_kind::mark;
  return r;
}
constexpr parameter_row mark(std::string_view keyword) { return mark(keyword_set(keyword)); }
constexpr parameter_row mode_mark(std::string_view keyword, int mode) {
  parameter_row r = mark(keyword);
  r.mode_value = static_cast<int8_t>(mode);
  return r;
}

// The rows of the common options that read nothing of their own: ";"
// (the reader's loop ends), the heading (the rest of the input line), and
// words that are ignored. The keyword " " stands for a blank keyword.
constexpr parameter_row end_row(std::string_view keyword) {
  parameter_row r = mark(keyword);
  r.kind = row_kind::end;
  return r;
}
constexpr parameter_row heading_row(std::array<std::string_view, 3> keywords) {
  parameter_row r = mark(keywords);
  r.kind = row_kind::heading;
  return r;
}
constexpr parameter_row ignored_row(std::array<std::string_view, 3> keywords) {
  parameter_row r = mark(keywords);
  r.kind = row_kind::ignored;
  return r;
}

constexpr parameter_row handled(std::array<std::string_view, 3> keywords, row_handler h, std::string_view prompt = {}) {
  parameter_row r;
  r.keywords = keywords;
  r.kind = row_kind::handler;
  r.prompt = prompt;
  r.handler = h;
  return r;
}
constexpr parameter_row handled(std::string_view keyword, row_handler h, std::string_view prompt = {}) {
  return handled(keyword_set(keyword), h, prompt);
}

// Checks.
constexpr value_check integer_between(int low, int high, std::string_view message, on_failure failure = on_failure::keep) {
  value_check c;
  c.test = value_check::kind::integer_between;
  c.low = static_cast<float>(low);
  c.high = static_cast<float>(high);
  c.message = message;
  c.failure = failure;
  return c;
}
// The option values of the types above 30: " error - invalid option", an
// input error, and the reader ends with the word unchanged.
constexpr value_check option_between(int low, int high) {
  value_check c = integer_between(low, high, " error - invalid option");
  c.ends_reader = true;
  return c;
}
constexpr value_check real_between(float low, float high, std::string_view message, shown_value shows = shown_value::none,
                                   std::string_view tail = {}, on_failure failure = on_failure::keep) {
  value_check c;
  c.test = value_check::kind::real_between;
  c.low = low;
  c.high = high;
  c.message = message;
  c.shows = shows;
  c.message_tail = tail;
  c.failure = failure;
  return c;
}

constexpr value_check real_not_above(float high, std::string_view message, shown_value shows = shown_value::none,
                                     std::string_view tail = {}, on_failure failure = on_failure::keep) {
  value_check c = real_between(0, high, message, shows, tail, failure);
  c.test = value_check::kind::real_not_above;
  return c;
}
constexpr value_check real_above(float low, std::string_view message, on_failure failure = on_failure::keep) {
  value_check c = real_between(low, 0, message, shown_value::none, {}, failure);
  c.test = value_check::kind::real_above;
  return c;
}
constexpr value_check integer_not_zero(std::string_view message, on_failure failure = on_failure::keep) {
  value_check c = integer_between(0, 0, message, failure);
  c.test = value_check::kind::integer_not_zero;
  return c;
}
// A check that only writes its message: no input error, the reader goes on.
constexpr value_check message_only(value_check c) {
  c.reports_input_error = false;
  c.ends_reader = false;
  return c;
}

}  // namespace hf::solver
