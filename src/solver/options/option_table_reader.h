// The one reader of the analysis-option commands: each option keyword is a
// command of its own, described by one analysis_option_row of its solver's table.
// A call finds the row that names the keyword, reads what the row takes,
// checks and stores it, raises the row's given flag and returns; it never
// loops and lists nothing.
//
//   option("term", option_block::analysis, option_real(" termination time:", 77))
//   option("rfpf", ...).checked(integer_range(0, 1, " error - illegal flag"))
//   load_option("xvel", option_block::analysis,
//               {option_real(" load due to x-angular velocity:", 95), option_integer(" load curve #:", 63)})
//
// A read that is abandoned ends the command at once: nothing more is read,
// the values already read for it are dropped and no flag is raised.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/run_context.h"
#include "solver/options/analysis_option_blocks.h"

namespace hf::solver {

struct analysis_option_row;

// What the option commands reach: the run and the program's option blocks.
struct option_context {
  run::run_context& rc;
  analysis_option_state& options;
};

using option_handler = void (*)(option_context& ctx, const analysis_option_row& row);

enum class option_kind : uint8_t {
  number,      // the row's values in turn, each stored (kinds I and R)
  switch_on,   // nothing read; the words := 1 (kind S)
  group_only,  // nothing read or stored; only the given flag (kind G)
  answer,      // a keyword answer: the code of the answer into the words (kind K)
  load,        // the values, the load curve last; check_load_curve; then stored
  handler,     // a function of its own (gvst, the binary files, the entity tables)
};

enum class value_type : uint8_t {
  integer,          // the INTEGER result
  real,             // the REAL result
  integer_as_real,  // the INTEGER result kept as a REAL
  negated_integer,  // minus the INTEGER result
};

// One number of a row: its prompt and the words of the row's block that take it.
struct option_value {
  std::string_view prompt;
  value_type type = value_type::real;
  std::array<int16_t, 3> words{};  // 0 ends the list
};

// What a refused value leaves in its word.
enum class refusal : uint8_t {
  unchanged,  // the word keeps its former value (the value was read aside)
  kept,       // the word holds the refused value
  set_zero,   // the word becomes 0 (0.0)
};

// How a refusal message shows the value read, after its text.
enum class shown_option_value : uint8_t { none, integer_8, exponent_10_3 };

// The check of a row's (first) value: an INTEGER range, or a REAL range
// (tests_real), both ends inclusive unless the REAL low end is open. The
// message is the text, the value as `shows` says, then the tail.
struct option_check {
  bool active = false;
  int32_t low = 0;
  int32_t high = 0;
  std::string_view message;
  refusal left = refusal::unchanged;
  bool tests_real = false;
  float real_low = 0;
  float real_high = 0;
  bool real_low_open = false;
  shown_option_value shows = shown_option_value::none;
  std::string_view tail;
};

// How a value is normalised before it is stored (the database extent values).
enum class normal_form : uint8_t {
  as_read,
  zero_or_one,  // 0 stays 0, any other value becomes 1
  one_or_two,   // 1 stays 1, any other value becomes 2
};

struct option_answer {
  std::string_view word;
  int32_t code = 0;
};

// A word of a block set to 1: a given flag, a group flag, the Brode word.
struct option_mark {
  option_block block = option_block::analysis;
  int16_t word = 0;  // 0: none
};

struct analysis_option_row {
  std::array<std::string_view, 3> keywords{};
  option_kind kind = option_kind::number;
  option_block block = option_block::analysis;
  std::array<option_value, 4> values{};
  option_check check{};
  normal_form normal = normal_form::as_read;
  std::span<const option_answer> answers{};
  std::string_view answer_error;    // then the answer as 8 characters
  std::string_view answer_error_tail;  // after the answer
  int32_t answer_fallback = 0;      // stored before the answer error
  option_mark given_first{};        // set before anything is read
  option_mark given{};              // set once the value is stored
  option_handler handler = nullptr;
  std::array<int16_t, 4> handler_words{};  // words the handler works on
  int32_t switch_value = 1;         // what a switch stores
  // answer: the text word the answer is read into; other kinds: the text
  // word that takes text_value once the value is stored.
  option_text text = option_text::none;
  std::string_view text_value;
  std::string_view text_after_refusal;  // answer: the text word after an illegal answer ("": as read)
  bool answer_refusal_stores = true;    // answer: the fallback is stored before the error

