// The table-driven reader of the analysis-option commands and the load-curve
// test they share.
#include "solver/options/option_table_reader.h"

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {

// A value as read, before it is stored.
struct option_value_read {
  // Every read fills both members where it can; which of them counts is decided only at storing,
  // by the value_type.
  float real = 0;
  int32_t integer = 0;
};

bool names_keyword(const analysis_option_row& row, const std::string& keyword) {
  for (std::string_view word : row.keywords) {
    // Unused keyword slots are empty and are skipped before the comparison, so they cannot match
    // what was typed.
    if (!word.empty() && run::keyword_is(keyword, word)) return true;
  }
  return false;
}

int32_t normalised_integer(normal_form f, int32_t v) {
  switch (f) {
    case normal_form::as_read: return v;
    case normal_form::zero_or_one: return v == 0 ? 0 : 1;
    case normal_form::one_or_two: return v == 1 ? 1 : 2;
  }
  return v;
}

// The bits that a value of the given type stores.
int32_t stored_bits(value_type t, const option_value_read& v) {
  switch (t) {
    case value_type::integer: return v.integer;
    // Block words are written as 32-bit integers, so a real is passed on as its bit pattern, not
    // converted: 1.0 becomes 0x3F800000.
    case value_type::real: return std::bit_cast<int32_t>(v.real);
    case value_type::integer_as_real: return std::bit_cast<int32_t>(static_cast<float>(v.integer));
    case value_type::negated_integer: return v.integer == INT32_MIN ? v.integer : -v.integer;
  }
  return v.integer;
}

void store_value(option_context& ctx, const analysis_option_row& row, const option_value& value, int32_t bits) {
  // One value can go to up to three words of the block; entries of 0 are passed over.
  for (int16_t w : value.words) {
    if (w != 0) ctx.options.set_integer(row.block, w, bits);
  }
}

void raise_mark(option_context& ctx, const option_mark& m) {
  if (m.word != 0) ctx.options.set_integer(m.block, m.word, 1);
}

// The row's values in turn; false when a read was abandoned.
bool read_values(option_context& ctx, const analysis_option_row& row, std::array<option_value_read, 4>& read) {
  // The first empty prompt ends the row's values, so they must be filled without gaps. Numbers
  // stay in the local array until all are read, which leaves the blocks untouched when a read is
  // abandoned.
  for (std::size_t i = 0; i < row.values.size() && !row.values[i].prompt.empty(); ++i) {
    if (run::read_number(ctx.rc.io, row.values[i].prompt, read[i].real, read[i].integer) != 0) return false;
  }
  return true;
}

void store_values(option_context& ctx, const analysis_option_row& row, const std::array<option_value_read, 4>& read) {
  for (std::size_t i = 0; i < row.values.size() && !row.values[i].prompt.empty(); ++i) {
    option_value_read v = read[i];
    // Works on a copy and on the INTEGER result only; a REAL value is stored as read whatever the
    // row's normal form.
    v.integer = normalised_integer(row.normal, v.integer);
    store_value(ctx, row, row.values[i], stored_bits(row.values[i].type, v));
  }
}

void set_row_text(option_context& ctx, const analysis_option_row& row) {
  if (row.text_value.empty()) return;
  // Padded to the present length of the text word, so its width does not change.
  if (std::string* t = ctx.options.text_word(row.text)) *t = run::pad_right(std::string(row.text_value), t->size());
}

bool refuses(const option_check& c, const option_value_read& v) {
  if (!c.active) return false;
  if (!c.tests_real) return v.integer < c.low || v.integer > c.high;
  // Written as negated comparisons so that a NaN, for which every comparison is false, is refused.
  // With a low end of 0, the value 0.0 fails only when that end is open.
  const bool low_fails = c.real_low_open ? !(v.real > c.real_low) : !(v.real >= c.real_low);
  return low_fails || !(v.real <= c.real_high);
}

std::string refusal_message(const option_check& c, const option_value_read& v) {
  std::string text(c.message);
  if (c.shows == shown_option_value::integer_8) text += run::format_integer(v.integer, 8);
  if (c.shows == shown_option_value::exponent_10_3) text += run::format_e10_3(v.real);
  text += c.tail;
  return text;
}

void run_number_row(option_context& ctx, const analysis_option_row& row) {
  std::array<option_value_read, 4> read{};
  if (!read_values(ctx, row, read)) return;
  const option_check& c = row.check;
  // Only the first value is checked, but all have been read by now. A refusal stores none of the
  // others and raises no flag: "anprc" with 3 leaves word 70 and the flag of group 17 as they
  // were.
  if (refuses(c, read[0])) {
    report_option_error(ctx, refusal_message(c, read[0]));
    // Stores the value as typed, without the row's normal form.
    if (c.left == refusal::kept) store_value(ctx, row, row.values[0], stored_bits(row.values[0].type, read[0]));
    if (c.left == refusal::set_zero) store_value(ctx, row, row.values[0], 0);
    return;
  }
  store_values(ctx, row, read);
  set_row_text(ctx, row);
  raise_mark(ctx, row.given);
}

void run_load_row(option_context& ctx, const analysis_option_row& row) {
  std::array<option_value_read, 4> read{};
  if (!read_values(ctx, row, read)) return;
  // Finds the last value that has a prompt, which must be the load curve. For a row with a load
  // and a curve number, last ends at 1.
  std::size_t last = 0;
  while (last + 1 < row.values.size() && !row.values[last + 1].prompt.empty()) ++last;
  // Tested before anything is stored, so a negative curve number also discards the load read with
  // it. A curve that is merely undefined gives a warning and both are stored.
  if (!check_load_curve(ctx, read[last].integer)) return;
  store_values(ctx, row, read);
  raise_mark(ctx, row.given);
}

// An answer: read into the row's text word when it has one (it keeps the
// answer as read), its code stored; an illegal answer stores the fallback
// (unless the row keeps its word), resets the text word where the row says,
// and is reported with the answer in 8 columns, then the error's tail.
void run_answer_row(option_context& ctx, const analysis_option_row& row) {
  std::string local(run::keyword_length, ' ');
  std::string* text = ctx.options.text_word(row.text);
  std::string& answer = text != nullptr ? *text : local;
  // The answer is read aside first, so an abandoned read leaves the row's text word untouched.
  std::string word(run::keyword_length, ' ');
  if (run::read_keyword(ctx.rc.io, row.values[0].prompt, word) != 0) return;
  answer = word;
  for (const option_answer& a : row.answers) {
    if (!run::keyword_is(word, a.word)) continue;
    store_value(ctx, row, row.values[0], a.code);
    raise_mark(ctx, row.given);
    return;
  }
  // An illegal answer raises no flag, even when the fallback is stored.
  if (row.answer_refusal_stores) store_value(ctx, row, row.values[0], row.answer_fallback);
  const std::string message =
      std::string(row.answer_error) + run::pad_right(word, run::keyword_length) + std::string(row.answer_error_tail);
  if (!row.text_after_refusal.empty()) answer = run::pad_right(std::string(row.text_after_refusal), run::keyword_length);
  report_option_error(ctx, message);
}

}  // namespace

