// The zoom and frame drags of the view, the feedback drawing modes (exclusive
// or, face-direction colours, the wait cursor) and the highlight of picked
// labels and points as the mouse actions and refresh requests reach them.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_view_drag_hooks(picking_install& in);

}  // namespace hf::app
