// Model size summary: the counts of parts, nodes and elements by kind (info),
// the contents of every part with its number ranges (pinf, pinfo, offered in
// every phase), and the coordinate bounds of the model (size).
#pragma once

#include <cstdint>
#include <string_view>

#include "run/run_context.h"

namespace hf::merge {

// info: the 80 columns of the title, then seven count lines (parts, nodes,
// linear beams, linear shells, linear solids, quadratic shells, quadratic
// solids), the counts in 8 columns.
void report_model_counts(run::run_context& rc, std::string_view model_title, int32_t part_count);

// pinf, pinfo: for every part 1 to state word 16, its number and the ranges
// of its nodes and elements by kind (merge_part_table, ws_slot::part_ranges). Linear
// shells are numbered across the parts listed, from 1.
void report_part_contents(run::run_context& rc);

// size: over every part 1 to state word 16 the smallest of words 1-3 and the
// largest of words 4-6 of its part_extent_record (ws_slot::part_values), from 3.16e18 and
// -3.16e18; three lines " < x < ", " < y < ", " < z < ".
void report_problem_size(run::run_context& rc);

}  // namespace hf::merge
