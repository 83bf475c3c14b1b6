// Rebuilding the point grids of surfaces of revolution after a point edit of
// their profile curve, so that a surface follows its curve.
//
// revolved_surface_block, in run::ws_slot::surface_index after the offset held in word 2
// of the surface's surface_header_record (reals):
//   WORD    CONTENT
//    1      NA, angular samples per curve point
//    2      NP, curve points in the grid
//   3-8     bounding box: x min, x max, y min, y max, z min, z max
//   15-17   origin O of the local system
//   18-26   its 3 x 3 matrix M1 .. M9
//   27-     x of point (i, j) at 27 + NA(i - 1) + (j - 1), then the y and the
//           z runs NA NP words later each
#include <algorithm>
#include <bit>
#include <utility>
#include <cmath>

#include "geometry/curves_2d/curve_2d_command_support.h"
#include "run/work_space/work_space.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {
namespace {

constexpr int surface_header_words = 5;
constexpr int surface_parameter_words = 20;
constexpr int32_t revolved_surface_type = 3;
constexpr int revolved_grid_start = 27;

int32_t header_word(const run::work_space& ws, int32_t s, int word) {
  const std::span<const int32_t> h = ws.array(run::ws_slot::surface_table);
  const std::size_t w = static_cast<std::size_t>(surface_header_words) * static_cast<std::size_t>(s - 1) +
                        static_cast<std::size_t>(word - 1);
  return w < h.size() ? h[w] : 0;
}

void rebuild_one(run::work_space& ws, curve_2d_store& store, int32_t s, int32_t n, int32_t surface_count,
                 int32_t& max_surface_grid_points) {
  const int64_t base = header_word(ws, s, 3);
  std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
  if (base < 0 || base + revolved_grid_start > static_cast<int64_t>(index.size())) return;
  const auto real = [&index, base](int word) { return std::bit_cast<float>(index[static_cast<std::size_t>(base + word - 1)]); };
  // A block whose counts are no whole numbers of a sane size is left alone.
  const float na_word = real(1), np_word = real(2);
  if (!(na_word >= 2 && na_word < 1.0e8f && np_word >= 0 && np_word < 1.0e9f)) return;
  const int64_t na = static_cast<int64_t>(na_word);
  const int64_t np_old = static_cast<int64_t>(np_word);
  const int64_t np = store.point_count(n);
  const int64_t old_end = base + 26 + 3 * na * np_old;  // last word of the block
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
    const std::span<int32_t> headers = ws.array(run::ws_slot::surface_table);
    for (int32_t m = 1; m <= surface_count; ++m) {
      const std::size_t w = static_cast<std::size_t>(surface_header_words) * static_cast<std::size_t>(m - 1) + 2;
      if (m != s && w < headers.size() && headers[w] > base) headers[w] += static_cast<int32_t>(d);
    }
  }
  const auto word = [&index, base](int64_t w) -> int32_t& { return index[static_cast<std::size_t>(base + w - 1)]; };
  const auto get = [&word](int64_t w) { return std::bit_cast<float>(word(w)); };
  const auto set = [&word](int64_t w, float v) { word(w) = std::bit_cast<int32_t>(v); };
  float m[9], o[3];
  for (int k = 0; k < 9; ++k) m[k] = get(18 + k);
  for (int k = 0; k < 3; ++k) o[k] = get(15 + k);
  const float pi = 4.0f * std::atan(1.0f);
  float lo[3] = {3.16e18f, 3.16e18f, 3.16e18f}, hi[3] = {-3.16e18f, -3.16e18f, -3.16e18f};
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
  set(2, static_cast<float>(np));
  max_surface_grid_points = static_cast<int32_t>(std::max<int64_t>(max_surface_grid_points, na * np));
  for (int k = 0; k < 3; ++k) {
    set(3 + 2 * k, lo[k]);
    set(4 + 2 * k, hi[k]);
  }
}

}  // namespace

void rebuild_revolved_surfaces(run::work_space& ws, curve_2d_store& store, int32_t n,
                               int32_t& max_surface_grid_points) {
  const int32_t surface_count = ws.get_ws_array_length(run::ws_slot::surface_table) / surface_header_words;
  const int32_t parameter_count = ws.get_ws_array_length(run::ws_slot::surface_parameters) / surface_parameter_words;
  for (int32_t s = 1; s <= std::min(surface_count, parameter_count); ++s) {
    if (header_word(ws, s, 1) != revolved_surface_type) continue;
    const std::span<const int32_t> params = std::as_const(ws).array(run::ws_slot::surface_parameters);
    const float curve = std::bit_cast<float>(params[static_cast<std::size_t>(surface_parameter_words) *
                                                        static_cast<std::size_t>(s - 1) + 6]);
    if (static_cast<int32_t>(std::lround(curve)) != n) continue;
    rebuild_one(ws, store, s, n, surface_count, max_surface_grid_points);
  }
}

}  // namespace hf::geometry
