// The 2D slice window of the merge phase as the program reaches it: a left
// click of the "Label" pick in the physical window picks a radius-grid
// column, the window's events and exposes, the mark's refresh and the
// window's placement in the layout file.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_slice_window_hooks(picking_install& in);

}  // namespace hf::app
