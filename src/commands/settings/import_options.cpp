// Geometry import options: read one value, check it, store it.
#include "commands/settings/import_options.h"

#include "commands/command_context.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

// Each command reads one word or number and stores it only after the read has succeeded and its
// checks, if it has them, have passed, so refused input leaves the former setting in place. Some
// settings go to words of the run's state table and the others to fields of
// geometry_import_options; commands that use only the state table leave that parameter unnamed.
// The edge file differs: its name is recorded before the file is known to open. Every command
// returns taken, also after an error.
constexpr std::string_view illegal_option = " error - illegal option";
constexpr std::string_view numeric_option_prompt = " numeric option:";

// Reads an integer into the state word unchecked.
void store_integer_word(command_context& cc, std::string_view prompt, run::state_word word) {
  int32_t value = 0;
  // A failed read leaves the state word as it was. The outcome is not passed on, because the
  // callers return taken either way.
  if (run::read_integer_value(cc.run.io, prompt, value)) cc.run.state.set_state_word(word, value);
}

}  // namespace

handled_code proe_option_command(command_context& cc, run::geometry_import_options&, const std::string&) {
  std::string word;
  // This reader returns true when it failed, the opposite of read_integer_value and
  // read_real_value, so the test must not be negated.
  if (run::read_keyword_status(cc.run.io, " option on, 118, or off:", word)) return handled_code::taken;
  struct row {
    std::string_view word;
    int32_t value;
  };
  // The options are matched as words, so 118 is compared as text and never read as a number;
  // typing it stores 2.
  static constexpr row rows[] = {{"on", 1}, {"118", 2}, {"off", 0}};
  for (const row& r : rows) {
    if (!run::keyword_is(word, r.word)) continue;
    cc.run.state.set_state_word(run::state_word::proe_option, r.value);
    return handled_code::taken;
  }
  run::report_input_error(cc.run.io, illegal_option);
  return handled_code::taken;
}

handled_code catia_option_command(command_context& cc, run::geometry_import_options&, const std::string&) {
  int32_t value = 0;
  if (!run::read_integer_value(cc.run.io, numeric_option_prompt, value)) return handled_code::taken;
  // Both ends of the range are accepted: 0 and max_catia_option are stored, while -1 is refused
  // and the old value stays.
  if (value < 0 || value > max_catia_option) {
    run::report_input_error(cc.run.io, illegal_option);
    return handled_code::taken;
  }
  cc.run.state.set_state_word(run::state_word::catia_option, value);
  return handled_code::taken;
}

handled_code iges_repair_command(command_context& cc, run::geometry_import_options& options, const std::string&) {
  int32_t value = 0;
  if (!run::read_integer_value(cc.run.io, numeric_option_prompt, value)) return handled_code::taken;
  if (value != 0 && value != 1) {
    run::report_input_error(cc.run.io, " error - illegal IGES bug fix option");
    return handled_code::taken;
  }
  options.iges_repair_option = value;
  return handled_code::taken;
}

handled_code unigraf_option_command(command_context& cc, run::geometry_import_options&, const std::string&) {
  store_integer_word(cc, numeric_option_prompt, run::state_word::unigraf_option);
  return handled_code::taken;
}

handled_code trimming_space_command(command_context& cc, run::geometry_import_options&, const std::string&) {
  store_integer_word(cc, " maximum trimming space:", run::state_word::max_trimming_space);
  return handled_code::taken;
}

handled_code trimming_switch_command(command_context& cc, run::geometry_import_options&, const std::string&) {
  std::string word;
  if (run::read_keyword_status(cc.run.io, " IGES trimming surfaces on or off:", word)) return handled_code::taken;
  if (run::keyword_is(word, "on")) {
    // The state word records that trimming is off, so the values are inverted: "on" stores 0 and
    // "off" stores 1.
    cc.run.state.set_state_word(run::state_word::trimming_off, 0);
  } else if (run::keyword_is(word, "off")) {
    cc.run.state.set_state_word(run::state_word::trimming_off, 1);
  } else {
    run::report_input_error(cc.run.io, illegal_option);
  }
  return handled_code::taken;
}

handled_code polygon_list_limit_command(command_context& cc, run::geometry_import_options& options, const std::string&) {
  int32_t value = 0;
  if (run::read_integer_value(cc.run.io, " maximum # polygons in linear list:", value)) {
    options.polygon_list_limit = value;
  }
  return handled_code::taken;
}

handled_code accuracy_command(command_context& cc, run::geometry_import_options& options, const std::string&) {
  float value = 0.0f;
  if (!run::read_real_value(cc.run.io, " accuracy level:", value)) return handled_code::taken;
  // Written as a negated comparison so that NaN is refused along with zero and negative values; a
  // test for value <= 0 would let NaN through.
  if (!(value > 0.0f)) {
    // Counted as an error, but a command file goes on.
    run::write_message(cc.run.io, " error - accuracy level must be greater than 0");
    return handled_code::taken;
  }
  options.accuracy_level = value;
  return handled_code::taken;
}

handled_code edge_file_command(command_context& cc, run::geometry_import_options& options, const std::string&) {
  std::string name;
  // Here 0 means success, unlike the readers above that return a bool.
  if (run::read_word(cc.run.io, " edge file name:", name) != 0) return handled_code::taken;
  (void)open_edge_file(cc.run.io, options, name);
  return handled_code::taken;
}

// Closes the unit, records the name and opens the new file, in that order, because all edge files
// share one unit and the earlier one must release it first. The caller can ignore the result,
// since a failed open has already been reported.
bool open_edge_file(run::command_io& io, run::geometry_import_options& options, const std::string& name) {
  // Only a unit that is open is closed: after a failed open there is no
  // earlier file to close, and closing nothing is no error.
  if (io.units.is_open(edge_file_unit)) {
    const int status = io.units.close(edge_file_unit, run::close_disposition::keep);
    // A failed close is only reported; the new name is still recorded and the open still tried.
    if (status != run::io_ok) run::report_close_error(io, edge_file_unit, status, 0);
  }
  // Stored before the open is attempted, so after a failure the options hold the name that was
  // refused, not that of the file closed above.
  options.edge_file_name = run::pad_right(name, run::edge_file_name_columns);
  const int length = run::trimmed_length(options.edge_file_name);
  // The padding must come off again before the name serves as a path: "edges.dat" is stored with
  // trailing blanks and cut back to its 9 characters. A length below zero would become a huge
  // count in the cast, so it is held at 0.
  const std::string path = options.edge_file_name.substr(0, static_cast<std::size_t>(length > 0 ? length : 0));
  // A blank name ends as an empty path and is refused without calling open_input, with the same
  // message as a file that does not open.
  if (path.empty() || io.units.open_input(edge_file_unit, path) != run::io_ok) {
    run::report_input_error(io, " error - edge file cannot be opened");
    return false;
  }
  return true;
}

}  // namespace hf::commands
