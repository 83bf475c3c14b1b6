// Depth ranges of the shown surfaces and curves (point grids walked in
// blocks, facet lists, masked grids with triangles, point chains) and of the
// current part drawn from its index space.
#include <algorithm>
#include <cmath>

#include "graphics/view/depth_ranges.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics {
namespace {

// The projected points of one caller's arrays; a point number outside them
// makes its piece count for nothing.
struct points {
  // These are views only; the caller's arrays must outlive the struct.
  std::span<const float> x, y, d;
  // The shortest array sets the limit, so one check of a point number covers x, y and d.
  int64_t size() const { return static_cast<int64_t>(std::min({x.size(), y.size(), d.size()})); }
};

// The screen box of a piece, and its overlap with the window.
struct piece_box {
  // Inverted limits mark an empty box, and the first point added sets all four sides.
  float x0 = huge_real, x1 = -huge_real, y0 = huge_real, y1 = -huge_real;
  void add(float x, float y) {
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  // Strict on every side: with a window from 0 to 1 in x, a box from 1 to 2 does not overlap,
  // though meets accepts it.
  bool overlaps(const screen_window& w) const { return x1 > w.xmin && x0 < w.xmax && y1 > w.ymin && y0 < w.ymax; }
  bool meets(const screen_window& w) const { return x1 >= w.xmin && x0 <= w.xmax && y1 >= w.ymin && y0 <= w.ymax; }
};

void widen(depth_range& r, float d) {
  r.maximum = std::max(r.maximum, d);
  r.minimum = std::min(r.minimum, d);
}
// A depth at or past the bound is left out, and so is NaN, for which the comparison is false.
void widen_below(depth_range& r, float d, float bound) {
  if (d < bound) widen(r, d);
}

// The points numbered (1-based) in ids: their box strictly against the
// window, then all their depths.
template <std::size_t N>
void add_facet(const points& p, const std::array<int64_t, N>& ids, const screen_window& w, depth_range& r) {
  piece_box b;
  for (int64_t id : ids) {
    // All numbers are checked before a depth is read, so a facet with one bad number leaves r
    // untouched.
    if (id < 1 || id > p.size()) return;
    b.add(p.x[static_cast<std::size_t>(id - 1)], p.y[static_cast<std::size_t>(id - 1)]);
  }
  // The box is tested, not the corners: a facet that spans the window with every corner outside
  // still counts, and then all its depths do.
  if (!b.overlaps(w)) return;
  float hi = r.maximum, lo = r.minimum;
  for (int64_t id : ids) hi = std::max(hi, p.d[static_cast<std::size_t>(id - 1)]);
  for (int64_t id : ids) lo = std::min(lo, p.d[static_cast<std::size_t>(id - 1)]);
  r.maximum = hi;
  r.minimum = lo;
}

// Block intervals in a direction of m points.
int32_t block_size(int32_t m, int32_t step) {
  // A positive step is taken as given, without the limit of 10 below.
  if (step > 0) return step;
  const float mf = static_cast<float>(m);
  // This is m to the power 0.6, over 3: 10 points give 1, 100 give 5, and 1000 give 21, cut to 10.
  // The callers pass m of at least 1, so there is no division by zero.
  const auto s = static_cast<int32_t>(mf / (3.0f * std::pow(mf, 0.4f)));
  return std::clamp(s, 1, 10);
}

// Blocks starting at i1, j1 with sizes si, sj, ending at i2, j2; row j is
// grid row ((j - 1) mod nj) + 1.
void walk_blocks(const points& p, int32_t ni, int32_t nj, int32_t i1, int32_t j1, int32_t i2, int32_t j2, int32_t si,
                 int32_t sj, const screen_window& w, depth_range& r) {
  const auto entry = [&](int32_t i, int32_t j) -> int64_t {
    // The entry counts from 0. Rows past nj come round to the first ones; j must be at least 1 and
    // nj above 0 for the remainder to hold.
    return int64_t{(j - 1) % nj} * ni + (i - 1);
  };
  // Rounds so that the last row is always reached: rows 1 to 10 with sj 3 give 4 blocks, 1-4, 4-7,
  // 7-10 and 10-10. A single row still makes one block.
  for (int32_t jb = 0; jb < (j2 - j1 + sj) / sj; ++jb) {
    // Neighbouring blocks share their border row, so the cells between two blocks belong to one of
    // them.
    const int32_t ja = j1 + jb * sj, je = std::min(ja + sj, j2);
    for (int32_t ib = 0; ib < (i2 - i1 + si) / si; ++ib) {
      const int32_t ia = i1 + ib * si, ie = std::min(ia + si, i2);
      piece_box b;
      bool inside = true;
      for (int32_t j = ja; j <= je && inside; ++j) {
        for (int32_t i = ia; i <= ie; ++i) {
          const int64_t e = entry(i, j);
          // One entry outside the arrays drops the whole block; the flag also ends the outer loop,
          // before a depth is read.
          if (e < 0 || e >= p.size()) {
            inside = false;
            break;
          }
          b.add(p.x[static_cast<std::size_t>(e)], p.y[static_cast<std::size_t>(e)]);
        }
      }
      if (!inside || !b.overlaps(w)) continue;
      // Every depth of a block that overlaps counts, even for points outside the window, so the
      // range can be wider than what is visible. Smaller blocks make it tighter.
      for (int32_t j = ja; j <= je; ++j) {
        for (int32_t i = ia; i <= ie; ++i) widen(r, p.d[static_cast<std::size_t>(entry(i, j))]);
      }
    }
  }
}

}  // namespace

void depth_range_surface_grid(std::span<const float> sx, std::span<const float> sy, std::span<const float> sd,
                              int32_t ni, int32_t nj, const screen_window& w, depth_range& r, int32_t step) {
  if (ni < 1 || nj < 1) return;
  walk_blocks({sx, sy, sd}, ni, nj, 1, 1, ni, nj, block_size(ni, step), block_size(nj, step), w, r);
}

void depth_range_surface_window(std::span<const float> sx, std::span<const float> sy, std::span<const float> sd,
                                int32_t ni, int32_t nj, std::span<const float> surface, bool in_picture_window,
                                const screen_window& w, depth_range& r, int32_t step) {
  if (ni < 1 || nj < 1) return;
  int32_t i1 = 1, j1 = 1, i2 = ni, j2 = nj;
  // A first i of 0 is the window the radius surfaces lay down: no zoom box
  // narrowed the grid yet, so the whole of it counts.
  if (in_picture_window) {
    // Words 5 to 8 are read below; a shorter record leaves r as it is.
    if (surface.size() < 9) return;
  }
  if (in_picture_window && std::lround(surface[5]) != 0) {
    // The window is stored as floats, in the order first i, first j, last i, last j, and is
    // rounded to whole indices.
    i1 = static_cast<int32_t>(std::lround(surface[5]));
    j1 = static_cast<int32_t>(std::lround(surface[6]));
    i2 = static_cast<int32_t>(std::lround(surface[7]));
    j2 = static_cast<int32_t>(std::lround(surface[8]));
  }
  // An index window must start inside the grid; only rows may run past it.
  if (!(i1 < i2 && j1 < j2) || i1 < 1 || j1 < 1 || i2 > ni) return;
  // Block sizes follow the points in the window, not the grid: columns 5 to 12 count as 8. A j2
  // beyond nj is left to walk_blocks, which wraps the rows.
  walk_blocks({sx, sy, sd}, ni, nj, i1, j1, i2, j2, block_size(i2 - i1 + 1, step), block_size(j2 - j1 + 1, step), w, r);
}

void depth_range_quad_records(std::span<const float> sx, std::span<const float> sy, std::span<const float> sd,
                              std::span<const int32_t> quads, int32_t n, const screen_window& w, depth_range& r) {
  const points p{sx, sy, sd};
  // Leftover words that do not fill a record of four are ignored, and n is cut to what is there.
  const auto available = static_cast<int32_t>(quads.size() / 4);
  for (int32_t q = 0; q < std::min(n, available); ++q) {
    const auto f = quads.subspan(static_cast<std::size_t>(q) * 4, 4);
    add_facet<4>(p, {f[0], f[1], f[2], f[3]}, w, r);
  }
}

void depth_range_quad_grid(std::span<const float> sx, std::span<const float> sy, std::span<const float> sd,
                           int32_t ni, int32_t nj, std::span<const int32_t> mask, std::span<const int32_t> triangles,
                           int32_t nt, const screen_window& w, depth_range& r) {
  const points p{sx, sy, sd};
  const int64_t bits = static_cast<int64_t>(mask.size()) * 32;
  for (int32_t j = 0; j + 2 <= nj; ++j) {
    for (int32_t i = 0; i + 2 <= ni; ++i) {
      const int64_t bit = int64_t{i} * (nj - 1) + j;
      // Cells beyond the last mask word count as not shown.
      if (bit >= bits || run::get_packed_bit(mask, bit) != 1) continue;
      const int64_t row = int64_t{j} * ni, next = int64_t{j + 1} * ni;
      // The corners go round the cell. With ni 4 and nj 3, cell i = 2, j = 0 has bit 4 and takes
      // points 3, 4, 8 and 7.
      add_facet<4>(p, {row + i + 1, row + i + 2, next + i + 2, next + i + 1}, w, r);
    }
  }
  // Triangle numbers count from 1 after the grid points, so on a 4 x 3 grid number 1 is point 13.
  // A negative size is taken as 0.
  const int64_t base = int64_t{std::max(ni, 0)} * std::max(nj, 0);
  const auto available = static_cast<int32_t>(triangles.size() / 9);
  for (int32_t t = 0; t < std::min(nt, available); ++t) {
    const auto f = triangles.subspan(static_cast<std::size_t>(t) * 9, 9);
    // Only the first three of the nine words are point numbers used here.
    add_facet<3>(p, {base + f[0], base + f[1], base + f[2]}, w, r);
  }
}

void depth_range_point_chain(std::span<const float> points, int32_t n, const screen_window& w, depth_range& r) {
  // Each point is three floats: x, y and depth. A chain of one point has no segment and adds
  // nothing.
  const int32_t count = std::min(n, static_cast<int32_t>(points.size() / 3));
  for (int32_t i = 0; i + 1 < count; ++i) {
    const auto a = points.subspan(static_cast<std::size_t>(i) * 3, 6);
    piece_box b;
    b.add(a[0], a[1]);
    b.add(a[3], a[4]);
    // The inclusive test keeps a segment that runs exactly along the window's edge.
    if (!b.meets(w)) continue;
    // The ends are judged apart, so one end at or past far_depth does not discard the other.
    widen_below(r, a[2], far_depth);
    widen_below(r, a[5], far_depth);
  }
}

void part_region_depth_range(const part_region& part, std::span<const float> sx, std::span<const float> sy,
                             std::span<const float> sd, std::span<const float> grid, int32_t grid_shown,
                             const screen_window& w, depth_range& r) {
  constexpr float eye_plane_depth = 1.5f;
  const points p{sx, sy, sd};
  // A piece of full nodes: inclusive test over their screen box, then each
  // depth in order; a node outside the arrays drops the piece.
  std::array<int64_t, 8> at{};
  // Works on the first n entries of at, which the caller must fill just before. They count from 0,
  // unlike the numbers given to add_facet.
  const auto piece = [&](std::size_t n) {
    piece_box b;
    for (std::size_t c = 0; c < n; ++c) {
      if (at[c] < 0 || at[c] >= p.size()) return;
      b.add(p.x[static_cast<std::size_t>(at[c])], p.y[static_cast<std::size_t>(at[c])]);
    }
    if (!b.meets(w)) return;
    for (std::size_t c = 0; c < n; ++c) widen_below(r, p.d[static_cast<std::size_t>(at[c])], eye_plane_depth);
  };
  static constexpr std::array<std::array<int32_t, 2>, 4> linear_cell{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  // The offsets walk round the edge of a 3 x 3 patch of nodes; the middle one, (1, 1), is left
  // out.
  static constexpr std::array<std::array<int32_t, 2>, 8> quadratic_cell{
      {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}};
  const bool quadratic = part.element_order == 2;
  for (int32_t n = 1; n <= 3; ++n) {
    // In-plane directions: inner (J for i-faces, I otherwise), outer (K, or J for k-faces).
    const int inner = n == 1 ? 1 : 0, outer = n == 3 ? 1 : 2, normal = n - 1;
    for_each_shown_face(part, n, [&](int32_t ii, int32_t jj, int32_t kk) {
      const std::array<int32_t, 3> red{ii, jj, kk};
      // The callback gives reduced indices; part.full turns them into full ones. lo is the plane
      // itself and hi the next reduced plane in direction d.
      const auto lo = [&](int d) { return part.full(d, red[static_cast<std::size_t>(d)]); };
      const auto hi = [&](int d) { return part.full(d, red[static_cast<std::size_t>(d)] + 1); };
      const int32_t step = quadratic ? 2 : 1;
      // A quadratic cell spans two node intervals: full indices 5 to 9 make 2 quadratic cells or 4
      // linear ones.
      const int32_t no = (hi(outer) - lo(outer)) / step, nn = (hi(inner) - lo(inner)) / step;
      for (int32_t co = 0; co < no; ++co) {
        for (int32_t cn = 0; cn < nn; ++cn) {
          const auto node = [&](int32_t di, int32_t dou) {
            std::array<int32_t, 3> f{};
            // The normal index stays fixed, so the face lies in the plane of its own reduced
            // index.
            f[static_cast<std::size_t>(normal)] = lo(normal);
            f[static_cast<std::size_t>(inner)] = lo(inner) + cn * step + di;
            f[static_cast<std::size_t>(outer)] = lo(outer) + co * step + dou;
            return part.node(f[0], f[1], f[2]);
          };
          if (quadratic) {
            for (std::size_t c = 0; c < 8; ++c) at[c] = node(quadratic_cell[c][0], quadratic_cell[c][1]);
            piece(8);
          } else {
            for (std::size_t c = 0; c < 4; ++c) at[c] = node(linear_cell[c][0], linear_cell[c][1]);
            piece(4);
          }
        }
      }
    });
  }
  // Edges and corners have their own walks, so one shown without a face still counts. Nodes met
  // twice do no harm, as the range only takes minima and maxima.
  for (int32_t n = 1; n <= 3; ++n) {
    const int d = n - 1;
    for_each_shown_edge(part, n, [&](int32_t ii, int32_t jj, int32_t kk) {
      std::array<int32_t, 3> f{part.full(0, ii), part.full(1, jj), part.full(2, kk)};
      const int32_t end = part.full(d, std::array<int32_t, 3>{ii, jj, kk}[static_cast<std::size_t>(d)] + 1);
      // Steps one node at a time for either element order: an edge from full index 1 to 4 gives
      // the pieces 1-2, 2-3 and 3-4.
      for (; f[static_cast<std::size_t>(d)] < end; ++f[static_cast<std::size_t>(d)]) {
        at[0] = part.node(f[0], f[1], f[2]);
        std::array<int32_t, 3> g = f;
        ++g[static_cast<std::size_t>(d)];
        at[1] = part.node(g[0], g[1], g[2]);
        piece(2);
      }
    });
  }
  for_each_shown_corner(part, [&](int32_t ii, int32_t jj, int32_t kk) {
    at[0] = part.node(part.full(0, ii), part.full(1, jj), part.full(2, kk));
    // The box of a single point has no width, so the inclusive test also accepts a corner on the
    // window's edge.
    piece(1);
  });
  if (grid_shown > 0) {
    // Grid depths carry no screen position here, so they pass only the depth bound and no window
    // test.
    for (float d : grid) widen_below(r, d, eye_plane_depth);
  }
}

}  // namespace hf::graphics
