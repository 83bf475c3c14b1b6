// The node-to-face index of the merge phase: for every node, the faces of two
// face tables that use it, laid out as a bucket table (a start position a
// node and one list of face numbers), so that the free-edge search visits
// only the shells around one node at a time.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::merge {

// start holds N + 2 words, entries the face numbers, both from 1 in the
// comments: node v's faces are entries(start(v)) .. entries(start(v+1) - 1)
// for v = 1 .. N, and start(N + 1) is the number of entries plus one. A face
// number is the face's number within its own table.
struct node_face_index {
  std::vector<int32_t> start;
  std::vector<int32_t> entries;

  // The faces of node v (1..N); empty for a node outside the index.
  std::span<const int32_t> faces_of(int32_t v) const;
  int32_t node_count() const { return start.size() < 2 ? 0 : static_cast<int32_t>(start.size()) - 2; }
};

// One table of faces for the index: count records of record_words words
// whose node words are at the given positions (from 0) of each record.
struct indexed_face_table {
  std::span<const int32_t> records;
  int32_t count = 0;
  int record_words = 6;
  std::array<int, 4> node_words{0, 1, 2, 3};
};

// build_node_face_index
//
// Indexes the faces of table 1 (6-word records, nodes in words 1-4) and then
// those of table 2 (10-word records, nodes in words 1, 3, 5, 7) under their
// mapped nodes map(node) (map[n - 1] for node n): a face enters p1 unless
// p1 = p4, p2 unless p2 = p1, p3 unless p3 = p2 and p4 unless p4 = p3, so a
// repeated corner is entered once. A face naming a node outside the map, or
// one whose mapped node lies outside 1..node_count, is left out of the index
// (and of nothing else). Within a node, faces stand in table order, table 1
// first. Two passes over the faces, linear in their number.
[[nodiscard]] node_face_index build_node_face_index(const indexed_face_table& table_1,
                                                    const indexed_face_table& table_2,
                                                    std::span<const int32_t> map, int32_t node_count);

// The six-word and ten-word face tables of the merge phase as index inputs.
[[nodiscard]] indexed_face_table linear_faces(std::span<const int32_t> records, int32_t count);
[[nodiscard]] indexed_face_table quadratic_faces(std::span<const int32_t> records, int32_t count);

// The mapped corners of a face, or false when a corner lies outside the map
// or outside 1..node_count.
[[nodiscard]] bool mapped_face_corners(const indexed_face_table& table, int32_t face, std::span<const int32_t> map,
                                       int32_t node_count, std::array<int32_t, 4>& corners);

}  // namespace hf::merge
