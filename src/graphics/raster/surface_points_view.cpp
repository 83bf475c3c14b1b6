// Surface numbers and surface points of the view picture: the candidate
// points of each surface, their depth test and their labels.
#include "graphics/raster/surface_points_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/raster_label.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics {

namespace surface_points_view_detail {

// Values beyond this are no place on the picture (and INT of them is not
// defined).
constexpr float far_value = 1.0e9f;
// Written as "less than" tests so that a NaN, which fails every comparison, is rejected along with
// the infinities.
bool finite_point(float a, float b, float c) {
  return std::fabs(a) < far_value && std::fabs(b) < far_value && std::fabs(c) < far_value;
}

// A candidate point with its raster pixel, when it lies on the raster.
struct candidate {
  // The stored pointer refers to the depth buffer's own entry for this pixel, so it is usable only
  // after locate has returned true.
  float x = 0, y = 0, depth = 0;
  view_raster_point raster;
  int32_t row = 0, column = 0;
  const int16_t* stored = nullptr;
};
// Both the screen values and the mapped raster values are tested before the conversions to
// int32_t. The conversion truncates towards zero, so a row between -1 and 0 counts as row 0. On a
// false return the candidate may be partly filled and must not be used.
bool locate(const view_label_frame& f, float x, float y, float depth, candidate& out) {
  if (!finite_point(x, y, depth)) return false;
  out = {x, y, depth, screen_to_raster(f.mapping, x, y, depth), 0, 0, nullptr};
  if (!finite_point(out.raster.row, out.raster.column, out.raster.depth)) return false;
  out.row = static_cast<int32_t>(out.raster.row);
  out.column = static_cast<int32_t>(out.raster.column);
  if (!f.raster.inside(out.row, out.column)) return false;
  out.stored = f.raster.depth_at(out.row, out.column);
  return out.stored != nullptr;
}
// The depth code of the candidate plus a margin, -1 above the drawable codes.
int32_t code_of(const view_label_frame& f, const candidate& p, int32_t margin) {
  // The depth is truncated before the margin is added: 120.7 with margin 10 gives code 130.
  const int32_t d = static_cast<int32_t>(p.raster.depth) + margin;
  return d > f.raster.depth_limit ? -1 : d;
}

// Label cells are numbered 0 to 511 for positions 0 to 1, so x = 0.5 falls in column 255. Rows
// count from the top, which is why cell_row turns y round: y = 1 is row 0.
int32_t cell_column(float x) { return static_cast<int32_t>(x * 511.0f); }
int32_t cell_row(float y) { return static_cast<int32_t>((1.0f - y) * 511.0f); }

// Reads stored point k, counted from 0. An index outside the shortest of the three lists returns
// false and leaves x, y and d as they were, so callers can pass numbers from the records
// unchecked.
bool point_of(const view_surface_shape& s, int64_t k, float& x, float& y, float& d) {
  if (k < 0 || static_cast<std::size_t>(k) >= std::min({s.x.size(), s.y.size(), s.depth.size()})) return false;
  const auto at = static_cast<std::size_t>(k);
  x = s.x[at], y = s.y[at], d = s.depth[at];
  return true;
}

// Cells outside the grid or beyond the stored words count as not kept, which lets
// grid_point_counts ask for all four neighbours of a border point. With nj = 5, cell (2, 1) is bit
// 1 + 4 * 2 = 9, read from word 0 by a shift of 22.
bool cell_kept(const view_surface_shape& s, int32_t i, int32_t j) {
  if (i < 0 || j < 0 || i > s.ni - 2 || j > s.nj - 2) return false;
  const int64_t bit = j + int64_t{s.nj - 1} * i;
  const auto word = static_cast<std::size_t>(bit / 32);
  return word < s.kept_cells.size() && ((static_cast<uint32_t>(s.kept_cells[word]) >> (31 - bit % 32)) & 1u) != 0;
}
// A grid point of a trimmed surface counts when a cell touching it is kept.
bool grid_point_counts(const view_surface_shape& s, int32_t i, int32_t j) {
  if (!is_trimmed_surface(s.type_code)) return true;
  return cell_kept(s, i - 1, j - 1) || cell_kept(s, i, j - 1) || cell_kept(s, i - 1, j) || cell_kept(s, i, j);
}

// For a trimmed surface this is also the index of the first extra point, as those follow the grid
// in the same lists.
int64_t grid_points(const view_surface_shape& s) {
  return s.ni > 0 && s.nj > 0 ? int64_t{s.ni} * s.nj : 0;
}

// The colour goes into the shared image state and stays until the next call, so it has to be set
// before the arms or text that should show it.
void pack(view_label_frame& f, int red, int green, int blue) {
  platform::draw::pack_pixel(red, green, blue, f.image_state->line_pixel_values);
}
bool suppressed(view_label_frame& f) { return set_text_suppressed(*f.graphics, 0) != 0; }

// The pixels of an arm along rows (vertical) or columns, in the line colour,
// with no depth test.
void plain_arm(view_label_frame& f, const view_raster_point& a, const view_raster_point& b, bool along_rows) {
  if (!finite_point(a.row, a.column, b.row) || !finite_point(b.column, 0, 0)) return;
  const view_raster& v = f.raster;
  auto lo = static_cast<int32_t>(along_rows ? a.row : a.column);
  auto hi = static_cast<int32_t>(along_rows ? b.row : b.column);
  // The mapping decides whether rows or columns grow along the arm, so the ends may arrive in
  // either order.
  if (lo > hi) std::swap(lo, hi);
  const auto fixed = static_cast<int32_t>(along_rows ? a.column : a.row);
  const int32_t end = along_rows ? v.height - 1 : v.width - 1;
  // Clamping to the image bounds the loop even for an arm reaching far outside. The fixed
  // coordinate is not clamped, hence the test of each pixel below.
  for (int32_t k = std::max(lo, 0); k <= std::min(hi, end); ++k) {
    const int32_t r = along_rows ? k : fixed, c = along_rows ? fixed : k;
    if (v.inside(r, c)) put_placed_pixel(v, *f.image_state, f.image_state->line_pixel_values, r, c);
  }
}

// One surface point: visible exactly, room for its label, then the cross,
// the stored label and the three coloured texts.
void label_point(view_label_frame& f, label_cell_grid& grid, float x, float y, float depth,
                 const std::array<int32_t, 3>& numbers) {
  candidate p;
  // The pixel must hold exactly this point's depth code; a point one code away from it gets no
  // label. The locate call has to come first, since it sets the pointer read here.
  if (!locate(f, x, y, depth, p) || int32_t{*p.stored} != code_of(f, p, 0)) return;
  const std::string first = std::to_string(numbers[0]) + ".";
  const std::string second = std::to_string(numbers[1]) + ".";
  const std::string third = std::to_string(numbers[2]);
  const std::string text = first + second + third;
  const auto n = static_cast<int32_t>(text.size());
  // Room is claimed for the whole text before anything is drawn, so a point without room gets no
  // cross either. Numbers 12, 3 and 4 give "12.3.4", which asks for 6 cells.
  if (reserve_view_label_cells(f.raster, f.mapping, cell_column(x), cell_row(y), grid, f.metrics.cell_width,
                               f.metrics.cell_height, n) != 0) {
    return;
  }
  const float q = 0.25f * f.metrics.char_height;
  pack(f, 255, 255, 255);
  plain_arm(f, screen_to_raster(f.mapping, x, y - q, depth), screen_to_raster(f.mapping, x, y + q, depth), true);
  plain_arm(f, screen_to_raster(f.mapping, x - q, y, depth), screen_to_raster(f.mapping, x + q, y, depth), false);
  // The cross is already in the image at this point, so a refusal by the store leaves it without
  // text.
  if (!store_window_label(*f.graphics, x, y, text, 0, label_kind::surface_point)) return;
  const bool hide = suppressed(f);
  const int32_t dir = view_label_direction(f.mapping);
  // All three texts start at the same pixel, and leading blanks move the later ones along. For
  // "12.3.4" the second part follows 3 blanks and the third follows 5.
  const std::string blank_first(first.size(), ' '), blank_second(first.size() + second.size(), ' ');
  pack(f, 255, 255, 255);
  draw_raster_label(*f.image_state, f.raster, p.raster.row, p.raster.column, first, dir, hide);
  pack(f, 0, 255, 0);
  draw_raster_label(*f.image_state, f.raster, p.raster.row, p.raster.column, blank_first + second, dir, hide);
  pack(f, 255, 255, 0);
  draw_raster_label(*f.image_state, f.raster, p.raster.row, p.raster.column, blank_second + third, dir, hide);
}

// Pass 1 corners, 2 other boundary points, 3 interior points; the facet
// corners of polygon surfaces follow in pass 4.
int32_t point_class(const view_surface_shape& s, int32_t i, int32_t j) {
  // Counts the directions in which the point lies on an edge: both make a corner, one a boundary
  // point. In a grid with ni = 1 each point is on an edge in i, so its two ends are corners and it
  // has no interior.
  const int32_t on = (i == 0 || i == s.ni - 1 ? 1 : 0) + (j == 0 || j == s.nj - 1 ? 1 : 0);
  return on == 2 ? 1 : on == 1 ? 2 : 3;
}

void surface_points_pass(view_label_frame& f, const view_surface_shape& s, label_cell_grid& grid, int32_t pass) {
  float x = 0, y = 0, d = 0;
  if (is_polygon_surface(s.type_code)) {
    if (pass != 4) return;
    const auto facets = static_cast<int32_t>(s.facets.size() / 4);
    for (int32_t m = 1; m <= facets; ++m) {
      const std::size_t at = static_cast<std::size_t>(m - 1) * 4;
      for (int32_t k = 1; k <= 4; ++k) {
        // A triangle is stored as a facet whose fourth corner repeats the third; skipping it
        // avoids a second try at the same point.
        if (k == 4 && s.facets[at + 3] == s.facets[at + 2]) continue;
        if (point_of(s, int64_t{s.facets[at + static_cast<std::size_t>(k - 1)]} - 1, x, y, d)) {
          label_point(f, grid, x, y, d, {s.number, m, k});
        }
      }
    }
    return;
  }
  if (is_trimmed_surface(s.type_code) && pass <= 3) {
    const auto triangles = static_cast<int32_t>(s.triangles.size() / 3);
    for (int32_t m = 1; m <= triangles; ++m) {
      for (int32_t k = 1; k <= 3; ++k) {
        const int32_t e = s.triangles[static_cast<std::size_t>(m - 1) * 3 + static_cast<std::size_t>(k - 1)];
        // Extra-point numbers start at 1 behind the grid: with a 4 x 3 grid, number 1 is entry 12.
        // The label's middle number is ni + m, so triangle 1 shows 5 and cannot be mistaken for a
        // grid column 1 to 4.
        if (e >= 1 && point_of(s, grid_points(s) + e - 1, x, y, d)) {
          label_point(f, grid, x, y, d, {s.number, s.ni + m, k});
        }
      }
    }
  }
  if (grid_points(s) == 0 || pass > 3) return;
  for (int32_t j = 0; j < s.nj; ++j) {
    for (int32_t i = 0; i < s.ni; ++i) {
      // Each grid point belongs to one class, so it is tried in one pass only.
      if (point_class(s, i, j) != pass || !grid_point_counts(s, i, j)) continue;
      if (point_of(s, i + int64_t{s.ni} * j, x, y, d)) label_point(f, grid, x, y, d, {s.number, i + 1, j + 1});
    }
  }
}

// Offsets 0, 1, -1, 2, -2, ...: the k-th step from a centre.
int32_t centre_out(int32_t k) { return k % 2 == 1 ? (k + 1) / 2 : -(k / 2); }

// Both taken and refused end the search for a surface; only none lets it go on to the next
// candidate.
enum class place { none, taken, refused };

// Tries one candidate of a surface number: taken (labelled), refused by the
// store (the surface gives up) or none (the next candidate follows).
place try_number(view_label_frame& f, label_cell_grid& grid, const std::string& text, float x, float y, float depth) {
  candidate p;
  // A larger stored code hides the candidate, with 10 codes of tolerance: at depth code 100 a
  // stored 110 still passes and 111 does not.
  if (!locate(f, x, y, depth, p) || int32_t{*p.stored} > code_of(f, p, 10)) return place::none;
  const int32_t d = code_of(f, p, 10);
  // A candidate beyond the depth limit has code -1, and the comparison above lets it through where
  // the stored code is negative too.
  if (d < 0) return place::none;
  if (reserve_view_label_cells(f.raster, f.mapping, cell_column(x), cell_row(y), grid, f.metrics.cell_width,
                               f.metrics.cell_height, static_cast<int32_t>(text.size())) != 0) {
    return place::none;
  }
  // The store is asked before drawing, so a refused number leaves no pixels behind.
  if (!store_window_label(*f.graphics, x, y, text, 0, label_kind::surface)) return place::refused;
  pack(f, 255, 255, 255);
  draw_raster_label(*f.image_state, f.raster, p.raster.row, p.raster.column, text, view_label_direction(f.mapping),
                    suppressed(f));
  return place::taken;
}

// The facet (or trimming triangle) centres, from the mean of its distinct
// corners (a fourth that repeats the third is not counted).
place try_facets(view_label_frame& f, label_cell_grid& grid, const view_surface_shape& s, const std::string& text,
                 std::span<const int32_t> corners, int32_t per, int64_t first_point) {
  // Rounding down ignores an incomplete group of corners at the end of the list.
  const auto count = static_cast<int32_t>(corners.size() / static_cast<std::size_t>(per));
  for (int32_t m = 0; m < count; ++m) {
    const auto at = static_cast<std::size_t>(m) * static_cast<std::size_t>(per);
    const int32_t used = per == 4 && corners[at + 3] != corners[at + 2] ? 4 : 3;
    float sx = 0, sy = 0, sd = 0;
    bool all = true;
    // One corner number without a point stops the sum, and the whole facet is then passed over
    // rather than averaged from the remaining corners.
    for (int32_t k = 0; k < used && all; ++k) {
      float x = 0, y = 0, d = 0;
      all = point_of(s, first_point + corners[at + static_cast<std::size_t>(k)] - 1, x, y, d);
      sx += x, sy += y, sd += d;
    }
    if (!all) continue;
    const auto u = static_cast<float>(used);
    const place r = try_number(f, grid, text, sx / u, sy / u, sd / u);
    if (r != place::none) return r;
  }
  return place::none;
}

// Polygon surfaces have only facet centres to offer. The others try their grid points first, and a
// trimmed surface falls back on its triangle centres when no grid point was taken or refused.
void label_surface(view_label_frame& f, label_cell_grid& grid, const view_surface_shape& s) {
  const std::string text = std::to_string(s.number);
  if (is_polygon_surface(s.type_code)) {
    try_facets(f, grid, s, text, s.facets, 4, 0);
    return;
  }
  if (grid_points(s) > 0) {
    const int32_t ci = (s.ni - 1) / 2, cj = (s.nj - 1) / 2;
    // Twice nj steps are enough to reach both edges from the centre. With nj = 4 the centre is 1
    // and the steps visit 1, 2, 0 and 3; further offsets fall outside and are skipped.
    for (int32_t a = 0; a < 2 * s.nj; ++a) {
      const int32_t j = cj + centre_out(a);
      if (j < 0 || j >= s.nj) continue;
      for (int32_t b = 0; b < 2 * s.ni; ++b) {
        const int32_t i = ci + centre_out(b);
        float x = 0, y = 0, d = 0;
        if (i < 0 || i >= s.ni || !grid_point_counts(s, i, j) || !point_of(s, i + int64_t{s.ni} * j, x, y, d)) continue;
        if (try_number(f, grid, text, x, y, d) != place::none) return;
      }
    }
  }
  if (is_trimmed_surface(s.type_code)) try_facets(f, grid, s, text, s.triangles, 3, grid_points(s));
}

}  // namespace surface_points_view_detail

bool is_trimmed_surface(int32_t type_code) { return type_code == 27 || type_code == 28; }

void view_surface_points(view_label_frame& f, std::span<const view_surface_shape> surfaces, label_cell_grid& grid) {
  // Cleared before the null checks, so the caller gets an empty grid even when nothing can be
  // drawn.
  grid.clear();
  if (f.graphics == nullptr || f.image_state == nullptr) return;
  // The passes enclose the loop over surfaces, so the corners of all grids claim their label room
  // before any boundary or interior grid point does.
  for (int32_t pass = 1; pass <= 4; ++pass) {
    for (const view_surface_shape& s : surfaces) surface_points_view_detail::surface_points_pass(f, s, grid, pass);
  }
}

// Unlike view_surface_points this does not clear the grid, so room reserved earlier stays reserved
// and the surfaces listed first have first choice of what is left.
void view_surfaces(view_label_frame& f, std::span<const view_surface_shape> surfaces, label_cell_grid& grid) {
  if (f.graphics == nullptr || f.image_state == nullptr) return;
  for (const view_surface_shape& s : surfaces) surface_points_view_detail::label_surface(f, grid, s);
}

}  // namespace hf::graphics
