// The extents of the point sets: the chosen points of the set and of the
// selection (all, or the flagged ones when the view is filtered) and the
// fitted grid.
#include "graphics/display/point_set_extents.h"

#include <algorithm>

#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace point_set_extents_detail {

bool filtered(const point_set_fit_source& source) { return source.selection_filtered && source.selection_filtered(); }

std::span<const selected_point> selection(const point_set_fit_source& source) {
  return source.selected_points ? source.selected_points() : std::span<const selected_point>{};
}

// Calls use(x, y, z) for each chosen point of the set, then of the selection.
template <typename Use>
void for_each_chosen_point(const point_set_words& sets, const point_set_fit_source& source, Use&& use) {
  const bool only_flagged = filtered(source);
  if (sets.holds_points()) {
    for (int32_t i = 1; i <= sets.point_count(); ++i) {
      if (only_flagged && !sets.first_flag(i)) continue;
      use(sets.coordinate(0, i), sets.coordinate(1, i), sets.coordinate(2, i));
    }
  }
  for (const selected_point& s : selection(source)) {
    if (!only_flagged || s.flagged) use(s.xyz[0], s.xyz[1], s.xyz[2]);
  }
}

void prepare_selection(const point_set_fit_source& source) {
  if (source.init_point_selection_once) source.init_point_selection_once();
}

}  // namespace point_set_extents_detail

void extend_extent_by_point_sets(const point_set_words& sets, const point_set_fit_source& source,
                                 std::array<float, 3>& low, std::array<float, 3>& high) {
  namespace d = point_set_extents_detail;
  if (!source.panel_open()) return;
  d::prepare_selection(source);
  if (sets.point_count() <= 0) return;
  const auto widen = [&](float x, float y, float z) {
    const std::array<float, 3> p{x, y, z};
    for (std::size_t a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], p[a]);
      high[a] = std::max(high[a], p[a]);
    }
  };
  d::for_each_chosen_point(sets, source, widen);
  fitted_surface_grid grid;
  const int64_t g = find_fitted_surface_grid(sets, source);
  if (g != 0 && read_fitted_surface_grid(sets, g, grid)) {
    for (std::size_t a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], grid.box[2 * a]);
      high[a] = std::max(high[a], grid.box[2 * a + 1]);
    }
  }
}

void screen_extent_of_point_sets(const point_set_words& sets, const point_set_fit_source& source,
                                 const physical_view_state& view, const physical_view_matrix& matrix,
                                 screen_box& box) {
  namespace d = point_set_extents_detail;
  if (!source.panel_open()) return;
  d::prepare_selection(source);
  const auto widen = [&](float x, float y, float z) {
    const screen_point s = project_point_to_screen(view, matrix, x, y, z, 0.0f, view.zoom_factor);
    box.xmin = std::min(box.xmin, s.u);
    box.ymin = std::min(box.ymin, s.v);
    box.xmax = std::max(box.xmax, s.u);
    box.ymax = std::max(box.ymax, s.v);
  };
  d::for_each_chosen_point(sets, source, widen);
  // The grid point by point: the same box as projecting it whole, without a
  // scratch array sized to the grid.
  fitted_surface_grid grid;
  const int64_t g = find_fitted_surface_grid(sets, source);
  if (g == 0 || !read_fitted_surface_grid(sets, g, grid)) return;
  const int64_t np = int64_t{grid.n1} * grid.n2;
  for (int64_t k = 0; k < np; ++k) {
    const std::array<float, 3> p = grid.point(k);
    const screen_point s = project_point_to_screen(view, matrix, p[0], p[1], p[2], 0.0f, view.zoom_factor);
    box.take(s.u, s.v, s.depth);
  }
}

}  // namespace hf::graphics
