// Element deletion bookkeeping: marks listed elements deleted (material
// lowered by 20000) and brings into line what refers to elements by number
// or depends on which exist: part ranges and counts, the faces deleted bricks
// leave exposed, face-condition and element-numbered condition records, the
// active node bits, the condition records of dropped nodes and the parts'
// active-node ordinals. Every list is sorted, without repeats, each number
// from 1 to the live count of its kind.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "merge/element_deletion/beam_record_access.h"
#include "run/run_context.h"

namespace hf::merge {

inline constexpr int32_t deletion_offset = 20000;

enum class deleted_kind { brick, shell, beam, quadratic_shell, quadratic_brick };

// Marks the listed elements of the kind. Shells also mark the face-condition
// records whose four nodes are those of a deleted shell; slide_lists_stale is
// set when one of them was a sliding-interface face; beams are marked
// through the beam record access (unset: nothing is marked).
// False when a record file could not be read or written.
[[nodiscard]] bool delete_listed_bricks(run::run_context& rc, std::span<const int32_t> list);
[[nodiscard]] bool delete_listed_shells(run::run_context& rc, std::span<const int32_t> list, bool& slide_lists_stale);
[[nodiscard]] bool delete_listed_beams(const beam_record_access& beams, std::span<const int32_t> list);
[[nodiscard]] bool delete_listed_quadratic_shells(run::run_context& rc, std::span<const int32_t> list);
[[nodiscard]] bool delete_listed_quadratic_bricks(run::run_context& rc, std::span<const int32_t> list);

// The listed elements of the kind that lie in parts cut into super blocks,
// counted while they are live: the blocks' records still hold them, so no
// grid file can be written. Only bricks and shells are written through
// super blocks, and the shells of a part never cut (a plate) are not.
[[nodiscard]] int64_t count_super_block_elements(const run::run_context& rc, deleted_kind kind,
                                                 std::span<const int32_t> list);

// Closes up the part ranges of the kind and lowers its live count; brick and
// twenty-node brick deletion also renumber the owners of their exposed faces.
void shift_element_ranges(run::run_context& rc, deleted_kind kind, std::span<const int32_t> list);

// Appends to ws_slot::exposed_faces the inner faces of the listed bricks,
// clearing a face that two deleted bricks shared, owned by the surviving
// brick behind each (its number before this deletion). Called while the
// listed bricks are live. The slot's length is set to the records kept.
[[nodiscard]] bool record_exposed_brick_faces(run::run_context& rc, std::span<const int32_t> list);
// The same for twenty-node bricks and ws_slot::exposed_quadratic_faces
// (eight-node faces, 10 words a record, the owner in word 10).
[[nodiscard]] bool record_exposed_quadratic_brick_faces(run::run_context& rc, std::span<const int32_t> list);
// After a deletion of bricks or twenty-node bricks: each owner of an exposed
// face of that kind drops by the listed numbers not above it.
void renumber_exposed_face_owners(run::run_context& rc, deleted_kind kind, std::span<const int32_t> list);

// Value 16 (the brick) of the face-condition records after a brick deletion.
[[nodiscard]] bool renumber_brick_face_records(run::run_context& rc, std::span<const int32_t> list);
// Word 1 of the element-numbered condition records of the deleted kind:
// bricks kinds 14, 42 and solid vhg (21, word 9 positive); shells kind 13,
// 40 and shell vhg (word 9 negative); beams kind 12.
[[nodiscard]] bool renumber_element_condition_records(run::run_context& rc, deleted_kind kind,
                                                      std::span<const int32_t> list);

// What the node bits keep besides the elements of the record files: the
// nodes joints name and the beams.
struct active_node_links {
  std::function<void(std::span<int32_t> flags)> mark_joint_nodes;
  beam_record_access beams;
};
// Rebuilds ws_slot::node_active_bits from the live elements, joints,
// springs and point masses.
[[nodiscard]] bool rebuild_active_node_bits(run::run_context& rc, const active_node_links& links);
// Node-numbered condition records of inactive nodes: word 1 = -node - 20000.
[[nodiscard]] bool disable_records_of_inactive_nodes(run::run_context& rc);
// Words 9-10 of every part: the ordinals of its active nodes.
void number_active_nodes_by_part(run::run_context& rc);

// The element-numbered kinds of the condition records, which the node pass
// leaves alone.
bool is_element_numbered_kind(int32_t kind);

}  // namespace hf::merge
