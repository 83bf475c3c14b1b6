// Height bands of the VAZ radius surfaces: band limits from the data range
// and the colour scale, vertex normals from the grid neighbours inside the
// strip, lit colours cached for two grid rows, and the cell fill that picks
// the band per pixel.
#include "graphics/raster/vaz_bands_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/raster/face_scan.h"

namespace hf::graphics {
namespace vaz_bands_view_detail {

// Depth, height, grey of band 1, then red, green and blue of every band.
constexpr std::size_t first_band_value = 3;
// Room for the largest scale, 3 + 3 * 20 = 63 values; a cell with fewer bands uses only the front
// part.
constexpr std::size_t cell_value_count = first_band_value + 3 * max_vaz_bands;
using cell_values = stepped_values<cell_value_count>;

// Packs one corner into the flat list that is interpolated over the cell. Colours start at slot 3,
// three to a band, so band 3 (b = 2) has its red at slot 9. Slots of unused bands stay 0.
cell_values corner_values(const vaz_cell& c, std::size_t k) {
  cell_values out{};
  out[0] = c.depth[k];
  out[1] = c.height[k];
  const colour_triple& first = c.colours[0][k];
  out[2] = 0.30f * first[0] + 0.59f * first[1] + 0.11f * first[2];
  for (std::size_t b = 0; b < static_cast<std::size_t>(c.bands); ++b) {
    for (std::size_t ch = 0; ch < 3; ++ch) out[first_band_value + 3 * b + ch] = c.colours[b][k][ch];
  }
  return out;
}

// The corner arrays of the cell, permuted together.
template <class Op>
void for_each_corner_array(vaz_cell& c, Op op) {
  // Rows, columns, depths, heights and colours must all get the same permutation, or a corner
  // would take another corner's values. Bands past c.bands keep their old order, as corner_values
  // does not read them.
  op(c.row);
  op(c.column);
  op(c.depth);
  op(c.height);
  for (std::size_t b = 0; b < static_cast<std::size_t>(c.bands); ++b) op(c.colours[b]);
}

// no_normal is kept apart from pending so that a vertex whose normal failed is not computed again
// for the next cell that shares it.
enum class vertex_light : uint8_t { pending, lit, no_normal };

// The lit colours of the vertices of the current grid row (0) and the next
// (1), for the columns of one strip.
class vertex_colour_cache {
 public:
  // bands_ has to stay declared before colours_, whose size is computed from it.
  explicit vertex_colour_cache(int32_t bands)
      : bands_(static_cast<std::size_t>(bands)),
        state_(2 * vaz_strip_columns, vertex_light::pending),
        colours_(2 * vaz_strip_columns * bands_) {}
  // Only the states are reset; old colours may remain, which is harmless to callers that read a
  // colour only after finding its state lit.
  void clear_next() { std::fill(state_.begin() + vaz_strip_columns, state_.end(), vertex_light::pending); }
  // Moving from grid row j to j + 1 turns the next row into the current one, so vertices lit for
  // the cells just drawn are reused.
  void advance() {
    std::copy(state_.begin() + vaz_strip_columns, state_.end(), state_.begin());
    std::copy(colours_.begin() + static_cast<long>(vaz_strip_columns * bands_), colours_.end(), colours_.begin());
    clear_next();
  }
  vertex_light& state(int32_t row, int32_t column) { return state_[index(row, column)]; }
  colour_triple& colour(int32_t row, int32_t column, std::size_t band) {
    return colours_[index(row, column) * bands_ + band];
  }

