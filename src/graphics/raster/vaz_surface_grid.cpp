// Reading the stored grid of a VAZ radius surface and the range of it that
// a picture draws.
#include "graphics/raster/vaz_surface_grid.h"

#include <algorithm>

namespace hf::graphics {

bool read_vaz_surface_grid(const run::work_space& ws, int32_t surface_count, int32_t s, vaz_surface_grid& grid) {
  if (s < 1 || s > surface_count) return false;
  geometry::surface_header_reader header;
  if (!geometry::surface_header_of(ws, s, header)) return false;
  if (header.type() != geometry::surface_type::radius_data || header.display_flag() != 1) return false;
  const int32_t position = header.grid_position();
  const std::span<const int32_t> store = ws.array(run::ws_slot::surface_index);
  const auto real_at = [&](int64_t word) { return geometry::real_of(store[static_cast<std::size_t>(position + word - 1)]); };
  if (position < 0 || int64_t{position} + vaz_point_word - 1 > static_cast<int64_t>(store.size())) return false;
  const int32_t ni = geometry::whole_number(real_at(1)), nj = geometry::whole_number(real_at(2));
  if (ni < 1 || nj < 1) return false;
  const int64_t points = int64_t{ni} * nj;
  // The block must hold all three coordinate arrays.
  if (int64_t{position} + vaz_point_word - 1 + 3 * points > static_cast<int64_t>(store.size())) return false;
  grid.ni = ni;
  grid.nj = nj;
  grid.low = real_at(7);
  grid.high = real_at(8);
  const auto n = static_cast<std::size_t>(points);
  grid.x.resize(n);
  grid.y.resize(n);
  grid.z.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const auto w = static_cast<int64_t>(k) + vaz_point_word;
    grid.x[k] = real_at(w);
    grid.y[k] = real_at(w + points);
    grid.z[k] = real_at(w + 2 * points);
  }
  return true;
}

bool vaz_drawn_range(geometry::surface_parameter_reader parameters, int32_t ni, int32_t nj, vaz_grid_range& range) {
  if (ni < 1 || nj < 1) return false;
  const auto nearest = [&](int word) { return geometry::signed_whole_number(parameters.real(word)); };
  range.frame = nearest(10);
  // A first i of 0 is the range the definition lays down: no zoom box has
  // narrowed the grid yet, so the whole of it is shown.
  if (nearest(6) == 0) {
    range.i1 = range.j1 = 1;
    range.i2 = ni;
    range.j2 = nj;
    return ni > 1 && nj > 1;
  }
  range.i1 = std::max(nearest(6), 1);
  range.j1 = std::max(nearest(7), 1);
  range.i2 = std::min(nearest(8), ni);
  const int32_t j2 = nearest(9);
  if (range.j1 > nj) return false;
  // Past the seam the rows wrap once: j1 .. NJ, then 1 .. ((j2 - 1) mod NJ) + 1.
  range.j2 = j2 <= nj ? j2 : nj + vaz_grid_row(j2, nj);
  return range.i1 < range.i2 && range.j1 < range.j2;
}

}  // namespace hf::graphics
