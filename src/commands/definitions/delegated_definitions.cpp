// Delegated definitions and listings: number checks and table sizing here,
// the definitions themselves in the subsystems that own them.
#include "commands/definitions/delegated_definitions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "commands/command_context.h"
#include "part/transformations/coordinate_transformations.h"
#include "part/transformations/local_systems.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

// Calls a numbered definer, or refuses the command when it is not there.
void hand_over(command_context& cc, const std::function<void(run::run_context&, int32_t)>& definer, int32_t n,
               const std::string& keyword) {
  if (!definer) {
    report_definition_unavailable(cc.run.io, keyword);
    return;
  }
  definer(cc.run, n);
}

using part::local_system_words;

// lsys  n  transformation
//
// System n (at least 1, else " error - system definition number must be
// positive"; beyond the work space an error). The transformation is read
// first and the system stored only when it is complete: an abandoned or
// refused definition leaves the table as it was.
void define_local_system(command_context& cc, delegated_definition_state& dd) {
  run::command_io& io = cc.run.io;
  run::work_space& ws = cc.run.ws;
  int32_t n = 0;
  if (!run::read_integer_value(io, " system definition number:", n)) return;
  if (n <= 0) {
    run::report_input_error(io, " error - system definition number must be positive");
    return;
  }
  const int64_t length = int64_t{local_system_words} * n;
  if (!work_space_can_hold(ws, run::ws_slot::local_systems, length)) {
    run::report_input_error(io, " error - system definition number too large for the work space");
    return;
  }
  std::array<float, part::matrix_words_per_transformation> r{};
  std::array<float, part::translation_words_per_transformation> t{};
  std::array<float, part::normal_offset_words> normal{};
  int32_t completed = 1;
  const part::transformation_read_status status =
      part::read_transformation_sequence(io, cc.part->services, r, t, completed, part::normal_offset_span(normal));
  if (status != part::transformation_read_status::complete || completed < 1) return;
  const int32_t count =
      held_record_count(ws, run::ws_slot::local_systems, local_system_words, dd.counts.local_system_count);
  if (n > count) {
    if (!lengthen_ws_array(ws, run::ws_slot::local_systems, length)) return;
    dd.counts.local_system_count = std::max(dd.counts.local_system_count, n);
    // The systems skipped on the way to n are not set: they read as zeros.
    const std::span<int32_t> table = ws.array(run::ws_slot::local_systems);
    std::fill(table.begin() + std::ptrdiff_t{count} * local_system_words,
              table.begin() + std::ptrdiff_t{n - 1} * local_system_words, 0);
  }
  const std::span<int32_t> record = ws.array(run::ws_slot::local_systems)
                                        .subspan(static_cast<std::size_t>(n - 1) * local_system_words,
                                                 local_system_words);
  for (std::size_t w = 0; w < t.size(); ++w) record[w] = std::bit_cast<int32_t>(t[w]);
  for (std::size_t w = 0; w < r.size(); ++w) record[3 + w] = std::bit_cast<int32_t>(r[w]);
}

}  // namespace

bool work_space_can_hold(const run::work_space& ws, run::ws_slot slot, int64_t length) {
  if (length > run::max_work_space_words) return false;
  const int64_t growth = length - ws.get_ws_array_capacity(slot);
  if (growth <= 0) return true;
  const int64_t block = std::max(ws.length(), ws.reserved_length());
  return growth <= block - ws.ws_used_end();
}

bool lengthen_ws_array(run::work_space& ws, run::ws_slot slot, int64_t length) {
  return length <= ws.get_ws_array_length(slot) || ws.resize_ws_array(slot, length);
}

int32_t held_record_count(const run::work_space& ws, run::ws_slot slot, int record_words, int32_t count) {
  return std::min<int32_t>(count, ws.get_ws_array_length(slot) / record_words);
}

void report_definition_unavailable(run::command_io& io, const std::string& keyword) {
  run::report_input_error(io, run::not_available_message(keyword));
}

