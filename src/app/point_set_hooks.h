// The "Point Set" panel, its picks, lasso, drawing and fits as the program
// reaches them: the mouse actions, the panel's dynamic window, the refresh
// requests and the picture layer's view of the fit results. One install
// function per group, all called from install_picking_hooks.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

// The pick buffer as the collector of recorded picks, the list points.
void install_point_store_hooks(picking_install& in);
// The panel's window, "dial fit", the fits and the passes of their command text.
void install_point_set_panel_hooks(picking_install& in);
// Drawing of the markers, the lasso, list-point picks, the focus drag, Undo.
void install_point_set_editing_hooks(picking_install& in);

}  // namespace hf::app
