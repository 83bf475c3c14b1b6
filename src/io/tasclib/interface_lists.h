// Interface lists of the grid database library: the decimal text of a REAL
// used in the interface warnings. The entry points are in tasclib.h.
#pragma once

#include <string>

namespace hf::io::tasclib {

// Left-justified decimal text: fixed point for 0 and 1 <= |x| < 2.0E9 (at
// most 7 fraction digits, as many as the magnitude leaves significant),
// otherwise mantissa and exponent (2.5E-4); "Infinity" beyond 1E40.
[[nodiscard]] std::string real_to_text(float x);

}  // namespace hf::io::tasclib
