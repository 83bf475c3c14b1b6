// Grid gluing records: the grid extents from the saved block lines, the
// shared-node glue finder of the grid files over the merged numbers, and the
// listing of the gluings grid by grid.
#include "merge/conditions/grid_gluing.h"

#include "io/cfd/joining/shared_node_glue.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

// The code text of a mapping code: characters 2c-1 and 2c of " i j k-i-j-k".
std::string_view code_text(int32_t c) {
  constexpr std::string_view table = " i j k-i-j-k";
  // A code outside 1 to 6 prints as two blanks, so the mapping line keeps its width.
  if (c < 1 || c > 6) return "  ";
  // Code 4 starts at offset 6 and yields "-i"; code 2 starts at offset 2 and yields " j".
  return table.substr(static_cast<std::size_t>(2 * c - 2), 2);
}

std::string face_line(int32_t sequence, int32_t grid, std::span<const int32_t> bounds) {
  std::string line = "  seq" + run::format_integer(sequence, 6) + " grid " + run::format_integer(grid, 6) + " face ";
  for (const int32_t b : bounds) line += run::format_integer(b, 6);
  return line;
}

}  // namespace

// Works in two passes: the extents of all grids are gathered first, because the finder needs the
// whole block list to tell which stretch of the vertex numbers belongs to which grid. Each pair it
// returns is then packed into the 17-word record.
std::vector<grid_gluing_record> find_grid_gluings(run::run_context& rc) {
  std::vector<grid_gluing_record> gluings;
  const int32_t grid_count = rc.comments.block_comment_number;
  std::vector<io::block_size> blocks;
  int64_t vertices = 0;
  for (int32_t g = 1; g <= grid_count; ++g) {
    const std::optional<io::super_block_bounds> b = io::find_block_record(rc.comments, g);
    io::block_size size{};
    if (b) size = {static_cast<int32_t>(b->ni()), static_cast<int32_t>(b->nj()), static_cast<int32_t>(b->nk())};
    // One extent of zero or less clears all three. The emptied block is still pushed below, so
    // that position g - 1 of the list keeps standing for grid g.
    if (size.ni <= 0 || size.nj <= 0 || size.nk <= 0) size = {};
    vertices += size.vertices();
    blocks.push_back(size);
  }
  if (blocks.empty()) return gluings;
  const node_table_view nodes = global_node_table(rc);
  // Block 3 holds the merged node numbers, the ones that coincide where two grids share a node.
  // With no nodes the span is empty and the finder gets no vertex numbers.
  const std::span<const int32_t> merged = nodes.node_count > 0 ? nodes.block(3) : std::span<int32_t>{};
  // Vertices beyond the node table belong to no grid (the finder leaves those grids out).
  const std::span<const int32_t> vertex_numbers =
      merged.first(static_cast<std::size_t>(std::min<int64_t>(vertices, static_cast<int64_t>(merged.size()))));
  for (const io::glue_pair_record& p : io::find_shared_node_glues(blocks, vertex_numbers, nodes.node_count)) {
    grid_gluing_record r{};
    // Axes 0, 1, 2 give a = 0, 2, 4, so the first face fills r[0] to r[5] and the second r[7] to
    // r[12]; r[6] and r[13] between them are left for the grid numbers.
    for (int axis = 0; axis < 3; ++axis) {
      const auto a = static_cast<std::size_t>(2 * axis);
      r[a] = p.first_low(axis);
      r[a + 1] = p.first_high(axis);
      r[7 + a] = p.second_low(axis);
      r[8 + a] = p.second_high(axis);
    }
    r[6] = p.first_block();
    r[13] = p.second_block();
    const std::array<int32_t, 3> axes = p.axes();
    std::copy(axes.begin(), axes.end(), r.begin() + 14);
    gluings.push_back(r);
  }
  return gluings;
}

// Codes 2, 4, 3 in the last three words give "   mapping i to  j, j to -i, k to  k".
std::string gluing_mapping_line(const grid_gluing_record& r) {
  return "   mapping i to " + std::string(code_text(r[14])) + ", j to " + std::string(code_text(r[15])) + ", k to " +
         std::string(code_text(r[16]));
}

void list_grid_gluings(run::run_context& rc, std::span<const grid_gluing_record> gluings) {
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  for (int32_t i = 1; i <= parts; ++i) {
    int32_t sequence = 0;
    for (const grid_gluing_record& r : gluings) {
      // A record that joins two different grids is listed twice, once under each, with a sequence
      // number of its own in each listing; one that joins a grid to itself is listed once.
      if (r[6] != i && r[13] != i) continue;
      // The heading waits for the first match, so a grid without gluings prints nothing.
      if (++sequence == 1) run::write_message(rc.io, " GRID " + run::format_integer(i, 6));
      run::write_message(rc.io, face_line(sequence, r[6], std::span<const int32_t>(r).subspan(0, 6)));
      run::write_message(rc.io, face_line(sequence, r[13], std::span<const int32_t>(r).subspan(7, 6)));
      run::write_message(rc.io, gluing_mapping_line(r));
    }
  }
}

}  // namespace hf::merge
