// Option rows of the solvers whose options store as they read: handlers for
// the option row reader that keep each value the moment it is read, answer
// words whose refusal leaves the word alone, constants set without a read,
// and reals refused below 0.
//
//   values_in_turn("omega", option_block::ansys, {option_real(" ... (x) :", 18), ...})
//   plain_answer("linear", option_block::marc, " save ...:", 6, linear_answers, " error - illegal linear option")
//   constant_option("steady", option_block::thermal, 12, 0)
//   non_negative_real("delt", option_block::thermal, " time step:", 20, " error - time step cannot be negative")
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "solver/options/option_table_reader.h"

namespace hf::solver {

// The row's values in turn, each stored as soon as it is read: an abandoned
// read keeps the values before it.
void store_values_in_turn(option_context& ctx, const analysis_option_row& row);
// A keyword answer: the code of the answer into the row's word; any other
// word writes the row's answer error alone (an input error) and the word
// keeps its value.
void store_plain_answer(option_context& ctx, const analysis_option_row& row);
// handler_words[0] := handler_words[1]; nothing is read.
void store_constant(option_context& ctx, const analysis_option_row& row);
// One REAL, stored; below 0 the row's check message follows as an input
// error (the value stays).
void store_non_negative_real(option_context& ctx, const analysis_option_row& row);

constexpr analysis_option_row values_in_turn(std::string_view keyword, option_block b, std::array<option_value, 4> values) {
  analysis_option_row r = handled_option(option_keywords(keyword), store_values_in_turn);
  r.block = b;
  r.values = values;
  return r;
}

constexpr analysis_option_row plain_answer(std::string_view keyword, option_block b, std::string_view prompt, int w,
                                           std::span<const option_answer> answers, std::string_view error) {
  analysis_option_row r = handled_option(option_keywords(keyword), store_plain_answer);
  r.block = b;
  r.values[0] = option_integer(prompt, w);
  r.answers = answers;
  r.answer_error = error;
  return r;
}

constexpr analysis_option_row constant_option(std::string_view keyword, option_block b, int w, int value) {
  analysis_option_row r = handled_option(option_keywords(keyword), store_constant,
                                         {static_cast<int16_t>(w), static_cast<int16_t>(value)});
  r.block = b;
  return r;
}

constexpr analysis_option_row non_negative_real(std::string_view keyword, option_block b, std::string_view prompt, int w,
                                                std::string_view message) {
  analysis_option_row r = handled_option(option_keywords(keyword), store_non_negative_real);
  r.block = b;
  r.values[0] = option_real(prompt, w);
  r.check.message = message;
  return r;
}

}  // namespace hf::solver
