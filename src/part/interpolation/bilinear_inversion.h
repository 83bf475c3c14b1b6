// Bilinear inversion for the face point search. The routine lives with the
// geometry services, where the trimmed-surface cell walk uses it as well.
#pragma once

#include "geometry/services/bilinear_inversion.h"

namespace hf::part {

using geometry::bilinear_inversion_status;
using geometry::invert_bilinear_map;

}  // namespace hf::part
