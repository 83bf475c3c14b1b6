// Part-phase measure commands: mea, meai (and measure as mea) read the
// measured regions and the kind of measure and report the measure over the
// part's elements; elm selects the elements of a range of the current
// measure, elmoff clears the selection.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "part/part_loop/part_loop.h"

namespace hf::part {

// mea  i1 j1 k1 i2 j2 k2  keyword      meai  progression  keyword
//
// Region list 14 takes the region or the regions of the progression; the
// keyword at " type of measure:" names the code, any other word gives
// " error - illegal measure option" and an input error. Returns the code,
// none when nothing is to be measured.
measure_code parse_measure_command(part_loop_context& ctx, const std::string& keyword);

// The range, warnings, histogram and graph state of the code over the
// elements of region list 14, as the node arrays stand.
void report_part_element_measure(part_loop_context& ctx, measure_code code);

// Pass 1 counts the quadrilateral records of the selection by the current
// measure; pass 2 writes at most capacity of them (4 words each).
int64_t measure_elements_in_range(part_loop_context& ctx, float min, float max, int pass, std::span<int32_t> entries,
                                  int64_t capacity);

}  // namespace hf::part

namespace hf::part::block_commands {

// measure, mea, meai: parse, bring a stale part's node arrays up to date
// (the coordinate passes of the end of a part, without a picture), measure.
// Without windows nothing is drawn; the histogram and its state are kept.
part_command_answer measure_command(part_loop_context& ctx, const std::string& keyword, int32_t argument);
// elm  minimum  maximum: the selection into ws_slot::picture_items.
part_command_answer elm_command(part_loop_context& ctx, const std::string& keyword, int32_t argument);
// elmoff: the selection goes.
part_command_answer elmoff_command(part_loop_context& ctx, const std::string& keyword, int32_t argument);

}  // namespace hf::part::block_commands
