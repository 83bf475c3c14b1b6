// The 3D curve commands ("curd" and the curve construction keywords),
// offered every keyword that the second common command set does not take.
#pragma once

#include <cstdint>
#include <string>

#include "run/run_context.h"

namespace hf::geometry {

// define_3d_curve(keyword, first_number, second_number)
//
// Returns true when keyword is one of the 3D curve commands (also after an
// error it reported); false, with no input read, otherwise. The second common
// command set passes 0 and 0 as the two numbers; the IGES commands pass a
// curve number in one of them.
//
// The 3D curve commands come with their subsystem: until then no keyword is
// taken.
[[nodiscard]] bool define_3d_curve(run::run_context& rc, const std::string& keyword, int32_t first_number,
                                   int32_t second_number);

}  // namespace hf::geometry