  constexpr analysis_option_row checked(option_check c) const { analysis_option_row r = *this; r.check = c; return r; }
  constexpr analysis_option_row normalised(normal_form f) const { analysis_option_row r = *this; r.normal = f; return r; }
  constexpr analysis_option_row marks(option_mark m) const { analysis_option_row r = *this; r.given = m; return r; }
  constexpr analysis_option_row marks_first(option_mark m) const { analysis_option_row r = *this; r.given_first = m; return r; }
  constexpr analysis_option_row in_block(option_block b) const { analysis_option_row r = *this; r.block = b; return r; }
  constexpr analysis_option_row stores(int32_t v) const { analysis_option_row r = *this; r.switch_value = v; return r; }
  constexpr analysis_option_row sets_text(option_text t, std::string_view v) const {
    analysis_option_row r = *this; r.text = t; r.text_value = v; return r;
  }
  constexpr analysis_option_row answer_into(option_text t, std::string_view after_refusal = {}) const {
    analysis_option_row r = *this; r.text = t; r.text_after_refusal = after_refusal; return r;
  }
  constexpr analysis_option_row refusal_keeps_word() const {
    analysis_option_row r = *this; r.answer_refusal_stores = false; return r;
  }
};

// ---------------------------------------------------------------- builders

constexpr option_value option_integer(std::string_view prompt, int w1, int w2 = 0, int w3 = 0) {
  return {prompt, value_type::integer, {static_cast<int16_t>(w1), static_cast<int16_t>(w2), static_cast<int16_t>(w3)}};
}
constexpr option_value option_real(std::string_view prompt, int w1, int w2 = 0, int w3 = 0) {
  return {prompt, value_type::real, {static_cast<int16_t>(w1), static_cast<int16_t>(w2), static_cast<int16_t>(w3)}};
}
constexpr option_value option_counted(std::string_view prompt, int w) {
  return {prompt, value_type::integer_as_real, {static_cast<int16_t>(w)}};
}

constexpr std::array<std::string_view, 3> option_keywords(std::string_view a, std::string_view b = {},
                                                          std::string_view c = {}) {
  return {a, b, c};
}

// One value of the block b.
constexpr analysis_option_row option(std::array<std::string_view, 3> keywords, option_block b, option_value v) {
  analysis_option_row r;
  r.keywords = keywords;
  r.block = b;
  r.values[0] = v;
  return r;
}
constexpr analysis_option_row option(std::string_view keyword, option_block b, option_value v) {
  return option(option_keywords(keyword), b, v);
}

constexpr analysis_option_row switch_option(std::string_view keyword, option_block b, int w) {
  analysis_option_row r;
  r.keywords = option_keywords(keyword);
  r.kind = option_kind::switch_on;
  r.block = b;
  r.values[0].words = {static_cast<int16_t>(w)};
  return r;
}

constexpr analysis_option_row group_option(std::string_view keyword) {
  analysis_option_row r;
  r.keywords = option_keywords(keyword);
  r.kind = option_kind::group_only;
  return r;
}

constexpr analysis_option_row answer_option(std::string_view keyword, option_block b, std::string_view prompt, int w,
                                   std::span<const option_answer> answers, std::string_view error, int32_t fallback) {
  analysis_option_row r = option(keyword, b, option_integer(prompt, w));
  r.kind = option_kind::answer;
  r.answers = answers;
  r.answer_error = error;
  r.answer_fallback = fallback;
  return r;
}

constexpr analysis_option_row load_option(std::string_view keyword, option_block b, std::array<option_value, 4> values) {
  analysis_option_row r;
  r.keywords = option_keywords(keyword);
  r.kind = option_kind::load;
  r.block = b;
  r.values = values;
  return r;
}

constexpr analysis_option_row handled_option(std::array<std::string_view, 3> keywords, option_handler h,
                                    std::array<int16_t, 4> words = {}) {
  analysis_option_row r;
  r.keywords = keywords;
  r.kind = option_kind::handler;
  r.handler = h;
  r.handler_words = words;
  return r;
}

constexpr option_check integer_range(int32_t low, int32_t high, std::string_view message,
                                     refusal left = refusal::unchanged) {
  option_check c;
  c.active = true;
  c.low = low;
  c.high = high;
  c.message = message;
  c.left = left;
  return c;
}
inline constexpr int32_t no_integer_bound = 2147483647;
inline constexpr float no_real_bound = 3.40282347e38f;

// An INTEGER range whose message shows the value in 8 columns, then the tail.
constexpr option_check integer_range_shown(int32_t low, int32_t high, std::string_view message, std::string_view tail,
                                           refusal left = refusal::unchanged) {
  option_check c = integer_range(low, high, message, left);
  c.shows = shown_option_value::integer_8;
  c.tail = tail;
  return c;
}
// A REAL range (inclusive); the message shows the value in E10.3 when shown.
constexpr option_check real_range(float low, float high, std::string_view message, bool shown = false,
                                  std::string_view tail = {}, refusal left = refusal::unchanged) {
  option_check c = integer_range(0, 0, message, left);
  c.tests_real = true;
  c.real_low = low;
  c.real_high = high;
  c.shows = shown ? shown_option_value::exponent_10_3 : shown_option_value::none;
  c.tail = tail;
  return c;
}
// A REAL greater than low.
constexpr option_check real_above_bound(float low, std::string_view message, refusal left = refusal::unchanged) {
  option_check c = real_range(low, no_real_bound, message, false, {}, left);
  c.real_low_open = true;
  return c;
}

// ------------------------------------------------------------------ reader

// The row of the table that names the keyword (8 characters, blank-padded);
// nullptr when none does.
[[nodiscard]] const analysis_option_row* find_analysis_option(std::span<const analysis_option_row> table, const std::string& keyword);

// Runs the row of the table that names the keyword. False when no row names
// it: nothing is read. True otherwise, also after a refusal or an escape.
[[nodiscard]] bool read_option(option_context& ctx, std::span<const analysis_option_row> table, const std::string& keyword);

// The load-curve test of the load options. n < 0: " error - load curve
// number must be non-negative" and an input error; false (nothing is to be
// stored). n above the highest curve number or a curve without points: the
// warning " warning - load curve " n " not defined", true. 0 (no curve) and a
// defined curve: true without a message.
[[nodiscard]] bool check_load_curve(option_context& ctx, int32_t n);

// The error text, then an input error (a command file ends there).
void report_option_error(option_context& ctx, std::string_view text);

}  // namespace hf::solver
