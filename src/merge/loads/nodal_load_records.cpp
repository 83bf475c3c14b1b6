// The counters of the load and condition records of the merged model.
#include "merge/loads/nodal_load_records.h"

namespace hf::merge {
namespace {

// Adds one record to the model's counters: its kind code picks the case, and for forces and
// displacements a helper counts which of words 3 to 5 are not zero. No case subtracts, and a
// removed record, whose stored kind is -10000 or lower, matches none and changes nothing.
int32_t nonzero_directions(const nodal_load_record& r) {
  int32_t n = 0;
  for (int w = 3; w <= 5; ++w) {
    if (r.real_word(w) != 0.0f) ++n;
  }
  return n;
}

}  // namespace

void count_appended_load_record(load_record_counters& counters, const nodal_load_record& record) {
  switch (static_cast<nodal_load_kind>(record.kind())) {
    case nodal_load_kind::force:
      ++counters.force_count;
      counters.force_component_count += nonzero_directions(record);
      break;
    case nodal_load_kind::displacement:
      ++counters.displacement_count;
      counters.displacement_component_count += nonzero_directions(record);
      break;
    case nodal_load_kind::moment:
      ++counters.force_count;
      ++counters.force_component_count;
      break;
    case nodal_load_kind::velocity:
    case nodal_load_kind::acceleration:
      ++counters.velocity_acceleration_count;
      break;
    case nodal_load_kind::temperature_curve:
      ++counters.temperature_curve_count;
      break;
    case nodal_load_kind::thermal:
      ++counters.thermal_count;
      break;
    case nodal_load_kind::electrostatic:
      ++counters.electrostatic_count;
      break;
    case nodal_load_kind::stone_wall: {
      const int32_t plane = record.identifier();
      // Planes are numbered from 1 but the array from 0, so plane 20 goes to element 19; an
      // identifier of 0 or 21 is left uncounted.
      if (plane >= 1 && plane <= stone_wall_plane_count) {
        ++counters.stone_wall_node_counts[static_cast<std::size_t>(plane - 1)];
      }
      break;
    }
    case nodal_load_kind::local_constraint:
      ++counters.local_constraint_count;
      break;
    default:
      break;
  }
}

}  // namespace hf::merge
