#include "geometry/fitting/pick_buffer.h"

#include <cmath>

#include "run/utilities/bit_fields.h"

namespace hf::geometry {

bool pick_buffer::bit(int32_t a, int32_t i) const {
  return run::get_packed_bit(bits[static_cast<size_t>(a - 1)], i - 1) != 0;
}

void pick_buffer::set_bit(int32_t a, int32_t i, bool on) {
  run::set_packed_bit(bits[static_cast<size_t>(a - 1)], i - 1, on ? 1 : 0);
}

float snap_to_grid(float x, float spacing) {
  if (!(spacing > 0)) return x;
  return std::round(x / spacing) * spacing;
}

}  // namespace hf::geometry
