// Number and expression checkers: every key typed into a numeric dialogue
// field is tested before it enters the field, so that a field only ever holds
// text the command language accepts. The checkers keep their state from key
// to key (dialogue_checker_states) and evaluate nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/windows/dialogue_checkers.h"

namespace hf::ui {

struct dialogue_session;

inline constexpr int32_t checker_enter_key = 13;

// Results of check_number_key.
enum number_key_result : int32_t {
  number_key_accepted = 0,
  number_key_refused = 1,
  number_complete = 2,          // Enter on a complete (or empty) number
  number_starts_expression = 3, // "[" before anything was accepted; nothing stored
  number_starts_parameter = 4,  // "%" before anything was accepted; nothing stored
};

// Status of check_expression_key.
enum expression_key_status : int32_t {
  expression_accepted = 0,
  expression_refused = 1,
  expression_complete = 2,  // its "]" was accepted
  expression_finish_field = 3,  // a blank after a complete single number kept in records
};

// Argument rules of the recognised function names.
enum function_rule : int32_t {
  rule_one_argument = 1,
  rule_second_argument = 2,   // exactly two
  rule_one_or_two = 10,
  rule_at_least_two = 20,
  rule_any_more = 3,          // two or more, the second given
};

// mode 0: restart (result not written). mode -1: re-derive the state from
// the number text already in st.text, with result holding on entry the next
// position N (characters 1 .. N-1 are taken). Any other mode tests key and
// sets result to a number_key_result. A refused key changes nothing; a
// 21st character is refused (the text holds 20).
void check_number_key(number_checker_state& st, int32_t key, int32_t& result, int32_t mode);

// Shorthands of the three modes.
void restart_number_checker(number_checker_state& st);
int32_t test_number_key(number_checker_state& st, int32_t key);

// Tests a bracketed expression or a parameter reference. count 0: the one key
// in `key`; count n > 0: the characters 1..n of text in turn (each written
// into key), and on a refusal count becomes its position in text. mode 0
// begins a new item with the first character. status: an
// expression_key_status (of the last character tested). Reads the current
// field's locator to tell a single number kept in records from a number list;
// may set entry_mode to 1 and restart the number checker. An 11th nested
// function call is refused.
void check_expression_key(dialogue_session& s, int32_t& key, int32_t mode, int32_t& status,
                          std::string_view text, int32_t& count);

// One key; returns the status.
int32_t test_expression_key(dialogue_session& s, int32_t key, int32_t mode);

// Follows a function name letter by letter (lower case only). mode 0 makes
// key the first letter; otherwise the next. Backspace (8) removes the last
// letter (status -1 when none); NUL (0) re-derives the state from the letters
// kept. status 0 accepted, 1 refused (no name goes on so, or a sixth letter).
void match_function_name(function_name_state& st, int32_t key, int32_t mode, int32_t& status);

// The argument rule of the recognised name; status 1 (result 0) when the
// letters are not a whole name, else 0.
int32_t function_argument_rule(const function_name_state& st, int32_t& status);

// Both checkers back to their start (a dialogue is opened).
void restart_dialogue_checkers(dialogue_checker_states& c);

}  // namespace hf::ui
