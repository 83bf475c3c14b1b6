// Nodal distribution functions (ndd): tabulated functions f(x) >= 0 that
// space nodes along edges and beams.
//
// nodal_distribution_record: 5 words a function in
// run::ws_slot::distribution_functions, function n at words 5(n - 1) + 1 to 5n.
//   WORD  CONTENT
//    1    form: 2, a table of pairs (option ndlp)
//    2    its pairs begin at word (word 2 + 1) of run::ws_slot::distribution_function_points
//    3    number of pairs m
//   4-5   reserved
// The pairs (x, f) are 32-bit reals, x never decreasing. A redefinition
// appends a new table; the old one stays unreferenced.
#pragma once

#include <cstdint>

#include "run/run_context.h"

namespace hf::geometry {

inline constexpr int nodal_distribution_record_words = 5;
inline constexpr int32_t nodal_distribution_table_form = 2;

// ndd n ndlp  x f  x f ... ;
//
// Reads the option and the pairs of function n (n >= 1; the caller has sized
// its record). Each error writes its message and reports an input error; the
// record then keeps the pairs count 0.
void define_nodal_distribution(run::run_context& rc, int32_t n);

}  // namespace hf::geometry
