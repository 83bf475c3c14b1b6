// Nodal distribution functions: the table of pairs of one ndd command.
#include "geometry/curves_2d/nodal_distributions.h"

#include <bit>
#include <string>

#include "run/work_space/work_space.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {
namespace {

// Both n and word count from 1, so word 3 of record 2 lies at offset
// nodal_distribution_record_words + 2. A word beyond the end of the array is not written.
void set_record_word(run::work_space& ws, int32_t n, int word, int32_t value) {
  const std::span<int32_t> h = ws.array(run::ws_slot::distribution_functions);
  const std::size_t w = static_cast<std::size_t>(nodal_distribution_record_words) * static_cast<std::size_t>(n - 1) +
                        static_cast<std::size_t>(word - 1);
  if (w < h.size()) h[w] = value;
}

}  // namespace

void define_nodal_distribution(run::run_context& rc, int32_t n) {
  run::command_io& io = rc.io;
  run::work_space& ws = rc.ws;
  std::string option;
  if (run::read_keyword(io, " distribution option:", option) != 0) return;
  if (!run::keyword_is(option, "ndlp")) {
    run::report_input_error(io, " error - " + run::pad_right(option, 8) + " illegal distribution option");
    return;
  }
  // An empty points array is first given one word, so a table never starts at offset 0.
  if (ws.get_ws_array_length(run::ws_slot::distribution_function_points) < 1 && !ws.resize_ws_array(run::ws_slot::distribution_function_points, 1))
    return;
  const int32_t start = ws.get_ws_array_length(run::ws_slot::distribution_function_points);
  // The record holds the form, the offset of the first pair and the number of pairs. The count
  // stays 0 until the list has ended properly, so an early return leaves a record with no pairs.
  set_record_word(ws, n, 1, nodal_distribution_table_form);
  set_record_word(ws, n, 2, start);
  set_record_word(ws, n, 3, 0);
  int32_t pairs = 0;
  float previous_x = 0;
  for (;;) {
    float x = 0, f = 0;
    if (!run::read_real_value(io, " first independent variable value:", x)) return;
    // Only a smaller x is refused; a repeated value passes.
    if (pairs > 0 && x < previous_x) {
      run::report_input_error(io, " error - independent variable must be monitonically increasing");
      return;
    }
    if (!run::read_real_value(io, " corresponding function value:", f)) return;
    if (f < 0) {
      run::report_input_error(io, " error - function value must be positive");
      return;
    }
    if (!ws.change_ws_array_length(run::ws_slot::distribution_function_points, 2)) return;
    // The span is fetched again on each pass, after the array has grown, because one taken earlier
    // would not cover the two new words.
    const std::span<int32_t> data = ws.array(run::ws_slot::distribution_function_points);
    // Pairs lie one after another from start: with start 1, the third pair goes to words 5 and 6.
    // The array holds integers, so the bit patterns of the reals are stored, not converted values.
    const std::size_t w = static_cast<std::size_t>(start) + 2 * static_cast<std::size_t>(pairs);
    data[w] = std::bit_cast<int32_t>(x);
    data[w + 1] = std::bit_cast<int32_t>(f);
    ++pairs;
    previous_x = x;
    std::string word;
    int32_t integer = 0;
    float real = 0;
    int kind = run::decode_look_ahead;
    // This only looks ahead: a number stays in the input for read_real_value on the next pass, and
    // the list end stays for read_keyword below.
    if (run::decode_number(io, " next independent variable value or ; :", word, integer, real, kind) != 0) return;
    if (kind == run::decode_list_end) break;
  }
  std::string end;
  if (run::read_keyword(io, " next independent variable value or ; :", end) != 0) return;
  if (!run::keyword_is(end, ";")) {
    run::report_input_error(io, " error - illegal termination of list");
    return;
  }
  set_record_word(ws, n, 3, pairs);
}

}  // namespace hf::geometry
