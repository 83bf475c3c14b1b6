// The model-space box of what a picture of the physical window shows: the
// part-phase picture of the current part (three or two index directions),
// the merge-phase picture of the model and its exploded picture. Each
// routine starts the box empty and widens it; an axis still at 3.16e18 ..
// -3.16e18 found nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/view/part_region_walk.h"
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

}  // namespace hf::graphics
