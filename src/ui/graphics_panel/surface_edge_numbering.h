// Surface-edge numbering for picking: a selection of surface edges holds one
// running number per edge over all counted surfaces (increasing surface
// number, edges from 1), and the picking code needs the surface and its own
// edge number back. Also the check that a surface number names a usable
// surface. The surface records live below the interface and are read
// through surface_edge_source.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/windows/panel_action_state.h"

namespace hf::ui {

struct window_interface;

// n = 0 resets the cache and leaves surface and edge as they are. n > 0:
// the surface owning running edge n and n's place among its edges (from 1),
// or 0 and 0 when n is beyond the last edge. Numbers asked in increasing
// order after a reset cost one count per surface in all; a number below the
// cached surface's first edge searches from surface 1 again.
void locate_surface_edge(surface_edge_cache& cache, const surface_edge_source& source, int64_t n, int32_t& surface,
                         int32_t& edge);
void locate_surface_edge(window_interface& wi, int32_t n, int32_t& surface, int32_t& edge);

// 1 with status 0 when the surface (or, for a composite, each member) is
// defined and in use; else 0 with status 1 (no such surface, or a member
// undefined) or 2 (a surface or member not in use). A composite without
// members is usable.
int32_t check_surface_defined(const surface_edge_source& source, int32_t surface, int32_t& status);
int32_t check_surface_defined(window_interface& wi, int32_t surface, int32_t& status);

}  // namespace hf::ui
