// Grid lines of the point-grid and trimmed surfaces of the view picture and
// the culled, depth-tested segments the surface renderers draw.
#include "graphics/raster/surface_grid_lines.h"

#include "graphics/raster/depth_segment.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics {

// The indices are not range-checked: i must stay below ni - 1, or the number runs into the next
// row of cells. With ni = 4, cell (1, 2) is bit 1 + 3 * 2 = 7, and i = 3 would read cell (0, j +
// 1).
bool surface_screen_grid::cell_visible(int32_t i, int32_t j) const {
  if (cell_bits.empty()) return true;
  const int64_t bit = static_cast<int64_t>(i) + static_cast<int64_t>(ni - 1) * j;
  return run::get_packed_bit(cell_bits, bit) == 1;
}

bool surface_screen_grid::fits() const {
  // Tested first because point_count() converts to an unsigned type, where a negative count would
  // turn huge.
  if (nj < 1 || ni < 1) return false;
  if (point_count() > points.size()) return false;
  if (cell_bits.empty()) return true;
  const auto cells = static_cast<std::size_t>(std::max(ni - 1, 0)) * static_cast<std::size_t>(std::max(nj - 1, 0));
  return cells <= cell_bits.size() * 32;
}

void draw_surface_segment(const view_raster& v, const render_image_state& im, const surface_screen_points& p,
                          std::size_t a, std::size_t b, line_step_values& steps) {
  if (a >= p.size() || b >= p.size()) return;
  const std::array<float, 2> rows{p.row[a], p.row[b]};
  const std::array<float, 2> columns{p.column[a], p.column[b]};
  // A segment is dropped only when both ends lie beyond the same image edge, so one that merely
  // passes a corner outside still goes on.
  if (!surface_face_in_view(v, rows, columns)) return;
  setup_line_steps(rows[0], columns[0], rows[1], columns[1], steps);
  // The line values name the edge record's fields: case = kind, the row
  // step per column the row slope, the column step per row the column slope.
  draw_depth_segment(v, im, rows[0], columns[0], p.depth[a], rows[1], columns[1], p.depth[b], steps.step_case,
                     steps.step_ba, steps.c, steps.step_ab);
}

void draw_odd_grid_lines(const view_raster& v, const render_image_state& im, const surface_screen_grid& g,
                         line_step_values& steps) {
  // Stopping at ni - 2 keeps cell i in range and leaves the last line to draw_even_grid_lines even
  // when its number is odd: ni = 4 draws only i = 1 here.
  for (int32_t i = 1; i <= g.ni - 2; i += 2) {
    for (int32_t j = 0; j <= g.nj - 2; ++j) {
      if (g.cell_visible(i - 1, j) || g.cell_visible(i, j))
        draw_surface_segment(v, im, g.points, g.point(i, j), g.point(i, j + 1), steps);
    }
  }
  for (int32_t j = 1; j <= g.nj - 2; j += 2) {
    for (int32_t i = 0; i <= g.ni - 2; ++i) {
      if (g.cell_visible(i, j - 1) || g.cell_visible(i, j))
        draw_surface_segment(v, im, g.points, g.point(i, j), g.point(i + 1, j), steps);
    }
  }
}

void draw_even_grid_lines(const view_raster& v, const render_image_state& im, const surface_screen_grid& g,
                          line_step_values& steps) {
  const bool every_cell = g.cell_bits.empty();
  for (int32_t i = 0; i <= g.ni - 1; ++i) {
    if (i % 2 != 0 && i != g.ni - 1) continue;
    for (int32_t j = 0; j <= g.nj - 2; ++j) {
      // The bounds come before each lookup because a border line has a cell on one side only. With
      // ni = 1 there is none on either side, and every_cell alone lets the line through.
      const bool beside = every_cell || (i > 0 && g.cell_visible(i - 1, j)) || (i < g.ni - 1 && g.cell_visible(i, j));
      if (beside) draw_surface_segment(v, im, g.points, g.point(i, j), g.point(i, j + 1), steps);
    }
  }
  for (int32_t j = 0; j <= g.nj - 1; ++j) {
    if (j % 2 != 0 && j != g.nj - 1) continue;
    for (int32_t i = 0; i <= g.ni - 2; ++i) {
      const bool beside = every_cell || (j > 0 && g.cell_visible(i, j - 1)) || (j < g.nj - 1 && g.cell_visible(i, j));
      if (beside) draw_surface_segment(v, im, g.points, g.point(i, j), g.point(i + 1, j), steps);
    }
  }
}

}  // namespace hf::graphics
