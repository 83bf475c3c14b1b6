// Model data commands: number checks and table sizing for the definitions
// that other subsystems read, and the three commands that store their data
// here (lchead, shso, rigbm).
#include "commands/definitions/model_data_commands.h"

#include <algorithm>
#include <array>
#include <vector>

#include "commands/command_context.h"
#include "commands/definitions/delegated_definitions.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::commands {
namespace {

// Reads a load curve number; false, with the error reported, when it is
// below 1 or the read failed.
bool read_load_curve_number(run::command_io& io, int32_t& n) {
  if (!run::read_integer_value(io, " load curve definition number:", n)) return false;
  if (n < 1) {
    // Entry n begins at word 2 * (n - 1) of the table, so a number of 0 or less would fall before
    // its start.
    run::report_input_error(io, " error - load curve number must be positive");
    return false;
  }
  return true;
}

// Keeps the numbers of a "shso" list in the order given, each once, after
// the checks. False, with the error reported, at a number of 0 or less.
bool keep_materials(run::run_context& rc, std::span<const int32_t> listed, std::vector<int32_t>& kept) {
  kept.clear();
  for (int32_t m : listed) {
    if (m <= 0) {
      run::report_input_error(rc.io, " error - illegal material number");
      return false;
    }
    // The repeat test comes before the warning, so an undefined material listed twice is warned
    // about once. With 5 7 5 the kept list is 5 7.
    if (std::find(kept.begin(), kept.end(), m) != kept.end()) continue;
    if (m > rc.counts.highest_material) {
      run::write_message(rc.io, " warning - material number " + run::format_integer(m, 8) + " not yet defined");
    }
    kept.push_back(m);
  }
  return true;
}

}  // namespace

handled_code load_curve_command(command_context& cc, model_data_state& md, const std::string& keyword,
                                int32_t function_curve) {
  run::command_io& io = cc.run.io;
  run::work_space& ws = cc.run.ws;
  int32_t n = 0;
  if (!read_load_curve_number(io, n)) return handled_code::taken;
  // The count is cut to what the slot really holds, so an entry the slot has lost counts as new
  // and is sized and cleared again below.
  const int32_t count = held_record_count(ws, run::ws_slot::load_curves, load_curve_words, md.counts.load_curve_count);
  if (n > count) {
    // The product is taken in 64 bits: n = 2000000000 asks for 4000000000 words, which a 32-bit
    // integer cannot hold. The check that follows can then refuse the number before the slot is
    // touched.
    const int64_t length = int64_t{load_curve_words} * n;
    if (!work_space_can_hold(ws, run::ws_slot::load_curves, length)) {
      run::report_input_error(io, " error - load curve number too large for the work space");
      return handled_code::taken;
    }
    if (!lengthen_ws_array(ws, run::ws_slot::load_curves, length)) return handled_code::taken;
    // The entries new to the count start undefined (first word 0).
    const std::span<int32_t> curves = ws.array(run::ws_slot::load_curves);
    // With 3 curves held and n = 5 the length is 10 and words 6 to 9 are cleared, so curve 4,
    // which was skipped, also reads as undefined. The fill is needed even if the slot was already
    // long enough, because lengthening keeps old words.
    std::fill(curves.begin() + int64_t{load_curve_words} * count, curves.begin() + length, 0);
    // The count rises only once the entries exist and are zero; a refused number or a full work
    // space leaves it as it was.
    md.counts.load_curve_count = n;
  }
  // Both choices are members of the same type, so this binds a reference and copies no function
  // object. The test below matters because calling an empty std::function throws.
  const auto& definer = function_curve != 0 ? md.services.define_function_load_curve : md.services.define_load_curve;
  if (!definer) {
    report_definition_unavailable(io, keyword);
    return handled_code::taken;
  }
  definer(cc.run, n);
  return handled_code::taken;
}

handled_code load_curve_heading_command(command_context& cc, model_data_state& md, const std::string& keyword) {
  run::command_io& io = cc.run.io;
  int32_t n = 0;
  if (!read_load_curve_number(io, n)) return handled_code::taken;
  run::input_line& in = io.input;
  std::string heading(run::input_line_columns, ' ');
  const int first = std::max(in.next_column, 1);
  // Columns count from 1 and the text from 0: with the next column at 13, column 13 lands in
  // heading[0] and the tail of the heading stays blank. If the number ended the line, the loop
  // does not run and the heading is all blanks.
  for (int c = first; c <= run::input_line_columns; ++c) heading[static_cast<std::size_t>(c - first)] = in.col(c);
  // The line is used up before the service is tested, so the heading text is not left to be read
  // as further input when there is no comment store.
  in.next_column = run::input_line_columns + 1;
  if (!md.services.save_comment) {
    report_definition_unavailable(io, keyword);
    return handled_code::taken;
  }
  // The heading is a local string passed as a view, so the store must copy the text if it keeps it
  // beyond the call.
  md.services.save_comment(cc.run, load_curve_heading_comment, n, heading);
  return handled_code::taken;
}

handled_code arrival_time_command(command_context& cc, model_data_state& md, const std::string& keyword) {
  run::work_space& ws = cc.run.ws;
  const int32_t entry = ++md.counts.distribution_count;
  // If the highest number so far is 4, this entry is 5 and the slots need 50 and 100 words. The
  // second slot is tried only when the first could be lengthened.
  if (!lengthen_ws_array(ws, run::ws_slot::arrival_times, int64_t{arrival_time_words} * entry) ||
      !lengthen_ws_array(ws, run::ws_slot::arrival_time_data, int64_t{arrival_time_data_words} * entry)) {
    return handled_code::taken;
  }
  if (!md.services.define_arrival_time) {
    report_definition_unavailable(cc.run.io, keyword);
    return handled_code::taken;
  }
  md.services.define_arrival_time(cc.run, entry);
  return handled_code::taken;
}

