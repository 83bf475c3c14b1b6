// Coordinate resolution of grid files: the spacing of the values a file's
// digits and the 32-bit node coordinates hold, the walk over the super
// blocks' edges and cells that counts the edges and the cells this spacing
// does not resolve and the cells the written values fold, and the warnings
// of the write.
#include "io/cfd/checks/coordinate_resolution.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "io/cfd/checks/written_folds.h"
#include "run/messages/messages.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/parallel_rows.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::io {
namespace {

// Powers of ten over the 32-bit range and the digits below it: positive ones
// exact up to 1e22, the others within a rounding, which moves a decade's
// edge by no more than that.
constexpr int lowest_power = -64, highest_power = 40;
constexpr std::array<double, highest_power - lowest_power + 1> make_decimal_powers() {
  std::array<double, highest_power - lowest_power + 1> p{};
  double up = 1;
  for (int k = 0; k <= highest_power; ++k, up *= 10) p[static_cast<std::size_t>(k - lowest_power)] = up;
  double down = 1;
  for (int k = 1; k <= -lowest_power; ++k) {
    down *= 10;
    p[static_cast<std::size_t>(-k - lowest_power)] = 1 / down;
  }
  return p;
}
constexpr std::array<double, highest_power - lowest_power + 1> decimal_powers = make_decimal_powers();
constexpr double log10_of_2 = 0.30102999566398120;

double power_of_ten(int k) {
  return decimal_powers[static_cast<std::size_t>(std::clamp(k, lowest_power, highest_power) - lowest_power)];
}

// The decade of a finite a > 0 of binary exponent e (a = m 2^e, m in
// [0.5, 1)): that of 2^(e - 1) or the next, as far as the powers reach.
int decade_of(double a, int e) {
  int decade = static_cast<int>(std::floor((e - 1) * log10_of_2));
  while (decade < highest_power && a >= power_of_ten(decade + 1)) ++decade;
  while (decade > lowest_power && a < power_of_ten(decade)) --decade;
  return decade;
}

// The powers of ten that doubles hold exactly.
constexpr int highest_exact_power = 22;

// What a normal 32-bit real's biased exponent E tells of its value, which
// lies in [2^(E - 127), 2^(E - 126)): its spacing, and its decade, which is
// `decade` below `next` and the one after from `next` on, as decade_of
// finds it (the range's decades lie well within the powers, so decade_of
// takes one step from its start at most).
struct exponent_entry {
  double spacing = 0, next = 0;
  int decade = 0;
};
constexpr std::array<exponent_entry, 255> make_exponent_table() {
  std::array<exponent_entry, 255> table{};
  for (int biased = 1; biased < 255; ++biased) {
    const int e = biased - 126;
    const double estimate = (e - 1) * log10_of_2;
    int decade = static_cast<int>(estimate);
    if (decade > estimate) --decade;
    double spacing = 1;
    for (int k = 0; k < 24 - e; ++k) spacing /= 2;
    for (int k = 0; k < e - 24; ++k) spacing *= 2;
    const double next = decimal_powers[static_cast<std::size_t>(decade + 1 - lowest_power)];
    table[static_cast<std::size_t>(biased)] = {spacing, next, decade};
  }
  return table;
}
constexpr std::array<exponent_entry, 255> exponent_table = make_exponent_table();

// The biased exponent of a finite c, 0 for a subnormal (or 0).
int biased_exponent(float c) { return static_cast<int>((std::bit_cast<uint32_t>(c) >> 23) & 0xff); }

// The decade of a finite c != 0 of magnitude a.
int decade_of_real(float c, double a) {
  const int biased = biased_exponent(c);
  if (biased == 0) {
    int e = 0;
    (void)std::frexp(a, &e);
    return decade_of(a, e);
  }
  const exponent_entry& entry = exponent_table[static_cast<std::size_t>(biased)];
  return entry.decade + (a >= entry.next ? 1 : 0);
}

// The resolution in two significant digits, as 5.0E-01.
std::string format_resolution(double r) {
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, r, std::chars_format::scientific, 1).ptr;
  std::string s(text, end);
  for (char& c : s) {
    if (c == 'e') c = 'E';
  }
  return s;
}

// Whether some corner Jacobian of the cell (of its edges along i, j and k
// from that corner, each from its low to its high end) is negative.
bool has_negative_corner(const cell_corners& corner) {
  for (std::size_t m = 0; m < 8; ++m) {
    std::array<std::array<double, 3>, 3> e{};
    for (std::size_t d = 0; d < 3; ++d) {
      const std::size_t bit = std::size_t{1} << d;
      for (std::size_t a = 0; a < 3; ++a) {
        e[d][a] = static_cast<double>(corner[m | bit][a]) - static_cast<double>(corner[m & ~bit][a]);
      }
    }
    const double det = e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) +
                       e[0][1] * (e[1][2] * e[2][0] - e[1][0] * e[2][2]) +
                       e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
    if (det < 0) return true;
  }
  return false;
}

}  // namespace

double coordinate_resolution(float c, int significant_digits) {
  const double a = std::fabs(static_cast<double>(c));
  if (!(a > 0) || !std::isfinite(a)) return 0;
  // The 32-bit real's spacing: a = m 2^e with m in [0.5, 1), 24 bits; the
  // subnormals share the spacing of the smallest normal exponent.
  const int biased = biased_exponent(c);
  const double real_spacing = biased > 0 ? exponent_table[static_cast<std::size_t>(biased)].spacing : 0x1p-149;
  if (significant_digits <= 0) return real_spacing;
  // A unit in the last written digit: d.ddd...E+xx rounds to the decade's
  // 10^(xx - digits + 1), half of it at most either way. The decade is
  // that of 2^(e - 1) or the next.
  const int decade = decade_of_real(c, a);
  return std::max(real_spacing, power_of_ten(decade - significant_digits + 1));
}

