// Merge-phase measure commands: measure (range, warnings and histogram of one
// quality measure over the merged model), elm (the elements of a measure
// range into the picture items) and elmoff.
#pragma once

#include <cstdint>

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"
#include "part/quality/measure_histogram.h"

namespace hf::merge {

// measure  keyword
//
// " error - illegal measure option" for a word outside the fourteen, and
// " error - measure option is restricted to structured meshes only" for dvi .. dlk
// unless state word 19 is 1, each an input error. Clears the elm marks, then
// measures: the range line, the warnings and the histogram. Without windows
// nothing is drawn; the histogram and its graph state are kept all the same.
merge_command_result measure_merged_elements(merge_context& mc);

// elm  minimum  maximum
//
// Selects by the current measure: the elements with a value in the range,
// else those nearest to it; " warning - no elements found within range" when
// nothing gives a value. The selection is ws_slot::picture_items, 4 nodes an
// entry, counted by interface_item_count.
merge_command_result select_merged_elements(merge_context& mc);

// elmoff: the marks go.
merge_command_result clear_merged_element_selection(merge_context& mc);

// The measure itself: range, warnings, bins and graph state of the code.
void report_merged_element_measure(merge_context& mc, part::measure_graph_state& graph, part::measure_code code);

// One pass of the selection by the current measure of graph: pass 1 counts
// the entries, pass 2 writes at most capacity of them into entries (4 words
// each). Returns the count.
int64_t select_merged_elements_by_measure(merge_context& mc, const part::measure_graph_state& graph, float min,
                                          float max, int pass, std::span<int32_t> entries, int64_t capacity);

}  // namespace hf::merge
