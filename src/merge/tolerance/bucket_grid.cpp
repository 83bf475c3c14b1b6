// Spatial bucket grid: the choice of the cubic cell edge for a box and a
// largest cell count, the grid fitted to a point count, and the bucketing of
// a point list that numbers its distinct points. The grid is sized in
// single precision, as the stored coordinates are; distances are compared in
// double (squared_distance).
#include "merge/tolerance/bucket_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "run/utilities/numeric_geometry.h"

namespace hf::merge {
namespace {

// A box whose middle extent (smallest extent) is at most this fraction of
// the largest is treated as a line (as flat).
constexpr float thin_extent_ratio = 1.193e-7f;
constexpr float cell_growth_factor = 1.0001f;
constexpr float tolerance_cell_margin = 1.0001f;
constexpr float line_cell_margin = 1.001f;
constexpr float flat_fallback_edge = 3.16e-18f;
constexpr float estimate_offset = 0.001f;
constexpr float box_shift = 0.001f;
constexpr float box_growth = 1.002f;
// Bound of the estimate walks: far beyond any walk a finite box needs.
constexpr int64_t max_estimate_steps = int64_t{1} << 26;

// INT(v): truncation toward zero, saturated into the 64-bit range; 0 for
// not a number.
int64_t int_part(float v) {
  if (std::isnan(v)) return 0;
  constexpr float limit = 9.0e18f;
  if (v >= limit) return std::numeric_limits<int64_t>::max();
  if (v <= -limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

float aint(float v) { return std::trunc(v); }

// Product of three cell counts, saturated at the largest 64-bit value (a
// count below 1 counts as none: the estimates may try a negative count).
int64_t cells_product(int64_t a, int64_t b, int64_t c) {
  if (a <= 0 || b <= 0 || c <= 0) return 0;
  int64_t ab = 0;
  int64_t abc = 0;
  if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc)) {
    return std::numeric_limits<int64_t>::max();
  }
  return abc;
}

// INT(e1/h + 1) INT(e2/h + 1) INT(e3/h + 1).
int64_t grid_cells(float e1, float e2, float e3, float h) {
  return cells_product(int_part(e1 / h + 1.0f), int_part(e2 / h + 1.0f), int_part(e3 / h + 1.0f));
}

// Cells when u cells lie along the smallest extent e1 of a solid box:
// INT(u e2/e1 + 1) INT(1 + u) INT(u e3/e1 + 1).
int64_t cells_along_smallest(float u, float e1, float e2, float e3) {
  return cells_product(int_part(u * e2 / e1 + 1.0f), int_part(1.0f + u), int_part(u * e3 / e1 + 1.0f));
}

// h times the growth factor, at least the next float, so that every growth
// loop ends on subnormal edges too.
float grown_edge(float h) { return run::grown_by_at_least_one_place(h, cell_growth_factor); }

float grow_until_fits(float h, float e1, float e2, float e3, int64_t n) {
  while (grid_cells(e1, e2, e3, h) > n) h = grown_edge(h);
  return h;
}

// Step 5 of the solid box: K >= 1 layers fit along the smallest extent.
float solid_cell_edge(int64_t n, int64_t k_layers, float e1, float e2, float e3) {
  const float nf = static_cast<float>(n);
  const float s = 1.0f / e2 + 1.0f / e3;
  const float f = static_cast<float>(k_layers + 1);
  const float r = 0.5f * e1 * (std::sqrt(4.0f * (nf / f - 1.0f) / (e2 * e3) + s * s) - s);
  const float step = e1 / e3;
  float u = aint(e3 * r / e1) * e1 / e3;
  if (u >= f) u = aint(e3 * f / e1) * e1 / e3;
  // Extents whose reciprocals overflow (subnormal) leave no estimate to walk
  // from: the caller's fallback takes over.
  if (!std::isfinite(u)) return u;

  float v = u;
  for (int64_t j = -1; j < max_estimate_steps; ++j) {
    const float t = u + static_cast<float>(j) * e1 / e3;
    if (t > f) {
      v = aint(e3 * f / e1) * e1 / e3;
      break;
    }
    if (cells_along_smallest(t, e1, e2, e3) > n) {
      v = u + static_cast<float>(j - 1) * e1 / e3;
      break;
    }
  }
  const float w = v + step;
  const float z = aint(e2 * w / e1) * e1 / e2;
  if (!(v > z)) {
    if (cells_along_smallest(z, e1, e2, e3) > n) {
      u = z;
    } else {
      u = std::min(w, f);
    }
  }
  return e1 / u;
}

// Step 6 of the solid box: the smallest extent gets a single layer; u
// counts cells along the middle extent.
float single_layer_cell_edge(int64_t n, float e1, float e2, float e3) {
  const float nf = static_cast<float>(n);
  const float s = e2 / e3 + 1.0f;
  const float r = 0.5f * (std::sqrt(4.0f * (nf - 1.0f) * e2 / e3 + s * s) - s);
  float u = std::min(aint(e3 * r / e2) * e2 / e3, aint(e3 / e1) * e2 / e3);
  if (!std::isfinite(u)) return u;
  const float base = u;
  for (int64_t j = -1; j < max_estimate_steps; ++j) {
    const float t = base + static_cast<float>(j) * e2 / e3;
    const float tp = t + estimate_offset;
    const int64_t cells =
        cells_product(int_part(e1 * tp / e2 + 1.0f), int_part(1.0f + tp), int_part(e3 * tp / e2 + 1.0f));
    if (cells >= n) {
      u = t;
      break;
    }
  }
  if (e1 != 0.0f && u > e2 / e1) u = e2 / e1;
  return e2 / u;
}

}  // namespace

float size_bucket_grid_cell(int64_t max_cells, float a, float b, float c) {
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return 0.0f;
  // The smallest extent first (matched against b, then c), the other two in
  // increasing order.
  float e1 = a;
  float e2 = b;
  float e3 = c;
  const float smallest = std::min({a, b, c});
  if (smallest == b) {
    std::swap(e1, e2);
  } else if (smallest == c) {
    std::swap(e1, e3);
  }
  if (e2 > e3) std::swap(e2, e3);

  const int64_t n = max_cells;
  if (e1 < 0.0f || n <= 0) return 0.0f;
  if (e3 == 0.0f) return 1.0f;
  const float nf = static_cast<float>(n);

  float h = 0.0f;
  if (e2 <= thin_extent_ratio * e3) {
    // Line-like box.
    h = line_cell_margin * e3 / nf;
    if (h == 0.0f) h = e3;
  } else if (e1 <= thin_extent_ratio * e3) {
    // Flat box: divided along its two larger extents only.
    h = e2 * e3 / nf;
    if (h == 0.0f) return flat_fallback_edge;
    h = std::sqrt(e2 * e3 / nf);
    while (cells_product(int_part(e2 / h + 1.0f), int_part(e3 / h + 1.0f), 1) > n) h = grown_edge(h);
  } else {
    // Solid box: K, the most layers along e1 that fit.
    int64_t k = 0;
    while (cells_product(k + 1, int_part(static_cast<float>(k) * e2 / e1 + 1.0f),
                         int_part(static_cast<float>(k) * e3 / e1 + 1.0f)) <= n) {
      ++k;
    }
    const int64_t k_layers = k - 1;
    h = k_layers >= 1 ? solid_cell_edge(n, k_layers, e1, e2, e3) : single_layer_cell_edge(n, e1, e2, e3);
    // An estimate of no cell at all (a single point allowed): one cell
    // spans the box.
    if (!(h > 0.0f) || !std::isfinite(h)) h = line_cell_margin * e3;
    h = grow_until_fits(h, e1, e2, e3, n);
  }
  if (!(h > 0.0f) || !std::isfinite(h)) h = line_cell_margin * e3;
  return h;
}

int32_t bucket_grid::cell_index(int axis, float coordinate) const {
  const auto a = static_cast<std::size_t>(axis);
  if (!slab_cells[a].empty()) {
    const float t = (coordinate - origin[a]) * inverse_slab[a];
    const auto last = static_cast<int32_t>(slab_cells[a].size()) - 1;
    const int32_t s = !(t >= 0.0f) ? 0 : t >= static_cast<float>(last) ? last : static_cast<int32_t>(t);
    return slab_cells[a][static_cast<std::size_t>(s)];
  }
  const float t = (coordinate - origin[a]) * inverse_edge[a];
  const int32_t last = cells[a] - 1;
  if (!(t >= 0.0f)) return 0;  // below the box, or not a number
  if (t >= static_cast<float>(last)) return last;
  return std::min(static_cast<int32_t>(t), last);
}

bucket_grid fit_bucket_grid(const std::array<float, 3>& origin, const std::array<float, 3>& extents,
                            int64_t point_count, float min_edge) {
  bucket_grid g;
  g.origin = origin;
  const float d = std::max({extents[0], extents[1], extents[2]});
  float h = size_bucket_grid_cell(point_count, extents[0], extents[1], extents[2]);
  if (h < tolerance_cell_margin * min_edge) h = tolerance_cell_margin * min_edge;
  // One cell over the box when no edge could be chosen.
  if (!(h > 0.0f) || !std::isfinite(h)) h = d > 0.0f ? 2.0f * d : 1.0f;

  auto count_cells = [&](float edge) {
    for (std::size_t a = 0; a < 3; ++a) {
      const int64_t c = int_part(extents[a] / edge) + 1;
      g.cells[a] = static_cast<int32_t>(std::clamp<int64_t>(c, 1, std::numeric_limits<int32_t>::max()));
    }
  };
  count_cells(h);
  // Widen one cell along the longest extent at a time until there are fewer
  // cells than points. A single point, or a single cell, ends it.
  while (point_count > 1 && g.cell_count() >= point_count && g.cell_count() > 1) {
    // In double, so that the product of two subnormal lengths does not
    // vanish; at least the next float above h, so that the widening ends.
    const float before = h;
    if (d > h) {
      h = static_cast<float>(static_cast<double>(h) * d / (static_cast<double>(d) - h));
    } else {
      h = 2.0f * std::max(d, h);
    }
    if (!std::isfinite(h)) h = 2.0f * d;
    h = std::max(h, std::nextafter(before, std::numeric_limits<float>::infinity()));
    count_cells(h);
  }
  g.edge = h;
  g.inverse_edge.fill(1.0f / h);
  return g;
}

axis_level_counter::axis_level_counter(const std::array<float, 3>& origin, const std::array<float, 3>& extents,
                                       int64_t point_count, float min_edge)
    : origin_(origin), extents_(extents), point_count_(point_count) {
  const float slab_floor = tolerance_cell_margin * std::max(min_edge, 0.0f);
  for (std::size_t a = 0; a < 3; ++a) {
    int64_t slabs = 1;
    if (extents[a] > 0.0f && std::isfinite(extents[a])) {
      slabs = std::max<int64_t>(point_count, 1);
      if (slab_floor > 0.0f) slabs = std::min(slabs, int_part(extents[a] / slab_floor));
      slabs = std::max<int64_t>(slabs, 1);
    }
    inverse_slab_[a] = slabs > 1 ? static_cast<float>(slabs) / extents[a] : 0.0f;
    slab_points_[a].assign(static_cast<std::size_t>(slabs), 0);
  }
}

void axis_level_counter::add(float x, float y, float z) {
  const std::array<float, 3> p{x, y, z};
  for (std::size_t a = 0; a < 3; ++a) {
    const float t = (p[a] - origin_[a]) * inverse_slab_[a];
    const auto last = static_cast<int64_t>(slab_points_[a].size()) - 1;
    const int64_t s = !(t >= 0.0f) ? 0 : t >= static_cast<float>(last) ? last : static_cast<int64_t>(t);
    ++slab_points_[a][static_cast<std::size_t>(s)];
  }
}

bucket_grid axis_level_counter::grid() const {
  std::array<double, 3> levels{};
  for (std::size_t a = 0; a < 3; ++a) {
    levels[a] = static_cast<double>(
        std::count_if(slab_points_[a].begin(), slab_points_[a].end(), [](int32_t c) { return c > 0; }));
    levels[a] = std::max(levels[a], 1.0);
  }
  // Scaled down alike on every axis until there are fewer cells than points.
  const double target = static_cast<double>(std::max<int64_t>(point_count_ - 1, 1));
  const double product = levels[0] * levels[1] * levels[2];
  const double scale = product > target ? std::cbrt(target / product) : 1.0;
  bucket_grid g;
  g.origin = origin_;
  for (std::size_t a = 0; a < 3; ++a) {
    const auto most = static_cast<int64_t>(slab_points_[a].size());
    const auto scaled = static_cast<int64_t>(std::ceil(levels[a] * scale));
    g.cells[a] = static_cast<int32_t>(std::clamp<int64_t>(scaled, 1, std::min(most, static_cast<int64_t>(levels[a]))));
  }
  // The axis of most cells gives up one at a time until the count fits.
  while (g.cell_count() >= point_count_ && g.cell_count() > 1) {
    const auto widest = static_cast<std::size_t>(std::max_element(g.cells.begin(), g.cells.end()) - g.cells.begin());
    --g.cells[widest];
  }
  g.edge = 0.0f;
  for (std::size_t a = 0; a < 3; ++a) {
    const float edge = extents_[a] > 0.0f ? extents_[a] / static_cast<float>(g.cells[a]) : 1.0f;
    g.inverse_edge[a] = 1.0f / edge;
    g.edge = g.edge == 0.0f ? edge : std::min(g.edge, edge);
  }
  return g;
}

bucket_grid axis_level_counter::graded_grid() const {
  std::array<int64_t, 3> levels{};
  std::array<int64_t, 3> points{};
  for (std::size_t a = 0; a < 3; ++a) {
    for (const int32_t c : slab_points_[a]) {
      levels[a] += c > 0 ? 1 : 0;
      points[a] += c;
    }
    levels[a] = std::max<int64_t>(levels[a], 1);
  }
  // The cells along each axis: fewest levels first, each axis an equal share
  // of what the axes before it left, at most its levels.
  std::array<std::size_t, 3> order{0, 1, 2};
  std::stable_sort(order.begin(), order.end(), [&](std::size_t p, std::size_t q) { return levels[p] < levels[q]; });
  bucket_grid g;
  g.origin = origin_;
  double room = static_cast<double>(std::max<int64_t>(point_count_ - 1, 1));
  for (std::size_t n = 0; n < 3; ++n) {
    const std::size_t a = order[n];
    const double share = std::floor(std::pow(room, 1.0 / static_cast<double>(3 - n)) * (1.0 + 1e-9));
    g.cells[a] = static_cast<int32_t>(std::clamp<double>(std::min(share, static_cast<double>(levels[a])), 1.0, 1e9));
    room = std::max(room / g.cells[a], 1.0);
  }
  while (g.cell_count() >= point_count_ && g.cell_count() > 1) {
    const auto widest = static_cast<std::size_t>(std::max_element(g.cells.begin(), g.cells.end()) - g.cells.begin());
    --g.cells[widest];
  }
  // Slab s opens cell floor(points before s x cells / points), held to one
  // more than the slab before it so that no cell is skipped.
  for (std::size_t a = 0; a < 3; ++a) {
    const std::vector<int32_t>& slabs = slab_points_[a];
    std::vector<int32_t>& cell_of_slab = g.slab_cells[a];
    cell_of_slab.resize(slabs.size());
    const int64_t wanted = g.cells[a], total = std::max<int64_t>(points[a], 1);
    int64_t before = 0;
    int32_t cell = 0;
    for (std::size_t s = 0; s < slabs.size(); ++s) {
      const auto target = static_cast<int32_t>(std::min<int64_t>(before * wanted / total, wanted - 1));
      if (s > 0) cell = std::min(cell + 1, std::max(cell, target));
      cell_of_slab[s] = cell;
      before += slabs[s];
    }
    g.cells[a] = cell + 1;
    g.inverse_slab[a] = inverse_slab_[a];
  }
  g.edge = 0.0f;
  for (std::size_t a = 0; a < 3; ++a) {
    const float edge = extents_[a] > 0.0f ? extents_[a] / static_cast<float>(g.cells[a]) : 1.0f;
    g.inverse_edge[a] = 1.0f / edge;
    g.edge = g.edge == 0.0f ? edge : std::min(g.edge, edge);
  }
  return g;
}

double mean_cell_load(std::span<const int32_t> cell_counts, int64_t points) {
  if (points <= 0) return 0.0;
  double sum = 0.0;
  for (const int32_t c : cell_counts) sum += static_cast<double>(c) * c;
  return sum / static_cast<double>(points);
}

void bucket_box::add(float x, float y, float z) {
  const std::array<float, 3> p{x, y, z};
  for (std::size_t a = 0; a < 3; ++a) {
    min[a] = std::min(min[a], p[a]);
    max[a] = std::max(max[a], p[a]);
  }
}

void bucket_box::enlarged(std::array<float, 3>& origin, std::array<float, 3>& extents) const {
  for (std::size_t a = 0; a < 3; ++a) {
    extents[a] = max[a] - min[a];
    origin[a] = min[a] - box_shift * extents[a];
    extents[a] = extents[a] * box_growth;
  }
}

namespace {

bool is_defined_point(float x, float y, float z) {
  return std::fabs(x) < undefined_point_coordinate && std::fabs(y) < undefined_point_coordinate &&
         std::fabs(z) < undefined_point_coordinate;
}

}  // namespace

bucket_status build_point_bucket_grid(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                      std::span<int32_t> number, std::span<int32_t> list, std::span<int32_t> rep,
                                      std::span<int32_t> ends, int32_t& count, float rel) {
  const std::size_t n = x.size();
  if (y.size() < n || z.size() < n || number.size() < n || list.size() < n || rep.size() < n || ends.size() < n ||
      n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    return bucket_status::too_short;
  }
  count = 0;
  if (n == 0) return bucket_status::numbered;
  const auto np = static_cast<int32_t>(n);

  bucket_box box;
  for (std::size_t p = 0; p < n; ++p) {
    if (is_defined_point(x[p], y[p], z[p])) box.add(x[p], y[p], z[p]);
  }
  std::fill_n(number.begin(), n, 0);
  std::fill_n(rep.begin(), n, 0);
  if (box.is_empty() || n == 1) {
    // No defined point, or a single point: nothing to search.
    int32_t listed = 0;
    for (int32_t p = 1; p <= np; ++p) {
      number[static_cast<std::size_t>(p - 1)] = p;
      rep[static_cast<std::size_t>(p - 1)] = p;
      if (is_defined_point(x[static_cast<std::size_t>(p - 1)], y[static_cast<std::size_t>(p - 1)],
                           z[static_cast<std::size_t>(p - 1)])) {
        list[static_cast<std::size_t>(listed++)] = p;
      }
    }
    count = np;
    return bucket_status::numbered;
  }

  std::array<float, 3> origin{};
  std::array<float, 3> extents{};
  box.enlarged(origin, extents);
  const float s2 = extents[0] * extents[0] + extents[1] * extents[1] + extents[2] * extents[2];
  // The diagonal in single precision while its square is a normal real; in
  // double for a box so large or so small that the square is not.
  const double diagonal2 = squared_distance(extents, {0.0f, 0.0f, 0.0f});
  float tol = 0.0f;
  if (diagonal2 > 0.0) {
    tol = std::isfinite(s2) && s2 >= std::numeric_limits<float>::min()
              ? rel * std::sqrt(s2)
              : static_cast<float>(static_cast<double>(rel) * std::sqrt(diagonal2));
  }
  const double tol2 = static_cast<double>(tol) * tol;
  const bucket_grid g = fit_bucket_grid(origin, extents, np, tol);
  const int64_t cells = g.cell_count();  // below n: the ends and cursors fit in n words

  // Counting sort of the defined points: ends[c] = points in cells 1..c, the
  // fill cursors in rep.
  std::fill_n(ends.begin(), cells + 1, 0);
  for (std::size_t p = 0; p < n; ++p) {
    if (is_defined_point(x[p], y[p], z[p])) ++ends[static_cast<std::size_t>(g.cell_of(x[p], y[p], z[p]))];
  }
  for (int64_t c = 1; c <= cells; ++c) ends[static_cast<std::size_t>(c)] += ends[static_cast<std::size_t>(c - 1)];
  for (int64_t c = 1; c <= cells; ++c) rep[static_cast<std::size_t>(c)] = ends[static_cast<std::size_t>(c - 1)];
  for (std::size_t p = 0; p < n; ++p) {
    if (!is_defined_point(x[p], y[p], z[p])) continue;
    int32_t& cursor = rep[static_cast<std::size_t>(g.cell_of(x[p], y[p], z[p]))];
    list[static_cast<std::size_t>(cursor++)] = static_cast<int32_t>(p + 1);
  }
  std::fill_n(rep.begin(), n, 0);

  number[0] = 1;
  rep[0] = 1;
  int32_t next = 2;
  for (int32_t p = 2; p <= np; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    number[pi] = next;
    rep[static_cast<std::size_t>(next - 1)] = p;
    if (!is_defined_point(x[pi], y[pi], z[pi])) {
      ++next;
      continue;
    }
    const std::array<int32_t, 3> at{g.cell_index(0, x[pi]), g.cell_index(1, y[pi]), g.cell_index(2, z[pi])};
    double best = 0.0;
    int32_t winner = 0;
    for (int32_t ix = std::max(at[0] - 1, 0); ix <= std::min(at[0] + 1, g.cells[0] - 1); ++ix) {
      for (int32_t iy = std::max(at[1] - 1, 0); iy <= std::min(at[1] + 1, g.cells[1] - 1); ++iy) {
        for (int32_t iz = std::max(at[2] - 1, 0); iz <= std::min(at[2] + 1, g.cells[2] - 1); ++iz) {
          const int64_t c = (int64_t{iz} * g.cells[1] + iy) * g.cells[0] + ix + 1;
          for (int32_t e = ends[static_cast<std::size_t>(c - 1)]; e < ends[static_cast<std::size_t>(c)]; ++e) {
            const int32_t q = list[static_cast<std::size_t>(e)];
            if (q >= p) break;  // each cell lists its points in increasing order
            const auto r = static_cast<std::size_t>(rep[static_cast<std::size_t>(number[static_cast<std::size_t>(q - 1)] - 1)] - 1);
            const double d2 = squared_distance({x[r], y[r], z[r]}, {x[pi], y[pi], z[pi]});
            if (d2 <= tol2 && (winner == 0 || d2 < best)) {
              best = d2;
              winner = q;
            }
          }
        }
      }
    }
    if (winner != 0) {
      number[pi] = number[static_cast<std::size_t>(winner - 1)];
    } else {
      ++next;
    }
  }
  count = next - 1;
  return bucket_status::numbered;
}

}  // namespace hf::merge
