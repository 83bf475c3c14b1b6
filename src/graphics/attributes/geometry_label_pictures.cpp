// Geometry label pictures: the candidate points of each surface, edge and
// curve in their search order, the visibility test of each picture against
// the rendered depth buffer, and the label placed at the first candidate
// (or every candidate) that is seen and has room.
#include "graphics/attributes/geometry_label_pictures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {
namespace geometry_label_pictures_detail {

// Half an arm of a cross in picture units; a full arm is 0.01 long, about 5 cells of the 512 cell
// label grid.
constexpr float cross_half = 0.005f;

// Clamps before the cast, since casting a float that does not fit an int32_t is undefined. A value
// that is not a number fails the first comparison and becomes the lower clamp. The cast cuts
// toward zero, which the raster code allows for by adding 1 first.
int32_t truncate_to_int(float v) {
  if (!(v > -2.0e9f)) return -2'000'000'000;
  if (v > 2.0e9f) return 2'000'000'000;
  return static_cast<int32_t>(v);
}

// The visibility tests of the pictures (v the stored depth, d the
// candidate's raster depth after the eye test).
enum class seen_test { polygon, exact, surface, near_behind, curve };

// The label cells of one picture and the sizes of a character in cells.
struct label_cells {
  std::unique_ptr<label_cell_grid> grid = std::make_unique<label_cell_grid>();
  float scale = 0;
  int32_t h = 0;
};

// The common start: colour 1, the cell sizes, an empty grid, the caption.
label_cells begin_picture(const geometry_label_frame& f, std::string_view caption) {
  if (f.set_colour) f.set_colour(1);
  label_cells c;
  c.scale = 512.0f * f.char_width;
  // Truncated and then raised by one, so that the height in cells is not too small: 0.02 gives
  // 10.24, then 10, then 11.
  c.h = truncate_to_int(512.0f * f.char_height) + 1;
  if (f.caption && f.text) f.text(0.01f, 1.0f - 2.0f * f.char_height, caption);
  return c;
}

// True when the candidate lies on the raster and passes the test.
bool is_seen(const geometry_label_frame& f, float x, float y, float depth, seen_test test) {
  if (f.raster == nullptr) return false;
  const display_raster& r = *f.raster;
  // Adding 1 before the cut and taking it off afterwards rounds small negative values down. With a
  // width of 100, x = -0.005 gives 0.5, then 0, then column -1, which is rejected; a plain cut
  // would put it in column 0. At x = 1 the column equals the width and is rejected too.
  const int32_t column = truncate_to_int(static_cast<float>(r.width) * x + 1.0f) - 1;
  const int32_t row = truncate_to_int(static_cast<float>(r.height) * (1.0f - y) + 1.0f) - 1;
  if (column < 0 || column >= r.width || row < 0 || row >= r.height) return false;
  // Rows lie row_length apart, which need not equal the width, and the product is taken in 64
  // bits.
  const int64_t at = int64_t{row} * r.row_length + column;
  if (at < 0 || at >= static_cast<int64_t>(r.depth.size())) return false;
  const int32_t v = r.depth[static_cast<std::size_t>(at)];
  // The same scaling turns the candidate's depth into stored units, where a larger value is
  // nearer. With offset 0.5 and scale 1000, a depth of 0.75 becomes 250.
  const int32_t raw = truncate_to_int((depth - f.scaling.depth_offset) * f.scaling.depth_scale);
  const int32_t limit = f.scaling.depth_limit;
  if (test == seen_test::polygon) {
    // This test has its own eye check and so runs before the common one. With limit 1000, raw 985
    // accepts stored depths up to 995, while raw 991 becomes -1 and fails against any stored depth
    // of zero or more. The 10 steps allow for a centroid that does not match the drawn depth
    // exactly.
    const int32_t d10 = raw > limit - 10 ? -1 : raw + 10;
    return v <= d10;
  }
  // A point at or behind the eye is never seen, even over an empty pixel.
  if (raw > limit) return false;
  const int32_t d = raw;
  // For d = 500, exact takes a stored depth of 500 only, surface 499 to 501, near_behind anything
  // up to 510 and curve anything up to 502. The extra zero case of curve matters only when d is
  // below -2; it keeps such a point visible over an empty pixel.
  switch (test) {
    case seen_test::exact: return v == d;
    case seen_test::surface: return std::abs(v - d) <= 1;
    case seen_test::near_behind: return v <= d + 10;
    case seen_test::curve: return v <= d + 2 || v == 0;
    case seen_test::polygon: break;
  }
  return false;
}

// The cell routines of the pictures.
enum class cell_routine { at_raster, display };

bool reserve(const geometry_label_frame& f, label_cells& c, float x, float y, std::size_t length,
             cell_routine routine) {
  const int32_t col = label_cell_column(x), row = label_cell_row(y);
  const auto n = static_cast<int32_t>(length);
  // The cell routines answer 0 when the label has room. This one does not read the raster, whereas
  // the one below dereferences it, so a null raster must be ruled out by the caller.
  if (routine == cell_routine::display) return reserve_label_cells_display(col, row, *c.grid, c.scale, c.h, n) == 0;
  const display_raster& r = *f.raster;
  // The element count is carried over unchanged, which is right only while a stored depth is 16
  // bits wide.
  const std::span<const uint16_t> codes(reinterpret_cast<const uint16_t*>(r.depth.data()), r.depth.size());
  return reserve_label_cells_at(codes, r.width, r.height, col, row, *c.grid, c.scale, c.h, n,
                                f.scaling.depth_limit) == 0;
}

// Stores the label and draws it when the store accepts it.
void place_label(const geometry_label_frame& f, float x, float y, const std::string& text, label_kind kind) {
  // The store decides: with no store set, or when it refuses, nothing is drawn. With no text
  // callback the label is still stored.
  if (f.store && f.store(x, y, text, kind) && f.text) f.text(x, y, text);
}

// Tries one candidate: seen, room, then stored and drawn; true when it took
// the label (whatever the store said).
bool try_candidate(const geometry_label_frame& f, label_cells& c, float x, float y, float depth, seen_test test,
                   cell_routine routine, const std::string& text, label_kind kind) {
  // Visibility comes first, so a hidden candidate does not ask for cells, and a null raster is
  // turned away before the reservation reads it.
  if (!is_seen(f, x, y, depth, test) || !reserve(f, c, x, y, text.size(), routine)) return false;
  place_label(f, x, y, text, kind);
  return true;
}

void draw_cross(const geometry_label_frame& f, float x, float y) {
  if (!f.segment) return;
  f.segment(x - cross_half, y, x + cross_half, y);
  f.segment(x, y - cross_half, x, y + cross_half);
}

// Texts of the same length, each showing one piece of the address and
// blanks where the others are written.
std::vector<std::string> address_pieces(std::initializer_list<int32_t> numbers) {
  // For 12, 3 and 4 the whole is "12.3.4" with starts 0, 3 and 5. Piece 0 is the whole, piece 1
  // holds "12." and 3 blanks, piece 2 has 3 blanks, "3." and 1 blank, and piece 3 has 5 blanks and
  // "4". A dot goes with the number before it. Equal lengths let all pieces be drawn at one
  // position without shifting.
  std::vector<std::string> digits;
  for (const int32_t n : numbers) digits.push_back(std::to_string(n));
  std::string whole;
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    starts.push_back(whole.size());
    whole += digits[k];
    if (k + 1 < digits.size()) whole += '.';
  }
  std::vector<std::string> pieces(digits.size() + 1, std::string(whole.size(), ' '));
  pieces[0] = whole;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    const std::size_t end = k + 1 < digits.size() ? starts[k + 1] : whole.size();
    pieces[k + 1].replace(starts[k], end - starts[k], whole.substr(starts[k], end - starts[k]));
  }
  return pieces;
}

