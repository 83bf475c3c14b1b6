// Free edges and free faces of the merged mesh: the edges that belong to
// exactly one shown shell and the solid faces that no other face covers,
// compared by merged node numbers only; with the face expansion of solid
// elements that the interface picture uses.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "merge/merge_context.h"

namespace hf::merge {

// The display flags that decide whether a face is shown: word 5 of each
// material header (ws_slot::material_headers) and word 11 of each part range record
// (ws_slot::part_ranges). A material or part outside its table counts as hidden.
struct face_display_flags {
  std::span<const int32_t> material_headers;
  std::span<const int32_t> part_ranges;
  int32_t part_count = 0;
  // 1 when both the material and the part of the packed word are shown
  // (flags exactly 1); the flags multiplied otherwise.
  [[nodiscard]] int32_t mark(int32_t packed_word) const;
  // Both flags exactly 1.
  [[nodiscard]] bool is_shown(int32_t packed_word) const;
};

// What the searches read: the two face tables with their runs, the merged
// numbers (merged[n - 1] for node n) and the display flags.
struct free_boundary_input {
  std::span<const int32_t> face_table;            // 6 words a record
  std::span<const int32_t> quadratic_face_table;  // 10 words a record
  int32_t solid_face_count = 0;
  int32_t face_record_count = 0;
  int32_t quadratic_shell_offset = 0;
  int32_t quadratic_record_count = 0;
  std::span<const int32_t> merged;
  int32_t merged_limit = 0;  // merged numbers lie in 1..merged_limit
  face_display_flags flags;
};

// The free edges of the shown shells as pairs of merged numbers: first the
// four-node shells (table order, each node as first met, its edges in
// ascending order of the other end, each edge from its smaller end), then
// the eight-node shells, whose free side counts as two records (corner,
// mid-side) and (mid-side, corner). An edge shared by two or more shells is
// not free, whether or not those shells are shown. Each kind is swept with
// its own marks, so a node shared by both kinds is examined by both sweeps.
// Faces naming a node outside the tables are passed over.
[[nodiscard]] std::vector<int32_t> free_edge_pairs(const free_boundary_input& in);

// The record numbers (from 1, in table order) of the solid faces of shown
// material and part whose merged corners no other face with at least three
// distinct corners (solid face or four-node shell, shown or not) repeats in
// any order. Faces with fewer than three distinct corners, or naming a node
// outside the tables, are neither reported nor matched. Linear in the number
// of records for bounded node valence.
[[nodiscard]] std::vector<int32_t> free_face_records(const free_boundary_input& in);

// Sorts four integers in place, ascending.
void sort_four_integers(int32_t& a, int32_t& b, int32_t& c, int32_t& d);

// expand_hex_faces
//
// rows holds count solid elements of 8 corners, two 4-word rows each; on
// return it holds their 6 count faces, one row each (face order 1 4 3 2,
// 5 6 7 8, 2 3 7 6, 1 5 8 4, 1 2 6 5, 3 4 8 7 written from row 6e down to
// 6e-5), and count is 6 count. Refused (false, nothing changed) when rows
// cannot hold 24 count words.
[[nodiscard]] bool expand_hex_faces(std::span<int32_t> rows, int32_t& count);

// The searches over the merged model of the current merge phase, for the
// labels options fredges and fraces.
// find_free_edges: the free edges to ws_slot::picture_items (2 words an edge record) and
// their number; " warning - no free edges" when there is none.
void find_free_edges(merge_context& mc, int32_t& free_edge_count);
// find_free_faces: mode 0 counts the free faces; mode 1 stores them (4
// merged corners a face, in the face's own order) in ws_slot::picture_items, which the
// caller has grown, reusing what the preceding mode-0 call found.
void find_free_faces(merge_context& mc, int mode, int32_t& free_face_count);

// The search input of the merged model as the work space holds it now
// (valid until the next call that may move arrays).
[[nodiscard]] free_boundary_input merged_free_boundary_input(merge_context& mc);

}  // namespace hf::merge
