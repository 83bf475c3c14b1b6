// The region picks of the part phase and the moves of region nodes as the
// mouse dispatcher reaches them.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_region_pick_hooks(picking_install& in);

}  // namespace hf::app
