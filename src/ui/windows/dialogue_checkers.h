// The states of the number and expression checkers that vet the keys typed
// into a dialogue field. Each checker only remembers what it was last given;
// the field set-up replays stored text through them when the cursor moves.
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

inline constexpr int32_t number_text_chars = 20;
inline constexpr int32_t max_mantissa_digits = 15;
inline constexpr int32_t max_function_levels = 10;
inline constexpr int32_t function_name_chars = 5;

inline std::array<char, number_text_chars> blank_number_text() {
  std::array<char, number_text_chars> t{};
  t.fill(' ');
  return t;
}

// The number being typed: sign, up to 15 digits, a point, an exponent.
struct number_checker_state {
  int32_t point_seen = 0;
  int32_t exponent_seen = 0;
  int32_t next_position = 1;  // where the next accepted character goes (from 1)
  int32_t mantissa_digits = 0;
  int32_t exponent_digits = 0;
  int32_t exponent_position = 0;
  // The characters accepted so far, blank padded; the exponent letter is
  // stored as "e". Only positions before next_position are significant.
  std::array<char, number_text_chars> text = blank_number_text();
};

// A bracketed expression ([2*sin(%a)+1]) or a parameter reference (%a).
struct expression_checker_state {
  int32_t pending_operator = 0;  // 0 none; 1 after "*" or a minus ("**" may follow); 2 after + / ^ **
  int32_t after_open = 0;
  int32_t operand_closed = 0;
  int32_t in_number = 0;
  int32_t depth = 0;  // parentheses open
  int32_t in_parameter = 0;
  int32_t in_function_name = 0;
  int32_t after_comma = 0;
  int32_t at_start = 0;
  int32_t current_rule = 0;    // argument rule of the innermost open function; 0 none
  int32_t argument_depth = 0;  // depth inside that function's argument list
  std::array<int32_t, max_function_levels> rule_stack{};   // levels 1..10 at 0..9
  std::array<int32_t, max_function_levels> depth_stack{};
  int32_t function_level = 0;  // 0 to 10
  int32_t closed = 0;          // 1 after the closing "]"
  int32_t parameter_reference_mode = 0;  // 1 when the item began with "%"
};

// The function name being followed letter by letter.
struct function_name_state {
  std::array<char, function_name_chars> name{};
  int32_t letters = 0;   // 0 to 5
  int32_t code = 0;      // index + 1 of a name the letters lead to; 0 none
  int32_t complete = 0;  // 1 when the letters form a whole name
};

struct dialogue_checker_states {
  number_checker_state number;
  expression_checker_state expression;
  function_name_state function_name;
};

}  // namespace hf::ui
