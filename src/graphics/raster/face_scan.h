// Scan conversion shared by the face fillers of the view picture: the order
// in which a face's corners are scanned, its edge records and lit corners,
// the column walks between two active edges (the rasteriser with grid lines
// and its three-corner form) or between two boundaries (the smooth fill and
// the VAZ band cells), and the depth-tested pixel writes of one span.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// Nearest integer of a float, halves away from zero, the half added in float.
inline int32_t nearest_code(float v) { return truncate_code(v >= 0.0f ? v + 0.5f : v - 0.5f); }

// (s - from) / (to - from), 0 for an edge without column extent.
inline float column_fraction(float s, float from, float to) { return to != from ? (s - from) / (to - from) : 0.0f; }

// ---- Corners and edges

// The scan order of a face of N corners: rotated so that the corner with
// the smallest column (then the smallest row) comes first; then corners 2
// and N exchanged when corner N has the smaller column, or the same column
// and the smaller row. Entry j is the given corner that becomes corner j.
template <std::size_t N>
using corner_order = std::array<std::size_t, N>;
template <std::size_t N>
corner_order<N> scan_order(const std::array<float, N>& row, const std::array<float, N>& column) {
  std::size_t start = 0;
  for (std::size_t k = 1; k < N; ++k) {
    if (column[k] < column[start] || (column[k] == column[start] && row[k] < row[start])) start = k;
  }
  corner_order<N> from{};
  for (std::size_t j = 0; j < N; ++j) from[j] = (start + j) % N;
  const std::size_t second = from[1], last = from[N - 1];
  if (column[last] < column[second] || (column[last] == column[second] && row[last] < row[second])) {
    std::swap(from[1], from[N - 1]);
  }
  return from;
}
template <class T, std::size_t N>
void put_in_scan_order(std::array<T, N>& a, const corner_order<N>& from) {
  const std::array<T, N> given = a;
  for (std::size_t j = 0; j < N; ++j) a[j] = given[from[j]];
}

// Edge k from corner k to corner k + 1 (the last back to the first), each
// as a fresh record: an edge within one column keeps inverse step 0, so a
// value along it is that of its start corner. The edge set-up writes every
// other word of the record.
template <std::size_t N>
void setup_face_edges(const std::array<float, N>& row, const std::array<float, N>& column,
                      std::array<view_edge, N>& edges) {
  for (std::size_t k = 0; k < N; ++k) {
    edges[k].inverse_column_step = 0.0f;
    edges[k].intercept = 0.0f;
    setup_view_edge(row[k], column[k], row[(k + 1) % N], column[(k + 1) % N], edges[k]);
  }
}

// What a corner without a normal takes: the first normal found, for that
// corner alone or for every corner of the face.
enum class missing_normal { corner_only, whole_face };

