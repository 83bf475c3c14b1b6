// The handlers of the stepwise option rows.
#include "solver/options/stepwise_option_rows.h"

#include <bit>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"

namespace hf::solver {
namespace {

// Option blocks are written as raw 32-bit words, so each value becomes a bit pattern first. A
// typed 2 goes in as the integer 2, or as the pattern of 2.0f (0x40000000) when the type is
// integer_as_real.
void store_stepwise_value(option_context& ctx, const analysis_option_row& row, const option_value& v, float real,
                      int32_t integer) {
  int32_t bits = integer;
  if (v.type == value_type::real) bits = std::bit_cast<int32_t>(real);
  if (v.type == value_type::integer_as_real) bits = std::bit_cast<int32_t>(static_cast<float>(integer));
  for (int16_t w : v.words) {
    // Word 0 marks an unused slot. Every other listed word receives the same bits.
    if (w != 0) ctx.options.set_integer(row.block, w, bits);
  }
}

}  // namespace

void store_values_in_turn(option_context& ctx, const analysis_option_row& row) {
  for (const option_value& v : row.values) {
    // The values array has a fixed size, so the first empty prompt marks the end of the values in
    // use.
    if (v.prompt.empty()) break;
    float real = 0;
    int32_t integer = 0;
    if (run::read_number(ctx.rc.io, v.prompt, real, integer) != 0) return;
    store_stepwise_value(ctx, row, v, real, integer);
  }
}

void store_plain_answer(option_context& ctx, const analysis_option_row& row) {
  std::string answer(run::keyword_length, ' ');
  if (run::read_keyword(ctx.rc.io, row.values[0].prompt, answer) != 0) return;
  for (const option_answer& a : row.answers) {
    if (!run::keyword_is(answer, a.word)) continue;
    ctx.options.set_integer(row.block, row.values[0].words[0], a.code);
    return;
  }
  // Reached only when no answer matched. The option word has not been written by then, which is
  // how it keeps its value.
  report_option_error(ctx, row.answer_error);
}

void store_constant(option_context& ctx, const analysis_option_row& row) {
  // The constant goes in as an integer pattern, so a word set this way has to be one that is read
  // as an integer.
  ctx.options.set_integer(row.block, row.handler_words[0], row.handler_words[1]);
}

void store_non_negative_real(option_context& ctx, const analysis_option_row& row) {
  float real = 0;
  int32_t integer = 0;
  if (run::read_number(ctx.rc.io, row.values[0].prompt, real, integer) != 0) return;
  ctx.options.set_real(row.block, row.values[0].words[0], real);
  if (real < 0.0f) report_option_error(ctx, row.check.message);
}

}  // namespace hf::solver
