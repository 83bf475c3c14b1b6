// Whether model geometry, as the physical window shows it, meets an
// axis-parallel rectangle of the picture: a segment or triangle in two
// dimensions, a 3-D curve, a point-grid, polygon or trimmed surface, and the
// edges of a surface (whose hits set bits of the selection set under a
// running edge number). Model points go through the frame mapping's
// normalised picture coordinates; each is projected once per cell or
// segment that needs it and nothing is allocated.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/selection/object_selection_set.h"
#include "graphics/selection/selection_geometry.h"

namespace hf::graphics {

// Normalised picture coordinates, minimum <= maximum on both axes; a value
// lies within when lo <= v <= hi.
struct selection_rectangle {
  float x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};

// n 2 (a segment) or 3 (a triangle) points: 1 when it meets the rectangle.
int32_t segment_or_triangle_meets_rectangle(std::span<const float> x, std::span<const float> y, int32_t n,
                                            const selection_rectangle& r);

// Curve c (shown, with points): 1 when a segment of its polyline meets it.
int32_t curve_meets_rectangle(const run::work_space& ws, const frame_mapping& map, int32_t c,
                              const selection_rectangle& r);
// An a x b grid, first index fastest: 1 when a cell meets it.
int32_t point_grid_meets_rectangle(const point_block& grid, int32_t a, int32_t b, const frame_mapping& map,
                                   const selection_rectangle& r);
// Elements of four node numbers (a triangle repeats its third): 1 when one
// meets it. Elements naming a node outside the block are left out.
int32_t polygon_surface_meets_rectangle(const point_block& nodes, std::span<const int32_t> elements,
                                        const frame_mapping& map, const selection_rectangle& r);
// The a x b grid cells inside the mask and the boundary triangles (9 words
// a record, words 1-3 extra-point numbers, point a b + p of the points).
int32_t trimmed_surface_meets_rectangle(const point_block& points, std::span<const int32_t> cell_mask, int32_t a,
                                        int32_t b, std::span<const int32_t> triangles, const frame_mapping& map,
                                        const selection_rectangle& r);
// The four boundary lines of a grid (first row, last column, last row,
// first column): the lines met, whose bits (counter + line - 1) are set;
// the counter grows by 4.
int32_t grid_edges_meet_rectangle(const point_block& grid, int32_t a, int32_t b, const frame_mapping& map,
                                  const selection_rectangle& r, object_selection& bits, int64_t& counter);
// Each group of an edge list: bit counter set when it meets, the counter
// grows by 1 a group. Returns the groups met.
int32_t listed_edges_meet_rectangle(const point_block& points, std::span<const int32_t> edge_list,
                                    const frame_mapping& map, const selection_rectangle& r, object_selection& bits,
                                    int64_t& counter);

}  // namespace hf::graphics
