// The desk calculator and the parameter loop: the expression on the rest of
// a line, compiled between brackets and shown with its value, and the loop
// of name-value pairs that defines parameters.
#include "expr/desk_calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "expr/argument_expression.h"
#include "expr/parameters.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::expr {
namespace {

// The caret column of a compile error of a typed line: the error column, but
// not beyond the column after the last non-blank one of columns 1 to 79.
int calculator_caret_column(const run::input_line& in, int error_column) {
  int last = 0;
  for (int c = 1; c <= run::input_line_columns - 1; ++c) {
    if (in.col(c) != ' ') last = c;
  }
  const int limit = last == 0 ? run::input_line_columns : last + 1;
  return std::min(error_column, limit);
}

void report_calculator_error(run::command_io& io, const expression_state& state, int status, int error_column) {
  if (!io.reads_from_file()) run::show_input_caret(io, calculator_caret_column(io.input, error_column));
  write_compile_status(io, state, status, " error - in expression syntax");
}

}  // namespace

std::string format_calculator_value(float value, calculator_layout layout) {
  char text[32];
  if (layout == calculator_layout::leading_digit || value == 0.0f || !std::isfinite(value)) {
    std::snprintf(text, sizeof text, "%13.6E", static_cast<double>(value));
    if (layout == calculator_layout::leading_zero && value == 0.0f) {
      std::snprintf(text, sizeof text, "%13s", "0.000000E+00");
    }
    return text;
  }
  // Six significant digits d.ddddd E x, written as 0.dddddd E x+1.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.5E", std::fabs(static_cast<double>(value)));
  const std::string_view d(digits);
  const std::size_t e = d.find('E');
  const int exponent = std::atoi(digits + e + 1) + 1;
  std::string mantissa = "0.";
  mantissa += d[0];
  mantissa += d.substr(2, e - 2);
  char out[32];
  std::snprintf(out, sizeof out, "%s%sE%c%02d", value < 0.0f ? "-" : "", mantissa.c_str(),
                exponent < 0 ? '-' : '+', std::abs(exponent));
  std::snprintf(text, sizeof text, "%13s", out);
  return text;
}

void run_desk_calculator(run::command_io& io, expression_state& state, calculator_layout layout) {
  run::input_line& in = io.input;
  const int open = in.next_column;
  // The expression goes between "[" written at the next column and "]" in
  // column 80; with no column left between them there is no expression.
  if (open >= run::input_line_columns) {
    report_calculator_error(io, state, compile_missing_operand, open);
    in.next_column = run::input_line_columns + 1;
    return;
  }
  in.col(open) = '[';
  in.col(run::input_line_columns) = ']';
  const int32_t line_number = in.line_number;
  const int status = compile_argument_expression(io, state, open, state.argument_program);
  if (in.line_number == line_number) {
    in.col(open) = ' ';
    in.col(run::input_line_columns) = ' ';
  }
  if (io.run_ended) return;
  if (status == compile_ok) {
    float real = 0.0f;
    int32_t integer = 0;
    if (evaluate_argument_expression(io, state, state.argument_program, real, integer) == evaluation_ok) {
      run::write_message(io, " = " + format_calculator_value(real, layout));
    }
  } else {
    report_calculator_error(io, state, status, in.item_last);
  }
  in.next_column = run::input_line_columns + 1;
}

void read_parameter_pairs(run::command_io& io, expression_state& state, bool zero_name_ends) {
  for (;;) {
    std::string name;
    if (run::read_keyword(io, " parameter name:", name) != 0) return;
    if (run::keyword_is(name, ";")) return;
    if (zero_name_ends && run::keyword_is(name, "0")) return;
    float real = 0.0f;
    int32_t integer = 0;
    if (run::read_number(io, " parameter value:", real, integer) != 0) return;
    if (set_parameter(io, state, name, real, integer, "b") != 0) return;
  }
}

}  // namespace hf::expr