// Stores an address label and draws its pieces in the colours given.
bool place_address(const geometry_label_frame& f, float x, float y, const std::vector<std::string>& pieces,
                   std::span<const int32_t> colours, label_kind kind) {
  // The whole address is stored once as a single label; only the coloured pieces are drawn.
  if (!f.store || !f.store(x, y, pieces[0], kind)) return false;
  for (std::size_t k = 0; k < colours.size() && k + 1 < pieces.size(); ++k) {
    if (f.set_colour) f.set_colour(colours[k]);
    if (f.text) f.text(x, y, pieces[k + 1]);
  }
  return true;
}

// The number of grid points is also the index of a trimmed surface's first triangle point, since
// those points follow the grid in the same arrays.
int64_t grid_points(const view_surface_shape& s) { return int64_t{s.ni} * s.nj; }

bool point_of(const view_surface_shape& s, int64_t k, float& x, float& y, float& d) {
  // All three arrays are checked, as their lengths may differ. On false the outputs are untouched;
  // a point number of 0 arrives here as a negative index and is refused.
  if (k < 0 || k >= static_cast<int64_t>(s.x.size()) || k >= static_cast<int64_t>(s.y.size()) ||
      k >= static_cast<int64_t>(s.depth.size()))
    return false;
  const auto i = static_cast<std::size_t>(k);
  x = s.x[i], y = s.y[i], d = s.depth[i];
  return true;
}

