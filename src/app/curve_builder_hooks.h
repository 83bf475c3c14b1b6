// The curve builder as the program reaches it: the point-list picks and
// drag of the mouse actions, the routing of recorded picks to its list, the
// dialogue opener's SPLINE, LP3 and TWSURF, the "Point List" window among
// the dynamic kinds and the refresh bits 2 (markers) and 4 (curve text).
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_curve_builder_hooks(picking_install& in);

}  // namespace hf::app
