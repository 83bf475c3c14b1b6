// The rubber-band selection of the physical window: from a button press to
// its release the routine owns the event queue, draws the rectangle in
// exclusive-or mode as the pointer moves, and on release fills the object
// selection with the objects of the requested kind that meet it.
#pragma once

#include <cstdint>

#include "graphics/selection/selection_services.h"

namespace hf::graphics {

inline constexpr int32_t selection_event_pointer_x = 0x20;
inline constexpr int32_t selection_event_pointer_y = 0x40;
inline constexpr int32_t selection_event_expose = 0x200000;
inline constexpr std::string_view hardware_selection_refusal = "Feature not implemented for hardware graphics";

// button_value 1 is a press at pixel (x, y); button_type is the event type
// of the pressed button, whose value-0 event ends the drag; kind 1 to 4.
// Returns the number of objects selected, or -1 when nothing was done
// (refused, pressed or released off the picture, a kind outside 1 to 4, or
// the input ended during the drag).
int64_t rubber_band_select_objects(const selection_model& m, const selection_window_services& w,
                                   object_selection& s, int32_t button_value, int32_t x, int32_t y,
                                   int32_t button_type, int32_t kind);

}  // namespace hf::graphics
