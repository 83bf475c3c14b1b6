// The branches that leave the merge phase.
#include "merge/phase_exits.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "io/cfd/cfd_output.h"
#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "io/cfd/checks/coordinate_resolution.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "io/tasclib/grd_records.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "merge/merged_coordinates.h"
#include "merge/picture_modes.h"
#include "run/input/input_line.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "run/utilities/parallel_rows.h"
#include "solver/output_format.h"

namespace hf::merge {
namespace {

// Slots emptied when the phase ends for good.
constexpr run::ws_slot slots_emptied_at_continue[] = {run::ws_slot::reserved_19, run::ws_slot::part_picture_faces,
                                                     run::ws_slot::reserved_48, run::ws_slot::reserved_49};

// The grid-file writers of "write", by output format: the format that cut
// the parts into super blocks (state word 1, as the end of a part reads it).
// A writer reports its own errors and returns the files it completed.
struct grid_file_writer {
  solver::output_format format;
  // Added to the command file's name less its extension when "o=" names no file.
  std::string_view default_suffix;
  int (*write)(run::run_context& rc, const io::cfd_model_nodes& nodes, const std::string& name);
  // The significant digits of the coordinates the file writes.
  int coordinate_digits;
};
constexpr grid_file_writer grid_file_writers[] = {
    // format                        suffix  writer                    coordinate digits
    {solver::output_format::cfx4,      ".geo", io::write_cfx4_model,     io::cfx4_vertex_digits},  // also flow3d
    {solver::output_format::tascflow,  "",     io::write_tascflow_model, io::tasclib::grd_real_digits},  // NAME.grd, .bcf
};

const grid_file_writer* find_grid_file_writer(int32_t format) {
  const auto* row = std::find_if(std::begin(grid_file_writers), std::end(grid_file_writers),
                                 [format](const grid_file_writer& w) { return static_cast<int32_t>(w.format) == format; });
  return row == std::end(grid_file_writers) ? nullptr : row;
}

// The names that choose a format with a grid-file writer, in the order the
// format names are compared: "tascflow, cfx4 and flow3d".
std::string grid_file_format_names() {
  std::vector<std::string_view> names;
  for (const solver::output_format_name& f : solver::output_format_names()) {
    if (find_grid_file_writer(static_cast<int32_t>(f.code))) names.push_back(f.name);
  }
  std::string text;
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n > 0) text += n + 1 == names.size() ? " and " : ", ";
    text += names[n];
  }
  return text;
}

// The output format as the messages name it: its name, else its code.
std::string format_in_words(int32_t format) {
  const std::string_view name = solver::name_of_output_format(format);
  return name.empty() ? "code " + std::to_string(format) : std::string(name);
}

// The file "o=" names; else the command file's name less its extension
// ("hexforge" when the commands come from standard input) and the suffix.
std::string grid_file_name(const run::run_context& rc, std::string_view suffix) {
  if (!rc.io.output_file_name.empty()) return rc.io.output_file_name;
  std::string base = rc.run_command_file_name.substr(0, static_cast<std::size_t>(run::trimmed_length(rc.run_command_file_name)));
  if (base.empty()) return "hexforge" + std::string(suffix);
  const std::size_t slash = base.find_last_of('/');
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) base.erase(dot);
  return base + std::string(suffix);
}

// Says why a model that is not cut into super blocks has no grid, each
// reason under its own headline: the parts the record of cut parts leaves
// out, those made another way (before the format, or of a kind never cut)
// apart from the plates and the quadratic ones, each with its remedy; the
// elements delem deleted from the super blocks, counted; else a model with
// no elements at all.
void refuse_model_outside_super_blocks(run::run_context& rc, int32_t format_code, int64_t elements_deleted) {
  const std::string format = format_in_words(format_code);
  const std::vector<int32_t> quadratic = io::parts_with_quadratic_elements(rc);
  const std::vector<int32_t> plates = io::plate_parts(rc);
  const auto is_in = [](const std::vector<int32_t>& parts, int32_t part) {
    return std::binary_search(parts.begin(), parts.end(), part);
  };
  std::vector<int32_t> uncut;
  for (const int32_t part : io::parts_not_cut(rc)) {
    if (!is_in(quadratic, part) && !is_in(plates, part)) uncut.push_back(part);
  }
  const bool parts_named = !uncut.empty() || !quadratic.empty() || !plates.empty();
  const run::mesh_counts& m = rc.counts;
  if (!parts_named &&
      int64_t{m.brick_count} + m.shell_count + m.beam_count + m.quadratic_brick_count + m.quadratic_shell_count == 0) {
    run::write_message(rc.io, " error - cannot write grid files: the model has no elements to write");
    return;
  }
  if (parts_named || elements_deleted == 0) {
    run::write_message(rc.io, " error - cannot write grid files: not every part is cut into super blocks");
  }
  // Each list within the 80 columns of its line.
  if (!uncut.empty()) {
    run::write_message(rc.io, "   " + io::part_list_text(uncut, 24) + (uncut.size() == 1 ? " is" : " are") +
                                  " not: only block and cylinder parts made under");
    run::write_message(rc.io, "   " + format + " are cut; give " + format + " as a command before the first part");
  } else if (!parts_named && elements_deleted == 0) {
    run::write_message(rc.io, "   only block and cylinder parts made under " + format + " are cut;");
    run::write_message(rc.io, "   give " + format + " as a command before the first part");
  }
  if (!plates.empty()) {
    run::write_message(rc.io, "   " + io::part_list_text(plates, 18) +
                                  (plates.size() == 1 ? " is a plate or disk part," : " are plate or disk parts,") +
                                  " never cut into super blocks;");
    run::write_message(rc.io, "   make a flat part as a block part with one k index");
  }
  if (!quadratic.empty()) {
    run::write_message(rc.io, "   " + io::part_list_text(quadratic, 21) + (quadratic.size() == 1 ? " has" : " have") +
                                  " quadratic elements, which a grid cannot hold;");
    run::write_message(rc.io, "   give linear as a command before such a part");
  }
  // The cut parts' records still hold what delem removed since.
  if (elements_deleted > 0) {
    run::write_message(rc.io, " error - cannot write grid files: delem deleted elements of the super blocks");
    run::write_message(rc.io, "   " + std::to_string(elements_deleted) +
                                  (elements_deleted == 1 ? " element was" : " elements were") +
                                  " deleted after the parts were cut;");
    run::write_message(rc.io, "   delete them in their part with de, whose super blocks leave them out");
  }
}