handled_code delegated_definition_command(command_context& cc, delegated_definition_state& dd,
                                          const std::string& keyword, int32_t which) {
  const delegated_definition_services& s = dd.services;
  const std::function<void(run::run_context&)>* routine = nullptr;
  switch (static_cast<delegated_definition>(which)) {
    case delegated_definition::joint:
      routine = &s.define_joint;
      break;
    case delegated_definition::local_system:
      if (!s.define_local_system) {
        define_local_system(cc, dd);
        return handled_code::taken;
      }
      routine = &s.define_local_system;
      break;
    case delegated_definition::node_set_constraint:
      routine = &s.define_node_set_constraint;
      break;
    case delegated_definition::rigid_body_constraint:
      routine = &s.define_rigid_body_constraint;
      break;
    case delegated_definition::beam_section_listing:
      routine = &s.list_all_beam_sections;
      break;
  }
  if (routine == nullptr || !*routine) {
    report_definition_unavailable(cc.run.io, keyword);
    return handled_code::taken;
  }
  (*routine)(cc.run);
  return handled_code::taken;
}

handled_code beam_section_command(command_context& cc, delegated_definition_state& dd, const std::string& keyword) {
  run::command_io& io = cc.run.io;
  run::work_space& ws = cc.run.ws;
  int32_t n = 0;
  if (!run::read_integer_value(io, " beam section definition number:", n)) return handled_code::taken;
  if (n <= 0) {
    run::report_input_error(io, " error - beam definition number must be positive");
    return handled_code::taken;
  }
  const int32_t count =
      held_record_count(ws, run::ws_slot::beam_section_records, beam_section_words, dd.counts.beam_section_count);
  if (n > count) {
    const int64_t length = int64_t{beam_section_words} * n;
    if (!work_space_can_hold(ws, run::ws_slot::beam_section_records, length)) {
      run::report_input_error(io, " error - beam definition number too large for the work space");
      return handled_code::taken;
    }
    // Fails only when the work space ran out, which it has reported.
    if (!ws.resize_ws_array(run::ws_slot::beam_section_records, length)) return handled_code::taken;
    const std::span<int32_t> sections = ws.array(run::ws_slot::beam_section_records);
    for (int32_t k = count + 1; k <= n; ++k) {
      const std::span<int32_t> record =
          sections.subspan(static_cast<std::size_t>(k - 1) * beam_section_words, beam_section_words);
      std::fill(record.begin(), record.end(), std::bit_cast<int32_t>(run::undefined_real));
      for (int w : beam_section_release_words) record[static_cast<std::size_t>(w - 1)] = 0;
      run::set_real_word(record, beam_section_word_57, beam_section_word_57_start);
    }
    dd.counts.beam_section_count = n;
  }
  hand_over(cc, dd.services.define_beam_section, n, keyword);
  return handled_code::taken;
}

handled_code volume_command(command_context& cc, delegated_definition_state& dd, const std::string& keyword) {
  run::command_io& io = cc.run.io;
  run::work_space& ws = cc.run.ws;
  int32_t n = 0;
  if (!run::read_integer_value(io, " volume definition number:", n)) return handled_code::taken;
  if (n < 1) {
    run::report_input_error(io, " error - volume number must be positive");
    return handled_code::taken;
  }
  const int32_t count =
      std::min(held_record_count(ws, run::ws_slot::volume_types, 1, dd.counts.volume_count),
               held_record_count(ws, run::ws_slot::volume_parameters, volume_parameter_words, dd.counts.volume_count));
  if (n > count) {
    const int64_t parameter_length = int64_t{volume_parameter_words} * n;
    if (!work_space_can_hold(ws, run::ws_slot::volume_parameters, parameter_length + n)) {
      run::report_input_error(io, " error - volume number too large for the work space");
      return handled_code::taken;
    }
    dd.counts.volume_count = n;
    if (!ws.set_ws_array_length(run::ws_slot::volume_types, n) ||
        !ws.set_ws_array_length(run::ws_slot::volume_parameters, parameter_length) || !ws.grow_ws_arrays()) {
      return handled_code::taken;
    }
  }
  hand_over(cc, dd.services.define_volume, n, keyword);
  return handled_code::taken;
}

