// Solver command routing: the selector keywords with their codes, the
// readers of every code, and the two stretches of the first common command
// set that offer a keyword to them.
#include "commands/command_sets/solver_routing.h"

#include <algorithm>
#include <vector>

#include "commands/command_context.h"
#include "geometry/curves_2d/curve_2d_commands.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "merge/phase_exits.h"
#include "run/messages/messages.h"
#include "run/input/keyword_reader.h"
#include "run/settings/interface_generation_switch.h"
#include "run/text/text_utilities.h"
#include "solver/material_readers.h"
#include "solver/option_readers.h"
#include "solver/output_format.h"

#include <string>
#include <vector>

namespace hf::commands {
namespace {

// Material selectors, tried before the material readers.
constexpr solver_selector material_selectors[] = {
    // keyword    code  ends
    {"dynamats", 5, false},
    {"dynaeos", 5, false},
    {"lsnkmats", 3, false},
    {"nikemats", 4, false},
    {"nastmats", 7, false},
    {"lsdymats", 8, false},
    {"lsdyeos", 8, false},
    {"fluemats", 30, true},
    {"flowmats", 29, true},
    {"ansymats", 28, false},
    {"abaqmats", 27, false},
    {"tz3dmats", 12, false},
    {"es3dmats", 14, false},
    {"patmats", 31, false},
    {"marcmats", 32, false},
};

// Option selectors: each only switches the solver; its options follow as
// keywords of their own.
constexpr solver_selector option_selectors[] = {
    {"dynaopts", 5, true},
    {"lsnkopts", 3, true},
    {"nikeopts", 4, true},
    {"nastopts", 7, true},
    {"lsdyopts", 8, true},
    {"flueopts", 30, true},
    {"flowopts", 29, true},
    {"ansyopts", 28, true},
    {"abaqopts", 27, true},
    {"abaqstep", 27, true},
    {"tz3dopts", 12, true},
    {"es3dopts", 14, true},
    {"marcopts", 32, true},
    {"nekopts", 33, true},
};

// Material readers by code.
constexpr coded_reader material_readers[] = {
    {{3, 0, 0}, nullptr, solver::read_lsnike3d_material},
    {{4, 6, 10}, nullptr, solver::read_nike3d_material},
    {{5, 0, 0}, [](run::run_context& rc, const std::string&) { return solver::read_dyna3d_material(rc); }},
    {{8, 9, 0}, [](run::run_context& rc, const std::string&) { return solver::read_lsdyna_material(rc); }},
    {{7, 0, 0}, nullptr, solver::read_nastran_material},
    {{12, 14, 0}, nullptr, solver::read_topaz3d_material},
    {{27, 0, 0}, solver::read_abaqus_material},
    {{28, 0, 0}, solver::read_ansys_material},
    {{31, 0, 0}, solver::read_patran_material},
};

// Option readers by code.
constexpr coded_reader option_readers[] = {
    {{3, 0, 0}, nullptr, solver::read_lsnike3d_options},
    {{4, 6, 10}, nullptr, solver::read_nike3d_options},
    {{5, 0, 0}, nullptr, solver::read_dyna3d_options},
    {{7, 0, 0}, solver::select_nastran_options},
    {{8, 9, 0}, nullptr, solver::read_lsdyna_options},
    {{12, 14, 0}, nullptr, solver::read_thermal_options},
    {{24, 0, 0}, run::read_tascint_command},  // run/settings/interface_generation_switch.h
    {{27, 0, 0}, nullptr, solver::read_abaqus_step},
    {{28, 0, 0}, nullptr, solver::read_ansys_options},
    {{29, 0, 0}, solver::select_flow_options},
    {{30, 0, 0}, solver::select_fluent_options},
    {{32, 0, 0}, nullptr, solver::read_marc_options},
    {{33, 34, 0}, nullptr, solver::read_nekton_options},
};

// The output-format command. A grid-file format given after parts that it
// does not cut into super blocks (made under another format) says so and
// names them: write refuses such a model. Plates are left to write.
bool choose_output_format(run::run_context& rc, const std::string& keyword) {
  if (!solver::read_output_format(rc, keyword)) return false;
  // Runs after the format has been read, because the state word must already hold the new choice.
  // The keyword counts as taken even when nothing needs checking.
  if (rc.io.run_ended || !merge::writes_grid_files(rc.state.get_state_word(run::state_word::output_format))) {
    return true;
  }
  // Plate and disk parts are never cut, whatever came first: write names them.
  const std::vector<int32_t> plates = io::plate_parts(rc);
  std::vector<int32_t> uncut;
  for (const int32_t part : io::parts_not_cut(rc)) {
    // The binary search needs plates in ascending order; otherwise a plate could slip into the
    // warning. With plates 2 and 5 and uncut parts 2, 3 and 5, only part 3 is kept.
    if (!std::binary_search(plates.begin(), plates.end(), part)) uncut.push_back(part);
  }
  if (uncut.empty()) return true;
  // Drops the blanks that pad a short keyword, so that they do not open a gap in the middle of the
  // message.
  const std::string format = keyword.substr(0, static_cast<std::size_t>(run::trimmed_length(keyword)));
  run::write_message(rc.io, " warning - " + format + " does not cut the parts made before it into super blocks:");
  // The list within the 80 columns of its line.
  run::write_message(rc.io, "   " + io::part_list_text(uncut, 28) + ", which write will refuse to put in a grid;");
  run::write_message(rc.io, "   give " + format + " as a command before the first part");
  // The warning does not undo the choice: the new format stays set and the command is done.
  return true;
}

// offer_to_2d_curves is overloaded; the type of the define_2d_curve member selects the version
// without a keyword, which depends on current_command_keyword being set beforehand.
constexpr solver_reader_set standard_readers{
    .define_2d_curve = offer_to_2d_curves,
    .material_readers = material_readers,
    .option_readers = option_readers,
    .read_output_format = choose_output_format,
};

// The pointer refers to a row of the caller's table, so it lives as long as that table. Null means
// that the keyword is no selector and the solver code stays as it is.
const solver_selector* find_selector(std::span<const solver_selector> selectors, const std::string& keyword) {
  for (const solver_selector& s : selectors) {
    if (run::keyword_is(keyword, s.keyword)) return &s;
  }
  return nullptr;
}

bool offer_to_reader(command_context& cc, const std::string& keyword, std::span<const coded_reader> rows) {
  return offer_to_coded_reader(cc, rows, keyword);
}

}  // namespace

bool offer_to_2d_curves(command_context& cc) {
  return geometry::define_2d_curve(cc.run, cc.expressions, cc.curves_2d);
}

bool offer_to_2d_curves(command_context& cc, const std::string& keyword) {
  // The curve commands get no keyword argument, so it has to be stored before the call. It stays
  // stored afterwards, whether or not they took it.
  cc.run.settings.current_command_keyword = run::pad_right(keyword, run::keyword_length);
  return offer_to_2d_curves(cc);
}

const solver_reader_set& standard_solver_readers() { return standard_readers; }
std::span<const solver_selector> solver_material_selectors() { return material_selectors; }
std::span<const solver_selector> solver_option_selectors() { return option_selectors; }

const coded_reader* find_coded_reader(std::span<const coded_reader> rows, int32_t code) {
  // Unused places in a row are 0, so without this test a code of 0 would match the first row with
  // a spare place, such as {3, 0, 0}.
  if (code <= 0) return nullptr;
  for (const coded_reader& row : rows) {
    for (int32_t c : row.codes) {
      // Codes that share a reader share a row: 4, 6 and 10 all find {4, 6, 10}. The first matching
      // row wins, so a code repeated further down would never be reached.
      if (c == code) return &row;
    }
  }
  return nullptr;
}

bool offer_to_coded_reader(command_context& cc, std::span<const coded_reader> rows, const std::string& keyword) {
  // The code outlasts the command that set it. After "nikemats" stores 4, later keywords keep
  // reaching the row {4, 6, 10} until the state word changes.
  const coded_reader* row = find_coded_reader(rows, cc.run.state.get_state_word(run::state_word::solver_code));
  if (row == nullptr) return false;
  // The option reader has precedence: when a row has one, its answer is final and the plain reader
  // is not tried.
  if (row->option_reader != nullptr) return row->option_reader(cc.run, cc.solver_options, keyword);
  return row->reader != nullptr && row->reader(cc.run, keyword);
}

handled_code route_solver_materials(command_context& cc, const std::string& keyword,
                                    const solver_reader_set& readers) {
  run::run_context& rc = cc.run;
  // The selectors come from the built-in table even when the caller passes other readers.
  if (const solver_selector* s = find_selector(material_selectors, keyword)) {
    rc.state.set_state_word(run::state_word::solver_code, s->code);
    // A selector that does not end the command falls through: "dynamats" stores 5, and the same
    // keyword is then offered to the curve commands and to the material reader for 5. "fluemats"
    // stops here with 30, a code that no row of material_readers serves.
    if (s->ends_command) return handled_code::taken;
  }
  // Must precede the curve call, which would otherwise act on the keyword of an earlier command.
  rc.settings.current_command_keyword = run::pad_right(keyword, run::keyword_length);
  // Curves come before materials, so a keyword that both would accept goes to the curves. A reader
  // set may leave this member null to skip the step.
  if (readers.define_2d_curve != nullptr && readers.define_2d_curve(cc)) return handled_code::taken;
  if (offer_to_reader(cc, keyword, readers.material_readers)) return handled_code::taken;
  return handled_code::not_taken;
}

handled_code route_solver_options(command_context& cc, const std::string& keyword,
                                  const solver_reader_set& readers) {
  // ends_command is not looked at on this route: a row of option_selectors ends the command
  // whatever its flag says.
  if (const solver_selector* s = find_selector(option_selectors, keyword)) {
    // This is the same state word that the material selectors write, so "abaqopts" also decides
    // which material reader later keywords reach.
    cc.run.state.set_state_word(run::state_word::solver_code, s->code);
    return handled_code::taken;
  }
  // The keyword travels only as an argument here; unlike the material route, this one leaves
  // current_command_keyword untouched.
  if (offer_to_reader(cc, keyword, readers.option_readers)) return handled_code::taken;
  // Tried last, so the solver's own options take precedence over format names. It is also reached
  // when the code has no option row, as with 31 after "patmats".
  if (readers.read_output_format != nullptr && readers.read_output_format(cc.run, keyword)) {
    return handled_code::taken;
  }
  return handled_code::not_taken;
}

}  // namespace hf::commands
