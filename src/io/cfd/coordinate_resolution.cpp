// Coordinate resolution of grid files: the spacing of the values a file's
// digits and the 32-bit node coordinates hold, the walk over the super
// blocks' edges that counts the edges this spacing does not resolve, and the
// warning of the write.
#include "io/cfd/coordinate_resolution.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "run/messages/messages.h"

namespace hf::io {
namespace {

// Powers of ten over the 32-bit range and the digits below it: positive ones
// exact up to 1e22, the others within a rounding, which moves a decade's
// edge by no more than that.
constexpr int lowest_power = -64, highest_power = 40;
constexpr std::array<double, highest_power - lowest_power + 1> make_powers_of_ten() {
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
constexpr std::array<double, highest_power - lowest_power + 1> powers_of_ten = make_powers_of_ten();
constexpr double log10_of_2 = 0.30102999566398120;

double power_of_ten(int k) {
  return powers_of_ten[static_cast<std::size_t>(std::clamp(k, lowest_power, highest_power) - lowest_power)];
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

}  // namespace

double coordinate_resolution(float c, int significant_digits) {
  const double a = std::fabs(static_cast<double>(c));
  if (!(a > 0) || !std::isfinite(a)) return 0;
  // The 32-bit real's spacing: a = m 2^e with m in [0.5, 1), 24 bits; the
  // subnormals share the spacing of the smallest normal exponent.
  int e = 0;
  (void)std::frexp(a, &e);
  const double real_spacing = std::ldexp(1.0, std::max(e, -125) - 24);
  if (significant_digits <= 0) return real_spacing;
  // A unit in the last written digit: d.ddd...E+xx rounds to the decade's
  // 10^(xx - digits + 1), half of it at most either way. The decade is
  // that of 2^(e - 1) or the next.
  int decade = static_cast<int>(std::floor((e - 1) * log10_of_2));
  while (decade < highest_power && a >= power_of_ten(decade + 1)) ++decade;
  while (decade > lowest_power && a < power_of_ten(decade)) --decade;
  return std::max(real_spacing, power_of_ten(decade - significant_digits + 1));
}

unresolved_edges find_unresolved_edges(std::span<const super_block_bounds> blocks, const cfd_model_nodes& nodes,
                                       int significant_digits) {
  const int64_t node_count = std::min({nodes.count(), static_cast<int64_t>(nodes.y_words.size()),
                                       static_cast<int64_t>(nodes.z_words.size())});
  const auto point = [&nodes](int64_t v) { return std::array<float, 3>{nodes.x(v), nodes.y(v), nodes.z(v)}; };
  // The resolution grows with the size of the coordinate, so the model's
  // largest coordinate bounds every edge's: an edge long against that bound
  // needs no closer look, and the walk stays a few operations an edge.
  float largest = 0;
  for (int64_t v = 0; v < node_count; ++v) {
    for (float c : point(v)) {
      if (std::isfinite(c)) largest = std::max(largest, std::fabs(c));
    }
  }
  const double coarsest = coordinate_resolution(largest, significant_digits);

  unresolved_edges found;
  const auto check_edge = [&](int64_t from, int64_t to) {
    const std::array<float, 3> p = point(from), q = point(to);
    double length_squared = 0;
    for (std::size_t a = 0; a < 3; ++a) {
      const double d = static_cast<double>(q[a]) - static_cast<double>(p[a]);
      length_squared += d * d;
    }
    if (!(length_squared > 0) || !std::isfinite(length_squared)) return;
    const double reach_squared = length_squared * resolved_edge_share * resolved_edge_share;
    if (coarsest * coarsest <= reach_squared) return;
    double resolution = 0;
    for (std::size_t a = 0; a < 3; ++a) {
      if (p[a] == q[a]) continue;  // written alike at both ends
      // The end farther from 0 has the coarser resolution.
      resolution = std::max(resolution,
                            coordinate_resolution(std::max(std::fabs(p[a]), std::fabs(q[a])), significant_digits));
    }
    if (resolution * resolution <= reach_squared) return;
    ++found.count;
    found.resolution = std::max(found.resolution, resolution);
  };

  int64_t first = 0;
  for (const super_block_bounds& b : blocks) {
    const std::array<int64_t, 3> n{b.ni(), b.nj(), b.nk()};
    if (n[0] < 1 || n[1] < 1 || n[2] < 1 || first + b.node_count() > node_count) break;
    const std::array<int64_t, 3> stride{1, n[0], n[0] * n[1]};
    for (int64_t k = 0; k < n[2]; ++k)
      for (int64_t j = 0; j < n[1]; ++j)
        for (int64_t i = 0; i < n[0]; ++i) {
          const int64_t v = first + i + stride[1] * j + stride[2] * k;
          if (i + 1 < n[0]) check_edge(v, v + stride[0]);
          if (j + 1 < n[1]) check_edge(v, v + stride[1]);
          if (k + 1 < n[2]) check_edge(v, v + stride[2]);
        }
    first += b.node_count();
  }
  return found;
}

void warn_of_unresolved_edges(run::command_io& io, const unresolved_edges& edges) {
  static_assert(resolved_edge_share == 0.1, "the warning says 10 x");
  if (edges.count == 0) return;
  run::write_message(io, " warning - " + std::to_string(edges.count) + (edges.count == 1 ? " edge" : " edges") +
                             " under 10 x resolution " + format_resolution(edges.resolution) +
                             ": move model near origin");
}

}  // namespace hf::io