// Four lanes of floats, one a corner (a triangle leaves the last unused):
// each lane takes the same IEEE operations as a scalar would, so the
// results keep their bits.
using corner_lanes = float __attribute__((vector_size(16)));
inline corner_lanes lane_sqrt(corner_lanes v) {
#if defined(__SSE__)
  return _mm_sqrt_ps(v);
#else
  return corner_lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// The corner normals of a face from its own edges in the lighting frame (x
// column, y signed row, z scaled depth), corners taken cyclically, turned
// to the viewer with two-sided lighting; all zero when no corner has one.
template <std::size_t N>
std::array<colour_triple, N> face_normals(const lighting_parameters& l, const std::array<float, N>& row,
                                          const std::array<float, N>& column, const std::array<float, N>& depth,
                                          missing_normal fallback) {
  static_assert(N == 3 || N == 4);
  // p = (column, signed row, scaled depth); a towards the next corner, b
  // towards the previous one.
  corner_lanes ax{}, ay{}, az{}, bx{}, by{}, bz{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t nx = (i + 1) % N, pv = (i + N - 1) % N;
    const float x = column[i], y = l.orientation_sign * row[i], z = l.depth_scale * depth[i];
    ax[i] = column[nx] - x;
    ay[i] = l.orientation_sign * row[nx] - y;
    az[i] = l.depth_scale * depth[nx] - z;
    bx[i] = column[pv] - x;
    by[i] = l.orientation_sign * row[pv] - y;
    bz[i] = l.depth_scale * depth[pv] - z;
  }
  corner_lanes mx = ay * bz - az * by, my = az * bx - ax * bz, mz = ax * by - ay * bx;
  const corner_lanes sq = mx * mx + my * my + mz * mz;
  // A normal of squared length above 0 (and finite) is divided by its
  // length; the others stay as computed.
  const corner_lanes big{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  const auto has_length = sq > 0.0f && sq <= big;
  const corner_lanes one{1.0f, 1.0f, 1.0f, 1.0f};
  const corner_lanes len = lane_sqrt(has_length ? sq : one);
  mx /= len;
  my /= len;
  mz /= len;
  if (l.two_sided_flag == 1) {
    const colour_triple& w = l.view_vector;
    const auto away = mx * w[0] + my * w[1] + mz * w[2] < 0.0f;
    mx = away ? -mx : mx;
    my = away ? -my : my;
    mz = away ? -mz : mz;
  }
  std::array<colour_triple, N> n{};
  std::size_t good = N;
  bool any_marked = false;
  for (std::size_t i = 0; i < N; ++i) {
    n[i] = {mx[i], my[i], mz[i]};
    if (has_length[i] != 0 && good == N) good = i;
    any_marked = any_marked || has_length[i] == 0;
  }
  if (good == N) return {};
  for (std::size_t i = 0; i < N; ++i) {
    if (has_length[i] == 0 || (fallback == missing_normal::whole_face && any_marked)) n[i] = n[good];
  }
  return n;
}

// Red, green, blue and grey of a pixel or corner (levels; ninths of a level
// in colour model 2).
struct face_colour {
  float red = 0, green = 0, blue = 0, grey = 0;
};

// Each corner lit by light_corner (through the cache when one is given); a
// corner whose normal has the bits of the one before takes its colour.
template <std::size_t N>
std::array<face_colour, N> light_face_corners(const render_state& rs, const std::array<colour_triple, N>& n,
                                              lit_normal_cache* cache = nullptr) {
  if (cache != nullptr) cache->follow(rs);
  std::array<face_colour, N> out{};
  colour_triple c{};
  for (std::size_t i = 0; i < N; ++i) {
    if (i == 0 || !same_normal_bits(n[i], n[i - 1]))
      c = cache != nullptr ? cache->light(rs, n[i]) : light_corner(rs, n[i]);
    out[i] = {c[0], c[1], c[2], 0.30f * c[0] + 0.59f * c[1] + 0.11f * c[2]};
  }
  return out;
}

// ---- Pixels

// The pixel writes of one face: a span of one column, each row depth-tested
// and, when it passes, its depth code and colour written in the same pass.
// The colour model and the lighting switch are read once, on construction.
class face_pixel_writer {
 public:
  face_pixel_writer(const render_state& rs, const view_raster& v);

  // Rows first .. last of column c, both inside the raster. The span gives
  // depth(r) for every row in turn, colour(r) only for a row drawn (after
  // its depth), and next() after every row.
  template <class Span>
  void write(int32_t c, int32_t first, int32_t last, Span& span) const {
    if (!holds(c, first, last)) {
      write_checked(c, first, last, span);
      return;
    }
    const placement p = placement_of(c);
    switch (mode_) {
      case pixel_mode::flat: write_as<pixel_mode::flat>(p, c, first, last, span); break;
      case pixel_mode::grey: write_as<pixel_mode::grey>(p, c, first, last, span); break;
      case pixel_mode::true_colour: write_as<pixel_mode::true_colour>(p, c, first, last, span); break;
      case pixel_mode::channels: write_as<pixel_mode::channels>(p, c, first, last, span); break;
    }
  }

 private:
  // Lighting off: the surface colour; lighting on: model 3, model 4, and
  // models 1 and 2.
  enum class pixel_mode { flat, grey, true_colour, channels };

  template <pixel_mode M>
  int32_t value(int32_t r, int32_t c, const face_colour& k) const {
    if constexpr (M == pixel_mode::flat) {
      return flat_per_pixel_ ? lit_pixel_value(rs_, flat_[0], flat_[1], flat_[2], r, c) : flat_value_;
    } else if constexpr (M == pixel_mode::grey) {
      const int32_t n = nearest_code(k.grey);
      return n < 0 ? 0 : n > 255 ? 255 : n;
    } else if constexpr (M == pixel_mode::true_colour) {
      return true_colour_value(k.red, k.green, k.blue);
    } else {
      return lit_pixel_value(rs_, k.red, k.green, k.blue, r, c);
    }
  }

  // The bits a pixel of column c keeps, and where its value goes.
  struct placement {
    int32_t keep = 0, mask = -1, shift = 0;
    int32_t into(int32_t word, int32_t value) const {
      return (word & keep) | static_cast<int32_t>(static_cast<uint32_t>(value & mask) << shift);
    }
  };
  placement placement_of(int32_t c) const {
    const render_image_state& im = rs_.image;
    const auto p = static_cast<std::size_t>(v_.place_in_word(c));
    if (im.colour_model == 4) return {0, -1, 0};
    if (v_.bits != 32 && im.colour_model == 3) return {im.pixel_keep_masks[p], 0xFF, 8 * static_cast<int32_t>(p)};
    return {im.pixel_keep_masks[p], im.pixel_position_masks[p], 0};
  }
  // True when the buffers hold rows first .. last of column c.
  bool holds(int32_t c, int32_t first, int32_t last) const {
    if (first < 0 || last >= v_.height || c < 0 || c >= v_.width) return false;
    const int64_t code = static_cast<int64_t>(c) * v_.height + last;
    const int64_t word = static_cast<int64_t>(last) * v_.row_words() + v_.column_word(c);
    return static_cast<uint64_t>(code) < v_.depth.size() && static_cast<uint64_t>(word) < v_.image.size();
  }

  template <pixel_mode M, class Span>
  void write_as(placement p, int32_t c, int32_t first, int32_t last, Span& span) const {
    const float limit = static_cast<float>(v_.depth_limit);
    int16_t* const codes = v_.depth.data() + static_cast<std::ptrdiff_t>(c) * v_.height;
    int32_t* const words = v_.image.data() + v_.column_word(c);
    const int32_t row_words = v_.row_words();
    for (int32_t r = first; r <= last; ++r, span.next()) {
      const float z = span.depth(r);
      if (!(z < limit)) continue;
      const int32_t code = truncate_code(z);
      if (code >= v_.depth_limit || r < v_.first_row || r >= v_.end_row || codes[r] > code) continue;
      codes[r] = static_cast<int16_t>(code);
      int32_t& w = words[static_cast<std::ptrdiff_t>(r) * row_words];
      w = p.into(w, value<M>(r, c, span.colour(r)));
    }
  }

  // A raster smaller than its size says: each pixel through the checked
  // writes.
  template <class Span>
  void write_checked(int32_t c, int32_t first, int32_t last, Span& span) const {
    for (int32_t r = first; r <= last; ++r, span.next()) {
      const float z = span.depth(r);
      if (!(z < static_cast<float>(v_.depth_limit)) || !pass_depth(v_, r, c, truncate_code(z))) continue;
      const face_colour k = span.colour(r);
      int32_t value = 0;
      switch (mode_) {
        case pixel_mode::flat: value = this->value<pixel_mode::flat>(r, c, k); break;
        case pixel_mode::grey: value = this->value<pixel_mode::grey>(r, c, k); break;
        case pixel_mode::true_colour: value = this->value<pixel_mode::true_colour>(r, c, k); break;
        case pixel_mode::channels: value = this->value<pixel_mode::channels>(r, c, k); break;
      }
      put_lit_pixel(v_, rs_.image, value, r, c);
    }
  }

  const render_state& rs_;
  const view_raster& v_;
  pixel_mode mode_ = pixel_mode::flat;
  colour_triple flat_{};
  bool flat_per_pixel_ = false;
  int32_t flat_value_ = 0;
};

// ---- Spans and columns

// The span rules of the rasterisers with active edges: the first row and
// exact row of a column's span on its low edge, or the last row and exact
// row on its high edge, in column c (start_row: the row of the edge's own
// start corner).
struct face_span_end {
  int32_t row = 0;
  float exact = 0;
};
// Inline: they run twice or more a column.
inline float edge_row_at_column(const view_edge& e, float c) {
  return e.kind == 2 ? (c - e.intercept) * e.row_slope : e.row_slope * c + e.intercept;
}

inline face_span_end face_span_low_end(const view_edge& e, int32_t c, float start_row) {
  const auto cf = static_cast<float>(c);
  face_span_end s;
  if (e.kind == 2) {
    if (c == e.last_column) {
      s = {e.last_row + 1, e.last_row_real};
    } else if (c == e.first_column) {
      s = {e.first_row + 1, e.first_row_real};
    } else {
      s.exact = std::max(e.first_row_real, edge_row_at_column(e, cf));
      s.row = e.column_slope > 0.0f ? truncate_code((cf + 1.0f - e.intercept) * e.row_slope) : truncate_code(s.exact);
      if (static_cast<float>(s.row) < s.exact) ++s.row;
    }
    s.row = std::min(s.row, e.last_row + 1);
    while (s.row <= e.last_row && column_at_row(e, s.row) == c) ++s.row;
    return s;
  }
  if (e.kind == 3) {
    if (c == e.last_column) {
      s.exact = e.last_row_real;
      if (e.column_slope > 0.0f || static_cast<float>(e.last_row + 1) > edge_row_at_column(e, cf)) {
        s.row = e.last_row + 1;
      } else {
        s.row = e.last_row + 2;
      }
    } else if (c == e.first_column) {
      s = {e.first_row + 1, e.first_row_real};
    } else {
      s.exact = edge_row_at_column(e, cf);
      s.row = truncate_code(s.exact) + 1;
    }
    return s;
  }
  return {truncate_code(start_row) + 1, start_row};
}

inline face_span_end face_span_high_end(const view_edge& e, int32_t c, float start_row) {
  const auto cf = static_cast<float>(c);
  face_span_end s;
  if (e.kind == 2) {
    if (c == e.first_column) return {e.first_row - 1, e.first_row_real};
    if (c == e.last_column) {
      s = {e.last_row - 1, e.last_row_real};
    } else {
      s.exact = std::max(e.first_row_real, edge_row_at_column(e, cf));
      s.row = e.column_slope > 0.0f ? truncate_code(s.exact) : truncate_code((cf + 1.0f - e.intercept) * e.row_slope);
    }
    s.row = std::max(s.row, e.first_row - 1);
    while (s.row >= e.first_row && column_at_row(e, s.row) == c) --s.row;
    return s;
  }
  if (e.kind == 3) {
    if (c == e.last_column) {
      s.exact = e.last_row_real;
      if (e.column_slope < 0.0f || static_cast<float>(e.last_row) <= edge_row_at_column(e, cf)) {
        s.row = e.last_row - 1;
      } else {
        s.row = e.last_row - 2;
      }
    } else if (c == e.first_column) {
      s = {e.first_row - 1, e.first_row_real};
    } else {
      s.exact = edge_row_at_column(e, cf);
      s.row = truncate_code(s.exact) - 1;
    }
    return s;
  }
  return {truncate_code(start_row) - 1, start_row};
}

// Columns first .. last of a face between its active edges low and high
// (edges numbered from 1, start_rows[k - 1] the row of edge k's start
// corner). In each column the two are exchanged, once, when the low end
// lies below the high one; face.span_ends(c, low, high) then takes the
// values where the column crosses them, face.turn_corner(c, first_row,
// last_row, low, high) moves on past a corner that the next column passes,
// and face.fill(c, first_row, last_row, y_lo, y_hi) fills the rows left
// inside the raster when the span is wider than negligible.
template <class Face>
void walk_active_edges(const view_raster& v, std::span<const view_edge> edges, std::span<const float> start_rows,
                       int32_t first, int32_t last, int32_t low, int32_t high, Face& face) {
  const auto low_end = [&](int32_t k, int32_t c) {
    return face_span_low_end(edges[static_cast<std::size_t>(k - 1)], c, start_rows[static_cast<std::size_t>(k - 1)]);
  };
  const auto high_end = [&](int32_t k, int32_t c) {
    return face_span_high_end(edges[static_cast<std::size_t>(k - 1)], c, start_rows[static_cast<std::size_t>(k - 1)]);
  };
  for (int32_t c = first; c <= last; ++c) {
    face_span_end lo = low_end(low, c);
    face_span_end hi = high_end(high, c);
    if (lo.exact > hi.exact) {
      std::swap(low, high);
      lo = low_end(low, c);
      hi = high_end(high, c);
    }
    face.span_ends(c, low, high);
    int32_t first_row = lo.row, last_row = hi.row;
    face.turn_corner(c, first_row, last_row, low, high);
    first_row = std::max(first_row, 0);
    last_row = std::min(last_row, v.height - 1);
    if (last_row < first_row || !(hi.exact - lo.exact > negligible_ratio)) continue;
    face.fill(c, first_row, last_row, lo.exact, hi.exact);
  }
}

// Values stepped along the rows of a span (the depth first, then what the
// colour is made of); only the first n are used.
template <std::size_t K>
using stepped_values = std::array<float, K>;

template <std::size_t K>
stepped_values<K> blend_values(const stepped_values<K>& a, const stepped_values<K>& b, float t, std::size_t n) {
  stepped_values<K> out{};
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  return out;
}

// Rows low .. high of column s, both included and cut to the raster, the
// values stepped from lo at low to hi at high (not stepped when high - low
// is below min_span); colour_of(values) gives a drawn pixel's colour.
template <std::size_t K, class Colour>
void fill_stepped_span(const face_pixel_writer& w, const view_raster& v, int32_t s, float low, float high,
                       const stepped_values<K>& lo, const stepped_values<K>& hi, float min_span, std::size_t n,
                       const Colour& colour_of) {
  const int32_t first = std::max(nearest_code(low + 0.49999f), 0);
  const int32_t last = std::min(nearest_code(high - 0.49999f), v.height - 1);
  if (first > last) return;
  const float span = high - low;
  // The steps past n stay 0, so a small set is stepped whole, in a loop of
  // fixed length.
  const std::size_t stepped_count = K <= 8 ? K : n;
  stepped_values<K> step{};
  if (!(span < min_span)) {
    for (std::size_t i = 0; i < n; ++i) step[i] = (hi[i] - lo[i]) / span;
  }
  struct stepped {
    stepped_values<K> at;
    const stepped_values<K>& step;
    std::size_t count;
    const Colour& colour_of;
    float depth(int32_t) const { return at[0]; }
    face_colour colour(int32_t) const { return colour_of(at); }
    void next() {
      if constexpr (K <= 8) {
        for (std::size_t i = 0; i < K; ++i) at[i] += step[i];
      } else {
        for (std::size_t i = 0; i < count; ++i) at[i] += step[i];
      }
    }
  } span_values{lo, step, stepped_count, colour_of};
  const float offset = static_cast<float>(first) - low;
  for (std::size_t i = 0; i < stepped_count; ++i) span_values.at[i] += offset * step[i];
  w.write(s, first, last, span_values);
}

// Columns of a quadrilateral in scan order (corner 1 leftmost, corner 2 its
// lower neighbour), from NINT(first_column + 0.49999) to NINT(last_column -
// 0.49999) cut to the raster, each filled between two of its edges (the
// pair moving on as the columns pass corners 2, 3 and 4) with the corner
// values cv blended along the edges: fill(s, low, high, lo, hi) with the
// rows and values of the two boundaries, low above high.
template <std::size_t K, class Fill>
void walk_boundaries(const view_raster& v, const std::array<float, 4>& row, const std::array<float, 4>& col,
                     const std::array<stepped_values<K>, 4>& cv, std::size_t n, float first_column,
                     float last_column, const Fill& fill) {
  const int32_t first = std::max(nearest_code(first_column + 0.49999f), 0);
  const int32_t last = std::min(nearest_code(last_column - 0.49999f), v.width - 1);
  if (first > last) return;
  std::array<view_edge, 4> e{};
  setup_face_edges(row, col, e);
  if (first == last) {
    // One column: between the highest and the lowest corner.
    std::size_t lo = 0, hi = 0;
    for (std::size_t k = 1; k < 4; ++k) {
      if (row[k] < row[lo]) lo = k;
      if (row[k] > row[hi]) hi = k;
    }
    if (row[lo] <= row[hi]) fill(first, row[lo], row[hi], cv[lo], cv[hi]);
    return;
  }
  const auto row_on = [&](std::size_t k, int32_t s) {
    const auto sf = static_cast<float>(s);
    if (sf < col[0]) return row[0];
    switch (e[k].kind) {
      case 2: return (sf - e[k].intercept) * e[k].row_slope;
      case 3: return sf * e[k].row_slope + e[k].intercept;
      default: return row[k];
    }
  };
  const auto values_on = [&](std::size_t k, int32_t s) {
    const auto sf = static_cast<float>(s);
    switch (k) {
      case 0: return blend_values(cv[0], cv[1], std::max(column_fraction(sf, col[0], col[1]), 0.0f), n);
      case 1: return blend_values(cv[1], cv[2], column_fraction(sf, col[1], col[2]), n);
      case 2: return blend_values(cv[3], cv[2], col[3] != col[2] ? (col[3] - sf) / (col[3] - col[2]) : 0.0f, n);
      default:
        return blend_values(cv[0], cv[3], std::max(col[0] != col[3] ? (col[0] - sf) / (col[0] - col[3]) : 0.0f, 0.0f),
                            n);
    }
  };
  const auto s0 = static_cast<float>(first);
  std::array<std::size_t, 2> pair{0, 3};
  if (s0 >= col[2]) pair = {2, 3};
  else if (s0 >= col[3]) pair = {1, 2};
  else if (s0 >= col[1]) pair = {1, 3};
  for (int32_t s = first; s <= last; ++s) {
    float row1 = row_on(pair[0], s), row2 = row_on(pair[1], s);
    stepped_values<K> val1 = values_on(pair[0], s), val2 = values_on(pair[1], s);
    if (row1 > row2) {
      std::swap(row1, row2);
      std::swap(val1, val2);
    }
    if (row1 <= row2) fill(s, row1, row2, val1, val2);
    const auto next = static_cast<float>(s + 1);
    if (pair == std::array<std::size_t, 2>{0, 3}) {
      if (next > col[3]) pair = {1, 2};
      else if (next > col[2]) pair = {2, 3};
      else if (next > col[1]) pair = {1, 3};
    } else if (pair == std::array<std::size_t, 2>{1, 3}) {
      if (next > col[3]) pair = {1, 2};
      else if (next > col[2]) pair = {2, 3};
    }
  }
}

}  // namespace hf::graphics