handled_code distribution_command(command_context& cc, model_data_state& md, const std::string& keyword) {
  run::command_io& io = cc.run.io;
  run::work_space& ws = cc.run.ws;
  int32_t n = 0;
  if (!run::read_integer_value(io, " distribution definition number:", n)) return handled_code::taken;
  // The definer fills entry n: a number below 1 has no entry.
  if (n < 1) {
    run::report_input_error(io, " error - distribution definition number must be positive");
    return handled_code::taken;
  }
  // A number within the count redefines an entry and must not shrink the table: with a count of 7,
  // n = 3 keeps 35 words, while n = 9 asks for 45.
  const int32_t count = std::max(md.counts.distribution_count, n);
  const int64_t length = int64_t{distribution_words} * count;
  if (!work_space_can_hold(ws, run::ws_slot::distributions, length)) {
    run::report_input_error(io, " error - distribution definition number too large for the work space");
    return handled_code::taken;
  }
  md.counts.distribution_count = count;
  if (!lengthen_ws_array(ws, run::ws_slot::distributions, length) || !lengthen_ws_array(ws, run::ws_slot::distribution_entries, 1)) {
    return handled_code::taken;
  }
  if (!md.services.define_distribution) {
    report_definition_unavailable(io, keyword);
    return handled_code::taken;
  }
  md.services.define_distribution(cc.run, n);
  return handled_code::taken;
}

handled_code model_data_definition_command(command_context& cc, model_data_state& md, const std::string& keyword,
                                           int32_t plane) {
  const model_data_services& s = md.services;
  // The plane flag selects which service must be present, and the same flag selects the call
  // below, so the two tests must stay in step.
  if (plane != 0 ? !s.define_plane : !s.define_tracer_or_detonation) {
    report_definition_unavailable(cc.run.io, keyword);
    return handled_code::taken;
  }
  if (plane != 0) {
    s.define_plane(cc.run);
  } else {
    s.define_tracer_or_detonation(cc.run, keyword);
  }
  return handled_code::taken;
}

handled_code master_slave_materials_command(command_context& cc, const std::string&) {
  run::run_context& rc = cc.run;
  std::vector<int32_t> listed(max_listed_materials);
  int32_t count = 0;
  if (run::read_integer_list(rc.io, "slave material number", listed, count) != run::list_ok) {
    return handled_code::taken;
  }
  std::vector<int32_t> slaves;
  if (!keep_materials(rc, std::span<const int32_t>(listed).first(static_cast<std::size_t>(count)), slaves)) {
    return handled_code::taken;
  }
  // This read reuses the buffer and count of the first list, which is possible because the slave
  // numbers have already been copied out.
  if (run::read_integer_list(rc.io, "master material number", listed, count) != run::list_ok) {
    return handled_code::taken;
  }
  std::vector<int32_t> masters;
  if (!keep_materials(rc, std::span<const int32_t>(listed).first(static_cast<std::size_t>(count)), masters)) {
    return handled_code::taken;
  }
  // The record goes in whole once both lists are complete, so the slot
  // holds only complete records.
  run::work_space& ws = rc.ws;
  const int64_t old_length = ws.get_ws_array_length(run::ws_slot::master_slave_material_lists);
  // Slaves 5 7 5 and master 2 give the record 2 1 5 7 2: two counts and three numbers, 5 words.
  // The sizes are those after repeats are dropped.
  const int64_t record_length = 2 + static_cast<int64_t>(slaves.size() + masters.size());
  if (!ws.resize_ws_array(run::ws_slot::master_slave_material_lists, old_length + record_length)) return handled_code::taken;
  // The span is taken after the resize, since growing a slot may move the work-space arrays. The
  // old length is where the new record begins.
  const std::span<int32_t> record =
      ws.array(run::ws_slot::master_slave_material_lists).subspan(static_cast<std::size_t>(old_length));
  record[0] = static_cast<int32_t>(slaves.size());
  record[1] = static_cast<int32_t>(masters.size());
  std::copy(slaves.begin(), slaves.end(), record.begin() + 2);
  std::copy(masters.begin(), masters.end(), record.begin() + 2 + static_cast<std::ptrdiff_t>(slaves.size()));
  return handled_code::taken;
}

handled_code rigid_body_pair_command(command_context& cc, model_data_state& md, const std::string&) {
  run::command_io& io = cc.run.io;
  int32_t master = 0;
  int32_t slave = 0;
  if (!run::read_integer_value(io, " master rigid body material number:", master)) return handled_code::taken;
  if (!run::read_integer_value(io, " slave rigid body material number:", slave)) return handled_code::taken;
  run::work_space& ws = cc.run.ws;
  // The new pair follows the last one the slot really holds, even if the stored count is higher.
  const int32_t pair =
      held_record_count(ws, run::ws_slot::rigid_body_pairs, rigid_body_pair_words, md.counts.rigid_body_pair_count) + 1;
  if (!lengthen_ws_array(ws, run::ws_slot::rigid_body_pairs, int64_t{rigid_body_pair_words} * pair)) return handled_code::taken;
  const std::span<int32_t> pairs = ws.array(run::ws_slot::rigid_body_pairs);
  // Pair 3 needs 6 words and fills offsets 4 and 5.
  pairs[static_cast<std::size_t>(2 * pair - 2)] = master;
  pairs[static_cast<std::size_t>(2 * pair - 1)] = slave;
  md.counts.rigid_body_pair_count = pair;
  return handled_code::taken;
}

}  // namespace hf::commands
