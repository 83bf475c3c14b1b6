// Picks of curves, surfaces and surface edges in the physical window into
// the object selection, its highlight and members as the mouse dispatcher
// and the Graphics Environment panel reach them.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_object_selection_hooks(picking_install& in);

}  // namespace hf::app