double written_coordinate(float c, int significant_digits) {
  if (significant_digits <= 0 || !std::isfinite(c) || c == 0) return c;
  // c scaled to an integer of significant_digits digits, q = |c| 10^shift,
  // is formed with one rounding by an exact power of ten, so it lies within
  // 2^-53 q of its exact value: away from a half the nearest integer n is
  // that of the exact value, and n 10^-shift, again one rounding by an exact
  // power, is the double nearest the printed value, as reading it gives. A
  // decade misjudged by the powers' rounding at its edge rounds to the
  // same power of ten. Halves, and scales no double holds, take the text.
  const double a = std::fabs(static_cast<double>(c));
  const int shift = significant_digits - 1 - decade_of_real(c, a);
  if (significant_digits <= 15 && std::abs(shift) <= highest_exact_power) {
    const double scale = power_of_ten(std::abs(shift));
    const double q = shift >= 0 ? a * scale : a / scale;
    // q < 2^52: adding 2^52 rounds it to an integer, to the nearest.
    const double n = (q + 0x1p52) - 0x1p52;
    if (std::fabs(std::fabs(q - n) - 0.5) > 0x1p-51 * q && n >= power_of_ten(significant_digits - 1) &&
        n <= power_of_ten(significant_digits)) {
      return std::copysign(shift >= 0 ? n / scale : n * scale, static_cast<double>(c));
    }
  }
  // d.ddd...E+xx as the grid files print it: to the nearest, ties to even,
  // from the binary value.
  char text[48];
  const char* end = std::to_chars(text, text + sizeof text, c, std::chars_format::scientific,
                                  std::min(significant_digits, 30) - 1)
                        .ptr;
  double value = c;
  (void)std::from_chars(text, end, value);
  return value;
}

