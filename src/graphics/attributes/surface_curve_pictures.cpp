// Surface and curve label pictures of the draw picture.
#include "graphics/attributes/surface_curve_pictures.h"

#include <string>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/view_label_cells.h"

namespace hf::graphics {
namespace {

// Five pictures write number labels for defined surfaces and curves. In them the pen is set to
// colour 1, the frame's label cell grid is cleared, and candidate places are offered in order of
// preference, since cells reserved earlier are taken for later labels. A place must lie in the
// window and before the depth limit; then its cells are reserved, the label is stored, and the
// text is drawn last. Plain labels go through place_label, which answers with this enum, and point
// labels with a cross and coloured parts go through point_label.
enum class placed { refused, stored, not_stored };

// Reserve, store, draw: the three steps of every label here, in order.
placed place_label(draw_label_frame& f, float x, float y, int32_t col, int32_t row, const std::string& text,
                   label_kind kind) {
  if (reserve_label_cells_tight(col, row, *f.grid, f.cell_w, f.cell_h, static_cast<int32_t>(text.size())) != 0) {
    return placed::refused;
  }
  // A failed store leaves the cells reserved and the text undrawn. draw_surfaces and draw_curves
  // look for refused alone, so such a label counts as placed and no further place is tried.
  if (!store_window_label(f.g, x, y, text, 0, kind)) return placed::not_stored;
  draw_text_at(f.g, x, y, text, 0);
  return placed::stored;
}

// The lower bounds are inclusive and the upper ones exclusive: x = 0.05 passes, x = 0.95 does not.
// A NaN coordinate or depth fails the comparisons too.
bool inside_window(const screen_node& p, float limit) {
  return p.depth < limit && p.x >= 0.05f && p.x < 0.95f && p.y >= 0.05f && p.y < 0.95f;
}

screen_node shape_point(const view_surface_shape& s, std::size_t k) {
  // The depth of 1.0e30 for a missing point makes the callers' depth test drop it, as long as the
  // depth limit is smaller.
  if (k >= s.x.size() || k >= s.y.size() || k >= s.depth.size()) return {0, 0, 1.0e30f};
  return {s.x[k], s.y[k], s.depth[k]};
}

bool cell_kept(const view_surface_shape& s, int32_t i, int32_t j) {
  // A grid of ni by nj points has ni - 1 by nj - 1 cells, so the last cell is (ni - 2, nj - 2).
  // Cells beyond the border count as not kept, which lets grid_point_kept ask for the neighbours
  // of border points without checks of its own.
  if (i < 0 || j < 0 || i > s.ni - 2 || j > s.nj - 2) return false;
  // The bits run with j fastest and start at the high end of a word. With nj = 5, cell (9, 1) is
  // bit 1 + 4 * 9 = 37, found in word 1 after a right shift of 31 - 5 = 26.
  const int64_t bit = int64_t{j} + int64_t{s.nj - 1} * i;
  const auto word = static_cast<std::size_t>(bit / 32);
  if (word >= s.kept_cells.size()) return false;
  return ((static_cast<uint32_t>(s.kept_cells[word]) >> (31 - bit % 32)) & 1u) != 0;
}

// A grid point of a trimmed surface counts when a cell touching it is kept.
bool grid_point_kept(const view_surface_shape& s, int32_t i, int32_t j) {
  if (!is_trimmed_surface(s.type_code)) return true;
  return cell_kept(s, i - 1, j - 1) || cell_kept(s, i, j - 1) || cell_kept(s, i - 1, j) || cell_kept(s, i, j);
}

// 0, +1, -1, +2, -2, ... from a centre: the k-th offset.
int32_t spiral_offset(int32_t k) { return k % 2 == 1 ? (k + 1) / 2 : -(k / 2); }

// A label written in colours: each part drawn alone with blanks standing
// for the others, so that together they show the whole label.
void draw_coloured_parts(graphics_state& g, float x, float y, const std::vector<std::string>& parts,
                         const std::vector<int32_t>& colours) {
  std::size_t before = 0, total = 0;
  for (const std::string& p : parts) total += p.size();
  for (std::size_t k = 0; k < parts.size(); ++k) {
    set_pen_colour(g, colours[k]);
    // The parts "12.", "3." and "4" have a total of 6 characters, and the second is drawn as three
    // blanks, "3." and one blank. The colours must be at least as many as the parts.
    std::string text(total, ' ');
    text.replace(before, parts[k].size(), parts[k]);
    draw_text_at(g, x, y, text, 0);
    before += parts[k].size();
  }
}

// A labelled point of the point pictures: the cross in the current colour,
// then the label in its colours.
void point_label(draw_label_frame& f, const screen_node& p, int32_t row, const std::vector<std::string>& parts,
                 const std::vector<int32_t>& colours, label_kind kind) {
  std::string text;
  for (const std::string& s : parts) text += s;
  // The label is reserved and stored as one text, although it is drawn in parts; if either step
  // fails, neither cross nor parts appear. The row is the caller's, because the surface points
  // compute it by a formula of their own.
  if (reserve_label_cells_tight(label_cell_column(p.x), row, *f.grid, f.cell_w, f.cell_h,
                                static_cast<int32_t>(text.size())) != 0) {
    return;
  }
  if (!store_window_label(f.g, p.x, p.y, text, 0, kind)) return;
  draw_viewport_segment(f.g, p.x - 0.005f, p.y, p.x + 0.005f, p.y);
  draw_viewport_segment(f.g, p.x, p.y - 0.005f, p.x, p.y + 0.005f);
  draw_coloured_parts(f.g, p.x, p.y, parts, colours);
}

std::string dotted(int32_t n) { return std::to_string(n) + "."; }

// The centre of facet record k (four point numbers from 1, a triangle
// repeating its third); false when a point is outside the shape.
bool facet_centre(const view_surface_shape& s, std::span<const int32_t> points, screen_node& c) {
  // The facet 4, 7, 9, 9 is averaged over three points, as counting 9 twice would pull the centre
  // towards it. An empty span gives n = 0 and so false.
  const std::size_t n = points.size() == 4 && points[3] == points[2] ? 3 : points.size();
  c = {};
  for (std::size_t k = 0; k < n; ++k) {
    // On this return c may hold a partial sum, so callers must test the result before they use the
    // centre.
    if (points[k] < 1 || static_cast<std::size_t>(points[k]) > s.x.size()) return false;
    const screen_node p = shape_point(s, static_cast<std::size_t>(points[k] - 1));
    c.x += p.x / static_cast<float>(n), c.y += p.y / static_cast<float>(n), c.depth += p.depth / static_cast<float>(n);
  }
  return n > 0;
}

}  // namespace

void draw_surfaces(draw_label_frame& f, std::span<const view_surface_shape> surfaces, int32_t caption_switch) {
  set_pen_colour(f.g, 1);
  f.grid->clear();
  if (caption_switch != 0) draw_text_at(f.g, 0.01f, 1.0f - 2.0f * f.ch, "Hexforge DRAW Defined Surfaces", 0);
  for (const view_surface_shape& s : surfaces) {
    const std::string text = std::to_string(s.number);
    const auto try_at = [&](const screen_node& p) {
      if (!inside_window(p, f.depth_limit)) return false;
      // True ends the search for this surface; a place outside the window or without room sends it
      // on to the next candidate.
      return place_label(f, p.x, p.y, label_cell_column(p.x), label_cell_row(p.y), text, label_kind::surface) !=
             placed::refused;
    };
    bool done = false;
    if (!is_polygon_surface(s.type_code) && s.ni > 0 && s.nj > 0) {
      // The centre is rounded down, so the low side is used up before the high side ends the loop.
      // With nj = 4 the centre row is 1 and the rows tried are 1, 2, 0 and 3; then -1 is skipped
      // and 4 stops the search.
      const int32_t ci = (s.ni - 1) / 2, cj = (s.nj - 1) / 2;
      // Rows cj, cj + 1, cj - 1, ... and in each the columns ci, ci + 1,
      // ci - 1, ...: a row ends when its column reaches ni, the search when
      // the row reaches nj.
      for (int32_t a = 0; !done; ++a) {
        const int32_t j = cj + spiral_offset(a);
        if (j >= s.nj) break;
        if (j < 0) continue;
        for (int32_t b = 0; !done; ++b) {
          const int32_t i = ci + spiral_offset(b);
          if (i >= s.ni) break;
          if (i < 0 || !grid_point_kept(s, i, j)) continue;
          // Grid points are stored with i fastest, unlike the bits of the kept cells: with ni =
          // 10, point (3, 2) has index 23.
          done = try_at(shape_point(s, static_cast<std::size_t>(i + s.ni * j)));
        }
      }
    }
    if (done) continue;
    if (is_trimmed_surface(s.type_code)) {
      // Triangle corners are numbered from 1 behind the grid points: on a 10 by 5 grid, corner
      // number 1 is shape point 51. The triangles are tried when no grid point could take the
      // label.
      const auto base = static_cast<int32_t>(int64_t{s.ni} * s.nj);
      for (std::size_t t = 0; t + 3 <= s.triangles.size() && !done; t += 3) {
        const std::array<int32_t, 3> pts{base + s.triangles[t], base + s.triangles[t + 1], base + s.triangles[t + 2]};
        screen_node c;
        done = facet_centre(s, pts, c) && try_at(c);
      }
    } else if (is_polygon_surface(s.type_code)) {
      for (std::size_t t = 0; t + 4 <= s.facets.size() && !done; t += 4) {
        screen_node c;
        done = facet_centre(s, std::span<const int32_t>(s.facets).subspan(t, 4), c) && try_at(c);
      }
    }
  }
}

void draw_surface_points(draw_label_frame& f, std::span<const view_surface_shape> surfaces, int32_t caption_switch) {
  set_pen_colour(f.g, 1);
  f.grid->clear();
  if (caption_switch != 0) draw_text_at(f.g, 0.01f, 1.0f - 2.0f * f.ch, "Hexforge Defined Surfaces Points", 0);
  const std::vector<int32_t> colours{1, 3, 7};
  const auto label = [&](const screen_node& p, int32_t s, int32_t a, int32_t b) {
    // Here the whole window counts, its borders included, without the margin of inside_window. The
    // negated test also drops NaN coordinates.
    if (!(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f && p.depth < f.depth_limit)) return;
    // Rows counted from the bottom in this picture.
    const int32_t row = static_cast<int32_t>(p.y * 512.0f + 1.0f) - 1;
    point_label(f, p, row, {dotted(s), dotted(a), std::to_string(b)}, colours, label_kind::surface_point);
  };
  // Cells go to the label that reserves them first, so this order of passes favours grid corners
  // over other boundary points, and those over interior points.
  for (int32_t pass = 1; pass <= 3; ++pass) {
    for (const view_surface_shape& s : surfaces) {
      if (is_polygon_surface(s.type_code)) {
        if (pass != 3) continue;
        for (std::size_t m = 0; m + 4 <= s.facets.size(); m += 4) {
          for (std::size_t k = 0; k < 4; ++k) {
            if (k == 3 && s.facets[m + 3] == s.facets[m + 2]) continue;
            const int32_t pt = s.facets[m + k];
            if (pt < 1 || static_cast<std::size_t>(pt) > s.x.size()) continue;
            // The record at m = 8 is facet 3, so its second corner on surface 5 reads 5.3.2.
            label(shape_point(s, static_cast<std::size_t>(pt - 1)), s.number, static_cast<int32_t>(m / 4 + 1),
                  static_cast<int32_t>(k + 1));
          }
        }
        continue;
      }
      if (is_trimmed_surface(s.type_code)) {
        const int64_t base = int64_t{s.ni} * s.nj;
        for (std::size_t t = 0; t + 3 <= s.triangles.size(); t += 3) {
          for (std::size_t k = 0; k < 3; ++k) {
            const int64_t pt = base + s.triangles[t + k];
            if (pt <= base || pt > static_cast<int64_t>(s.x.size())) continue;
            // The second number continues after the grid's i numbers: with ni = 10 the first
            // triangle is 11, so its corners cannot share a label text with a grid point.
            label(shape_point(s, static_cast<std::size_t>(pt - 1)), s.number,
                  s.ni + static_cast<int32_t>(t / 3 + 1), static_cast<int32_t>(k + 1));
          }
        }
      }
      for (int32_t j = 0; j < s.nj; ++j) {
        for (int32_t i = 0; i < s.ni; ++i) {
          // The count is 2 at a corner, 1 elsewhere on the boundary and 0 inside, which selects
          // pass 1, 2 or 3 below.
          const int on_edge = (i == 0 || i == s.ni - 1 ? 1 : 0) + (j == 0 || j == s.nj - 1 ? 1 : 0);
          if (3 - on_edge != pass || !grid_point_kept(s, i, j)) continue;
          label(shape_point(s, static_cast<std::size_t>(i + s.ni * j)), s.number, i + 1, j + 1);
        }
      }
    }
  }
}

void draw_surface_edges(draw_label_frame& f, std::span<const view_surface_shape> surfaces, int32_t caption_switch) {
  set_pen_colour(f.g, 1);
  f.grid->clear();
  if (caption_switch != 0) draw_text_at(f.g, 0.01f, 1.0f - 2.0f * f.ch, "Hexforge DRAW Defined Surface edges", 0);
  for (const view_surface_shape& s : surfaces) {
    if (is_polygon_surface(s.type_code) || is_trimmed_surface(s.type_code) || s.ni < 2 || s.nj < 2) continue;
    const auto at = [&](int32_t i, int32_t j) { return shape_point(s, static_cast<std::size_t>(i + s.ni * j)); };
    // The middle point along an edge; the mean of the two ends of a
    // two-point edge.
    const auto middle = [&](bool along_i, int32_t fixed) {
      const int32_t n = along_i ? s.ni : s.nj;
      // With two points the index (n - 1) / 2 would be 0, a corner that two edges share, so their
      // labels would compete for one place. Longer edges use a real point: index 1 of four, index
      // 2 of five.
      if (n == 2) {
        const screen_node a = along_i ? at(0, fixed) : at(fixed, 0), b = along_i ? at(1, fixed) : at(fixed, 1);
        return screen_node{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.depth + b.depth) / 2};
      }
      return along_i ? at((n - 1) / 2, fixed) : at(fixed, (n - 1) / 2);
    };
    // The position in this array fixes the edge number: 1 is j = 0, 2 is i = ni - 1, 3 is j = nj -
    // 1 and 4 is i = 0.
    const std::array<screen_node, 4> places{middle(true, 0), middle(false, s.ni - 1), middle(true, s.nj - 1),
                                            middle(false, 0)};
    for (int32_t e = 1; e <= 4; ++e) {
      const screen_node& p = places[static_cast<std::size_t>(e - 1)];
      if (!inside_window(p, f.depth_limit)) continue;
      // The result is ignored because an edge has a single candidate place; when that is refused,
      // the edge stays unlabelled.
      place_label(f, p.x, p.y, label_cell_column(p.x), label_cell_row(p.y), dotted(s.number) + std::to_string(e),
                  label_kind::surface_edge);
    }
  }
}