bool cell_kept(const view_surface_shape& s, int32_t i, int32_t j) {
  if (i < 0 || j < 0 || i >= s.ni - 1 || j >= s.nj - 1) return false;
  // Cells run with j fastest, unlike the points, which run with i fastest, and bits are filled
  // from the top of each word. With nj = 5, cell i = 9, j = 2 is bit 38: word 1, shifted right by
  // 25.
  const int64_t bit = int64_t{i} * (s.nj - 1) + j;
  const auto w = static_cast<std::size_t>(bit / 32);
  return w < s.kept_cells.size() && ((static_cast<uint32_t>(s.kept_cells[w]) >> (31 - bit % 32)) & 1u) != 0;
}

// A grid point of a trimmed surface counts when a cell around it remains.
bool grid_point_counts(const view_surface_shape& s, int32_t i, int32_t j) {
  if (!is_trimmed_surface(s.type_code)) return true;
  // Up to four cells touch a point. Those past the border count as not kept, so no border case is
  // needed here.
  return cell_kept(s, i, j) || cell_kept(s, i, j - 1) || cell_kept(s, i - 1, j) || cell_kept(s, i - 1, j - 1);
}

// The centroid of a facet of `corners` point numbers (a triangle when
// corner 4 repeats corner 3) whose points start at `offset`.
bool centroid_of(const view_surface_shape& s, std::span<const int32_t> corners, int64_t offset, float& x, float& y,
                 float& d) {
  // Without this a triangle's last corner would weigh double: x values 0, 3, 6, 6 would average
  // 3.75 instead of 3.
  const std::size_t n = corners.size() == 4 && corners[3] == corners[2] ? 3 : corners.size();
  float sx = 0, sy = 0, sd = 0;
  for (std::size_t k = 0; k < n; ++k) {
    float px = 0, py = 0, pd = 0;
    // Corner numbers count from 1. Summing into locals leaves the outputs alone when a corner is
    // missing.
    if (!point_of(s, offset + corners[k] - 1, px, py, pd)) return false;
    sx += px, sy += py, sd += pd;
  }
  const auto fn = static_cast<float>(n);
  x = sx / fn, y = sy / fn, d = sd / fn;
  return true;
}

// Offsets 0, +1, -1, +2, -2, ... from a middle, within 0 to n - 1; stops at
// the first f() that returns true.
template <class F>
bool outward_from(int32_t middle, int32_t n, F&& f) {
  // With n = 4 and middle 1 the order is 1, 2, 0, 3. The range checks inside the loop also keep
  // f() from being called when n is 0, and the step > 0 check keeps the middle from being tried
  // twice.
  for (int32_t step = 0; middle + step < n || middle - step >= 0; ++step) {
    if (middle + step < n && middle + step >= 0 && f(middle + step)) return true;
    if (step > 0 && middle - step >= 0 && middle - step < n && f(middle - step)) return true;
  }
  return false;
}

