// The core picks as the mouse actions reach them: the nearest-node pick,
// the model-to-screen mappings, the coordinates of a labelled object, the
// last pick and the routing of recorded picks.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_core_pick_hooks(picking_install& in);

}  // namespace hf::app
