// CFX4 grid writer: turns the model's super blocks, their glue and patch
// records and the block vertices into the lines of a CFX4 grid file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "io/cfd/joining/block_layout.h"
#include "io/cfd/joining/shared_node_glue.h"
#include "io/cfd/joining/unjoined_contacts.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "run/command_io.h"

namespace hf::io {

// What the writer reads. Blocks are the super blocks 1..NB; a block whose
// record is missing is nothing. The patch records are those of the super
// blocks, in file order. The coordinates hold every block vertex, blocks in
// order, i fastest; the writer makes glued faces coincide in them.
struct cfx4_grid_input {
  std::span<const std::optional<block_size>> blocks;
  std::span<const patch_record> patch_records;
  std::span<float> x, y, z;
  std::span<const int32_t> merged_numbers;  // merged node number of every vertex (1..merged_count)
  int32_t merged_count = 0;
  // Nodes were merged: glues come from the shared merged nodes, otherwise
  // from the pairs of glue records.
  bool nodes_merged = false;
  // Named on the line after " creating CFX4 output file" when not empty.
  std::string_view file_name{};
  // The user part of every block (block b at b - 1), for the warnings of
  // blocks left unjoined; a block past it is named as its own part.
  std::span<const int32_t> block_parts{};
  // For the causes those warnings name: the blocks made by cylinder parts
  // (ascending), and each vertex's coordinates as the model holds them
  // before a merge gives it its node's (empty: those given above).
  std::span<const int32_t> cylinder_blocks{};
  held_point_lookup held_point{};
  // The layout of the blocks when the caller has made it (of the same
  // blocks, every one with its record); none: the writer makes it.
  const block_layout* layout = nullptr;
  // The resolution of the file's coordinates at the farthest point of the
  // model moved to the origin (block_origins), when the caller has it; none:
  // the writer takes it from the coordinates given, once.
  std::optional<double> centred_resolution{};
};

enum class cfx4_write_status : int32_t {
  written,
  bad_grid_count,  // a block record is missing or its vertices are not there (reported)
  write_failed,    // a line could not be written (io_status holds why)
};

// Where the file goes, each call giving an I/O status (0 when written):
// put_line takes one line without its end; put_text, when set, takes many
// whole lines at once, each ended by '\n' (the vertex lines, formatted by
// `threads` workers into large buffers). Without it every line goes through
// put_line. The file is the same bytes for any count of workers.
struct cfx4_grid_sink {
  std::function<int(std::string_view)> put_line;
  std::function<int(std::string_view)> put_text;
  int32_t threads = 1;
};

// Writes the file through the sink, stopping at the first call that fails.
// Shows " creating CFX4 output file" and the input's file name, then warns,
// once for each pair of parts, of blocks that the file holds unjoined where
// they meet: after a merge, merged nodes that no glue joins; without one,
// two recorded sides of a face that no glue can take (cells that differ,
// points of a face that coincide as written).
[[nodiscard]] cfx4_write_status write_cfx4_grid_file(run::command_io& io, const cfx4_grid_input& input,
                                                     const cfx4_grid_sink& sink, int& io_status);
// The same, every line through put_line.
[[nodiscard]] cfx4_write_status write_cfx4_grid_file(run::command_io& io, const cfx4_grid_input& input,
                                                     const std::function<int(std::string_view)>& put_line,
                                                     int& io_status);

}  // namespace hf::io
