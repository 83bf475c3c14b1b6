// The running numbers of the shown surfaces' edges: the edges of all shown
// surfaces are numbered 1, 2, ... in one run, surfaces in increasing number,
// a trimmed or polygon surface one number a group of its edge list, every
// other shown surface (composites included) four. Hiding a surface shifts
// the numbers of the surfaces after it.
#pragma once

#include <cstdint>

#include "run/work_space/work_space.h"

namespace hf::graphics {

// A surface takes part in the edge numbering (and is shown) when its type is
// above 0, its display word 1 and its data position 0 or more.
bool surface_is_shown(const run::work_space& ws, int32_t s);
// Its edges: the groups of the edge list of a trimmed or polygon surface,
// 4 for any other shown surface, 0 for one not shown.
int32_t surface_edge_count(const run::work_space& ws, int32_t s);

// Walks the shown surfaces to find the owner of running edge numbers asked
// in increasing order after a restart (edge 0).
class surface_edge_locator {
 public:
  surface_edge_locator(const run::work_space& ws, int32_t surface_count) : ws_(ws), surface_count_(surface_count) {}
  // e = 0 restarts; otherwise the surface owning edge e and e's place among
  // its edges (from 1), or 0 and 0 when no surface owns it.
  void locate(int64_t e, int32_t& surface, int32_t& local_edge);

 private:
  const run::work_space& ws_;
  int32_t surface_count_ = 0;
  int32_t next_surface_ = 1;
  int64_t first_edge_ = 1;  // the running number of the first edge of next_surface_
};

}  // namespace hf::graphics
