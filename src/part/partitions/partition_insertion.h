// Partition insertion ("insprt"): adds a reduced index to one direction of
// the current part after it has been laid out, either inside an interval
// (the node count stays) or at an end of the space or beside a null
// partition (the direction gains the inserted nodes). The stored regions
// follow the new numbering, and every vertex of the new partition gets a
// set-position record from the current node positions, so that the next
// lay-out of the node arrays places it where the mesh had it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/command_io.h"

namespace hf::part {

// Fields of the set-position record of a new vertex in region list 5.
inline constexpr int new_vertex_record_fields = 26;

enum class insertion_status : int32_t {
    inserted = 0,
    not_inserted = 1,  // refused (reported), cut short or skipped while a preview checkpoint is set
};

// What the insertion reads and changes besides the index space and lists.
struct partition_insertion_context {
    region_list_context lists;
    run::command_io& io;
    int32_t element_order = 1;  // 1 linear, 2 quadratic: the node count typed is multiplied by it
    // n_I, n_J, n_K of the node arrays (n_K 1 in a plate or disk part); the
    // direction that grows gains the inserted nodes.
    std::array<int32_t, 3>& full_counts;
    // The most nodes a part may have; an insertion that would grow the part
    // beyond it is refused. 0: no limit.
    int64_t node_limit = 0;
};

// insprt  sign  type  index  nodes
//
// The three-dimensional form: types 1 to 6 (i, j, k before and after). On
// success code is 1, 2, 3 when the i, j or k space grew and 4, 5, 6 when an
// interval was re-divided. A refusal leaves maps, lists, counts and node
// arrays as they were. The region store and history may move.
[[nodiscard]] insertion_status insert_partition(partition_insertion_context& ctx, int32_t& code);

// The plate and disk form: types 1 to 4 (i, j before and after), codes 1,
// 2 (growth) and 4, 5 (re-division); the k fields of the vertex records are 1.
[[nodiscard]] insertion_status insert_partition_2d(partition_insertion_context& ctx, int32_t& code);

// The status codes under which a coordinate is known besides -12..-1: x
// -14, -16, -18; y -15, -16, -19; z -17, -18, -19.
[[nodiscard]] std::array<int32_t, 3> partial_vertex_codes(int coordinate);

// One coordinate of the node at reduced (r_i, r_j, r_k) from the nearest
// usable nodes before and after it along every direction of the part but
// `direction` (1 i, 2 j, 3 k), averaged over those directions; a node is
// usable when its status is -12..-1 or one of codes. Empty when a side has no
// usable node, a search meets a null partition, or an index leaves the arrays.
[[nodiscard]] std::optional<float> interpolate_new_vertex_coordinate(const part_index_space& space,
                                                                     const part_node_arrays& nodes,
                                                                     const real_words& coordinate,
                                                                     std::array<int32_t, 3> reduced, int direction,
                                                                     const std::array<int32_t, 3>& codes);

// The plate and disk form: the one direction scanned (1 along j, 2 along i)
// with k = 1.
[[nodiscard]] std::optional<float> interpolate_partition_vertex_2d(const part_index_space& space,
                                                                   const part_node_arrays& nodes,
                                                                   const real_words& coordinate, int32_t r_i,
                                                                   int32_t r_j, int scan_direction,
                                                                   const std::array<int32_t, 3>& codes);

}  // namespace hf::part
