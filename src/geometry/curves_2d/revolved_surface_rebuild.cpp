// Rebuilding the point grids of surfaces of revolution after a point edit of
// their profile curve, so that a surface follows its curve.
//
// The display grid record of a surface of revolution (surface_records.h):
// N1 = NA angular samples per curve point, N2 = NP curve points; point
// (i, j) of the x block at NA(i - 1) + (j - 1) from its start, the y and z
// blocks NA NP words later each; translation O and matrix M of the axis frame.
#include <algorithm>
#include <bit>
#include <utility>
#include <cmath>

#include "geometry/curves_2d/curve_2d_command_support.h"
#include "geometry/surfaces/surface_records.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {
namespace {

constexpr int revolved_grid_start = grid_record_word::points;

void rebuild_one(run::work_space& ws, curve_2d_store& store, int32_t s, int32_t n, int32_t surface_count,
                 int32_t& max_surface_grid_points) {
  surface_header_reader header;
  if (!surface_header_of(std::as_const(ws), s, header)) return;
  const int64_t base = header.grid_position();
  std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
  if (base < 0 || base + revolved_grid_start > static_cast<int64_t>(index.size())) return;
  const auto real = [&index, base](int word) { return std::bit_cast<float>(index[static_cast<std::size_t>(base + word - 1)]); };
  // A block whose counts are no whole numbers of a sane size is left alone.
  const float na_word = real(grid_record_word::n1), np_word = real(grid_record_word::n2);
  if (!(na_word >= 2 && na_word < 1.0e8f && np_word >= 0 && np_word < 1.0e9f)) return;
  const int64_t na = static_cast<int64_t>(na_word);
  const int64_t np_old = static_cast<int64_t>(np_word);
  const int64_t np = store.point_count(n);
  const int64_t old_end = base + grid_record_word::header_words + 3 * na * np_old;  // last word of the block
  if (old_end > static_cast<int64_t>(index.size())) return;
  const int64_t d = 3 * na * (np - np_old);
  if (d != 0) {
    const int64_t length = static_cast<int64_t>(index.size());
    if (d > 0) {
      if (!ws.change_ws_array_length(run::ws_slot::surface_index, d)) return;
      index = ws.array(run::ws_slot::surface_index);
      std::copy_backward(index.begin() + old_end, index.begin() + length, index.begin() + length + d);
    } else {
      std::copy(index.begin() + old_end, index.begin() + length, index.begin() + old_end + d);
      if (!ws.change_ws_array_length(run::ws_slot::surface_index, d)) return;
      index = ws.array(run::ws_slot::surface_index);
    }
    for (int32_t m = 1; m <= surface_count; ++m) {
      surface_header_view other;
      if (m != s && surface_header_of(ws, m, other) && other.grid_position() > base) {
        other.move_grid_position(static_cast<int32_t>(d));
      }
    }
  }
  const auto word = [&index, base](int64_t w) -> int32_t& { return index[static_cast<std::size_t>(base + w - 1)]; };
  const auto get = [&word](int64_t w) { return std::bit_cast<float>(word(w)); };
  const auto set = [&word](int64_t w, float v) { word(w) = std::bit_cast<int32_t>(v); };
  float m[9], o[3];
  for (int k = 0; k < 9; ++k) m[k] = get(grid_record_word::matrix + k);
  for (int k = 0; k < 3; ++k) o[k] = get(grid_record_word::translation + k);
  const float pi = 4.0f * std::atan(1.0f);
  float lo[3] = {undefined_value, undefined_value, undefined_value};
  float hi[3] = {-undefined_value, -undefined_value, -undefined_value};
  for (int64_t i = 1; i <= np; ++i) {
    const point_2d p = store.point(n, static_cast<int32_t>(i));
    for (int64_t j = 1; j <= na; ++j) {
      const float phi = static_cast<float>(j - 1) * 2 * pi / static_cast<float>(na - 1);
      const float rc = p.x * std::cos(phi), rs = p.x * std::sin(phi);
      const float xyz[3] = {m[0] * rc + m[3] * rs + m[6] * p.z + o[0], m[1] * rc + m[4] * rs + m[7] * p.z + o[1],
                            m[2] * rc + m[5] * rs + m[8] * p.z + o[2]};
      for (int k = 0; k < 3; ++k) {
        set(revolved_grid_start + k * na * np + na * (i - 1) + (j - 1), xyz[k]);
        lo[k] = std::min(lo[k], xyz[k]);
        hi[k] = std::max(hi[k], xyz[k]);
      }
    }
  }
  set(grid_record_word::n2, static_cast<float>(np));
  max_surface_grid_points = static_cast<int32_t>(std::max<int64_t>(max_surface_grid_points, na * np));
  for (int k = 0; k < 3; ++k) {
    set(grid_record_word::box + 2 * k, lo[k]);
    set(grid_record_word::box + 1 + 2 * k, hi[k]);
  }
}

}  // namespace

void rebuild_revolved_surfaces(run::work_space& ws, curve_2d_store& store, int32_t n,
                               int32_t& max_surface_grid_points) {
  const int32_t surface_count = surface_table_count(ws);
  for (int32_t s = 1; s <= surface_count; ++s) {
    surface_header_reader header;
    surface_parameter_reader parameters;
    if (!surface_header_of(std::as_const(ws), s, header) || header.type() != surface_type::revolution ||
        !surface_parameters_of(std::as_const(ws), s, parameters)) {
      continue;
    }
    const float curve = parameters.real(revolution_word::curve);
    if (static_cast<int32_t>(std::lround(curve)) != n) continue;
    rebuild_one(ws, store, s, n, surface_count, max_surface_grid_points);
  }
}

}  // namespace hf::geometry
