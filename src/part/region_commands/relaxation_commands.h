// Relaxation and transfinite interpolation commands: relax (equipotential
// relaxation), tme (elliptic relaxation) and tf (transfinite interpolation),
// each with its progression form (relaxi, tmei, tfi). All write region list
// 10, which the smoothing passes at the end of the part read.
//
// Record of region list 10: 11 fields.
//   FIELD  CONTENT
//   1-6    the region, each pair ascending (reduced indices)
//    7     kind (relaxation_kind): 1 relax, 2 tf of a face, 3 tf of a block, 4 tme
//    8     number of iterations, 1 or more (integer; not set by tf)
//    9     minimum relative change, 0 or more (real; not set by tf)
//   10     weight factor (real; not set by tf)
//   11     not set
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int relaxation_record_fields = 11;

enum class relaxation_kind : int32_t { relax = 1, tf_face = 2, tf_block = 3, elliptic = 4 };

// relax   imin jmin kmin imax jmax kmax  iterations  tolerance  weight
// relaxi  i-progression j-progression k-progression  iterations  tolerance  weight
// tme, tmei: the same
//
// Stores a face or block for relaxation (kind relax or elliptic); any other
// selection is refused (" error - illegal selection for equipotential
// relaxation", or "... elliptic relaxation"), as are fewer than one iteration
// and a negative tolerance. progression 1 reads the progression form.
// Returns 0 when stored, non-zero when a read failed or the command was
// refused (nothing stored).
[[nodiscard]] int32_t parse_relax_command(region_list_context ctx, run::command_io& io, relaxation_kind kind,
                                          int32_t progression);

// tf   imin jmin kmin imax jmax kmax
// tfi  i-progression j-progression k-progression
//
// Stores a face (kind tf_face) or a block (tf_block) for transfinite
// interpolation; any other selection, or a progression holding both faces
// and blocks, is refused (" error - illegal selection for transfinite
// interpolation"). Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_tf_command(region_list_context ctx, run::command_io& io, int32_t progression);

}  // namespace hf::part