// Writes the grid files of the merged model, nodes in node order. A model
// with nodes or elements outside its super blocks (a part finished before
// the format was chosen, a quadratic part) has no grid and is refused.
void write_grid_files(merge_context& mc, const grid_file_writer& writer) {
  run::run_context& rc = mc.rc;
  if (!io::model_is_cut_into_super_blocks(rc)) {
    refuse_model_outside_super_blocks(rc, static_cast<int32_t>(writer.format), mc.phase.super_block_elements_deleted);
    rc.io.output_write_failed = true;
    return;
  }
  const node_table_view table = global_node_table(rc);
  const io::cfd_model_nodes nodes{table.block(0), table.block(1), table.block(2), table.block(3),
                                  take_merged_node_coordinates};
  if (io::refuse_nodes_not_finite(rc.io, nodes)) {
    rc.io.output_write_failed = true;
    return;
  }
  // Said before the file is written: its coordinates are those of the nodes.
  const io::unresolved_extents unresolved =
      io::find_unresolved_extents(io::read_sub_grid_records(rc.comments), nodes, writer.coordinate_digits,
                                  run::resolve_thread_count(rc.thread_count));
  io::warn_of_unresolved_extents(rc.io, rc.comments, unresolved);
  const int written = writer.write(rc, nodes, grid_file_name(rc, writer.default_suffix));
  // A writer that completed no file has reported why.
  if (written == 0) rc.io.output_write_failed = true;
  rc.io.output_files_written += written;
}

void record_group_boundary_nodes(merge_context& mc) {
  if (mc.phase.services.record_group_boundary_nodes) mc.phase.services.record_group_boundary_nodes();
}

}  // namespace

bool writes_grid_files(int32_t format) { return find_grid_file_writer(format) != nullptr; }

void continue_after_merge_phase(merge_context& mc) {
  record_group_boundary_nodes(mc);
  for (run::ws_slot slot : slots_emptied_at_continue) {
    // A shorter length never needs room, so this cannot fail.
    (void)mc.rc.ws.set_ws_array_length(slot, 0);
  }
  mc.phase.return_to_control_flag = 0;
}

void end_run_from_merge_phase(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  record_group_boundary_nodes(mc);
  run::end_run(mc.rc.io, 1);
  mc.phase.return_to_control_flag = 0;
}

void write_from_merge_phase(merge_context& mc) {
  run::run_context& rc = mc.rc;
  const int32_t format = rc.state.get_state_word(run::state_word::output_format);
  if (format == static_cast<int32_t>(solver::output_format::poly3d)) {
    const int64_t exposed = rc.ws.get_ws_array_length(run::ws_slot::exposed_faces) / face_record_words;
    const int64_t records =
        int64_t{rc.counts.face_count} + rc.counts.beam_count + rc.counts.shell_count + exposed;
    if (rc.ws.set_ws_array_length(run::ws_slot::merge_face_table, face_record_words * records) && rc.ws.grow_ws_arrays() &&
        build_merge_face_table(rc, mc.faces, rc.counts.node_count) == face_table_status::built) {
      compute_model_extent(mc);
    }
    if (rc.io.run_ended) return;
  }
  if (const grid_file_writer* writer = find_grid_file_writer(format)) {
    write_grid_files(mc, *writer);
    mc.phase.return_to_control_flag = 1;
    return;
  }
  // Asked for and not given: said once a run, and counted.
  if (!mc.phase.no_writer_warned) {
    run::write_message(rc.io, " warning - no output file is written for this output format");
    run::write_message(rc.io, (format == 0 ? "   no output format is chosen; "
                                           : "   the output format is " + format_in_words(format) + "; ") +
                                  grid_file_format_names() + " write grid files");
    run::write_message(rc.io, "   when given as a command before the first part");
    mc.phase.no_writer_warned = true;
  }
  mc.phase.return_to_control_flag = 1;
}

void return_to_control_phase(merge_context& mc) {
  run::command_io& io = mc.rc.io;
  if (io.windows_enabled != 0 && io.hooks.set_output_state) io.hooks.set_output_state(2);
  io.phase_word = 1;
  mc.phase.return_to_control_flag = 1;
  mc.phase.display_mode_word = 0;
}

}  // namespace hf::merge