// Gives a surface at most one label and returns whether it found a place. Polygon surfaces try
// their facet centroids in list order, the others their grid points from the middle outward; a
// trimmed surface with no usable grid point falls back to its triangles.
bool label_surface(const geometry_label_frame& f, label_cells& c, const view_surface_shape& s) {
  const std::string text = std::to_string(s.number);
  float x = 0, y = 0, d = 0;
  if (is_polygon_surface(s.type_code)) {
    for (std::size_t at = 0; at + 4 <= s.facets.size(); at += 4) {
      if (centroid_of(s, std::span(s.facets).subspan(at, 4), 0, x, y, d) &&
          try_candidate(f, c, x, y, d, seen_test::polygon, cell_routine::at_raster, text, label_kind::surface))
        return true;
    }
    return false;
  }
  // The whole middle row is searched before the next one. Grid points must match the stored depth
  // exactly, while centroids, being averages, get the looser polygon test.
  const bool placed = outward_from((s.nj - 1) / 2, s.nj, [&](int32_t j) {
    return outward_from((s.ni - 1) / 2, s.ni, [&](int32_t i) {
      return grid_point_counts(s, i, j) && point_of(s, int64_t{s.ni} * j + i, x, y, d) &&
             try_candidate(f, c, x, y, d, seen_test::exact, cell_routine::at_raster, text, label_kind::surface);
    });
  });
  if (placed || !is_trimmed_surface(s.type_code)) return placed;
  for (std::size_t at = 0; at + 3 <= s.triangles.size(); at += 3) {
    if (centroid_of(s, std::span(s.triangles).subspan(at, 3), grid_points(s), x, y, d) &&
        try_candidate(f, c, x, y, d, seen_test::polygon, cell_routine::at_raster, text, label_kind::surface))
      return true;
  }
  return false;
}

// Calls visit(points) for each edge chain, its point numbers.
template <class F>
void for_each_chain(std::span<const int32_t> chains, F&& visit) {
  // Each chain is a count followed by that many point numbers: 3, 7, 8, 9, 2, 4, 5 visits 7, 8, 9
  // and then 4, 5. A count below 1 or one that runs past the end stops the walk, because the start
  // of the next chain is then unknown.
  std::size_t at = 0;
  while (at < chains.size()) {
    const int32_t k = chains[at];
    if (k <= 0 || static_cast<std::size_t>(k) > chains.size() - at - 1) return;
    visit(chains.subspan(at + 1, static_cast<std::size_t>(k)));
    at += static_cast<std::size_t>(k) + 1;
  }
}

// The candidate of a two-point grid edge: the middle of its segment moved
// to the pixel boundary along its longer screen direction.
void two_point_edge_candidate(const geometry_label_frame& f, float x1, float y1, float d1, float x2, float y2,
                              float d2, float& x, float& y, float& d) {
  // Needs a raster; the caller returns early without one.
  const float w = static_cast<float>(f.raster->width), h = static_cast<float>(f.raster->height);
  x = 0.5f * (x1 + x2), y = 0.5f * (y1 + y2), d = 0.5f * (d1 + d2);
  // With a width of 100 and x from 0.1 to 0.225, the middle 0.1625 moves to 0.16. That gives t =
  // 0.48, and y and d are taken at the same fraction, so the candidate stays on the segment.
  if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
    x = static_cast<float>(truncate_to_int(w * x + 1.0f) - 1) / w;
    // Guards the division. When both ends coincide, the difference is 0 and the first end is used
    // with the larger of the two depths.
    if (std::fabs(x2 - x1) > 3.16e-18f * std::fabs(x - x1)) {
      const float t = (x - x1) / (x2 - x1);
      y = y1 + t * (y2 - y1), d = d1 + t * (d2 - d1);
    } else {
      y = y1, d = std::max(d1, d2);
    }
  } else {
    y = static_cast<float>(truncate_to_int(h * y + 1.0f) - 1) / h;
    if (std::fabs(y2 - y1) > 3.16e-18f * std::fabs(y - y2)) {
      const float t = (y - y1) / (y2 - y1);
      x = x1 + t * (x2 - x1), d = d1 + t * (d2 - d1);
    } else {
      x = x1, d = std::max(d1, d2);
    }
  }
}

}  // namespace geometry_label_pictures_detail

