// The quick wireframe preview drawn while the view of the physical or the
// computational window is dragged, built from the program's state: the
// current part's index lines in the part phase, the finished parts'
// outlines, the measured faces, the beams, the shown surfaces and curves.
#pragma once

#include <cstdint>
#include <functional>

#include "app/part_picture_hooks.h"
#include "app/picture_hooks.h"
#include "commands/command_context.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

// The hook of the view drags: window 1 physical, 2 computational, then the
// frame (x0, y0, width, height) in the window's drawing units. Nothing is
// drawn when the window cannot be made current. The hook owns its scratch;
// every argument must outlive it.
std::function<void(int32_t view, float x0, float y0, float width, float height)> make_drag_preview_hook(
    commands::command_context& cc, picture_layer& pictures, part_picture_layer& part_pictures,
    ui::window_interface& wi);

// The hook that ends a drag in the computational window: the margins around
// its index pane are filled black before the window is drawn in full.
std::function<void()> make_pane_margin_hook(picture_layer& pictures, ui::window_interface& wi);

}  // namespace hf::app
