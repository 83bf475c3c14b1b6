// The model-space box of what a picture of the physical window shows: the
// part-phase picture of the current part (three or two index directions),
// the merge-phase picture of the model and its exploded picture. Each
// routine starts the box empty and widens it; an axis still at 3.16e18 ..
// -3.16e18 found nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/graphics_state.h"
#include "graphics/view/part_region_walk.h"
#include "graphics/view/screen_extents.h"
#include "run/run_context.h"

namespace hf::graphics {

// The model items beside the current part: surface headers (5 words a
// surface) with their grid records in surface_index (a bounded surface's
// box at record words 3-8: xmin, xmax, ymin, ymax, zmin, zmax), 3D curve
// records (13 words; word 5 shown, words 8-13 the box), the part display
// records (31 words; word 11 shown) and part value records (25 words; words
// 1-6 the box, 20-22 the explode vector). Point sets and the surfaces of
// type 60 widen the box through the hooks when given.
struct extent_items {
  std::span<const int32_t> surface_table;
  std::span<const int32_t> surface_index;
  std::span<const int32_t> curve_records;
  std::span<const int32_t> part_ranges;
  std::span<const int32_t> part_values;
  int32_t current_part = 0;  // state word 16; parts below it are finished
  std::function<void(run::extent_box&)> extend_by_point_sets;
  std::function<void(int32_t surface, std::span<const int32_t> record, run::extent_box&)> extend_by_surface_record;
};

// The current part's node values (a, b, c by the coordinate kind: 1
// Cartesian, 2 cylindrical, 3 spherical, angles in degrees) on its full
// index grid.
struct part_extent_nodes {
  std::span<const float> a, b, c;
  int32_t coordinate_kind = 1;
  int32_t part_shown = 1;  // 1 when the current part is shown
};

// The part-phase picture of a block, cylinder or sphere part: the interior
// nodes of the shown faces and edges and the shown corners, then the shown
// surfaces, point sets, curves and finished parts.
void compute_part_extent(const part_region& part, const part_extent_nodes& nodes, const extent_items& items,
                         run::extent_box& box);
// A plate or disk part: x and y of the shown nodes in the k = 1 plane only;
// z of the box is left as the caller had it.
void compute_part_extent_2d(const part_region& part, const part_extent_nodes& nodes, run::extent_box& box);
// The merge-phase picture: every shown part up to the current one, the
// shown surfaces, point sets and curves.
void compute_merge_view_extent(const extent_items& items, run::extent_box& box);

// The exploded picture's inputs: model coordinates by node number, the
// linear face records (6 words; the first area_count of 4 nodes, the rest up
// to face_count of 2) and the quadratic ones (10 words, 8 nodes), the
// material property records (175 words; words 172-174 the explode vector).
struct exploded_extent_tables {
  std::span<const float> x, y, z;
  std::span<const int32_t> faces;
  int32_t face_count = 0, area_count = 0;
  std::span<const int32_t> quadratic_faces;
  int32_t quadratic_count = 0;
  std::span<const int32_t> material_properties;
  float explode_scale = 1.0f;
};
// The shown elements moved by their part's and material's explode vectors,
// then the shown surfaces, point sets and curves.
void compute_exploded_view_extent(const exploded_extent_tables& t, const extent_items& items, run::extent_box& box);

// Screen extents of the current part for centring its two windows. Each
// member only widens the caller's box; a point with a depth counts only in
// front of the eye (depth below far_depth), one without a depth always.
//
// The part's full-index nodes projected into the physical window: node
// (I, J, K) at entry (I - 1) + ((K - 1) nj + J - 1) ni. A plate or disk
// part has no depths (depth empty).
struct part_screen_nodes {
  std::span<const float> x, y, depth;
};

// With current_part_shown 1: the nodes of the shown faces (face-mask bit
// clear) and of the taken edges (edge-mask bit set), every s-th node along
// a spanned direction (s the element order; an odd quadratic span stops
// short of its far end). The 2D form walks the k-faces and the i- and
// j-edges.
void screen_extent_of_part(const part_region& part, const part_screen_nodes& nodes, const region_masks& masks,
                           int32_t current_part_shown, screen_box& box);
void screen_extent_of_part_2d(const part_region& part, const part_screen_nodes& nodes, const region_masks& masks,
                              int32_t current_part_shown, screen_box& box);

// The projected reduced lattice of the computational window (point (i, j,
// k) at (i - 1) + ((k - 1) Jr + j - 1) Ir): the four corners of each
// existing face with its mask bit clear, then the two ends of each
// existing edge with its bit set; no liveness and no depth bound. The box
// runs over x, y and depth; the 2D form over x and y.
void index_lattice_extent(const part_region& part, std::span<const float> x, std::span<const float> y,
                          std::span<const float> depth, const region_masks& masks, run::extent_box& box);
void index_lattice_extent_2d(const part_region& part, std::span<const float> x, std::span<const float> y,
                             const region_masks& masks, screen_box& box);

// The nodes of the shown finished parts' outlines (model x, y, z by node
// number), projected in parallel under the current zoom; the 2D form
// projects x and y and takes every node. Nodes outside the arrays are
// passed over.
void screen_extent_of_part_outlines(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                    std::span<const int32_t> outlines, std::span<const int32_t> part_display,
                                    const physical_view_state& view, const physical_view_matrix& matrix,
                                    screen_box& box);
void screen_extent_of_part_outlines_2d(std::span<const float> x, std::span<const float> y,
                                       std::span<const int32_t> outlines, std::span<const int32_t> part_display,
                                       const physical_view_state& view, const physical_view_matrix& matrix,
                                       screen_box& box);

// count records of four node numbers, the nodes taken straight from the
// projected arrays (entry n - 1 for node n); numbers outside are passed
// over. The 2D form ignores the depths.
void screen_extent_of_part_quads(const part_screen_nodes& nodes, std::span<const int32_t> quads, int32_t count,
                                 screen_box& box);
void screen_extent_of_part_quads_2d(const part_screen_nodes& nodes, std::span<const int32_t> quads, int32_t count,
                                    screen_box& box);

}  // namespace hf::graphics