void display_surfaces(const geometry_label_frame& f, const geometry_label_scene& scene) {
  using namespace geometry_label_pictures_detail;
  label_cells c = begin_picture(f, "Hexforge DISPLAY Defined Surfaces");
  // Without a raster the picture is its caption alone.
  if (f.raster == nullptr) return;
  // All surfaces share one cell grid, so earlier surfaces get room first. One with no visible
  // candidate that has room stays unlabelled.
  for (const labelled_surface& s : scene.surfaces) label_surface(f, c, s.shape);
  // Composite surfaces have no points of their own: their numbers go to
  // free space, down a column and then on to the next.
  int32_t col = 50, row = 50;
  for (const composite_surface& s : scene.composites) {
    if (!s.components_shown) continue;
    const std::string text = std::to_string(s.number);
    const auto n = static_cast<int32_t>(text.size());
    // The position carries over from one composite to the next, so the search goes on from the
    // last label. With a character width of 0.02 the row step is 12, running from 50 to 458 before
    // the column moves by 8 character heights.
    while (reserve_label_cells_display(col, row, *c.grid, c.scale, c.h, n) != 0) {
      if (row + truncate_to_int(c.scale) + 2 < 460) {
        row += truncate_to_int(c.scale) + 2;
      } else {
        col += 8 * c.h;
        row = 50;
        // The free space is used up, so the remaining composites get no number either.
        if (col > 460) return;
      }
    }
    // Turns cells back into picture units, where y grows upward: column 50, row 50 becomes about
    // 0.098, 0.902.
    place_label(f, static_cast<float>(col) / 512.0f, 1.0f - static_cast<float>(row) / 512.0f, text,
                label_kind::surface);
  }
}

void display_surface_points(const geometry_label_frame& f, const geometry_label_scene& scene) {
  using namespace geometry_label_pictures_detail;
  label_cells c = begin_picture(f, "Hexforge Defined Surfaces Points");
  if (f.raster == nullptr) return;
  constexpr std::array<int32_t, 3> colours{1, 3, 7};
  // Tries point k of the surface under the address number.a.b. Unlike a surface label, there is no
  // other position to fall back on: a hidden or crowded point is left out.
  const auto try_point = [&](const view_surface_shape& s, int64_t k, int32_t a, int32_t b) {
    float x = 0, y = 0, d = 0;
    if (!point_of(s, k, x, y, d) || !is_seen(f, x, y, d, seen_test::surface)) return;
    const std::vector<std::string> pieces = address_pieces({s.number, a, b});
    if (!reserve(f, c, x, y, pieces[0].size(), cell_routine::at_raster)) return;
    draw_cross(f, x, y);
    place_address(f, x, y, pieces, colours, label_kind::surface_point);
  };
  // Grid corners go first, then the other border points, then the inner ones, so the corners claim
  // cells before their neighbours can.
  for (int32_t pass = 1; pass <= 3; ++pass) {
    for (const labelled_surface& ls : scene.surfaces) {
      const view_surface_shape& s = ls.shape;
      if (is_polygon_surface(s.type_code)) {
        if (pass != 3) continue;
        for (std::size_t at = 0; at + 4 <= s.facets.size(); at += 4) {
          for (int32_t k = 1; k <= 4; ++k) {
            // A facet whose corner 4 repeats corner 3 is a triangle and has only three points to
            // label.
            if (k == 4 && s.facets[at + 3] == s.facets[at + 2]) continue;
            try_point(s, s.facets[at + static_cast<std::size_t>(k - 1)] - 1, static_cast<int32_t>(at / 4) + 1, k);
          }
        }
        continue;
      }
      if (is_trimmed_surface(s.type_code)) {
        for (std::size_t at = 0; at + 3 <= s.triangles.size(); at += 3) {
          for (int32_t k = 1; k <= 3; ++k) {
            // Triangle ordinals continue after ni, which keeps them apart from the i numbers of
            // the grid: with ni = 5 the first triangle is 6.
            try_point(s, grid_points(s) + s.triangles[at + static_cast<std::size_t>(k - 1)] - 1,
                      s.ni + static_cast<int32_t>(at / 3) + 1, k);
          }
        }
      }
      for (int32_t j = 0; j < s.nj; ++j) {
        for (int32_t i = 0; i < s.ni; ++i) {
          const bool on_i_edge = i == 0 || i == s.ni - 1, on_j_edge = j == 0 || j == s.nj - 1;
          // With ni = 4 and nj = 3, point (0,0) is kind 1, (1,0) kind 2 and (1,1) kind 3.
          const int32_t kind = on_i_edge && on_j_edge ? 1 : (on_i_edge || on_j_edge ? 2 : 3);
          if (kind != pass || !grid_point_counts(s, i, j)) continue;
          try_point(s, int64_t{s.ni} * j + i, i + 1, j + 1);
        }
      }
    }
  }
}

