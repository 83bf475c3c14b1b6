// Surface-edge numbering for picking: the walk from a running edge number to
// its surface and edge, with the cache that makes an ascending sequence of
// queries cost one edge count per surface, and the usable-surface check.
#include "ui/graphics_panel/surface_edge_numbering.h"

#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace {

int32_t edges_of_surface(const surface_edge_source& source, int32_t s) {
  return source.edge_count ? source.edge_count(s) : 0;
}

}  // namespace

void locate_surface_edge(surface_edge_cache& cache, const surface_edge_source& source, int64_t n, int32_t& surface,
                         int32_t& edge) {
  if (n == 0) {
    cache = surface_edge_cache{};
    return;
  }
  surface = 0;
  edge = 0;
  if (n < 0) return;
  // A number before the cached surface's first edge would never be found
  // walking forward: start from surface 1 again.
  if (n < cache.first_edge) cache = surface_edge_cache{};
  if (cache.edges >= 0 && n < cache.first_edge + cache.edges) {  // within the cached surface
    surface = cache.surface;
    edge = static_cast<int32_t>(n - cache.first_edge + 1);
    return;
  }
  const int32_t last = source.surface_count ? source.surface_count() : 0;
  for (; cache.surface <= last; ++cache.surface) {
    if (cache.edges < 0) cache.edges = edges_of_surface(source, cache.surface);
    if (n < cache.first_edge + cache.edges) {
      surface = cache.surface;
      edge = static_cast<int32_t>(n - cache.first_edge + 1);
      return;  // the cache stays on this surface for the next, larger numbers
    }
    cache.first_edge += cache.edges;
    cache.edges = -1;
  }
  // Beyond the last edge: the cache stays past the last surface.
  cache.surface = last + 1;
  cache.edges = -1;
}

void locate_surface_edge(window_interface& wi, int32_t n, int32_t& surface, int32_t& edge) {
  surface_edge_state& st = wi.panel_actions.surface_edges;
  locate_surface_edge(st.cache, st.source, n, surface, edge);
}

int32_t check_surface_defined(const surface_edge_source& source, int32_t surface, int32_t& status) {
  constexpr int32_t composite_type = 10;
  status = 1;
  const int32_t last = source.surface_count ? source.surface_count() : 0;
  if (surface < 1 || surface > last || !source.header) return 0;
  const surface_definition_words own = source.header(surface);
  std::vector<int32_t> checked{surface};
  if (own.type_code == composite_type)
    checked = source.composite_members ? source.composite_members(surface) : std::vector<int32_t>{};
  for (const int32_t s : checked) {
    // A member number outside the definitions names no surface.
    const surface_definition_words h = s >= 1 && s <= last ? source.header(s) : surface_definition_words{};
    if (h.type_code <= 0) {
      status = 1;
      return 0;
    }
    if (h.in_use != 1) {
      status = 2;
      return 0;
    }
  }
  status = 0;
  return 1;
}

int32_t check_surface_defined(window_interface& wi, int32_t surface, int32_t& status) {
  return check_surface_defined(wi.panel_actions.surface_edges.source, surface, status);
}

}  // namespace hf::ui
