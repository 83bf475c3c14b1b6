// Hiding the selected curves, surfaces, surface edges' surfaces or parts,
// or showing only them, by writing the display words of the model data; the
// pictures follow the words the next time they draw.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/selection/selection_services.h"

namespace hf::graphics {

inline constexpr int32_t shown_alone_display_word = 2;

// action 0 hides the selected objects, 1 shows only them; any other action,
// or a set whose in-use flag is clear, changes nothing. erase_highlight is
// called once before the first display word changes (the highlight drawn
// under the old words would otherwise be erased along other lines), and
// refit_surface_extent after a show-only of surfaces or surface edges.
// A run of edges whose surface is a composite, or an edge no surface owns,
// is skipped and the walk goes on.
void hide_or_isolate_selected_objects(const selection_model& m, object_selection& s, int32_t action,
                                      const std::function<void()>& erase_highlight,
                                      const std::function<void()>& refit_surface_extent);

}  // namespace hf::graphics
