// Part reset and freedom codes of the mesh readers.
#include "io/mesh_readers/part_mesh_reset.h"

#include "part/index_space/partition_regions.h"

namespace hf::io {

bool reset_part_mesh_arrays(run::work_space& ws) { return part::release_part_work_arrays(ws); }

bool digits_to_dof_flags(int32_t code, int32_t& packed) {
  if (code < 0) return false;
  int32_t flags = 0;
  for (int32_t rest = code; rest > 0; rest /= 10) {
    const int32_t d = rest % 10;
    if (d < 1 || d > 6) return false;
    flags |= 1 << (3 * (d - 1));
  }
  packed = flags;
  return true;
}

}  // namespace hf::io
