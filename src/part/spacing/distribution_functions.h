// Nodal distribution functions as the spacing laws read them: the header
// records of work-space ws_slot::distribution_functions and the point pairs of ws_slot::distribution_function_points, which the
// "ndd" command of the two-dimensional curves fills. The spacing laws only
// read them. The table holds the functions up to the highest number "ndd"
// has defined (none before the first "ndd"); a number beyond them names no
// density function, and the spacing of an "nds" line that gives it fails.
//
// ws_slot::distribution_functions: 5 integer words a function.
//   WORD  CONTENT
//    1    kind (distribution_function_kind; 2 a list of point pairs)
//    2    offset o of the function's points in ws_slot::distribution_function_points
//    3    number of points m
//   4-5   not used here
// ws_slot::distribution_function_points: 32-bit reals; for point
// p = 1..m the abscissa at word o + 2p - 1 and the density at word o + 2p.
#pragma once

#include <cstdint>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::part {

inline constexpr int distribution_function_header_words = 5;

enum class distribution_function_kind : int32_t { point_pairs = 2 };

// Function k's header is headers words 5(k-1)+1 .. 5k. Views are valid until
// the next work-space call that can move arrays.
struct distribution_function_table {
    std::span<const int32_t> headers;
    std::span<const int32_t> points;
    int32_t function_count = 0;  // the highest function number defined
};

// The table in the work space, with the count its owner keeps; the count is
// cut to the headers that ws_slot::distribution_functions really holds.
[[nodiscard]] distribution_function_table distribution_functions_of(const run::work_space& ws,
                                                                    int32_t function_count);

}  // namespace hf::part
