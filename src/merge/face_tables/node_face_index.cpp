// Node-to-face index: counts each face under its distinct corners, turns the
// counts into start positions by running sums and places the face numbers.
#include "merge/face_tables/node_face_index.h"

#include <array>

namespace hf::merge {
namespace {

// Calls visit(node) for the corners a face enters: each corner that differs
// from the one before it in cyclic order.
template <typename Visit>
void for_each_entered_corner(const std::array<int32_t, 4>& p, Visit&& visit) {
  if (p[0] != p[3]) visit(p[0]);
  if (p[1] != p[0]) visit(p[1]);
  if (p[2] != p[1]) visit(p[2]);
  if (p[3] != p[2]) visit(p[3]);
}

// Calls visit(face number, mapped corners) for every face of the table that
// the index takes.
template <typename Visit>
void for_each_indexed_face(const indexed_face_table& table, std::span<const int32_t> map, int32_t node_count,
                           Visit&& visit) {
  std::array<int32_t, 4> corners{};
  for (int32_t f = 1; f <= table.count; ++f) {
    if (mapped_face_corners(table, f, map, node_count, corners)) visit(f, corners);
  }
}

}  // namespace

std::span<const int32_t> node_face_index::faces_of(int32_t v) const {
  if (v < 1 || v > node_count()) return {};
  const auto first = static_cast<std::size_t>(start[static_cast<std::size_t>(v - 1)] - 1);
  const auto end = static_cast<std::size_t>(start[static_cast<std::size_t>(v)] - 1);
  return std::span<const int32_t>(entries).subspan(first, end - first);
}

indexed_face_table linear_faces(std::span<const int32_t> records, int32_t count) {
  return {records, count, 6, {0, 1, 2, 3}};
}

indexed_face_table quadratic_faces(std::span<const int32_t> records, int32_t count) {
  return {records, count, 10, {0, 2, 4, 6}};
}

bool mapped_face_corners(const indexed_face_table& table, int32_t face, std::span<const int32_t> map,
                         int32_t node_count, std::array<int32_t, 4>& corners) {
  const int64_t base = int64_t{face - 1} * table.record_words;
  if (face < 1 || base + table.record_words > static_cast<int64_t>(table.records.size())) return false;
  for (int c = 0; c < 4; ++c) {
    const int32_t node = table.records[static_cast<std::size_t>(base + table.node_words[static_cast<std::size_t>(c)])];
    if (node < 1 || node > static_cast<int64_t>(map.size())) return false;
    const int32_t mapped = map[static_cast<std::size_t>(node - 1)];
    if (mapped < 1 || mapped > node_count) return false;
    corners[static_cast<std::size_t>(c)] = mapped;
  }
  return true;
}

node_face_index build_node_face_index(const indexed_face_table& table_1, const indexed_face_table& table_2,
                                      std::span<const int32_t> map, int32_t node_count) {
  node_face_index index;
  if (node_count < 0) node_count = 0;
  // start(v) at start[v - 1]; counts go two beyond the node, at start(v + 2).
  index.start.assign(static_cast<std::size_t>(node_count) + 2, 0);
  index.start[0] = 1;
  index.start[1] = 1;
  const auto count_face = [&](int32_t, const std::array<int32_t, 4>& p) {
    for_each_entered_corner(p, [&](int32_t v) { ++index.start[static_cast<std::size_t>(v) + 1]; });
  };
  for_each_indexed_face(table_1, map, node_count, count_face);
  for_each_indexed_face(table_2, map, node_count, count_face);
  for (std::size_t k = 2; k < index.start.size(); ++k) index.start[k] += index.start[k - 1];
  index.entries.assign(static_cast<std::size_t>(index.start.back() - 1), 0);
  // Placing raises start(v + 1) from the first entry of v to the first of v + 1.
  const auto place_face = [&](int32_t f, const std::array<int32_t, 4>& p) {
    for_each_entered_corner(p, [&](int32_t v) {
      int32_t& next = index.start[static_cast<std::size_t>(v)];
      index.entries[static_cast<std::size_t>(next - 1)] = f;
      ++next;
    });
  };
  for_each_indexed_face(table_1, map, node_count, place_face);
  for_each_indexed_face(table_2, map, node_count, place_face);
  return index;
}

}  // namespace hf::merge
