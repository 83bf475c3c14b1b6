#include "geometry/fitting/point_set_record.h"

#include "run/utilities/bit_fields.h"

namespace hf::geometry {

bool point_set_record::bit(int32_t a, int64_t i) const { return run::get_packed_bit(bit_array(a), i - 1) != 0; }

void point_set_record::set_bit(int32_t a, int64_t i, bool on) { run::set_packed_bit(bit_array(a), i - 1, on ? 1 : 0); }

}  // namespace hf::geometry
