// Node numbering and output: gives the nodes of a finished part their numbers
// in the run's global node sequence and writes them, four words a node,
// through the point buffer to the global point file (unit 7). Also the two
// block-structured numberings of the grid output formats, which write every
// node of each block and keep the block's bounds as a saved comment, and the
// vertex node records that the merge-phase pictures label.
//
// point_record: 4 words a node in the point buffer.
//   WORD                 CONTENT
//   state word 4 (1-3)   x of the node (real, ws_slot::part_x)
//   state word 5 (1-3)   y (real, ws_slot::part_y)
//   state word 6 (1-3)   z (real, ws_slot::part_z)
//   4                    boundary-condition code (ws_slot::part_boundary), unchanged
//
// vertex_node_record: 5 words from word 2 of ws_slot::part_node_records (word 1 the count R);
// record r at words 5r - 3 .. 5r + 1: part number, reduced i, j, k, the
// node's global number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int vertex_node_record_words = 5;
inline constexpr int32_t block_bounds_comment_kind = 1;
inline constexpr int block_bounds_comment_length = 80;

// Where the block-structured numberings keep their block bounds: the run's
// block_comment_number (raised once per block) and the run's saved-comment
// store. An unset save_comment keeps no text; the number is still raised.
struct block_comment_services {
    int32_t* block_comment_number = nullptr;
    std::function<void(int32_t kind, int32_t number, std::string_view text)> save_comment;
};

// One numbering of a part's nodes: the node arrays, where the buffered points
// widen the part's extents, and the words read once when it starts. The
// views stay valid while the numbering runs (it grows no array).
struct point_numbering {
    run::run_context& rc;
    part_node_arrays nodes;
    int32_t part_number = 0;                   // state word 16
    std::array<int32_t, 3> axis_words{1, 2, 3};  // state words 4-6, as word positions 1-3
};

// Reads the part number and the axis words. Axis words that are not a
// permutation of 1, 2, 3 are taken as 1, 2, 3.
[[nodiscard]] point_numbering start_point_numbering(run::run_context& rc, const part_node_arrays& nodes);

// Appends full node (i, j, k): raises the buffer count and the global node
// count, stores the new number in the node's slot-4 word and fills the
// node's point record; a 128th point writes the buffer to unit 7. Returns 0,
// or the I/O status of a failed write (reported; the run has ended). A node
// outside the part's arrays is refused with point_node_outside_part.
inline constexpr int point_node_outside_part = 20201;
[[nodiscard]] int append_part_node(point_numbering& pn, int32_t i, int32_t j, int32_t k);

// The same for a node whose words the caller holds: the coordinate words and
// boundary code go to the point record, and status gets the new number.
[[nodiscard]] int append_node_words(point_numbering& pn, const std::array<int32_t, 3>& xyz, int32_t boundary,
                                    int32_t& status);

// Appends finished point records (words_per_buffered_point words each, the
// coordinates already in their axis-word positions) in order, as
// append_node_words would one by one: each raises the buffer count and the
// global node count, and a buffer filled is written to unit 7. appended gets
// the records taken, the one whose write failed included. Returns 0 or the
// status of the failed write.
[[nodiscard]] int append_point_records(point_numbering& pn, std::span<const int32_t> records,
                                       std::size_t& appended);

// The box numbering of rule 0 (see number_box_nodes) over node arrays that
// hold the whole part, for bounds inside the part: i outermost, k fastest,
// the quadratic centres counted from centre_origin. The box is taken a slab
// of i planes at a time, and the work of each slab is split by j rows over
// the run's worker threads; the numbers, point records and flag are those of
// the plain sweep for any thread count, and after a failed write only the
// nodes up to the one whose write failed are numbered.
[[nodiscard]] int number_box_nodes_by_slabs(point_numbering& pn, const region_bound_block& bounds,
                                            const std::array<int32_t, 3>& centre_origin, int32_t element_order,
                                            int32_t& missing_coordinate_flag);

// The 80-character text of a block_bounds_comment: ten blanks, then i1, i2,
// j1, j2, k1, k2 right-aligned in ten columns each, blanks to 80.
[[nodiscard]] std::string format_block_bounds_comment(int32_t i1, int32_t i2, int32_t j1, int32_t j2, int32_t k1,
                                                      int32_t k2);

// One block per live sub-block of the reduced index space (k outermost, i
// innermost): every node of the closed box is appended, whatever its status,
// and the block's bounds saved as a comment. Sub-blocks with a bound below 1
// or inside a deleted region (list 4) are passed over. Returns 0 or the
// status of a failed write.
[[nodiscard]] int number_nodes_by_sub_block(point_numbering& pn, region_list_context lists,
                                            const block_comment_services& comments);

// The whole part as one block: every node in i-fastest order, one comment.
[[nodiscard]] int number_nodes_as_one_block(point_numbering& pn, const block_comment_services& comments);

// Appends one vertex_node_record per numbered node at a reduced position
// (reduced i outermost, k fastest) into the room that the part start left in
// ws_slot::part_node_records, and raises word 1 by the records written. A node numbered
// 100000000 or below 1 gets no record; a record that would pass the slot's
// length is not written (the rest of the part's records are dropped too).
void record_part_vertex_nodes(run::work_space& ws, std::span<const int32_t> node_words, int32_t ni, int32_t nj,
                              int32_t nk, const part_index_space& space, int32_t part);

}  // namespace hf::part
