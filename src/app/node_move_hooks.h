// The merged-node move, the projection of picks onto a target, the panel's
// "Attach" and "Project" buttons and the rotation of a selection as the
// mouse dispatcher and the Graphics Environment panel reach them.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_node_move_hooks(picking_install& in);

}  // namespace hf::app
