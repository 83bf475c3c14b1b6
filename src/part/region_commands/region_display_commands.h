// Display-region commands of the block loop: rg, arg, rrg and their
// progression forms choose the faces and edges of the part's index space that
// its picture shows; darg shows the whole part, darged every edge and no face.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "part/part_loop/part_loop.h"

namespace hf::part {

// What a display-region command does with the flags.
enum class region_display_operation : int32_t {
  show_all = 1,       // darg
  show_only = 2,      // rg, rgi
  show_also = 3,      // arg, argi
  hide = 4,           // rrg, rrgi
  edges_only = 6,     // darged
};

// The display flags of the part's index space, in ws_slot::index_attributes
// after the eight attribute sections: the face table of six columns and the
// line table of nine columns (their word counts in attribute_section_words).
// Columns 1-3 of the face table hide faces (bit 1: hidden) normal to i, j and
// k; columns 1-3 of the line table show edges (bit 1: shown) along i, j, k.
// Bits, with NI, NJ, NK the reduced counts, cells from 1:
//   face normal to i at position p over (j, k)  ((p-1)(NK-1) + k-1)(NJ-1) + j-1
//   face normal to j at position p over (i, k)  ((p-1)(NK-1) + k-1)(NI-1) + i-1
//   face normal to k at position p over (i, j)  ((p-1)(NJ-1) + j-1)(NI-1) + i-1
//   edge along i over cell i at (j, k)          ((i-1) NK + k-1) NJ + j-1
//   edge along j over cell j at (i, k)          ((j-1) NK + k-1) NI + i-1
//   edge along k over cell k at (i, j)          ((k-1) NJ + j-1) NI + i-1
struct region_display_flags {
  std::span<int32_t> faces;  // three columns of face_column_words
  std::span<int32_t> edges;  // three columns of edge_column_words
  int32_t face_column_words = 0;
  int32_t edge_column_words = 0;
  std::array<int32_t, 3> counts{};  // NI, NJ, NK
};

// The flags of the current part; empty spans when the part has no room for them.
region_display_flags part_region_display_flags(run::work_space& ws, const part_phase_state& st);

// Writes the flags of every region of ws region list 14 (reduced bounds): a
// block writes its cells' six faces, a face its cells in its face column, an
// edge its segments in its edge column; a single node writes nothing. The
// value is 0 for blocks and faces and 1 for edges, the opposite when hiding.
void apply_region_display(region_list_context lists, const region_display_flags& flags,
                          region_display_operation operation);

}  // namespace hf::part

namespace hf::part::block_commands {

// darg  darged  rg region  arg region  rrg region  (rgi, argi, rrgi: a progression)
//
// rg hides every face and edge first; rg, arg and rrg keep their regions in
// region list 14 (the latest command's only). A failed read ends the command
// with the flags as rg's reset left them.
part_command_answer region_display_command(part_loop_context& ctx, const std::string& keyword, int32_t argument);

}  // namespace hf::part::block_commands
