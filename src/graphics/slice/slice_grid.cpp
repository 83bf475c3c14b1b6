// Binding a radius grid surface for the slice window, with every word it
// reads checked to lie inside its array.
#include "graphics/slice/slice_grid.h"

#include <cmath>

namespace hf::graphics {

namespace {

// Turns a surface number into a slice_grid whose spans and counts have been checked once, so that
// later point reads need no test of their own. bind_slice_grid does that checking, and the
// slice_grid methods then read coordinates, abscissas and angles from the bound block. Angles
// stored after the block lie outside the checked part, so stored_angle tests its own position.
constexpr float slice_two_pi = 6.2831853f;

}  // namespace

int32_t slice_grid::coordinate_kind() const {
  return geometry::signed_whole_number(parameter(slice_parameter::coordinate_kind));
}

float slice_grid::abscissa(int32_t i, int32_t j) const {
  const float px = x(i, j);
  if (!is_polar()) return px;
  const float py = y(i, j);
  const float q = px * px + py * py;
  // The test also keeps a NaN sum from reaching the root; it yields 0.
  return q > 0.0f ? std::sqrt(q) : 0.0f;
}

bool slice_grid::stored_angle(int32_t j, float& angle) const {
  if (j < 1 || j > nc) return false;
  const int64_t length = parameters.raw(static_cast<int>(slice_parameter::block_length));
  // The np radii are skipped first. With d = 100, L = 926, np = 10 and j = 3 the angle is at 100 +
  // 926 + 10 + 2 = 1038.
  const int64_t at = int64_t{block_position} + length + np + (j - 1);
  if (length < 0 || at < 0 || at >= static_cast<int64_t>(index.size())) return false;
  angle = geometry::real_of(index[static_cast<std::size_t>(at)]);
  return true;
}

bool bind_slice_grid(const run::work_space& ws, int32_t surface_count, int32_t s, bool exact_type,
                     slice_grid& grid) {
  if (s < 1 || s > surface_count) return false;
  geometry::surface_header_reader header;
  slice_grid g;
  if (!geometry::surface_header_of(ws, s, header) || !geometry::surface_parameters_of(ws, s, g.parameters))
    return false;
  if (header.type_code() <= 0 || header.display_flag() != 1 || header.grid_position() < 0) return false;
  if (exact_type && header.type_code() != radius_grid_type_code) return false;
  g.index = ws.array(run::ws_slot::surface_index);
  const int64_t d = header.grid_position();
  // The two count words must lie inside the array before they are read.
  if (d + 2 > static_cast<int64_t>(g.index.size())) return false;
  g.np = geometry::signed_whole_number(geometry::real_of(g.index[static_cast<std::size_t>(d)]));
  g.nc = geometry::signed_whole_number(geometry::real_of(g.index[static_cast<std::size_t>(d + 1)]));
  const auto available = static_cast<int64_t>(g.index.size());
  // Capping each count by the array size comes before the multiplication, so that wild counts do
  // not reach the product.
  if (g.np < 1 || g.nc < 1 || g.np > available || g.nc > available) return false;
  // For np = 10 and nc = 30 this is 26 + 900 = 926 words.
  const int64_t words = radius_grid_point_word + 3 * int64_t{g.np} * g.nc;
  if (d + words > static_cast<int64_t>(g.index.size())) return false;
  g.surface = s;
  g.type_code = header.type_code();
  g.block_position = header.grid_position();
  // point_word does not check its indices; it relies on this extent and on callers keeping i in
  // 1..np and j in 1..nc.
  g.block = g.index.subspan(static_cast<std::size_t>(d), static_cast<std::size_t>(words));
  grid = g;
  return true;
}

bool reference_vertical_range(const run::work_space& ws, int32_t surface_count, int32_t r, float& low,
                              float& high) {
  geometry::surface_header_reader header;
  if (r < 1 || r > surface_count || !geometry::surface_header_of(ws, r, header)) return false;
  // The display word is not asked for, so a hidden surface can still supply the range.
  if (header.type_code() <= 0 || header.grid_position() < 0) return false;
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  const int64_t d = header.grid_position();
  if (d + 8 > static_cast<int64_t>(index.size())) return false;
  low = geometry::real_of(index[static_cast<std::size_t>(d + 6)]);
  high = geometry::real_of(index[static_cast<std::size_t>(d + 7)]);
  return true;
}

float column_angle(float x, float y) {
  if (x == 0.0f && y == 0.0f) return 0.0f;
  const float a = std::atan2(y, x);
  // For (0, -1) atan2 gives about -1.5708, which becomes 4.7124.
  return a < 0.0f ? a + slice_two_pi : a;
}

}  // namespace hf::graphics
