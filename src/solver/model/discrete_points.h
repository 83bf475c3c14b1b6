// Detonation points and tracer particles: the detp and trp commands append
// points, one at a time or evenly spaced on a segment, to one list of
// discrete points. Nothing is ever removed from the list during a run.
#pragma once

#include <cstdint>
#include <string>

#include "run/run_context.h"

namespace hf::solver {

// discrete_point_record: 6 reals a point in ws_slot::discrete_points, in the
// order given; the point count is the array length / 6.
//   WORD   CONTENT
//    1     1.0 detonation point, 2.0 tracer particle (discrete_point_kind)
//   2-4    x, y, z
//    5     detonation point: its detonation material number;
//          tracer particle: 1.0 fixed, 0.0 free
//    6     the time given by the time option before the point (0.0 if none)
inline constexpr int discrete_point_words = 6;

enum class discrete_point_kind : int32_t { detonation = 1, tracer = 2 };

// detp  m              { point x y z | lnpt x1 y1 z1 x2 y2 z2 n | time t } ;
// trp   fixed | free   { the same options } ;
//
// keyword: the command word, detp or trp. Appends a record per point; lnpt
// appends n points from the first to the second (n = 1: the first only;
// n below 1: none). On an error or an abandoned read the command ends and
// the points appended before stay.
void define_tracer_or_detonation(run::run_context& rc, const std::string& keyword);

}  // namespace hf::solver
