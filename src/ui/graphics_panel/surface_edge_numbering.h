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

namespace hf::ui {

struct window_interface;

// The header words of a surface definition that the checks read.
struct surface_definition_words {
  int32_t type_code = 0;  // 0 or less: undefined; 10 composite
  int32_t in_use = 0;     // 1: in use
};

struct surface_edge_source {
  // The highest surface number defined.
  std::function<int32_t()> surface_count;
  // The edges of surface s in the running numbering: 0 for a surface that
  // does not count (type 0 or less, not in use, or no stored record); the
  // groups of its edge or trimming list for types 24, 27, 28 and 61; else 4.
  std::function<int32_t(int32_t s)> edge_count;
  // The header words of surface s, and the member surfaces of a composite.
  std::function<surface_definition_words(int32_t s)> header;
  std::function<std::vector<int32_t>(int32_t s)> composite_members;
};

// Where the next search starts: the surface, the running number of its
// first edge and its edge count (-1: not counted yet). Kept between calls.
struct surface_edge_cache {
  int32_t surface = 1;
  int64_t first_edge = 1;
  int32_t edges = -1;
};

struct surface_edge_state {
  surface_edge_source source;
  surface_edge_cache cache;
};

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
