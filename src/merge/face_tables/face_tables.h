// Face tables of the merged model: the four-node face table (ws_slot::merge_face_table) and the
// eight-node face table (ws_slot::merge_quadratic_face_table) that the pictures, the free-face search and
// the model checks read instead of the element files, with the counts that
// tell their runs apart. The builders live in linear_face_table.cpp and
// quadratic_face_table.cpp; the displayed-node marks and the spring pairing,
// which read these tables and counts, in displayed_nodes.h and spring_pairs.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "run/run_context.h"

namespace hf::merge {

// Work-space slots of the face tables and of the faces that element
// deletions left exposed (written by the deletion bookkeeping).

inline constexpr int face_record_words = 6;
inline constexpr int quadratic_face_record_words = 10;

// merge_face_table record, 6 words.
//   WORD  CONTENT
//   1-4   corner nodes (global numbering)
//    5    packed: bits 0-11 material, 12-23 part, 24-26 face code, bit 26+t
//         the value of edge t (t = 1..4, from corner t to corner t+1)
//    6    ordinal of the element within its kind (bricks, shells, beams each
//         counted from 1 over all parts in part order)
// Runs: 1..solid_face_count brick faces then exposed faces, up to
// face_record_count four-node shells, up to line_record_count beams, whose
// corners are (node 1, node 2, node 2, node 1).
//
// merge_quadratic_face_table record, 10 words.
//   WORD  CONTENT
//   1-8   corner, mid-side, corner, mid-side, ... around the face
//    9    packed as word 5 above, face code and edge values 0
//   10    ordinal of the element within its kind
// Runs: 1..quadratic_shell_offset twenty-node brick faces then exposed faces,
// up to quadratic_record_count eight-node shells; a third run of three-node
// lines up to quadratic_line_count is always empty.
inline constexpr int32_t packed_material_mask = 0xFFF;  // bits 0-11
inline constexpr int32_t packed_part_shift = 12;        // bits 12-23
inline constexpr int32_t packed_face_code_shift = 24;   // bits 24-26
inline constexpr int32_t packed_edge_shift = 26;        // edge t in bit 26 + t

// Word 5 (word 9) of a record from its fields; material and part are cut to
// their 12 bits, the code to its 3 bits and each edge value to its one bit,
// so that no field spills into another.
int32_t pack_face_word(int32_t material, int32_t part, int32_t face_code, const std::array<int32_t, 4>& edges);
inline int32_t packed_material(int32_t word) { return word & packed_material_mask; }
inline int32_t packed_part(int32_t word) { return (word >> packed_part_shift) & packed_material_mask; }

// Reads the beam records of the model (scratch unit 15): nodes in integers
// 1-3, material in integer 4. read_next fills the four words and returns true,
// or returns false when no record is left. Unset: the model is taken to have
// no beam records.
struct beam_record_reader {
  std::function<void()> rewind;
  std::function<bool(std::array<int32_t, 4>& first_words)> read_next;
};

// The face tables and their counts; owned by the merge phase for the run.
struct merge_face_tables {
  int32_t solid_face_count = 0;   // also state word 15 after a build
  int32_t face_record_count = 0;
  int32_t line_record_count = 0;
  int32_t quadratic_shell_offset = 0;
  int32_t quadratic_record_count = 0;
  int32_t quadratic_line_count = 0;  // the third quadratic count: equal to quadratic_record_count
  beam_record_reader beams;          // unset: see commands/run_hooks.cpp
};

// What the builders report. A failed read of a scratch file has been
// reported by its unit and has ended the run; when the work space cannot hold
// a table the work space has reported it. On failure the counts describe the
// records stored so far, and no word beyond a table has been written.
enum class face_table_status : int { built = 0, read_failed = 1, work_space_full = 2 };

// face_record_fields: the values append_face_record packs, shared with the
// beam generator of the merge phase.
struct face_record_fields {
  int32_t part = 0;
  int32_t material = 0;
  std::array<int32_t, 4> corners{};
  int32_t ordinal = 0;
};

// Writes record count + 1 of table (6 words a record) from the fields, the
// face code and the four edge values, and raises count. Refused (false,
// nothing written) when the table cannot hold the record.
[[nodiscard]] bool append_face_record(std::span<int32_t> table, int32_t& count, const face_record_fields& fields,
                                      int32_t face_code, const std::array<int32_t, 4>& edges);

// Appends a beam record (corners node 1, node 2, node 2, node 1 from the
// first two corners of the fields, code 0, edges 0) at line_record_count + 1,
// lengthening ws_slot::merge_face_table as needed; the beam generator's entry.
[[nodiscard]] face_table_status append_beam_face(run::run_context& rc, merge_face_tables& faces,
                                                 const face_record_fields& fields);

// build_merge_face_table
//
// Fills ws_slot::merge_face_table from the brick (unit 9), four-node shell (unit 8) and beam
// records of parts 1..P (P = state word 16) within their part ranges
// (merge_part_table words 7-8, 5-6, 3-4), with the exposed faces of ws_slot::exposed_faces
// after the brick faces. Faces that two bricks of one part and material share
// are removed. Sets the three counts and state word 15; ws_slot::merge_face_table is lengthened
// as the records need and left at 6 words a record. node_count is N; node
// coordinates are read from the node table (ws_slot::global_nodes, x, y, z blocks of N).
// Time and memory are linear in the model.
[[nodiscard]] face_table_status build_merge_face_table(run::run_context& rc, merge_face_tables& faces,
                                                       int32_t node_count);

// remove_shared_solid_faces
//
// Removes, by setting corner 1 to 0, every pair of records among the first
// solid_face_count of table that share corner 1, corner 3, material and part,
// pairing them in table order (a third equal record keeps its place). Records
// whose corner 1 lies outside 1..node_count are not compared. Returns the
// number of records removed. Linear for bounded node valence. With more than
// one thread, the skin of a large block (few faces beside the nodes) is
// paired on the workers, with the same pairs.
int32_t remove_shared_solid_faces(std::span<int32_t> table, int32_t solid_face_count, int32_t node_count,
                                  int32_t thread_count = 1);

// build_merge_quadratic_face_table
//
// Fills ws_slot::merge_quadratic_face_table from the twenty-node bricks (unit 16, part range words 28-29),
// removing faces that two bricks of one part and material share, then the
// exposed faces of ws_slot::exposed_quadratic_faces, then the eight-node shells (unit 14, words
// 30-31). Sets quadratic_shell_offset, quadratic_record_count and
// quadratic_line_count. ws_slot::merge_quadratic_face_table is lengthened when it cannot hold the records.
[[nodiscard]] face_table_status build_merge_quadratic_face_table(run::run_context& rc, merge_face_tables& faces,
                                                                 int32_t node_count);

// 1 or 2: the column of the twenty-node face table the brick takes its faces
// from (2 when the mid-side node sums show the brick inside out). x, y, z hold
// node n at index n - 1; a node outside them counts as the origin.
int32_t twenty_node_orientation(std::span<const int32_t> brick_record, std::span<const float> x,
                                std::span<const float> y, std::span<const float> z);

// The comparison key of an eight-node face record: (the smallest corner, the
// smaller of its two neighbouring corners, the opposite corner, the larger
// neighbour, material, part). Two faces on the same four corners have the same
// first four keys whatever their direction and starting corner.
std::array<int32_t, 6> quadratic_face_key(std::span<const int32_t> face_record);

}  // namespace hf::merge