void display_surface_edges(const geometry_label_frame& f, const geometry_label_scene& scene) {
  using namespace geometry_label_pictures_detail;
  label_cells c = begin_picture(f, "Hexforge DISPLAY Defined Surface edges");
  if (f.raster == nullptr) return;
  for (const labelled_surface& ls : scene.surfaces) {
    const view_surface_shape& s = ls.shape;
    float x = 0, y = 0, d = 0;
    if (is_polygon_surface(s.type_code) || is_trimmed_surface(s.type_code)) {
      // Chain numbers of a trimmed surface refer to its triangle points, which start after the
      // grid.
      const int64_t offset = is_trimmed_surface(s.type_code) ? grid_points(s) : 0;
      int32_t chain = 0;
      for_each_chain(ls.edge_chains, [&](std::span<const int32_t> points) {
        // The chain number advances even when no label finds room, so an edge's number depends
        // only on its place in the list.
        const std::string text = std::to_string(s.number) + "." + std::to_string(++chain);
        const auto k = static_cast<int32_t>(points.size());
        outward_from((k - 1) / 2, k, [&](int32_t p) {
          return point_of(s, offset + points[static_cast<std::size_t>(p)] - 1, x, y, d) &&
                 try_candidate(f, c, x, y, d, seen_test::exact, cell_routine::display, text, label_kind::surface_edge);
        });
      });
      continue;
    }
    // An empty grid has no edges; with nj = 0 the third edge would start at a negative point.
    if (s.ni < 1 || s.nj < 1) continue;
    // Edges 1 (j = 0), 2 (i = ni - 1), 3 (j = nj - 1), 4 (i = 0): the first
    // point, the step between points and the count along each.
    const int64_t ni = s.ni, nj = s.nj;
    // With ni = 4 and nj = 3 the points are 0 to 11: edge 1 is 0 to 3, edge 2 is 3, 7, 11, edge 3
    // is 8 to 11 and edge 4 is 0, 4, 8.
    const std::array<std::array<int64_t, 3>, 4> edges{{{0, 1, ni}, {ni - 1, ni, nj}, {ni * (nj - 1), 1, ni}, {0, ni, nj}}};
    for (int32_t e = 1; e <= 4; ++e) {
      const auto& [first, step, count] = edges[static_cast<std::size_t>(e - 1)];
      const std::string text = std::to_string(s.number) + "." + std::to_string(e);
      // With two points the middle index would be 0, a corner shared with another edge, so a
      // position between the two is worked out instead.
      if (count == 2) {
        float x1 = 0, y1 = 0, d1 = 0, x2 = 0, y2 = 0, d2 = 0;
        if (!point_of(s, first, x1, y1, d1) || !point_of(s, first + step, x2, y2, d2)) continue;
        two_point_edge_candidate(f, x1, y1, d1, x2, y2, d2, x, y, d);
        try_candidate(f, c, x, y, d, seen_test::near_behind, cell_routine::display, text, label_kind::surface_edge);
      } else if (point_of(s, first + step * ((count - 1) / 2), x, y, d)) {
        try_candidate(f, c, x, y, d, seen_test::near_behind, cell_routine::display, text, label_kind::surface_edge);
      }
    }
  }
}

