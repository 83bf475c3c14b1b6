// What the point drags and the polygon-surface point picks take from the
// layers above the interface: the polygon surfaces of the work space, the
// depth raster of the part's display picture, the view's pixel map and the
// overlay drawing of the physical window.
#pragma once

#include "app/part_picture_hooks.h"
#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

// cc, pictures, part_pictures and wi must outlive every run.
void install_polygon_point_hooks(commands::command_context& cc, picture_layer& pictures,
                                 part_picture_layer& part_pictures, ui::window_interface& wi);

}  // namespace hf::app
