// Node set store: ordered lists of node numbers kept under 8-character names
// in three work-space arrays, with the list operations every subsystem uses
// on them (find by name, walk with a cursor, insert, append, remove, clear,
// move and concatenate chains, mark and filter by packed bit arrays).
//
// The store does not know what a node number means; callers decide which
// numbering they keep. Cells are recycled through the free list (set 1), so
// clearing and refilling a set does not grow the cell array.
//
// Layout:
//   ws_slot::node_set_headers  node_set_header, 4 words a set; set k owns words 4k-3 .. 4k
//     WORD  CONTENT
//      1    name characters 1-4 (character 1 in the lowest byte)
//      2    name characters 5-8
//      3    first cell, negative when the set is empty
//      4    cursor: the cell next_node_in_set returns next, negative at the end
//     Set 1 is the free list: only its first-cell word is used.
//   ws_slot::node_set_cells  node_set_cell, 2 words a cell: node, next (negative ends a
//     chain). A cell pointer is the 0-based word offset of the cell in the
//     slot: 0, 2, 4, ...
//   ws_slot::node_set_descriptions  node_set_description, 22 words a record: name in words 1-2,
//     an 80-character text in words 3-22, four characters a word.
//
// node_set_count is the number of header records (set 1 included); it is the
// length of ws_slot::node_set_headers divided by 4, so it cannot disagree with the headers.
//
// Set numbers outside 2 to node_set_count (1 to node_set_count for the
// free-list-aware operations) are refused: nothing changes. Chains are walked
// at most as many steps as there are cells, so a damaged chain cannot make a
// walk run forever. Operations that take a cell may grow ws_slot::node_set_cells and move
// work-space arrays; they return false when the work space is exhausted (the
// work space has reported it).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/work_space/work_space.h"

namespace hf::merge {

inline constexpr int node_set_header_words = 4;
inline constexpr int node_set_cell_words = 2;
inline constexpr int node_set_description_words = 22;
inline constexpr int node_set_name_length = 8;
inline constexpr int node_set_description_length = 80;
inline constexpr int32_t free_list_set = 1;
// The name a deleted set keeps (blank-padded to 8).
inline constexpr std::string_view deleted_node_set_name = " deleted";

// The number of header records, set 1 included.
[[nodiscard]] int32_t node_set_count(const run::work_space& ws);

// The 8-character name of set k (blank-padded as stored; "" for a bad k).
[[nodiscard]] std::string node_set_name(const run::work_space& ws, int32_t set);

// The first 8 characters of text, blank-padded: the form a name is kept in.
[[nodiscard]] std::string node_set_name_of(std::string_view text);

// Searches sets 2 to node_set_count in order for the name (its first 8
// characters, blank-padded, compared exactly: case and blanks count). A new
// name adds a set with header (name, -1, -1). set and first_cell receive the
// set's number and first cell. False only when the work space is exhausted.
[[nodiscard]] bool find_or_add_node_set(run::work_space& ws, std::string_view name, int32_t& set,
                                        int32_t& first_cell);

// The number of the first set from 2 on with the name; 0 when none. Creates
// nothing.
[[nodiscard]] int32_t find_node_set(const run::work_space& ws, std::string_view name);

// cursor := first cell.
void rewind_node_set(run::work_space& ws, int32_t set);

// Delivers the node at the cursor and advances the cursor: true. At the end
// of the walk (negative cursor): false, node unchanged.
[[nodiscard]] bool next_node_in_set(run::work_space& ws, int32_t set, int32_t& node);

// Appends a cell after the last cell, found from the cursor (a negative
// cursor means the set is empty); the cursor then points at the new cell.
// Callers rewind a set before the first append after it was cleared, created
// or walked to its end.
[[nodiscard]] bool append_node_to_set(run::work_space& ws, int32_t set, int32_t node);

// Appends after the last cell found from the first cell; the cursor is not
// touched.
[[nodiscard]] bool add_node_at_end(run::work_space& ws, int32_t set, int32_t node);
// The node becomes the first of the set.
[[nodiscard]] bool add_node_at_front(run::work_space& ws, int32_t set, int32_t node);

// Walks `position` cells from the first (0: to the last cell, or fewer when
// the set is shorter) and puts the node after the cell reached (after 1) or
// before it (after 0). The cursor is not touched.
[[nodiscard]] bool insert_node_in_set(run::work_space& ws, int32_t set, int32_t position, int32_t after,
                                      int32_t node);

// Unlinks the first cell holding the node and puts it at the head of the free
// list; a node not in the set changes nothing. A cursor on the removed cell
// moves on to the cell after it.
void remove_node_from_set(run::work_space& ws, int32_t set, int32_t node);

// Splices the whole chain onto the head of the free list; first cell = -1.
// The cursor is not touched.
void clear_node_set(run::work_space& ws, int32_t set);

// target's first cell := source's; source's first cell := -1. The target's
// old chain is not freed: callers clear the target first.
void move_node_set_cells(run::work_space& ws, int32_t target, int32_t source);

// Links the source chain after the target's last cell (or makes it the
// target's chain when the target is empty); source's first cell := -1.
void concatenate_node_sets(run::work_space& ws, int32_t target, int32_t source);

[[nodiscard]] int32_t count_nodes_in_set(const run::work_space& ws, int32_t set);

// Sets (flag 1) or clears (flag 0) bit n-1 of `bits` for every node n of the
// set, in order; nodes outside the array (n < 1 or beyond its bits) are
// passed over. Rewinds the set; the cursor ends negative.
void for_each_node_in_set(run::work_space& ws, std::span<int32_t> bits, int32_t set, int32_t flag);

// Keeps the cells whose node n has bit n-1 of `bits` equal to flag (0 or 1),
// in order, and returns the others one by one to the head of the free list. A
// node outside the array reads as bit 0. The cursor is not touched, except
// that a cursor on a removed cell moves on to the next kept cell.
void filter_node_set(run::work_space& ws, int32_t set, std::span<const int32_t> bits, int32_t flag);

// filter_node_set with flag 1 and the node active bits (ws_slot::node_active_bits) on every
// set from 2 on: nodes that no longer take part leave every set.
void drop_absent_nodes_from_sets(run::work_space& ws);

// Clears every set from 2 on whose name begins with a blank (the scratch
// sets); called when a part starts.
void clear_unnamed_node_sets(run::work_space& ws);

// The first set from 2 on with the name is cleared and renamed " deleted"; a
// name no set has changes nothing.
void delete_node_set(run::work_space& ws, std::string_view name);

// The nodes of the set in chain order (for listings and tests); the cursor
// is not touched.
[[nodiscard]] std::vector<int32_t> node_set_nodes(const run::work_space& ws, int32_t set);

}  // namespace hf::merge
