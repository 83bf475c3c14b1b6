// Consistency check of a fit_surface_record's header against its words.
#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {

bool is_valid_fit_surface_record(const_fit_surface_record record) {
  if (record.words.size() < 4) return false;
  if (record.k1() < 0 || record.k2() < 0 || record.N1() < 0 || record.N2() < 0) return false;
  if (record.k1() > record.N1() || record.k2() > record.N2()) return false;
  if (record.L1() < 1 || record.L2() < 1) return false;
  return record.length() <= int64_t(record.words.size());
}

}  // namespace hf::geometry
