// What the view picture draws besides the element faces: the shown surface
// definitions and 3D curves, their share of the depth range, their rendering
// into the image, and the number overlays that label the rendered picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <span>
#include <vector>

#include "graphics/raster/number_labels_view.h"
#include "graphics/raster/surface_points_view.h"
#include "graphics/raster/view_overlay_table.h"
#include "graphics/raster/view_raster.h"
#include "graphics/raster/view_raster_mapping.h"
#include "graphics/view/depth_ranges.h"

namespace hf::run {
class work_space;
}

namespace hf::graphics {

// The shown surfaces and 3D curves of one picture, projected to the screen
// once for the depth range and the rendering.
struct view_scene {
  std::vector<view_surface_shape> surfaces;
  std::vector<std::vector<float>> curves;  // (screen x, screen y, depth) a point
};
[[nodiscard]] view_scene read_view_scene(const graphics_state& g, const run::work_space& ws, int32_t surface_count);

// Widens r over the surfaces (polygons by their facets, trimmed surfaces by
// their kept cells and triangles, others by their point grid) and the curves.
void depth_range_view_scene(const view_scene& s, const screen_window& w, depth_range& r);

// The reference grid's box corners and tick segments (8 + 16 n depths).
void depth_range_reference_grid(const reference_grid_table& grid, depth_range& r);

// Where the renderers of radius-grid surfaces find their stored grids and
// frame; without a work space those surfaces are left out.
struct view_surface_context {
  const run::work_space* ws = nullptr;
  int32_t surface_count = 0;
  int32_t image_mode = 0;
  const physical_view_state* view = nullptr;
};

// Every surface by its type: the interior renderers while interiors is
// below 1, else the outline ones; radius grids in height bands and then
// their frame. Returns the number of surfaces rendered.
int32_t render_view_surfaces(render_state& rs, const view_raster& v, const view_raster_mapping& m,
                             std::span<const view_surface_shape> surfaces, int32_t interiors,
                             const view_surface_context& c);

// Every curve as a polyline in yellow, just in front of the faces.
void render_view_curves(render_state& rs, const view_raster& v, const view_raster_mapping& m,
                        std::span<const std::vector<float>> curves);

// The grid points in raster units: box corners 1 to 8, then the tick
// segments.
[[nodiscard]] std::vector<overlay_point> reference_grid_raster_points(const reference_grid_table& grid,
                                                                      const view_raster_mapping& m);

// The number overlays (surface points, surface numbers, node and element
// numbers) drawing into frame with the tables and surfaces given; each hook
// uses the label grid of its inputs. frame, t and surfaces must outlive the
// hooks.
[[nodiscard]] view_overlay_hooks view_number_overlay_hooks(view_label_frame& frame, const view_model_tables& t,
                                                           std::span<const view_surface_shape> surfaces);

// The merged model as the number overlays read it, from the mesh tables and
// the merged nodes' raster projection.
[[nodiscard]] view_model_tables view_model_tables_of(const mesh_line_tables& t, std::span<const float> rows,
                                                     std::span<const float> columns, std::span<const float> depths,
                                                     std::span<const int32_t> merged);

// The shell normal picture's tables from the mesh tables: every face record
// as 5 words (4 nodes, the packed material and part), and the shown flag of
// each material (header word 5) and part (record word 11).
struct shell_normal_tables {
  std::vector<int32_t> elements, material_shown, part_shown;
};
[[nodiscard]] shell_normal_tables shell_normal_tables_of(const mesh_line_tables& t);

// The reference grid with its points in raster units (x the column, y the
// row, z the depth code), as the scale labels read it.
[[nodiscard]] std::unique_ptr<reference_grid_table> reference_grid_in_raster(const reference_grid_table& grid,
                                                                             const view_raster_mapping& m);

// A time in exponent notation, one digit before the point, 10 columns and
// 3 decimals (" 1.500E+00"); a three-digit exponent drops the E.
[[nodiscard]] std::string velocity_time_text(float time);

}  // namespace hf::graphics