unresolved_extents find_unresolved_extents(std::span<const super_block_bounds> blocks, const cfd_model_nodes& nodes,
                                           int significant_digits, int32_t thread_count) {
  using vec3 = run::vector3_double;
  using run::cross;
  using run::dot;
  const int64_t node_count = std::min({nodes.count(), static_cast<int64_t>(nodes.y_words.size()),
                                       static_cast<int64_t>(nodes.z_words.size())});
  const auto point = [&nodes](int64_t v) { return std::array<float, 3>{nodes.x(v), nodes.y(v), nodes.z(v)}; };
  // The file writes every vertex of a merged node with the coordinates of
  // the node's first vertex: the stand-in of each merged number (from 1),
  // where some vertex is not its own node.
  const std::span<const int32_t> merged = nodes.merged_numbers;
  std::vector<int64_t> first_of_merged;
  const int64_t numbered = std::min(node_count, static_cast<int64_t>(merged.size()));
  for (int64_t v = 0; v < numbered; ++v) {
    if (merged[static_cast<std::size_t>(v)] == v + 1) continue;
    first_of_merged.assign(static_cast<std::size_t>(numbered), -1);
    for (int64_t w = 0; w < numbered; ++w) {
      const int64_t m = merged[static_cast<std::size_t>(w)];
      if (m < 1 || m > numbered) continue;
      int64_t& first = first_of_merged[static_cast<std::size_t>(m - 1)];
      if (first < 0) first = w;
    }
    break;
  }
  const auto written_point = [&](int64_t v) {
    if (first_of_merged.empty() || v >= numbered) return point(v);
    const int64_t m = merged[static_cast<std::size_t>(v)];
    if (m < 1 || m > numbered || first_of_merged[static_cast<std::size_t>(m - 1)] < 0) return point(v);
    return point(first_of_merged[static_cast<std::size_t>(m - 1)]);
  };
  // The eight corners of the cell whose first vertex is v, corner m at the
  // vertex m's bits step to along i, j and k, each read by `at`.
  const auto cell_at = [](const auto& at, int64_t v, const std::array<int64_t, 3>& stride) {
    cell_corners corner{};
    for (std::size_t m = 0; m < 8; ++m) {
      corner[m] = at(v + ((m & 1) ? stride[0] : 0) + ((m & 2) ? stride[1] : 0) + ((m & 4) ? stride[2] : 0));
    }
    return corner;
  };
  // The mean edge of a cell along each direction.
  const auto mean_edges = [](const cell_corners& corner) {
    std::array<vec3, 3> edge{};
    for (std::size_t d = 0; d < 3; ++d) {
      const std::size_t bit = std::size_t{1} << d;
      for (std::size_t m = 0; m < 8; ++m) {
        if (m & bit) continue;
        for (std::size_t a = 0; a < 3; ++a) {
          edge[d][a] += (static_cast<double>(corner[m | bit][a]) - static_cast<double>(corner[m][a])) / 4;
        }
      }
    }
    return edge;
  };
  // The resolution grows with the size of the coordinate, so the model's
  // largest coordinate bounds every edge's: an edge long against that bound
  // needs no closer look, and the walk stays a few operations an edge. The
  // box of the model tells what is left of the bound once the model is
  // moved to the origin.
  float largest = 0;
  vec3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int64_t v = 0; v < node_count; ++v) {
    const std::array<float, 3> p = point(v);
    for (std::size_t a = 0; a < 3; ++a) {
      if (!std::isfinite(p[a])) continue;
      largest = std::max(largest, std::fabs(p[a]));
      low[a] = std::min(low[a], static_cast<double>(p[a]));
      high[a] = std::max(high[a], static_cast<double>(p[a]));
    }
  }
  const double coarsest = coordinate_resolution(largest, significant_digits);
  double half_size = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    if (high[a] >= low[a]) half_size = std::max(half_size, (high[a] - low[a]) / 2);
  }
  // Moved to the origin, the model's coordinates reach half its size.
  const double centred_resolution = coordinate_resolution(static_cast<float>(half_size), significant_digits);
  // The centre of the model's box, which the model moved to the origin
  // takes off every coordinate, and how far the digits may move any
  // coordinate of the moved model (which reach half its size, and lie
  // within half their 32-bit spacing of the held ones less the centre).
  std::array<float, 3> centre{};
  for (std::size_t a = 0; a < 3; ++a) {
    if (high[a] >= low[a]) centre[a] = static_cast<float>((low[a] + high[a]) / 2);
  }
  const float centred_largest = std::nextafter(static_cast<float>(half_size), HUGE_VALF);
  fold_frame frame{.centre = centre,
                   .centred_reach = (coordinate_resolution(centred_largest, significant_digits) +
                                     coordinate_resolution(centred_largest, 0)) / 2};

  // The shortest extent of some counted edges or cells, the first found in
  // the walk's order, and where it is.
  struct shortest_extent {
    double extent = HUGE_VAL;
    std::array<int64_t, 3> vertex{};
    int direction = 0;
    void take(double e, const std::array<int64_t, 3>& ijk, int d) {
      if (e >= extent) return;
      extent = e;
      vertex = ijk;
      direction = d;
    }
  };
  // The marks of one kind of extent in one plane of vertices: the count,
  // the coarsest resolution, the shortest extent among them and the
  // shortest that moving the model cannot resolve.
  struct extent_marks {
    int64_t count = 0;
    double resolution = 0;
    shortest_extent any, unhelped;
  };
  struct plane_marks {
    extent_marks edges, cells, folded, inverted;
    // The cells that count as folded with the model moved to the origin,
    // and those folded where it lies that the move mends.
    int64_t folded_centred = 0, folded_mended = 0;
    // The thin cells that the move resolves across every direction they are
    // thin across.
    int64_t thin_mended = 0;
    // Whether some corner Jacobian of a cell, as the file writes it, is
    // negative: only then may a cell of the block be inside out against its
    // hand (a block that votes left-handed has such cells).
    bool turned_corner = false;
  };
  // An extent counted at its place (the largest coordinate of the points
  // that bound it). Moving the model helps it where the place costs digits
  // that the model centred would keep: the centred model's resolution is
  // finer than the place's, and resolves the extent as it may have been
  // before the 32-bit coordinates at its place rounded it, up to one
  // spacing of them longer (an edge whose ends the rounding put on one
  // coordinate measures only what the other coordinates' noise leaves).
  // Returns whether moving helps it.
  const auto mark_extent = [&](extent_marks& m, const std::array<int64_t, 3>& ijk, int d, double extent,
                               double resolution, float place) {
    m.resolution = std::max(m.resolution, resolution);
    m.any.take(extent, ijk, d);
    const bool moving_helps =
        centred_resolution < coordinate_resolution(place, significant_digits) &&
        centred_resolution <= resolved_edge_share * (extent + coordinate_resolution(place, 0));
    if (!moving_helps) m.unhelped.take(extent, ijk, d);
    return moving_helps;
  };
  const auto largest_of = [](const std::array<float, 3>& p, float so_far) {
    return std::max({so_far, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
  };

  // The block being walked: its vertex counts and strides (and in `frame`
  // how far the rounding of the arithmetic that formed its nodes may have
  // moved them).
  std::array<int64_t, 3> block_n{}, block_stride{};

  // The hand the file gives the block being walked, by its cells' vote on
  // the coordinates the file writes, as the writers vote it (the centre
  // volume's sign): -1 where more cells vote left-handed than right-handed
  // (the writers turn it), else 1 (a tie keeps its order, and a reader
  // takes it as written). A cell inside out against that hand is inside
  // out in the file, whatever the digits do to it. Taken once a block, by
  // the first worker to judge a cell of it that the digits may fold (most
  // blocks have none).
  std::unique_ptr<std::once_flag> hand_taken;
  double block_hand = 1;
  int64_t block_first = 0;
  const auto hand_of_block = [&]() {
    std::call_once(*hand_taken, [&] {
      const std::array<int64_t, 3> n = block_n, stride = block_stride;
      if (n[0] < 2 || n[1] < 2 || n[2] < 2) return;
      // Corners 1-4 the cell's bottom face in turn, 5-8 its top face.
      constexpr std::array<std::size_t, 8> order{0, 1, 3, 2, 4, 5, 7, 6};
      int64_t vote = 0;
      for (int64_t k = 0; k + 1 < n[2]; ++k)
        for (int64_t j = 0; j + 1 < n[1]; ++j)
          for (int64_t i = 0; i + 1 < n[0]; ++i) {
            const int64_t v = block_first + i + stride[1] * j + stride[2] * k;
            const cell_corners corner = cell_at(written_point, v, stride);
            std::array<float, 8> x{}, y{}, z{};
            for (std::size_t c = 0; c < 8; ++c) {
              const std::array<float, 3>& p = corner[order[c]];
              x[c] = p[0];
              y[c] = p[1];
              z[c] = p[2];
            }
            const float volume = run::hexahedron_centre_signed_volume(x, y, z);
            vote += volume > 0.0f ? 1 : (volume < 0.0f ? -1 : 0);
          }
      block_hand = vote < 0 ? -1.0 : 1.0;
    });
    return block_hand;
  };
  // What the file makes of the edge from vertex v (at ijk in its block)
  // along d to w: resolved (it has a length the file holds), or counted
  // with its length, resolution and place, or neither. An edge is counted
  // when the coordinates it changes are not resolved to a tenth of its
  // length. An edge of no length whose grid line runs on (its two ends
  // apart) lost its length to the rounding of its place's coordinates where
  // moving the model would have kept it: counted at the resolution there.
  // Edges of no length elsewhere (a line on an axis, a corner put on its
  // neighbour) are the collapsed-edge check's, neither resolved nor counted.
  struct edge_judgement {
    bool resolved = false, counted = false;
    double extent = 0, resolution = 0;
    float place = 0;
  };
  const auto judge_edge = [&](int64_t v, int64_t w, const std::array<int64_t, 3>& ijk, int d) -> edge_judgement {
    const std::array<float, 3> p = point(v), q = point(w);
    double length_squared = 0;
    for (std::size_t a = 0; a < 3; ++a) {
      const double e = static_cast<double>(q[a]) - static_cast<double>(p[a]);
      length_squared += e * e;
    }
    if (length_squared == 0) {
      const float place = largest_of(p, 0);
      const double resolution = coordinate_resolution(place, significant_digits);
      if (!(centred_resolution < resolution) ||
          !(centred_resolution <= resolved_edge_share * coordinate_resolution(place, 0))) {
        return {};
      }
      const auto axis = static_cast<std::size_t>(d);
      const int64_t line_start = v - ijk[axis] * block_stride[axis];
      if (point(line_start) == point(line_start + (block_n[axis] - 1) * block_stride[axis])) return {};
      return {false, true, 0, resolution, place};
    }
    if (!(length_squared > 0) || !std::isfinite(length_squared)) return {};
    const double reach_squared = length_squared * resolved_edge_share * resolved_edge_share;
    if (coarsest * coarsest <= reach_squared) return {.resolved = true};
    double resolution = 0;
    for (std::size_t a = 0; a < 3; ++a) {
      if (p[a] == q[a]) continue;  // written alike at both ends
      // The end farther from 0 has the coarser resolution.
      resolution = std::max(resolution,
                            coordinate_resolution(std::max(std::fabs(p[a]), std::fabs(q[a])), significant_digits));
    }
    if (resolution * resolution <= reach_squared) return {.resolved = true};
    // Where the 32-bit coordinates resolve the edge, the digits may move it
    // by more than a tenth, yet where they print it within a tenth of what
    // the nodes hold (its ends' values round alike, or nearly) the file
    // holds it: neither counted nor resolved, so that a cell as thin as such
    // edges across is not told thin for them either. Where the reals' own
    // spacing fails it, the nodes hold it no better than that, whatever the
    // file prints.
    double held_resolution = 0;
    for (std::size_t a = 0; a < 3; ++a) {
      if (p[a] == q[a]) continue;
      held_resolution =
          std::max(held_resolution, coordinate_resolution(std::max(std::fabs(p[a]), std::fabs(q[a])), 0));
    }
    double moved_squared = held_resolution * held_resolution > reach_squared ? HUGE_VAL : 0;
    for (std::size_t a = 0; a < 3 && moved_squared <= reach_squared; ++a) {
      const double moved = (written_coordinate(q[a], significant_digits) - written_coordinate(p[a], significant_digits)) -
                           (static_cast<double>(q[a]) - static_cast<double>(p[a]));
      moved_squared += moved * moved;
    }
    if (moved_squared <= reach_squared) return {};
    return {false, true, std::sqrt(length_squared), resolution, largest_of(q, largest_of(p, 0))};
  };
  const auto check_edge = [&](plane_marks& f, int64_t v, int64_t w, const std::array<int64_t, 3>& ijk, int d) {
    const edge_judgement e = judge_edge(v, w, ijk, d);
    if (!e.counted) return;
    ++f.edges.count;
    (void)mark_extent(f.edges, ijk, d, e.extent, e.resolution, e.place);
  };

  // The cell whose first corner is vertex v (at ijk): for each index
  // direction d, its thickness between its two d faces (the cell's volume
  // over the area the mean edges of the other directions span) against the
  // resolution along those faces' normal. The cell is counted thin once
  // when it falls short across some d along which one of its edges is
  // resolved: a cell whose edges across are all short (or of no length) is
  // thin for them, and they tell it. Apart from that, it is counted folded
  // when the file's digits turn one of its corners inside out.
  const auto check_cell = [&](plane_marks& f, printed_values& printed, int64_t v, const std::array<int64_t, 3>& ijk,
                              const std::array<int64_t, 3>& stride) {
    const cell_corners corner = cell_at(point, v, stride);
    // The corners as the file writes them, where some vertex stands in for
    // another.
    cell_corners written_corner = corner;
    bool stood_in = false;
    if (!first_of_merged.empty()) {
      written_corner = cell_at(written_point, v, stride);
      stood_in = written_corner != corner;
    }
    if (has_negative_corner(written_corner)) f.turned_corner = true;
    const std::array<vec3, 3> edge = mean_edges(corner);
    std::array<vec3, 3> normal{};  // of the d faces, as long as their area
    std::array<double, 3> area{}, height{};
    double largest_area_squared = 0;
    for (std::size_t d = 0; d < 3; ++d) {
      normal[d] = cross(edge[(d + 1) % 3], edge[(d + 2) % 3]);
      area[d] = dot(normal[d], normal[d]);
      largest_area_squared = std::max(largest_area_squared, area[d]);
    }
    const double volume = std::fabs(dot(edge[0], normal[0]));
    const auto place_of_cell = [&corner, &largest_of] {
      float place = 0;
      for (const std::array<float, 3>& p : corner) place = largest_of(p, place);
      return place;
    };
    // Most cells are too far from turning a corner for the digits to reach:
    // each corner's edges lie within `deviation` of the mean edges (of at
    // most `mean_longest`), so each corner Jacobian lies within
    // (mean_longest + deviation)^3 - mean_longest^3 of the mean edges'
    // determinant, the signed volume. With the trilinear map
    // x0 + a r + b s + c t + p rs + q rt + w st + h rst, an i edge at (s, t)
    // is a + p s + q t + h st, which lies within (|p| + |q|) / 2 + 3 |h| / 4
    // of the mean of the four, and so on; a vector is at most the root of 3
    // times its largest component.
    bool may_fold = significant_digits > 0 && !is_axis_aligned(written_corner), may_fold_centred = may_fold;
    corner_spread spread;
    if (may_fold && !stood_in) {
      double mean_squared = 0;
      for (std::size_t d = 0; d < 3; ++d) mean_squared = std::max(mean_squared, dot(edge[d], edge[d]));
      // The twists p, q, w and h, each by its largest component.
      std::array<double, 4> twist{};
      for (std::size_t a = 0; a < 3; ++a) {
        const auto c = [&corner, a](std::size_t m) { return static_cast<double>(corner[m][a]); };
        const double p = (c(3) - c(2)) - (c(1) - c(0)), q = (c(5) - c(4)) - (c(1) - c(0));
        const double w = (c(6) - c(4)) - (c(2) - c(0));
        const double h = ((c(7) - c(6)) - (c(5) - c(4))) - ((c(3) - c(2)) - (c(1) - c(0)));
        twist = {std::max(twist[0], std::fabs(p)), std::max(twist[1], std::fabs(q)),
                 std::max(twist[2], std::fabs(w)), std::max(twist[3], std::fabs(h))};
      }
      const double deviation =
          std::sqrt(3.0) * (std::max({twist[0] + twist[1], twist[0] + twist[2], twist[1] + twist[2]}) / 2 +
                            0.75 * twist[3]);
      const double mean_longest = std::sqrt(mean_squared);
      spread = {volume - determinant_reach(mean_longest, deviation), mean_longest + deviation};
      may_fold = !(spread.least > determinant_reach(spread.longest, std::sqrt(3.0) * coarsest));
      may_fold_centred =
          !(spread.least > determinant_reach(spread.longest, std::sqrt(3.0) * 2 * frame.centred_reach));
      may_fold = may_fold || may_fold_centred;
    }
    // A folded cell is said by its least thickness, across its largest
    // faces; moving the model does not help it where the moved model's
    // digits fold it too.
    fold_judgement fold;
    if (may_fold) {
      fold_frame cell_frame = frame;
      cell_frame.handedness = hand_of_block();
      fold = judge_fold(written_corner, cell_frame, printed, may_fold_centred, spread);
    }
    if (fold.folded_centred) ++f.folded_centred;
    // The move mends a fold where the moved model's digits keep the cell:
    // the moved model is told of no fold there.
    const bool kept = fold.folded_centred;
    if (fold.folded && !kept) ++f.folded_mended;
    if (fold.folded) {
      std::size_t widest = 0;
      for (std::size_t d = 1; d < 3; ++d) {
        if (area[d] > area[widest]) widest = d;
      }
      const double thinnest = volume > 0 && area[widest] > 0 ? volume / std::sqrt(area[widest]) : 0;
      ++f.folded.count;
      f.folded.resolution = std::max(f.folded.resolution, fold.resolution);
      f.folded.any.take(thinnest, ijk, static_cast<int>(widest));
      if (kept) f.folded.unhelped.take(thinnest, ijk, static_cast<int>(widest));
    }
    if (!(volume > 0) || !std::isfinite(volume)) return;
    // The resolution along a unit normal is at most the coarsest times the
    // root of 3, and the least height is the volume over the largest area:
    // most cells end here, without a root.
    const double reach = resolved_edge_share * volume;
    if (3 * coarsest * coarsest * largest_area_squared <= reach * reach) return;
    for (std::size_t d = 0; d < 3; ++d) {
      area[d] = std::sqrt(area[d]);
      height[d] = volume / area[d];
    }
    std::array<double, 3> axis_resolution{};
    for (std::size_t a = 0; a < 3; ++a) {
      axis_resolution[a] = coordinate_resolution(varying_axis_extent(corner, a), significant_digits);
    }
    const double coarsest_axis = std::max({axis_resolution[0], axis_resolution[1], axis_resolution[2]});
    const float place = place_of_cell();
    // Whether one of the cell's four edges along d is resolved.
    const auto has_resolved_edge = [&](std::size_t d) {
      const std::size_t bit = std::size_t{1} << d;
      for (std::size_t m = 0; m < 8; ++m) {
        if (m & bit) continue;
        std::array<int64_t, 3> at = ijk;
        int64_t offset = 0;
        for (std::size_t e = 0; e < 3; ++e) {
          if (m & (std::size_t{1} << e)) {
            ++at[e];
            offset += stride[e];
          }
        }
        if (judge_edge(v + offset, v + offset + stride[d], at, static_cast<int>(d)).resolved) return true;
      }
      return false;
    };
    bool thin = false, helped = true;
    for (std::size_t d = 0; d < 3; ++d) {
      double across = 0;
      for (std::size_t a = 0; a < 3; ++a) across += axis_resolution[a] * std::fabs(normal[d][a]) / area[d];
      if (across <= resolved_edge_share * height[d]) continue;
      // Thin for its short edges across: they tell it.
      if (!has_resolved_edge(d)) continue;
      // Said as the spacing of the written values, which a slanted normal
      // may add up past.
      across = std::min(across, coarsest_axis);
      thin = true;
      helped = mark_extent(f.cells, ijk, static_cast<int>(d), height[d], across, place) && helped;
    }
    if (thin) ++f.cells.count;
    if (thin && helped) ++f.thin_mended;
  };

  // The cell whose first corner is vertex v (at ijk), as the file writes
  // it, where the nodes hold some of its corners inside out against its
  // block's hand (held_inside_out): the mesh's own fold, which no digits
  // and no move of the model make or mend. Marked in `whole` where all
  // eight corners are, else in `partly` where one is clearly (a hair past
  // flat is no fold a reader sees); said by its least thickness
  // (its volume over its largest mean face), as a folded cell is.
  const auto check_inverted_cell = [&](extent_marks& whole, extent_marks& partly, int64_t v,
                                       const std::array<int64_t, 3>& ijk, const std::array<int64_t, 3>& stride,
                                       double hand) {
    const cell_corners corner = cell_at(written_point, v, stride);
    if (!has_negative_corner(corner) && hand > 0) return;
    const held_turn turn = held_inside_out(corner, frame.held_reach, hand);
    if (turn.corners < 8 && !turn.clear) return;
    const std::array<vec3, 3> edge = mean_edges(corner);
    std::array<double, 3> area{};
    std::size_t widest = 0;
    for (std::size_t d = 0; d < 3; ++d) {
      const vec3 normal = cross(edge[(d + 1) % 3], edge[(d + 2) % 3]);
      area[d] = dot(normal, normal);
      if (area[d] > area[widest]) widest = d;
    }
    const double volume = std::fabs(dot(edge[0], cross(edge[1], edge[2])));
    extent_marks& m = turn.corners == 8 ? whole : partly;
    ++m.count;
    m.any.take(volume > 0 && area[widest] > 0 ? volume / std::sqrt(area[widest]) : 0, ijk, static_cast<int>(widest));
  };

  // The shortest extents of one kind over the blocks walked, and the
  // blocks they lie in.
  struct extent_totals {
    shortest_extent any, unhelped;
    int64_t any_block = 0, unhelped_block = 0;
  };
  const auto add_plane = [](unresolved_count& found, extent_totals& totals, const extent_marks& m, int64_t block) {
    found.count += m.count;
    found.resolution = std::max(found.resolution, m.resolution);
    if (m.any.extent < totals.any.extent) {
      totals.any = m.any;
      totals.any_block = block;
    }
    if (m.unhelped.extent < totals.unhelped.extent) {
      totals.unhelped = m.unhelped;
      totals.unhelped_block = block;
    }
  };
  // Said as the shortest that moving cannot help, where there is one.
  // Moving helps edges and thin cells where it helps each of them, and
  // folded cells where the moved model's digits fold fewer.
  const auto close_count = [](unresolved_count& found, const extent_totals& totals, bool moving_helps) {
    if (found.count == 0) {
      found = unresolved_count{};
      return;
    }
    found.moving_helps = moving_helps;
    const bool unhelped = !moving_helps && totals.unhelped.extent < HUGE_VAL;
    const shortest_extent& said = unhelped ? totals.unhelped : totals.any;
    found.shortest = said.extent;
    found.block = unhelped ? totals.unhelped_block : totals.any_block;
    found.vertex = said.vertex;
    found.direction = said.direction;
  };

  unresolved_extents found;
  extent_totals edge_totals, cell_totals, fold_totals, inverted_totals, partly_totals;
  int64_t folded_centred = 0, folded_mended = 0, thin_mended = 0;
  int64_t first = 0;
  for (std::size_t block = 0; block < blocks.size(); ++block) {
    const super_block_bounds& b = blocks[block];
    const std::array<int64_t, 3> n{b.ni(), b.nj(), b.nk()};
    if (n[0] < 1 || n[1] < 1 || n[2] < 1 || first + b.node_count() > node_count) break;
    const std::array<int64_t, 3> stride{1, n[0], n[0] * n[1]};
    block_n = n;
    block_first = first;
    hand_taken = std::make_unique<std::once_flag>();
    block_hand = 0;
    block_stride = stride;
    {
      std::array<float, 3> block_largest{};
      for (int64_t v = first; v < first + b.node_count(); ++v) {
        const std::array<float, 3> p = point(v);
        for (std::size_t a = 0; a < 3; ++a) {
          if (std::isfinite(p[a])) block_largest[a] = std::max(block_largest[a], std::fabs(p[a]));
        }
      }
      // Each node is the 32-bit real nearest the value it was formed as:
      // within half the spacing at the block's largest coordinate.
      frame.held_reach = formed_spacing(block_largest);
      for (double& h : frame.held_reach) h /= 2;
    }
    // The planes of vertices on the workers; their marks are taken in plane
    // order, so the shortest is the one a walk in vertex order finds first.
    // Each edge and each cell is judged once, at its first vertex.
    const auto planes = static_cast<int32_t>(n[2]);
    std::vector<plane_marks> marks(static_cast<std::size_t>(planes));
    run::for_each_row_chunk(thread_count, planes, 4, [&](int32_t first_plane, int32_t last_plane) {
      printed_values printed(significant_digits);
      for (int64_t k = first_plane; k < last_plane; ++k) {
        plane_marks& f = marks[static_cast<std::size_t>(k)];
        for (int64_t j = 0; j < n[1]; ++j)
          for (int64_t i = 0; i < n[0]; ++i) {
            const int64_t v = first + i + stride[1] * j + stride[2] * k;
            const std::array<int64_t, 3> ijk{i, j, k};
            if (i + 1 < n[0]) check_edge(f, v, v + stride[0], ijk, 0);
            if (j + 1 < n[1]) check_edge(f, v, v + stride[1], ijk, 1);
            if (k + 1 < n[2]) check_edge(f, v, v + stride[2], ijk, 2);
            if (i + 1 < n[0] && j + 1 < n[1] && k + 1 < n[2]) check_cell(f, printed, v, ijk, stride);
          }
      }
    });
    for (const plane_marks& f : marks) {
      add_plane(found.edges, edge_totals, f.edges, static_cast<int64_t>(block));
      add_plane(found.thin_cells, cell_totals, f.cells, static_cast<int64_t>(block));
      add_plane(found.folded_cells, fold_totals, f.folded, static_cast<int64_t>(block));
      folded_centred += f.folded_centred;
      folded_mended += f.folded_mended;
      thin_mended += f.thin_mended;
    }
    // Cells inside out against the block's hand, where some cell has a
    // corner turned: a second walk of the block once its hand is voted.
    bool turned = false;
    for (const plane_marks& f : marks) turned = turned || f.turned_corner;
    if (turned) {
      const double hand = hand_of_block();
      std::vector<std::array<extent_marks, 2>> inverted(static_cast<std::size_t>(planes));
      run::for_each_row_chunk(thread_count, planes, 4, [&](int32_t first_plane, int32_t last_plane) {
        for (int64_t k = first_plane; k < last_plane && k + 1 < n[2]; ++k) {
          std::array<extent_marks, 2>& m = inverted[static_cast<std::size_t>(k)];
          for (int64_t j = 0; j + 1 < n[1]; ++j)
            for (int64_t i = 0; i + 1 < n[0]; ++i) {
              check_inverted_cell(m[0], m[1], first + i + stride[1] * j + stride[2] * k, {i, j, k}, stride, hand);
            }
        }
      });
      for (const std::array<extent_marks, 2>& m : inverted) {
        add_plane(found.inverted_cells, inverted_totals, m[0], static_cast<int64_t>(block));
        add_plane(found.partly_inverted_cells, partly_totals, m[1], static_cast<int64_t>(block));
      }
    }
    first += b.node_count();
  }
  close_count(found.edges, edge_totals, edge_totals.unhelped.extent == HUGE_VAL);
  // Moving helps thin cells where it resolves some; where it leaves some
  // thin, the thinnest of those is named.
  unresolved_count& thin = found.thin_cells;
  close_count(thin, cell_totals, thin_mended > 0);
  if (thin.moving_helps) {
    thin.mended = thin_mended;
    if (thin_mended < thin.count) {
      thin.block = cell_totals.unhelped_block;
      thin.vertex = cell_totals.unhelped.vertex;
      thin.direction = cell_totals.unhelped.direction;
    }
  }
  close_count(found.inverted_cells, inverted_totals, false);
  close_count(found.partly_inverted_cells, partly_totals, false);
  // Moving helps folds where it mends some and the moved model's digits
  // fold fewer in all; where it leaves some folded, the thinnest of those
  // is named.
  unresolved_count& folded = found.folded_cells;
  close_count(folded, fold_totals, folded_mended > 0 && folded_centred < folded.count);
  if (folded.moving_helps) {
    folded.mended = folded_mended;
    if (folded_mended < folded.count) {
      folded.block = fold_totals.unhelped_block;
      folded.vertex = fold_totals.unhelped.vertex;
      folded.direction = fold_totals.unhelped.direction;
    }
  }
  return found;
}

int64_t find_node_not_finite(const cfd_model_nodes& nodes) {
  const std::size_t count = std::min({nodes.x_words.size(), nodes.y_words.size(), nodes.z_words.size()});
  for (std::size_t n = 0; n < count; ++n) {
    const auto v = static_cast<int64_t>(n);
    if (!std::isfinite(nodes.x(v)) || !std::isfinite(nodes.y(v)) || !std::isfinite(nodes.z(v))) return v;
  }
  return -1;
}

bool refuse_nodes_not_finite(run::command_io& io, const cfd_model_nodes& nodes) {
  const int64_t node = find_node_not_finite(nodes);
  if (node < 0) return false;
  constexpr std::array<std::string_view, 3> axis_names{"x", "y", "z"};
  const std::array<float, 3> p{nodes.x(node), nodes.y(node), nodes.z(node)};
  for (std::size_t a = 0; a < 3; ++a) {
    const float value = p[a];
    if (std::isfinite(value)) continue;
    const std::string text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    run::write_message(io, " error - cannot write grid files: node " + std::to_string(node + 1) + " has " +
                               std::string(axis_names[a]) + " = " + text + ", not a finite number");
    break;
  }
  return true;
}

void warn_of_unresolved_extents(run::command_io& io, const run::saved_comments& comments,
                                const unresolved_extents& found) {
  static_assert(resolved_edge_share == 0.1, "the warnings say 10 x");
  // Where an extent is: its first vertex (from 1) in its super block, by the
  // part that made the block. A block holds too few vertices for its three
  // indices to run past a dozen digits together, so each line stays within
  // the 80 columns of a message.
  const auto place_of = [&comments](const unresolved_count& c) {
    const run::saved_comments::user_part_place origin =
        comments.user_part_of_record(static_cast<int32_t>(std::min<int64_t>(c.block + 1, INT32_MAX)));
    return std::to_string(c.vertex[0] + 1) + " " + std::to_string(c.vertex[1] + 1) + " " +
           std::to_string(c.vertex[2] + 1) + " of super block " + std::to_string(origin.place) + " of part " +
           std::to_string(origin.part);
  };
  constexpr std::array<std::string_view, 3> direction_names{"i", "j", "k"};
  const auto direction_of = [&direction_names](const unresolved_count& c) {
    return std::string(direction_names[static_cast<std::size_t>(c.direction)]);
  };

  const unresolved_count& edges = found.edges;
  if (edges.count > 0) {
    const std::string counted = " warning - " + std::to_string(edges.count) +
                                (edges.count == 1 ? " edge" : " edges") + " under 10 x resolution " +
                                format_resolution(edges.resolution);
    if (edges.moving_helps) {
      run::write_message(io, counted + ": move model near origin");
    } else {
      run::write_message(io, counted + ": shortest " + format_resolution(edges.shortest));
      run::write_message(io, "   along " + direction_of(edges) + " from vertex " + place_of(edges));
    }
  }
  // A cell thinner than the resolution while its edges across are long is
  // thin in the file, and folded only where the written values fold it:
  // said as cells with their thickness, not as short edges.
  const unresolved_count& cells = found.thin_cells;
  if (cells.count > 0) {
    run::write_message(io, " warning - " + std::to_string(cells.count) + (cells.count == 1 ? " cell" : " cells") +
                               " thinner than 10 x resolution " + format_resolution(cells.resolution) +
                               ": thinnest " + format_resolution(cells.shortest));
    // Moving mends all, or the count it mends (a count of ten digits still
    // within 80 columns), and the thinnest of those it leaves is named, as
    // the moved model is told it.
    const std::string held = std::string("   the file holds ") + (cells.count == 1 ? "its" : "their") +
                             " thickness to less than a tenth: ";
    if (cells.moving_helps && cells.mended >= cells.count) {
      run::write_message(io, held + "move model near origin");
    } else if (cells.moving_helps) {
      run::write_message(io, "   far from the origin the file thins " + std::to_string(cells.mended) +
                                 " of them: move model near origin");
      const int64_t left = cells.count - cells.mended;
      run::write_message(io, "   moved, the file still thins " + std::to_string(left) +
                                 (left == 1 ? ", across " : ", the thinnest across ") + direction_of(cells) + " at");
      run::write_message(io, "   cell " + place_of(cells));
    } else {
      run::write_message(io, held + "thinnest across " + direction_of(cells));
      run::write_message(io, "   at cell " + place_of(cells));
    }
  }
  const unresolved_count& folded = found.folded_cells;
  if (folded.count > 0) {
    // A cell whose mean edges span no volume has no thickness to tell.
    run::write_message(io, " warning - " + std::to_string(folded.count) + (folded.count == 1 ? " cell" : " cells") +
                               " folded by the file's digits" +
                               (folded.shortest > 0 ? ": thinnest " + format_resolution(folded.shortest) : ""));
    // As for thin cells.
    if (folded.moving_helps && folded.mended >= folded.count) {
      run::write_message(io, std::string("   so far from the origin the file folds ") +
                                 (folded.count == 1 ? "it" : "them") + ": move model near origin");
    } else if (folded.moving_helps) {
      run::write_message(io, "   far from the origin the file folds " + std::to_string(folded.mended) +
                                 " of them: move model near origin");
      const int64_t left = folded.count - folded.mended;
      run::write_message(io, "   moved, the file still folds " + std::to_string(left) +
                                 (left == 1 ? ": a corner turned inside out at" : ", the thinnest turned inside out at"));
      run::write_message(io, "   cell " + place_of(folded));
    } else {
      run::write_message(io, "   a corner turned inside out at cell " + place_of(folded));
    }
  }
  // Cells the nodes hold inside out against their block's hand: a solver
  // finds them of negative volume however the file writes them, and no
  // move of the model mends them; blocks that follow the surface do. Told
  // as those inside out at every corner, and those at some corners; said
  // by the thinnest of the first where there are some.
  const unresolved_count& whole = found.inverted_cells;
  const unresolved_count& partly = found.partly_inverted_cells;
  if (whole.count > 0 || partly.count > 0) {
    const unresolved_count& said = whole.count > 0 ? whole : partly;
    run::write_message(io, " warning - " + std::to_string(said.count) + (said.count == 1 ? " cell" : " cells") +
                               " inside out at " + (whole.count > 0 ? "every corner" : "some corners") +
                               (said.shortest > 0 ? ": thinnest " + format_resolution(said.shortest) : ""));
    if (whole.count > 0 && partly.count > 0) {
      run::write_message(io, "   and " + std::to_string(partly.count) + " more inside out at some corners");
    }
    const bool one = whole.count + partly.count == 1;
    run::write_message(io, std::string("   the nodes fold ") + (one ? "it" : "them") +
                               ", not the digits: use blocks that follow the surface");
    run::write_message(io, "   at cell " + place_of(said));
  }
}

}  // namespace hf::io
