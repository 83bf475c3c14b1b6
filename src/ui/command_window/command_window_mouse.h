// The mouse in the command window's text area and strip, one event of the
// event ring at a time: selections made by dragging with button 1 in the
// live rows or in the scroll-back view (copied to the clipboard at the
// release), the highlights of the strip's parts under the pointer, and the
// slider drag started by motion with button 1 held on the slider.
#pragma once

#include <cstdint>

#include "ui/windows/window_interface.h"

namespace hf::ui {

// Button 1 in the command window at ring position x, y: value 1 the press,
// 0 the release. True when the event went to a selection (a press on the
// text, or the release that ends the selection).
bool select_console_text(window_interface& wi, int32_t value, int32_t x, int32_t y);
// Pointer motion over the command window: extends a selection in progress;
// otherwise the strip's hover highlights, and the slider drag when button 1
// is held on the slider.
void command_window_motion(window_interface& wi, int32_t x, int32_t y);
// The pointer left the command window: its highlighted part is drawn normal.
void command_window_pointer_left(window_interface& wi);

}  // namespace hf::ui
