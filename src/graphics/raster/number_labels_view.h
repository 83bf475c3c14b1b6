// Node numbers and element numbers written onto the rendered view: every
// visible node or element of the displayed model gets its number in white,
// placed without overlap in the label cell grid and kept in the window's
// label store so that it can be picked.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/attributes/label_placement.h"
#include "graphics/raster/view_label_cells.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

struct graphics_state;

// The picture the overlays label: raster, colours, mapping and the window
// values. Without a graphics state no label can be stored, so none is drawn.
struct view_label_frame {
  graphics_state* graphics = nullptr;
  render_image_state* image_state = nullptr;
  view_raster raster;
  view_raster_mapping mapping{};
  view_label_metrics metrics;
  float view_depth_limit = 0.0f;  // screen depth; a point not below it is behind the eye
  float token_scale = 1.0f;
};

// The merged model as the number overlays read it. Node words name nodes
// 1..N; merged numbers index the projection (entry m - 1). Element word 5
// packs the material (bits 0-11) and the part (bits 12-23); parts have 31
// words (word 1 first node, 2 last node, 11 shown), materials 10 (word 5
// shown). Anything outside its table is skipped.
struct view_model_tables {
  std::span<const float> rows, columns, depths;  // merged_node_projection
  std::span<const int32_t> merged_numbers;       // of node n at entry n - 1
  std::span<const int32_t> picture_elements;     // 6 words an entry
  int32_t last_solid_face = 0, last_shell = 0, last_beam = 0;  // S, T, B
  std::span<const int32_t> quadratic_faces;       // 10 words an entry
  int32_t last_quadratic_solid = 0, last_quadratic_shell = 0;  // N3, N
  int32_t quadratic_total = 0;  // the records of the quadratic list, beams included
  std::span<const int32_t> interface_segments;   // 4 node words a record
  int32_t interface_segment_count = 0;
  std::array<std::span<const int32_t>, 2> point_masses;  // 8-word records, word 1 the node
  std::span<const int32_t> part_table;
  int32_t part_count = 0;
  std::span<const int32_t> material_headers;
  std::array<int32_t, 6> type_display{1, 1, 1, 1, 1, 1};  // 3D, 2D, 1D, quadratic 3D, 2D, 1D
};

// "la nodes": the merged number of every visible node of the shown faces,
// beams, quadratic faces and beams, interface segments and point masses.
void view_node_numbers(view_label_frame& f, const view_model_tables& t, label_cell_grid& grid);

// Places, stores and draws one node label at screen point (x, y, depth).
void label_view_node(view_label_frame& f, int32_t number, view_screen_point p, label_cell_grid& grid);

// "labels" "3d" (class 1), "2d" (2) or "1d" (3): the element numbers of the
// shown elements of the class that are visible enough, centred on an
// interior point. Clears the grid first.
void view_element_numbers(view_label_frame& f, const view_model_tables& t, label_cell_grid& grid,
                          int32_t class_code);

}  // namespace hf::graphics
