// The highlight of the part's line pictures: items whose colour code
// differs between the pending and the displayed buffer are drawn again as
// picture segments (a face as the mesh lines inside it, an edge node by
// node in the physical window, as one lattice segment in the computational
// window), node marks as red stubs, and one reduced plane in white.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/wireframe/highlight_pen.h"
#include "graphics/wireframe/highlight_state.h"
#include "part/node_arrays/live_tests.h"

namespace hf::graphics {

// The projected points of a window's line picture: the physical window's
// full-index nodes with their liveness (live set), or the computational
// window's reduced lattice (live null: no live or depth tests).
struct line_picture {
  std::span<const float> v, u, w;
  const part::live_test_context* live = nullptr;
  int32_t element_order = 1;
  float eye_plane_depth = 1.5f;
};

// Stubs at the nodes flagged 1, width 2, in the current pen.
void draw_line_node_marks(highlight_pen& pen, const highlight_space& s, const line_picture& pic,
                          std::span<const int32_t> marks);
// Black over the displayed marks, then the first segment beside each
// marked node in the mesh colour.
void erase_line_node_marks(highlight_pen& pen, const highlight_space& s, const line_picture& pic,
                           std::span<const int32_t> displayed_marks);
// The changed faces (physical window) and edges, then the pending marks.
void redraw_changed_highlight(highlight_pen& pen, const highlight_space& s, const line_picture& pic,
                              const highlight_codes& codes, const highlight_state_tables& state);
// Plane p of direction d: flag > 0 white, else the mesh colour; items the
// displayed codes colour are left alone. Outside 1 to the count: nothing.
void highlight_line_plane(highlight_pen& pen, const highlight_space& s, const line_picture& pic,
                          const highlight_codes& codes, const highlight_state_tables& state, int d, int32_t p,
                          int32_t flag);

}  // namespace hf::graphics
