// The heading line and the loop step of the common material options that the
// DYNA3D, LS-DYNA3D and NIKE3D readers share.
#include "solver/dyna_family/common_option_rows.h"

#include <algorithm>
#include <string>

#include "run/input/input_line.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::solver {

row_outcome read_heading_line(material_reader_context& ctx, std::string_view prompt) {
  run::command_io& io = ctx.rc.io;
  // Reading the heading overwrites io.input, so the command line is kept here to be resumed after
  // it.
  const run::input_line current = io.input;
  run::material_heading text{};
  text.fill(' ');
  if (run::read_input_line(io, prompt) == 0) {
    std::copy_n(io.input.shadow_line.begin(), text.size(), text.begin());
  }
  // A null entry means the material has no heading slot and the text is dropped. The store comes
  // before the end-of-run test, so a failed read still blanks an older heading.
  if (run::material_heading* h = material_heading_entry(ctx)) *h = text;
  if (io.run_ended) return row_outcome::end_reader;
  const int32_t line_number = io.input.line_number;
  io.input = current;
  io.input.line_number = line_number;
  return row_outcome::next_keyword;
}

bool run_common_option_rows(material_reader_context& ctx, std::span<const parameter_row> rows,
                            run::material_heading* heading) {
  const std::string& keyword = ctx.rc.settings.current_command_keyword;
  reader_state state;
  row_outcome outcome = row_outcome::next_keyword;
  if (run_named_row(ctx, rows, keyword, state, heading, outcome)) return outcome == row_outcome::end_reader;
  run::report_input_error(ctx.rc.io, " error - keyword " + run::pad_right(keyword, 8) + " not a recognized material option");
  // An unknown keyword is reported but does not end the reader's loop.
  return false;
}

}  // namespace hf::solver
