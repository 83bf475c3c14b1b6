// CFX4 model output: the merge-phase "write" of the CFX4 grid file. Reads
// the super blocks and their patch records, writes the file beside its
// target and puts it in place only when it is complete.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "io/cfd/super_blocks/block_turns.h"
#include "io/cfd/cfd_output.h"
#include "io/cfd/checks/collapsed_corner_edges.h"
#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "io/cfd/cfx4/cfx4_grid_writer.h"
#include "io/cfd/grid_block_inputs.h"
#include "io/cfd/joining/block_layout.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/utilities/parallel_rows.h"

namespace hf::io {
namespace {

// The unit from which a free unit for the grid file is sought.
constexpr int32_t preferred_grid_file_unit = 33;

void report_grid_file_not_written(run::command_io& io, const std::string& name) {
  run::write_message(io, " error - cannot write grid file " + name);
}

// After a merge that joined nodes the file holds every vertex at its
// merged node's coordinates: a block whose cells vote left-handed there is
// written turned, its vertices, merged numbers and patch records alike (the
// glues are found from them afterwards). A block without its record is the
// writer's to refuse, and then nothing is turned. Returns the blocks turned.
std::vector<bool> turn_blocks_and_patches(run::run_context& rc, const std::vector<std::optional<block_size>>& blocks,
                                          const block_layout& layout, std::vector<float>& x, std::vector<float>& y,
                                          std::vector<float>& z, std::vector<int32_t>& merged_numbers,
                                          int32_t merged_count, merged_coordinates_rule take_merged,
                                          std::vector<patch_record>& records) {
  if (std::find(blocks.begin(), blocks.end(), std::nullopt) != blocks.end()) return {};
  std::vector<bool> turned = turn_blocks_to_merged_coordinates(
      layout, x, y, z, merged_numbers, merged_count, run::resolve_thread_count(rc.thread_count), take_merged);
  turn_patch_records(layout.blocks, turned, records);
  return turned;
}

}  // namespace

int write_cfx4_model(run::run_context& rc, const cfd_model_nodes& nodes, const std::string& file_name) {
  run::command_io& io = rc.io;
  const std::vector<std::optional<block_size>> blocks = super_block_sizes(rc.comments);
  std::vector<patch_record> records;
  // A failed read has been reported and has ended the run.
  if (read_patch_records(rc, records) != run::io_ok) return 0;
  std::vector<float> x = coordinate_values(nodes.x_words), y = coordinate_values(nodes.y_words),
                     z = coordinate_values(nodes.z_words);
  // The parts, the cylinder blocks and the model's resolution, on the
  // coordinates as the model holds them, for every warning of the file.
  const grid_block_inputs inputs =
      grid_block_inputs::of(rc.comments, static_cast<int32_t>(blocks.size()), x, y, z, cfx4_vertex_digits);
  const std::vector<bool> warned =
      warn_of_collapsed_corner_edges(rc, blocks, x, y, z, grid_file_reader::cfx4, inputs.resolution);
  const int32_t merged_count = rc.state.get_state_word(run::state_word::merged_node_count);
  const bool nodes_merged = run::nodes_are_joined(rc.state, nodes.count());
  std::span<const int32_t> merged_numbers = nodes.merged_numbers;
  std::vector<int32_t> turned_numbers;
  // The first vertex of every block, for the turns, the writer and the held
  // points; a block without its record takes none (the writer refuses it).
  std::vector<block_size> all_sizes;
  for (const std::optional<block_size>& b : blocks) all_sizes.push_back(b.value_or(block_size{}));
  const block_layout layout = block_layout::of(all_sizes);
  held_point_lookup held_point;
  if (nodes_merged) {
    turned_numbers.assign(nodes.merged_numbers.begin(), nodes.merged_numbers.end());
    std::vector<bool> turned = turn_blocks_and_patches(rc, blocks, layout, x, y, z, turned_numbers, merged_count,
                                                       nodes.take_merged_coordinates, records);
    merged_numbers = turned_numbers;
    held_point = held_points_as_turned(nodes, layout, std::move(turned));
  }
  std::vector<block_size> sizes;
  for (const std::optional<block_size>& b : blocks) {
    if (!b) break;
    sizes.push_back(*b);
  }
  warn_of_folded_corner_edges(rc, sizes, x, y, z, warned);
  const cfx4_grid_input input{.blocks = blocks,
                              .patch_records = records,
                              .x = x,
                              .y = y,
                              .z = z,
                              .merged_numbers = merged_numbers,
                              .merged_count = merged_count,
                              .nodes_merged = nodes_merged,
                              .file_name = file_name,
                              .block_parts = inputs.parts,
                              .cylinder_blocks = inputs.cylinder_blocks,
                              .held_point = held_point,
                              .layout = &layout,
                              .centred_resolution = inputs.resolution.centred_resolution};

  const int32_t unit = run::find_free_unit(io, preferred_grid_file_unit);
  const int opened =
      unit == 0 ? run::io_bad_unit : io.units.open_replacement(unit, file_name, run::unit_form::formatted);
  if (opened != run::io_ok) {
    report_grid_file_not_written(io, file_name);
    run::write_open_failure_reason(io, opened);
    return 0;
  }
  int status = run::io_ok;
  const cfx4_grid_sink sink{
      .put_line = [&io, unit](std::string_view line) { return io.units.write_line(unit, line); },
      .put_text = [&io, unit](std::string_view text) { return io.units.write_bytes(unit, std::as_bytes(std::span(text))); },
      .threads = run::resolve_thread_count(rc.thread_count)};
  const cfx4_write_status written = write_cfx4_grid_file(io, input, sink, status);
  // The buffered end of the file is written (and may fail) before the close.
  if (written == cfx4_write_status::written) status = io.units.flush(unit);
  if (written != cfx4_write_status::written || status != run::io_ok) {
    if (written != cfx4_write_status::bad_grid_count) run::report_write_error(io, unit, status, 0);
    (void)io.units.close(unit, run::close_disposition::remove);
    report_grid_file_not_written(io, file_name);
    return 0;
  }
  if (const int closed = io.units.close(unit, run::close_disposition::keep); closed != run::io_ok) {
    run::report_close_error(io, unit, closed, 0);
    report_grid_file_not_written(io, file_name);
    return 0;
  }
  return 1;
}

}  // namespace hf::io
