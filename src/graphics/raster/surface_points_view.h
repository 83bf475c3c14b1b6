// Surface numbers and surface points written onto the rendered view: the
// displayed surfaces' stored points, projected to the screen, are kept where
// the depth buffer shows them and labelled in the image and the window's
// label store.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "graphics/graphics_state.h"
#include "graphics/raster/number_labels_view.h"

namespace hf::run {
class work_space;
}

namespace hf::graphics {

// One displayed surface as the labels read it, its points already on the
// screen (x the column, y the row, 0 to 1, and the screen depth).
struct view_surface_shape {
  int32_t number = 0;
  int32_t type_code = 0;
  int32_t ni = 0, nj = 0;  // grid points; 0 for a polygon surface
  // Point grids: point (i, j) at entry i + ni j; trimmed surfaces then their
  // extra points; polygon surfaces their points.
  std::vector<float> x, y, depth;
  std::vector<int32_t> facets;      // polygon: four point numbers (from 1) a facet
  std::vector<int32_t> kept_cells;  // trimmed: cell (i, j) is bit j + (nj - 1) i, most significant first
  std::vector<int32_t> triangles;   // trimmed: three extra-point numbers (from 1) a triangle
};

// The displayed surfaces 1..surface_count (type above 0, display word 1,
// a grid record) read from the surface table and index and projected through
// the physical view. A surface whose counts do not fit its record is left out.
std::vector<view_surface_shape> read_view_surface_shapes(const run::work_space& ws, int32_t surface_count,
                                                         const physical_view_state& view,
                                                         const physical_view_matrix& matrix);

// True for the polygon surfaces and for the trimmed ones (27, 28).
using geometry::is_polygon_surface;
bool is_trimmed_surface(int32_t type_code);

// "sdpt": every visible stored point in three passes (grid corners, other
// boundary points, interior points; polygon facet corners last) gets a
// white cross and its label s.i.j in white, green and yellow. Clears the grid.
void view_surface_points(view_label_frame& f, std::span<const view_surface_shape> surfaces, label_cell_grid& grid);

// "sd": each surface's number once, in white, at its first candidate place
// (grid points from the centre outwards, facet centres) that lies at most 10
// depth codes behind the visible surface and has room.
void view_surfaces(view_label_frame& f, std::span<const view_surface_shape> surfaces, label_cell_grid& grid);

}  // namespace hf::graphics
