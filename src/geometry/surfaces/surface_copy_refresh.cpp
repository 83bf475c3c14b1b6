// Refresh of the surface copies in projecting region records.
#include "geometry/surfaces/surface_copy_refresh.h"

#include <algorithm>

namespace hf::geometry {

// Walks a linked list of fixed-length records in the region store and overwrites the type and
// parameter words of those whose surface number equals n; positions count from 1, so field 28 of a
// record at word 101 is store index 127.
void update_region_surface_copies(run::work_space& ws, int32_t head, int32_t record_length, int32_t n, int32_t type,
                                  std::span<const int32_t, surface_parameter_words> parameters, int32_t& changed) {
  const std::span<int32_t> store = ws.array(run::ws_slot::region_store);
  const int64_t size = static_cast<int64_t>(store.size());
  if (record_length - 1 < region_surface_number_field) return;
  int64_t at = head;
  int64_t visited = 0;
  while (at > 0 && at + record_length <= size && visited++ <= size) {
    const auto field = [&store, at](int f) -> int32_t& { return store[static_cast<std::size_t>(at + f - 2)]; };
    if (field(region_surface_number_field) == n) {
      field(region_surface_type_field) = type;
      std::copy(parameters.begin(), parameters.end(),
                store.begin() + static_cast<std::ptrdiff_t>(at + region_surface_parameter_field - 2));
      changed = 1;
    }
    // A NaN link fails both comparisons and ends the walk, and the upper bound keeps the
    // conversion to an integer defined.
    const float link = real_of(store[static_cast<std::size_t>(at + record_length - 1)]);
    at = link > 0.0f && link < 2.0e9f ? static_cast<int64_t>(link) : 0;
  }
}

}  // namespace hf::geometry
