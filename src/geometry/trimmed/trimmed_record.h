// The trimmed surface record (trimmed_surface_block): what the trimmed NURBS
// and IGES surfaces and the bounded IGES planes append to
// ws_slot::surface_index, and what the projection onto them reads. The
// record is a point grid over the parameter rectangle, the extra vertices on
// the trimming boundary, the mask of the grid cells wholly inside the
// trimmed region, the triangles of the partly covered cells, two bucket
// tables and the boundary vertices of each trimming-curve piece.
//
//   WORD   CONTENT (reals unless marked)
//    1-2   N1, N2: grid points along the first and second grid direction
//    3-8   x low, x high, y low, y high, z low, z high of the vertices in
//          use, widened by 0.5 % of each extent
//    9-11  nx1, ny1, nz1: cells of bucket table 1 (grid points, masked quads)
//   12-14  nx2, ny2, nz2: cells of bucket table 2 (extra vertices)
//    15    E1, length of table 1's entry list   16  C2 = nx2 ny2 nz2
//    17    cell edge of table 1                 18  cell edge of table 2
//    19    longest diagonal of the masked cells (0 when none is masked)
//    20    longest triangle edge (-3.16e-18 without triangles)
//    21    NX, extra vertices                   22  NTRI, triangles
//    23    INTEGER: slot words before the first word of the piece lists
//   24-34  surface parameters 1-11 when the record was built (not read)
//   35-    x, y, z (NV = NP + NX each; point (i, j) at (j - 1) N1 + i, the
//          extra vertices at NP + 1 .. NV), the cell mask (NW words, cell
//          (i, j) at trimmed_cell_bit), the triangles (9 INTEGER words each:
//          vertices 1-3 as extra-vertex numbers, the next triangle around
//          each vertex 4-6, the neighbour across edges 12, 23, 31 in 7-9,
//          itself where none), the vertex heads (NX: each vertex's lowest
//          triangle, 0 when none), table 1's entries (E1) and cells (C1 + 2),
//          table 2's entries (NX) and cells (C2 + 2), then the piece lists
//          (a count m and m vertex numbers each, ended by a word 0).
//
// All coordinates are model coordinates. Every word but 23 is independent of
// where the record lies, so a stored record is appended verbatim and only
// word 23 is rewritten (relocate_trimmed_record).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::geometry::trimmed {

namespace trimmed_record_word {
inline constexpr int n1 = 1;
inline constexpr int n2 = 2;
inline constexpr int box = 3;
inline constexpr int cells1 = 9;
inline constexpr int cells2 = 12;
inline constexpr int entries1 = 15;
inline constexpr int cell_count2 = 16;
inline constexpr int edge1 = 17;
inline constexpr int edge2 = 18;
inline constexpr int longest_diagonal = 19;
inline constexpr int longest_triangle_edge = 20;
inline constexpr int extra_vertices = 21;
inline constexpr int triangles = 22;
inline constexpr int piece_list_position = 23;
inline constexpr int parameters = 24;
inline constexpr int arrays = 35;
}  // namespace trimmed_record_word

inline constexpr int trimmed_triangle_words = 9;

// The counts of a record and the record words (from 1) where its arrays
// start, as its header gives them.
struct trimmed_record_layout {
  int32_t n1 = 0, n2 = 0, nx = 0, ntri = 0;
  int64_t np = 0, nv = 0, nw = 0, e1 = 0, c1 = 0, c2 = 0;
  std::array<int32_t, 3> cells1{}, cells2{};
  int64_t x = 0, y = 0, z = 0, mask = 0, triangles = 0, heads = 0;
  int64_t entries1 = 0, table1 = 0, entries2 = 0, table2 = 0, pieces = 0;
  // Words up to the piece lists.
  int64_t fixed_length() const { return pieces - 1; }
};

// Reads the counts of the record `record` (its word 1 first) and places its
// arrays. False when a count is negative or too large, or the arrays up to
// the piece lists do not fit in the span.
[[nodiscard]] bool read_trimmed_record_layout(std::span<const int32_t> record, trimmed_record_layout& layout);

// What a record read back from the binary cache is, given the number of
// words stored for it.
enum class cached_record_kind : int32_t {
  untrimmed_grid = 0,  // the length of an untrimmed NURBS or IGES grid record
  trimmed = 1,         // a trimmed record whose counts give the stored length
  unusable = 2,        // neither: the surface is built afresh
};
[[nodiscard]] cached_record_kind classify_cached_record(std::span<const int32_t> record);

// Word 23 for the record appended after `start` words of the slot.
void relocate_trimmed_record(std::span<int32_t> record, int64_t start);

// A record read back from the binary cache: appended to
// ws_slot::surface_index (word 23 rewritten when it is trimmed) only when
// classify_cached_record finds it usable; start gets the slot's length
// before. An unusable record, or one the work space cannot take, appends
// nothing, and the caller builds the surface afresh.
[[nodiscard]] cached_record_kind append_cached_record(run::work_space& ws, std::span<const int32_t> record,
                                                      int64_t& start);

// The cell edge h of a box of extents dx, dy, dz such that the bucket grid
// (int(dx/h)+1)(int(dy/h)+1)(int(dz/h)+1) has at most about max_cells cells.
using trimmed_cell_sizer = std::function<float(int64_t max_cells, float dx, float dy, float dz)>;

// What a record is built from: the grid (N1 x N2 points), its cell mask, the
// extra vertices, the triangles with their rings and neighbours linked
// (9 words each) and the vertex heads, the piece lists (ending with 0) and
// the surface parameters 1-11.
struct trimmed_record_input {
  int32_t n1 = 0, n2 = 0;
  std::span<const float> x, y, z;
  std::span<const int32_t> cell_mask;
  std::span<const float> vx, vy, vz;
  std::span<const int32_t> triangles;
  std::span<const int32_t> vertex_heads;
  std::span<const int32_t> piece_lists;
  std::array<float, 11> parameters{};
};

enum class trimmed_record_status : int32_t {
  done = 0,
  bad_input = 1,   // counts that do not agree with the arrays, or a grid below 2 x 2
  no_room = 2,     // the work space could not take the record
};

// Builds the record: the box of the grid points of masked cells and of the
// extra vertices, both bucket tables, the longest masked diagonal and
// triangle edge, and the header; appends it to ws_slot::surface_index in one
// step (nothing is left behind on failure) and gives in start the length the
// slot had before.
[[nodiscard]] trimmed_record_status append_trimmed_record(run::work_space& ws, const trimmed_cell_sizer& sizer,
                                                          const trimmed_record_input& input, int64_t& start);

}  // namespace hf::geometry::trimmed
