// The selectors of the rubber-band selection: for each kind, the shown
// objects of the physical window that meet a rectangle given in window units
// are put into the selection set; the surface selector folds selections
// that cover a composite surface's members into the composite.
#pragma once

#include <cstdint>

#include "graphics/selection/rectangle_hit_tests.h"
#include "graphics/selection/selection_services.h"

namespace hf::graphics {

// x minimum, x maximum, y minimum, y maximum in window units.
struct window_rectangle {
  float x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};

// Each selector zeroes the set (the in-use flag included), returns 0 when
// the physical window does not exist, and otherwise sets the bits of the
// objects met and returns their count; it never sets the in-use flag.
int64_t select_curves_in_rectangle(const selection_model& m, const selection_window_services& w,
                                   const window_rectangle& r, object_selection& s);
int64_t select_surfaces_in_rectangle(const selection_model& m, const selection_window_services& w,
                                     const window_rectangle& r, object_selection& s);
int64_t select_surface_edges_in_rectangle(const selection_model& m, const selection_window_services& w,
                                          const window_rectangle& r, object_selection& s);
// Selects nothing.
int64_t select_parts_in_rectangle(const selection_model& m, const selection_window_services& w,
                                  const window_rectangle& r, object_selection& s);

// The folding step of the surface selector on a set holding count surfaces:
// returns the new count.
int64_t fold_selected_composites(const run::work_space& ws, int32_t surface_count, object_selection& s,
                                 int64_t count);

}  // namespace hf::graphics