void draw_curves(draw_label_frame& f, std::span<const screen_curve> curves, int32_t caption_switch) {
  set_pen_colour(f.g, 1);
  f.grid->clear();
  if (caption_switch != 0) draw_text_at(f.g, 0.01f, 1.0f - 2.0f * f.ch, "Hexforge DRAW Defined Curves", 0);
  for (const screen_curve& c : curves) {
    const auto n = static_cast<int32_t>(c.points.size());
    if (n <= 0) continue;
    const std::string text = std::to_string(c.number);
    const auto try_at = [&](const screen_node& p) {
      return inside_window(p, f.depth_limit) &&
             place_label(f, p.x, p.y, label_cell_column(p.x), label_cell_row(p.y), text, label_kind::curve) !=
                 placed::refused;
    };
    // Points are numbered from 1. For n = 5 this is the middle point 3; for n = 4 the mean of
    // points 2 and 3 is tried first, then the points 3, 2, 4 and 1.
    const int32_t m = n / 2 + 1;
    const auto point = [&](int32_t k) { return c.points[static_cast<std::size_t>(k - 1)]; };
    if (n % 2 == 0) {
      const screen_node a = point(n / 2), b = point(m);
      if (try_at({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.depth + b.depth) / 2})) continue;
    }
    // m, m - 1, m + 1, m - 2, ... until an offset leaves the curve.
    for (int32_t k = 0;; ++k) {
      const int32_t p = m - spiral_offset(k);
      if (p < 1 || p > n || try_at(point(p))) break;
    }
  }
}

void draw_curve_points(draw_label_frame& f, std::span<const screen_curve> curves, int32_t caption_switch) {
  set_pen_colour(f.g, 1);
  f.grid->clear();
  if (caption_switch != 0) draw_text_at(f.g, 0.01f, 1.0f - 2.0f * f.ch, "Hexforge DRAW Defined Curve Points", 0);
  const std::vector<int32_t> colours{1, 3};
  for (int32_t pass = 1; pass <= 2; ++pass) {
    for (const screen_curve& c : curves) {
      const auto n = static_cast<int32_t>(c.points.size());
      for (int32_t k = 1; k <= n; ++k) {
        // A curve of one point has it as both first and last, so it is labelled once, in the first
        // pass.
        const bool end = k == 1 || k == n;
        if (end != (pass == 1)) continue;
        const screen_node& p = c.points[static_cast<std::size_t>(k - 1)];
        if (!inside_window(p, f.depth_limit)) continue;
        point_label(f, p, label_cell_row(p.y), {dotted(c.number), std::to_string(k)}, colours, label_kind::curve_point);
      }
    }
  }
}

}  // namespace hf::graphics