 private:
  static std::size_t index(int32_t row, int32_t column) {
    return static_cast<std::size_t>(row * vaz_strip_columns + column);
  }
  std::size_t bands_;
  std::vector<vertex_light> state_;
  std::vector<colour_triple> colours_;
};

// What the vertex lighting of one strip reads.
struct strip_frame {
  // Held by reference, so the projected grid must outlive the frame.
  const vaz_projected_grid& grid;
  int32_t ni = 0;
  int32_t jl = 0, jh = 0, ia = 0, ib = 0;
  float row_sign = 1, depth_scale = 1;
  // i and j count from 1: with ni = 5, point (2, 3) is index 2 * 5 + 1 = 11.
  std::size_t at(int32_t i, int32_t j) const { return static_cast<std::size_t>((j - 1) * ni + i - 1); }
  // Neighbours outside the strip or row range do not count, so a vertex on a strip border is lit
  // from the cells of its own strip alone.
  bool exists(int32_t i, int32_t j) const { return j >= jl && j <= jh && i >= ia && i <= ib; }
};

// The normal of vertex (i, j) from its neighbours inside the strip; false
// when the products sum to zero.
bool vertex_normal(const strip_frame& f, int32_t i, int32_t j, colour_triple& normal) {
  // The neighbours run round the vertex in one direction, so consecutive pairs span the adjoining
  // cells and their cross products share an orientation. The pair (3, 0) closes the ring. An inner
  // vertex has four pairs, one on a side two, a corner one.
  const std::array<std::array<int32_t, 2>, 4> around{{{i, j + 1}, {i - 1, j}, {i, j - 1}, {i + 1, j}}};
  const std::size_t centre = f.at(i, j);
  const auto difference = [&](const std::array<int32_t, 2>& n) {
    const std::size_t k = f.at(n[0], n[1]);
    return colour_triple{f.grid.column[k] - f.grid.column[centre], (f.grid.row[k] - f.grid.row[centre]) * f.row_sign,
                         (f.grid.depth[k] - f.grid.depth[centre]) * f.depth_scale};
  };
  colour_triple sum{};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& p = around[k];
    const auto& q = around[(k + 1) % 4];
    if (!f.exists(p[0], p[1]) || !f.exists(q[0], q[1])) continue;
    const colour_triple u = difference(p), w = difference(q);
    const colour_triple c{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (len == 0.0f) continue;
    // Unit normals are added, so a large cell does not outweigh a small one. Pairs that span no
    // area were skipped above, as they have no direction.
    for (std::size_t m = 0; m < 3; ++m) sum[m] += c[m] / len;
  }
  const float len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (len == 0.0f) return false;
  for (std::size_t m = 0; m < 3; ++m) normal[m] = sum[m] / len;
  return true;
}

// Lights vertex (i, j), held in cache row cache_row, once per band colour.
void light_vertex(render_state& rs, const strip_frame& f, const vaz_band_scale& scale, int32_t bands,
                  vertex_colour_cache& cache, int32_t cache_row, int32_t i, int32_t j) {
  const int32_t column = i - f.ia;
  colour_triple n{};
  if (!vertex_normal(f, i, j, n)) {
    cache.state(cache_row, column) = vertex_light::no_normal;
    return;
  }
  for (std::size_t b = 0; b < static_cast<std::size_t>(bands); ++b) {
    const colour_triple& c = scale.colours[b];
    // The surface colour in rs is overwritten for each band and is not put back here.
    set_surface_colour(rs, c[0], c[1], c[2]);
    std::array<float, 1> r{}, g{}, bl{};
    shade_vertices(rs, std::span<const float>(&n[0], 1), std::span<const float>(&n[1], 1),
                   std::span<const float>(&n[2], 1), 1, r, g, bl);
    cache.colour(cache_row, column, b) = {r[0], g[0], bl[0]};
  }
  cache.state(cache_row, column) = vertex_light::lit;
}

}  // namespace vaz_bands_view_detail

// Finds the overlap as fractions of the data range, then turns them back into heights. Data 0 to
// 10 with bounds 2 and 6 gives fractions 0.2 and 0.6, hence limits 2 and 6; bounds 20 and 30 do
// not overlap and give 2.5 and 7.5.
vaz_band_limits vaz_band_limits_of(float low, float high, float bottom, float top) {
  const float d = high - low;
  const float inverse = d != 0.0f ? 1.0f / d : 0.0f;
  const float a0 = std::max(bottom, low), b0 = std::min(top, high);
  float fa = 0.25f, fb = 0.75f;
  if (a0 <= b0) {
    fa = (a0 - low) * inverse;
    fb = 1.0f - (high - b0) * inverse;
  }
  // Measuring from the nearer end makes fractions 0 and 1 return low and high without rounding
  // error.
  const auto limit = [&](float f) { return f < 0.5f ? low + f * d : high - (1.0f - f) * d; };
  return {limit(fa), limit(fb)};
}

// Heights on a limit belong to the outer bands. With 7 bands and limits 2 and 6 the factor is 5 /
// 4, so h = 4 gives 2.5, cut to 2, plus 2: band 4. Equal limits are settled by the first two tests
// and do not reach the division.
int32_t vaz_band_of(float h, const vaz_band_limits& limits, int32_t count) {
  if (h <= limits.a) return 1;
  if (h >= limits.b) return count;
  const float factor =
      count <= 2 ? 0.0f : static_cast<float>(count - 2) / (limits.b - limits.a);
  return std::clamp(truncate_code((h - limits.a) * factor) + 2, 1, count);
}

void scan_vaz_cell(const render_state& rs, const view_raster& v, vaz_cell& q, float first_column, float last_column) {
  using namespace vaz_bands_view_detail;
  if (rs.image.colour_model == 0) return;
  // Written back into the cell, because the loops over its colour arrays run up to q.bands.
  q.bands = std::clamp(q.bands, 1, max_vaz_bands);
  const std::size_t n = first_band_value + 3 * static_cast<std::size_t>(q.bands);
  // The order is taken once, before the rows and columns it depends on are themselves permuted.
  const corner_order<4> from = scan_order(q.row, q.column);
  for_each_corner_array(q, [&](auto& a) { put_in_scan_order(a, from); });
  std::array<cell_values, 4> cv{};
  for (std::size_t k = 0; k < 4; ++k) cv[k] = corner_values(q, k);
  // The band of each pixel comes from its height.
  const auto band_colour = [&q](const cell_values& at) {
    const auto band = static_cast<std::size_t>(vaz_band_of(at[1], q.limits, q.bands) - 1);
    const std::size_t k = first_band_value + 3 * band;
    return face_colour{at[k], at[k + 1], at[k + 2], at[2]};
  };
  const face_pixel_writer writer(rs, v);
  walk_boundaries(v, q.row, q.column, cv, n, first_column, last_column,
                  [&](int32_t s, float low, float high, const cell_values& lo, const cell_values& hi) {
                    fill_stepped_span(writer, v, s, low, high, lo, hi, 0.0001f, n, band_colour);
                  });
}

void shade_vaz_surface(render_state& rs, int32_t s, const vaz_projected_grid& projected,
                       std::span<const float> heights, geometry::surface_parameter_reader parameters, float low,
                       float high, int32_t ni, int32_t nj, const vaz_band_scale& scale, bool in_physical_window,
                       const view_raster& v) {
  using namespace vaz_bands_view_detail;
  if (ni < 1 || nj < 1) return;
  const auto points = static_cast<std::size_t>(int64_t{ni} * nj);
  if (projected.row.size() < points || projected.column.size() < points || projected.depth.size() < points ||
      heights.size() < points) {
    return;
  }
  const vaz_band_limits limits = vaz_band_limits_of(low, high, scale.low_bound, scale.high_bound);
  const int32_t bands = std::clamp(scale.count, 1, max_vaz_bands);
  // Switched on only after the size checks; each return from here on has to switch it off again.
  set_two_sided_lighting(rs, 1);

  int32_t c = s;
  // Folds the surface number into 1 to 63: 62 gives 63, 63 gives 1.
  if (rs.image.colour_model == 0) c = c % 63 + 1;
  int32_t red = 0, green = 0, blue = 0;
  index_to_colour(-c, red, green, blue);
  const float fr = static_cast<float>(red) / 255.0f, fg = static_cast<float>(green) / 255.0f,
              fb = static_cast<float>(blue) / 255.0f;
  colour_to_pixel(rs, fr, fg, fb, rs.image.fill_pixel_values);
  set_surface_colour(rs, fr, fg, fb);

  vaz_grid_range range{1, ni, 1, nj, 0};
  if (in_physical_window && !vaz_drawn_range(parameters, ni, nj, range)) {
    set_two_sided_lighting(rs, 0);
    return;
  }
  // A range past the seam is split in two: with nj = 10, rows 8 to 13 become 8 to 10 and 1 to 3.
  // No cell joins row 10 to row 1.
  std::array<std::array<int32_t, 2>, 2> row_ranges{{{range.j1, std::min(range.j2, nj)}, {1, range.j2 - nj}}};
  const std::size_t range_count = range.j2 > nj ? 2 : 1;
  const bool lit = rs.image.colour_model != 0 && rs.lighting.lighting_switch != 0;
  vertex_colour_cache cache(bands);
  for (std::size_t r = 0; r < range_count; ++r) {
    const int32_t jl = row_ranges[r][0], jh = row_ranges[r][1];
    for (int32_t ia = range.i1;;) {
      const int32_t ib = std::min(ia + vaz_strip_columns - 1, range.i2);
      const strip_frame f{projected, ni, jl, jh, ia, ib, rs.lighting.orientation_sign, rs.lighting.depth_scale};
      // The first advance() below copies this cleared row into row 0, so both rows start pending
      // and nothing carries over from the previous strip.
      cache.clear_next();
      for (int32_t j = jl; j < jh; ++j) {
        cache.advance();
        for (int32_t i = ia; i < ib; ++i) {
          const std::array<std::size_t, 4> k{f.at(i, j), f.at(i + 1, j), f.at(i + 1, j + 1), f.at(i, j + 1)};
          vaz_cell cell;
          for (std::size_t m = 0; m < 4; ++m) {
            cell.row[m] = projected.row[k[m]];
            cell.column[m] = projected.column[k[m]];
            cell.depth[m] = projected.depth[k[m]];
            cell.height[m] = heights[k[m]];
          }
          const auto [row_lo, row_hi] = std::minmax_element(cell.row.begin(), cell.row.end());
          const auto [col_lo, col_hi] = std::minmax_element(cell.column.begin(), cell.column.end());
          // Cells off the picture are skipped before lighting; their vertices stay pending until a
          // visible cell needs them.
          if (!(*row_hi > 0.0f && *row_lo < static_cast<float>(v.height) && *col_hi > 0.0f &&
                *col_lo < static_cast<float>(v.width))) {
            continue;
          }
          cell.limits = limits;
          cell.bands = bands;
          if (lit) {
            // Corners in cache (row, column) order of the cell's corners.
            const std::array<std::array<int32_t, 2>, 4> at{{{0, i - ia}, {0, i + 1 - ia}, {1, i + 1 - ia}, {1, i - ia}}};
            // Corners lit for an earlier cell are skipped. Where the cells before it were drawn,
            // an inner cell has only corner 2 left to light.
            for (const std::size_t m : {2u, 3u, 0u, 1u}) {
              if (cache.state(at[m][0], at[m][1]) != vertex_light::pending) continue;
              const int32_t vi = m == 1 || m == 2 ? i + 1 : i, vj = m >= 2 ? j + 1 : j;
              light_vertex(rs, f, scale, bands, cache, at[m][0], vi, vj);
            }
            // A corner without a normal gives the whole cell the colours of
            // the first corner that has one (none: all colours 0).
            std::size_t source = 4;
            bool all_lit = true;
            for (std::size_t m = 0; m < 4; ++m) {
              const bool has = cache.state(at[m][0], at[m][1]) == vertex_light::lit;
              all_lit = all_lit && has;
              if (has && source == 4) source = m;
            }
            for (std::size_t m = 0; m < 4; ++m) {
              // If only corner 1 lacks a normal, source is 0 and all four corners take corner 0's
              // colours, not just the failing one.
              const std::size_t from = all_lit ? m : source;
              for (std::size_t b = 0; b < static_cast<std::size_t>(bands); ++b) {
                cell.colours[b][m] = from == 4 ? colour_triple{} : cache.colour(at[from][0], at[from][1], b);
              }
            }
          }
          // The column extent is passed by value, so the reordering of cell.column inside the call
          // does not change it.
          scan_vaz_cell(rs, v, cell, *col_lo, *col_hi);
        }
      }
      if (ib >= range.i2) break;
      // Strips share their border column, or the cells between them would be lost: columns 1 to
      // 1000 run as 1 to 512 and 512 to 1000.
      ia = ib;
    }
  }
  set_two_sided_lighting(rs, 0);
}

}  // namespace hf::graphics
