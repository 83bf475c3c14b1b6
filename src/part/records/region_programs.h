// What the expression passes of the end of a part share: a compiled region
// formula read back from ws_slot::expression_programs, and the walk over the
// new nodes of the part's transitions (unit 89) that lie on a region box.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "expr/node_expression_evaluator.h"
#include "part/transitions/transition_records.h"
#include "run/run_context.h"

namespace hf::part {

// The region formulas hold at most 80 entries.
inline constexpr int region_program_entries = 80;

struct region_program {
    std::array<int32_t, region_program_entries> codes{};
    std::array<float, region_program_entries> constants{};
    int32_t count = 0;
    expr::node_program_view view() const { return {codes, constants, count}; }
};

// Reads the program of `length` entries at offset `start` (its codes, then
// its constants). False, with an empty program, when the length is outside
// 1..80 or the words lie beyond the array.
[[nodiscard]] bool read_region_program(const run::work_space& ws, int32_t length, int32_t start,
                                       region_program& program);

// A transition node's key matches a region box (full indices): where the box
// is flat the key is flat on the same index, elsewhere the ranges overlap,
// bounds included.
[[nodiscard]] bool transition_key_matches(const transition_key& key, std::span<const int32_t> box);

// Rewinds unit 89 and reads its `count` records, handing each whose key
// matches the box to visit (which returns false to stop). A failed rewind is
// reported and the reads follow; a failed read is reported and ends the run.
// False when a read failed or visit stopped.
template <typename Visit>
bool for_each_transition_node_on(run::run_context& rc, int32_t count, std::span<const int32_t> box, Visit&& visit);

// The unit-89 walk without the template: rewinds, then reads one record.
void rewind_transition_nodes(run::run_context& rc);
[[nodiscard]] bool read_transition_node(run::run_context& rc, transition_node_record& node);

template <typename Visit>
bool for_each_transition_node_on(run::run_context& rc, int32_t count, std::span<const int32_t> box, Visit&& visit) {
    if (count <= 0) return true;
    rewind_transition_nodes(rc);
    for (int32_t n = 0; n < count; ++n) {
        transition_node_record node;
        if (!read_transition_node(rc, node)) return false;
        if (transition_key_matches(node.key, box) && !visit(node)) return false;
    }
    return true;
}

}  // namespace hf::part
