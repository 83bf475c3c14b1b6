// Element locators: the node coordinates of the k-th live element of a kind,
// counting only the live records of its scratch list in list order. Each
// returns status 0 with the points (x, y, z of each node, node-major) or 1
// when there is no such element; the point array is written only on success.
// A record naming a node outside the node table, or a failed read (reported
// by its unit), also gives 1.
#pragma once

#include <array>
#include <cstdint>

#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "run/run_context.h"

namespace hf::merge {

inline constexpr int max_located_element_nodes = 20;
// element_node_coordinates: x, y, z of up to 20 nodes.
using element_node_points = std::array<float, 3 * max_located_element_nodes>;

// Status of the locators.
inline constexpr int element_found = 0;
inline constexpr int element_not_found = 1;

// Beam k of 1..beam_count, read through the beam record reader part by part:
// each part 1..P (state word 16) reads as many records of material above 0
// as its beam range (merge_part_table words 3-4) counts, passing over the
// others; a beam counts when its material and node 1 are above 0. Nodes 1
// and 2. An unset reader finds no beam.
[[nodiscard]] int beam_node_coordinates(run::run_context& rc, const beam_record_reader& beams,
                                        const node_table_view& nodes, int32_t k, element_node_points& points);
// Four-node shell k of 1..shell_count (unit 8, material above 0). Nodes 1-4.
[[nodiscard]] int shell_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                                         element_node_points& points);
// Brick k of 1..brick_count (unit 9, material above 0 and all eight nodes
// above 0). Nodes 1-8.
[[nodiscard]] int brick_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                                         element_node_points& points);
// Twenty-node brick k of 1..quadratic_brick_count (unit 16, material above
// 0). Nodes 1-20.
[[nodiscard]] int quadratic_brick_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                                                   element_node_points& points);
// Eight-node shell k of 1..quadratic_shell_count (unit 14, material above
// 0). Nodes 1-8.
[[nodiscard]] int quadratic_shell_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                                                   element_node_points& points);

}  // namespace hf::merge
