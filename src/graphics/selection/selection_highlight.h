// The highlight of the object selection in the physical window: the selected
// objects drawn again in exclusive-or mode in the colour of their kind, so
// that drawing the same highlight twice erases it. The set and its kind must
// not change between the drawing and the erasing.
#pragma once

#include <cstdint>

#include "graphics/selection/selection_services.h"

namespace hf::graphics {

// 1 draws the highlight, -1 erases it; nothing while the in-use flag is
// clear. Erasing posts the refresh requests when highlights are removed by
// redrawing.
void draw_object_selection(const selection_model& m, const selection_window_services& w, object_selection& s,
                           int32_t mode);
// Every selected object of the kind in the current colour and mode; a
// selected composite is drawn through its members.
void draw_object_selection_items(const selection_model& m, const selection_window_services& w, object_selection& s,
                                 int32_t kind);
// Every selected surface edge, numbered over the shown surfaces.
void draw_selected_surface_edges(const selection_model& m, const selection_window_services& w,
                                 const object_selection& s);
// clear_object_selection with the highlight erased and flushed.
void clear_object_selection(const selection_model& m, const selection_window_services& w, object_selection& s);

}  // namespace hf::graphics
