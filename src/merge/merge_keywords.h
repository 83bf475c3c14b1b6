// The keyword ladder of the merge phase: every merge-phase command is one row
// of one ordered table, and the first row that takes a keyword wins. What no
// row takes goes through the closing chain (merge/closing_chain.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "merge/merge_context.h"
#include "run/input/keyword_rows.h"

namespace hf::merge {

enum class branch_outcome : int {
  not_taken = 0,  // the ladder goes on with the next row
  taken = 1,      // back to the loop top
  leave = 2,      // the phase ends (merge_phase_state::return_to_control_flag says where to)
};

// A row of the ladder. An empty keyword offers every keyword that reaches
// the row (the output-format names, the tolerance keywords).
using merge_branch = run::keyword_row<merge_context, branch_outcome>;
using branch_handler = merge_branch::handler_type;

std::span<const merge_branch> merge_keyword_ladder();

// False for the rows whose command is not in this build: they take their
// keyword and refuse it with " error - command k is not available in this
// version" and an input error.
bool is_available(const merge_branch& row);

// The first row whose keyword equals keyword (whole, at most 8 characters);
// null when none does. The any-keyword row is not returned.
const merge_branch* find_merge_branch(const std::string& keyword);

// run_merge_ladder(keyword)
//
// Offers keyword (8 characters, blank-padded) to the rows in order; a row
// that takes it ends the walk. A redraw answer of a command sets
// merge_redraw_flag. What no row takes goes to run_closing_chain.
[[nodiscard]] branch_outcome run_merge_ladder(merge_context& mc, const std::string& keyword);

}  // namespace hf::merge