handled_code spring_damper_command(command_context& cc, delegated_definition_state& dd, const std::string& keyword) {
  run::command_io& io = cc.run.io;
  run::work_space& ws = cc.run.ws;
  int32_t n = 0;
  if (!run::read_integer_value(io, " spring/damper definition number:", n)) return handled_code::taken;
  // The definer stores into record n: a number below 1 has no record.
  if (n < 1) {
    run::report_input_error(io, " error - spring/damper definition number must be positive");
    return handled_code::taken;
  }
  const int32_t held =
      held_record_count(ws, run::ws_slot::spring_definitions, spring_damper_words, dd.counts.spring_damper_count);
  const int32_t count = std::max(n, held);
  const int64_t length = int64_t{spring_damper_words} * count;
  if (!work_space_can_hold(ws, run::ws_slot::spring_definitions, length)) {
    run::report_input_error(io, " error - spring/damper definition number too large for the work space");
    return handled_code::taken;
  }
  dd.counts.spring_damper_count = count;
  if (!lengthen_ws_array(ws, run::ws_slot::spring_definitions, length)) return handled_code::taken;
  hand_over(cc, dd.services.define_spring_damper, n, keyword);
  return handled_code::taken;
}

handled_code nodal_distribution_command(command_context& cc, delegated_definition_state& dd,
                                        const std::string& keyword) {
  run::command_io& io = cc.run.io;
  run::work_space& ws = cc.run.ws;
  int32_t n = 0;
  if (!run::read_integer_value(io, " nodal distribution function number:", n)) return handled_code::taken;
  if (n <= 0) {
    run::report_input_error(io, " error - distribution number " + run::format_integer(n, 8) + " not greater than 0");
    return handled_code::taken;
  }
  const int32_t held =
      held_record_count(ws, run::ws_slot::distribution_functions, nodal_distribution_words, dd.counts.nodal_distribution_count);
  const int32_t count = std::max(n, held);
  const int64_t length = int64_t{nodal_distribution_words} * count;
  if (!work_space_can_hold(ws, run::ws_slot::distribution_functions, length)) {
    run::report_input_error(io, " error - distribution number too large for the work space");
    return handled_code::taken;
  }
  dd.counts.nodal_distribution_count = count;
  if (!lengthen_ws_array(ws, run::ws_slot::distribution_functions, length)) return handled_code::taken;
  hand_over(cc, dd.services.define_nodal_distribution, n, keyword);
  return handled_code::taken;
}

handled_code nodal_distribution_plot_command(command_context& cc, delegated_definition_state& dd, const std::string&) {
  run::command_io& io = cc.run.io;
  run::mark_picture_word(io);
  int32_t n = 0;
  if (!run::read_integer_value(io, " distribution definition number:", n)) return handled_code::taken;
  const int32_t count = held_record_count(cc.run.ws, run::ws_slot::distribution_functions, nodal_distribution_words,
                                          dd.counts.nodal_distribution_count);
  if (n < 1 || n > count) {
    run::report_input_error(io, " error - nodal distribution function number out of range");
    return handled_code::taken;
  }
  int32_t m = 0;
  if (!run::read_integer_value(io, " number of nodes to display:", m)) return handled_code::taken;
  if (m < min_displayed_distribution_nodes) {
    run::report_input_error(io, " error - too few nodes in nodal distribution function");
    return handled_code::taken;
  }
  if (cc.run.state.get_state_word(run::state_word::no_plot) != 0) return handled_code::taken;
  const curve_window_services& window = cc.curve_window.services;
  if (!window.select_viewport || !window.select_viewport(curve_window_viewport)) {
    run::write_message(io, " error - cannot open curve window for graphics");
    return handled_code::taken;
  }
  if (window.open_postscript_family_file) window.open_postscript_family_file();
  dd.counts.curve_picture_name = run::pad_right("dndd", run::keyword_length);
  // The curve window redraws the plot of the last plot command.
  cc.curve_window.picture.picture_command = dd.counts.curve_picture_name;
  if (dd.services.plot_nodal_distribution) {
    dd.services.plot_nodal_distribution(cc.run, n, m);
  } else if (window.end_picture) {
    window.end_picture();  // no plot in this build: the picture ends empty
  }
  return handled_code::taken;
}

}  // namespace hf::commands