const analysis_option_row* find_analysis_option(std::span<const analysis_option_row> table, const std::string& keyword) {
  for (const analysis_option_row& row : table) {
    // Returns the address of the table's own row, valid as long as the table is; the first match
    // wins.
    if (names_keyword(row, keyword)) return &row;
  }
  return nullptr;
}

bool read_option(option_context& ctx, std::span<const analysis_option_row> table, const std::string& keyword) {
  const analysis_option_row* row = find_analysis_option(table, keyword);
  if (row == nullptr) return false;
  // Raised before any input is read, so it survives an abandoned read or a refusal, unlike the
  // given mark, which waits for the value. Most rows have word 0 here and raise nothing.
  raise_mark(ctx, row->given_first);
  switch (row->kind) {
    case option_kind::number: run_number_row(ctx, *row); break;
    case option_kind::switch_on:
      store_value(ctx, *row, row->values[0], row->switch_value);
      set_row_text(ctx, *row);
      raise_mark(ctx, row->given);
      break;
    case option_kind::group_only: raise_mark(ctx, row->given); break;
    case option_kind::answer: run_answer_row(ctx, *row); break;
    case option_kind::load: run_load_row(ctx, *row); break;
    case option_kind::handler: row->handler(ctx, *row); break;
  }
  return true;
}

bool check_load_curve(option_context& ctx, int32_t n) {
  if (n < 0) {
    report_option_error(ctx, " error - load curve number must be non-negative");
    return false;
  }
  if (n == 0) return true;  // no curve
  const option_services& s = ctx.options.services;
  // Without the services there are no curves to find: the highest number is 0, every curve counts
  // as empty, and any positive n gives the warning.
  const int32_t highest = s.load_curve_count ? s.load_curve_count() : 0;
  // Asked before n is compared with the highest number, so the service must accept numbers beyond
  // it.
  const bool empty = !s.load_curve_is_empty || s.load_curve_is_empty(n);
  if (n > highest || empty) {
    run::write_message(ctx.rc.io, " warning - load curve " + run::format_integer(n, 8) + " not defined");
  }
  return true;
}

// Changes no option word; what a refusal leaves behind is up to the caller, which also has to end
// its command.
void report_option_error(option_context& ctx, std::string_view text) { run::report_input_error(ctx.rc.io, text); }

}  // namespace hf::solver
