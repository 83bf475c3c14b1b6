// The shown surface definitions and 3D curves of the draw picture, and the
// point-set fit step that comes before them.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/graphics_state.h"
#include "merge/merge_context.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// Every surface 1..surface_count of positive type, display word 1 and a
// grid record, drawn by its type: polygon facets, trimmed grids inside
// their mask, radius grids in their zoom window with its frame, other
// types as point grids (interiors: 0 every k-th line, 1 the fixed sets).
// Returns the number of surfaces drawn.
int32_t draw_shown_surfaces(graphics_state& g, const run::work_space& ws, int32_t surface_count, int32_t interiors,
                            bool physical_window);

// Calls chain(records) for every 3D curve with points and display word 1:
// its points projected through the physical view, (screen x, screen y,
// depth) a point. Returns the number of curves visited.
int32_t for_each_shown_curve_chain(const graphics_state& g, const run::work_space& ws,
                                   const std::function<void(std::span<const float> records)>& chain);

// Every 3D curve with points and display word 1 as a chain of its points.
// Returns the number of curves drawn.
int32_t draw_shown_curves(graphics_state& g, const run::work_space& ws);

}  // namespace hf::graphics