void display_curves(const geometry_label_frame& f, const geometry_label_scene& scene) {
  using namespace geometry_label_pictures_detail;
  label_cells c = begin_picture(f, "Hexforge DISPLAY Defined Curves");
  if (f.raster == nullptr) return;
  for (const labelled_curve& curve : scene.curves) {
    // The shortest array sets the number of points, so no index can run past any of the three.
    const auto n = static_cast<int32_t>(std::min({curve.x.size(), curve.y.size(), curve.depth.size()}));
    if (n <= 0) continue;
    const std::string text = std::to_string(curve.number);
    const auto at = [&](int32_t p, float& x, float& y, float& d) {
      const auto k = static_cast<std::size_t>(p - 1);
      x = curve.x[k], y = curve.y[k], d = curve.depth[k];
    };
    // The middle counted from 1: 3 for n = 5. For n = 4 it is also 3, and the midpoint between
    // points 2 and 3 is tried first.
    const int32_t m = n / 2 + 1;
    float x = 0, y = 0, d = 0;
    if (n % 2 == 0) {
      float x2 = 0, y2 = 0, d2 = 0;
      at(m - 1, x, y, d);
      at(m, x2, y2, d2);
      if (try_candidate(f, c, 0.5f * (x + x2), 0.5f * (y + y2), 0.5f * (d + d2), seen_test::curve,
                        cell_routine::display, text, label_kind::curve))
        continue;
    }
    // m, m - 1, m + 1, m - 2, m + 2, ... within 1 to n.
    std::vector<int32_t> order{m};
    // Runs until both sides are used up: n = 5 gives 3, 2, 4, 1, 5.
    for (int32_t step = 1; m - step >= 1 || m + step <= n; ++step) {
      if (m - step >= 1) order.push_back(m - step);
      if (m + step <= n) order.push_back(m + step);
    }
    for (const int32_t p : order) {
      at(p, x, y, d);
      if (try_candidate(f, c, x, y, d, seen_test::curve, cell_routine::display, text, label_kind::curve)) break;
    }
  }
}

void display_curve_points(const geometry_label_frame& f, const geometry_label_scene& scene) {
  using namespace geometry_label_pictures_detail;
  label_cells c = begin_picture(f, "Hexforge DISPLAY Defined Curve Points");
  if (f.raster == nullptr) return;
  constexpr std::array<int32_t, 2> colours{1, 3};
  // End points come in the first pass and inner points in the second, so the ends of every curve
  // get room before any inner point.
  for (int32_t pass = 1; pass <= 2; ++pass) {
    for (const labelled_curve& curve : scene.curves) {
      const auto n = static_cast<int32_t>(std::min({curve.x.size(), curve.y.size(), curve.depth.size()}));
      std::vector<int32_t> points;
      // A single point is listed once, not as both ends.
      if (pass == 1 && n >= 1) points = n == 1 ? std::vector<int32_t>{1} : std::vector<int32_t>{1, n};
      for (int32_t p = 2; pass == 2 && p <= n - 1; ++p) points.push_back(p);
      for (const int32_t p : points) {
        const auto k = static_cast<std::size_t>(p - 1);
        const float x = curve.x[k], y = curve.y[k], d = curve.depth[k];
        if (!is_seen(f, x, y, d, seen_test::curve)) continue;
        const std::vector<std::string> pieces = address_pieces({curve.number, p});
        if (!reserve(f, c, x, y, pieces[0].size(), cell_routine::display)) continue;
        // The store is asked before the cross is drawn, so a refused point leaves no mark on the
        // picture.
        if (!f.store || !f.store(x, y, pieces[0], label_kind::curve_point)) continue;
        draw_cross(f, x, y);
        for (std::size_t q = 0; q < colours.size(); ++q) {
          if (f.set_colour) f.set_colour(colours[q]);
          if (f.text) f.text(x, y, pieces[q + 1]);
        }
      }
    }
  }
}

}  // namespace hf::graphics
