// The expression commands of the first common command set: "para" defines
// named parameters and "dc", the desk calculator, evaluates the rest of its
// line and shows the value.
#include "commands/expression_commands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "expr/argument_expression.h"
#include "expr/parameters.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::commands {
namespace {

// The value in the layout 1P E13.6: " 6.000000E+00".
std::string format_calculator_value(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%13.6E", static_cast<double>(value));
  return text;
}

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

void report_calculator_error(run::command_io& io, int status, int error_column) {
  if (!io.reads_from_file()) run::show_input_caret(io, calculator_caret_column(io.input, error_column));
  const std::string_view message = expr::compile_status_message(status);
  run::write_message(io, message.empty() ? std::string_view(" error - in expression syntax") : message);
}

}  // namespace

// para  name value  name value ... ;
handled_code define_parameters(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  for (;;) {
    std::string name;
    if (run::read_keyword(io, " parameter name:", name) != 0) return handled_code::taken;
    if (run::keyword_is(name, ";")) return handled_code::taken;
    float real = 0.0f;
    int32_t integer = 0;
    if (run::read_number(io, " parameter value:", real, integer) != 0) return handled_code::taken;
    if (expr::set_parameter(io, cc.expressions, name, real, integer, "b") != 0) return handled_code::taken;
  }
}

// dc  expression
//
// The desk calculator: the rest of the line is an expression, evaluated and
// shown as " = " and its value. Its errors are messages only: dc never ends
// a run.
handled_code run_desk_calculator(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  run::input_line& in = io.input;
  const int open = in.next_column;
  // The expression goes between "[" written at the next column and "]" in
  // column 80; with no column left between them there is no expression.
  if (open >= run::input_line_columns) {
    report_calculator_error(io, expr::compile_missing_operand, open);
    in.next_column = run::input_line_columns + 1;
    return handled_code::taken;
  }
  in.col(open) = '[';
  in.col(run::input_line_columns) = ']';
  const int32_t line_number = in.line_number;
  const int status = expr::compile_argument_expression(io, cc.expressions, open, cc.expressions.argument_program);
  if (in.line_number == line_number) {
    in.col(open) = ' ';
    in.col(run::input_line_columns) = ' ';
  }
  if (io.run_ended) return handled_code::taken;
  if (status == expr::compile_ok) {
    float real = 0.0f;
    int32_t integer = 0;
    if (expr::evaluate_argument_expression(io, cc.expressions, cc.expressions.argument_program, real, integer) ==
        expr::evaluation_ok) {
      run::write_message(io, " = " + format_calculator_value(real));
    }
  } else {
    report_calculator_error(io, status, in.item_last);
  }
  in.next_column = run::input_line_columns + 1;
  return handled_code::taken;
}

}  // namespace hf::commands
