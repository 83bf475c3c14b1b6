// The highlight drawings of selected parts, curves, surfaces and surface
// edges in the physical window.
#include "graphics/selection/selected_geometry_highlight.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hf::graphics {

namespace selected_highlight_detail {

// The cap takes hold only on large trimmed grids: the uncapped step t^0.6 / 3 first passes 10 at
// about 340 points in a direction.
constexpr int32_t trimmed_line_step_limit = 10;
// Must equal the nine words a triangle that read_counts uses when it cuts the triangles span.
constexpr int32_t segment_record_words = 9;
constexpr int32_t composite_type = 10;

// Cells are numbered with j running fastest and stored from the top bit of each word down. With nv
// = 5, cell (9, 2) is number 8 * 4 + 1 = 33, so word 1, shifted right by 30. A j above nv - 1 has
// to be refused because it would alias a cell of the next i. The upper limit of i is left to the
// caller; here only the mask's length bounds it.
bool cell_inside(std::span<const int32_t> mask, int32_t nv, int32_t i, int32_t j) {
  if (i < 1 || j < 1 || j > nv - 1) return false;
  const int64_t n = int64_t{i - 1} * (nv - 1) + (j - 1);
  if (n / 32 >= static_cast<int64_t>(mask.size())) return false;
  return ((static_cast<uint32_t>(mask[static_cast<std::size_t>(n / 32)]) >> (31 - n % 32)) & 1u) != 0;
}

// One polyline through the grid points (i0, j0) + s (di, dj), s = 0 .. count - 1.
void grid_polyline(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t i0, int32_t j0,
                   int32_t di, int32_t dj, int32_t count) {
  // The points are read without a has() test, so callers must pass grid_fits first and keep the
  // whole run inside the grid. With nu = 4, a run from (4, 1) in direction (0, 1) reads points 4,
  // 8, 12.
  lines.begin();
  for (int32_t s = 0; s < count; ++s) {
    const int64_t k = int64_t{j0 + s * dj - 1} * nu + (i0 + s * di);
    lines.point(grid.x(k), grid.y(k), grid.z(k));
  }
  lines.end();
}

// Both ends must exist, since half a segment has no meaning. Each segment is a polyline of its
// own, so that successive ones are not joined.
void segment(const mapped_lines& lines, const point_block& b, int64_t p, int64_t q) {
  if (!b.has(p) || !b.has(q)) return;
  lines.begin();
  lines.point(b.x(p), b.y(p), b.z(p));
  lines.point(b.x(q), b.y(q), b.z(q));
  lines.end();
}

// A block that failed its bounds check has count 0 and is turned away here too. The product is
// taken in 64 bits because nu * nv can exceed 32.
bool grid_fits(const point_block& grid, int32_t nu, int32_t nv) {
  return nu >= 1 && nv >= 1 && int64_t{nu} * nv <= grid.count;
}

void draw_thinned_grid_lines(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t nv) {
  if (!grid_fits(grid, nu, nv)) return;
  const auto each = [](int32_t t, int32_t k, auto&& line) {
    for (int32_t i = 1; i < t; i += k) line(i);
    line(t);
  };
  each(nu, thinned_line_step(nu, 0), [&](int32_t i) { grid_polyline(lines, grid, nu, i, 1, 0, 1, nv); });
  each(nv, thinned_line_step(nv, 0), [&](int32_t j) { grid_polyline(lines, grid, nu, 1, j, 1, 0, nu); });
}

void draw_trimmed_grid_surface_lines(const mapped_lines& lines, const stored_surface& s) {
  const int32_t nu = s.nu, nv = s.nv;
  if (!grid_fits(s.points, nu, nv)) return;
  const int32_t ku = thinned_line_step(nu, trimmed_line_step_limit);
  const int32_t kv = thinned_line_step(nv, trimmed_line_step_limit);
  const auto number = [nu](int32_t i, int32_t j) { return int64_t{j - 1} * nu + i; };
  // Starting at kv + 1 and ending at nv - 1 leaves out the first and last rows and keeps the cell
  // row j - 1 valid. With nv = 50 and kv = 3, rows 4, 7, ..., 49 are visited.
  for (int32_t j = kv + 1; j <= nv - 1; j += kv) {
    for (int32_t i = 1; i <= nu - 1; ++i) {
      if (cell_inside(s.cell_mask, nv, i, j - 1) && cell_inside(s.cell_mask, nv, i, j)) {
        segment(lines, s.points, number(i, j), number(i + 1, j));
      }
    }
  }
  for (int32_t i = ku + 1; i <= nu - 1; i += ku) {
    for (int32_t j = 1; j <= nv - 1; ++j) {
      if (cell_inside(s.cell_mask, nv, i - 1, j) || cell_inside(s.cell_mask, nv, i, j)) {
        segment(lines, s.points, number(i, j), number(i, j + 1));
      }
    }
  }
  // The records number the extra points from 1, while s.points holds the grid points first. For a
  // 4 x 3 grid, extra point 1 is therefore point 13.
  const int64_t grid = int64_t{nu} * nv;
  const auto records = static_cast<int64_t>(s.triangles.size()) / segment_record_words;
  for (int64_t r = 1; r <= records; ++r) {
    const std::span<const int32_t> w = s.triangles.subspan(static_cast<std::size_t>((r - 1) * segment_record_words));
    // Word 6 is compared with the record's own number, counted from 1. If records 3 and 8 name
    // each other, record 3 draws the segment and record 8 skips it.
    if (w[6] >= r) segment(lines, s.points, grid + w[0], grid + w[1]);
  }
}

// The point pairs after the end of a facet surface's edge list.
void draw_faceted_surface_edges(const mapped_lines& lines, const stored_surface& s) {
  // The walk with an empty callback serves only to find the word after the end mark, which holds
  // the pair count. In {2, 5, 6, 0, 1, 7, 8} it returns 4; the word there says one pair, and the
  // segment from 7 to 8 is drawn.
  const int64_t after = for_each_list_group(s.edge_list, [](int32_t, std::span<const int32_t>) {});
  const auto size = static_cast<int64_t>(s.edge_list.size());
  if (after >= size) return;
  const int64_t pairs = s.edge_list[static_cast<std::size_t>(after)];
  // The bound tests the second word of the pair, so a count larger than the list stops at the last
  // whole pair.
  for (int64_t k = 0; k < pairs && after + 2 + 2 * k < size; ++k) {
    const auto at = static_cast<std::size_t>(after + 1 + 2 * k);
    segment(lines, s.edge_points, s.edge_list[at], s.edge_list[at + 1]);
  }
}

// The physical window made current and its frame's mapping; none without
// a window or a polyline buffer.
std::optional<frame_mapping> open_highlight(const selection_model& m, const selection_window_services& w) {
  // The polyline buffer is tested here because clipped_lines dereferences it unconditionally.
  if (!w.make_physical_current || !w.make_physical_current() || w.polylines == nullptr) return std::nullopt;
  return frame_mapping(m.g, w.picture_frame ? w.picture_frame() : picture_frame_box{});
}
// The result refers to map and does not copy it, so the mapping must outlive the lines; callers
// keep it in a local.
mapped_lines clipped_lines(const selection_window_services& w, const frame_mapping& map) {
  const mapped_lines lines{*w.polylines, map};
  lines.clip_to_frame();
  return lines;
}

}  // namespace selected_highlight_detail

int32_t thinned_line_step(int32_t t, int32_t max_step) {
  int32_t k = 1;
  // The quotient equals t^0.6 / 3, truncated: 100 points give 5.28 and so step 5, and 1000 give
  // 21. The test on t keeps zero and negative counts out of the division.
  if (t >= 1) k = std::max(1, static_cast<int32_t>(static_cast<double>(t) / (3.0 * std::pow(static_cast<double>(t), 0.4))));
  return max_step > 0 ? std::min(k, max_step) : k;
}

void draw_grid_surface_edge(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t nv, int32_t edge) {
  using namespace selected_highlight_detail;
  // grid_polyline reads unchecked, so the fit is tested here for callers from outside as well. On
  // a 4 x 3 grid the edges are points 1 to 4; 4, 8, 12; 9 to 12; and 1, 5, 9.
  if (!grid_fits(grid, nu, nv)) return;
  switch (edge) {
    case 1: grid_polyline(lines, grid, nu, 1, 1, 1, 0, nu); break;
    case 2: grid_polyline(lines, grid, nu, nu, 1, 0, 1, nv); break;
    case 3: grid_polyline(lines, grid, nu, 1, nv, 1, 0, nu); break;
    case 4: grid_polyline(lines, grid, nu, 1, 1, 0, 1, nv); break;
    default: break;
  }
}

void draw_surface_edge_polyline(const mapped_lines& lines, const point_block& points,
                                std::span<const int32_t> edge_list, int32_t edge) {
  (void)for_each_list_group(edge_list, [&](int32_t number, std::span<const int32_t> group) {
    // The walk cannot be stopped from the callback, but group numbers are unique, so at most one
    // polyline is drawn.
    if (number == edge) lines.block_polyline(points, group);
  });
}

void draw_stored_surface_lines(const mapped_lines& lines, const stored_surface& s) {
  using namespace selected_highlight_detail;
  switch (s.form) {
    case surface_form::grid: draw_thinned_grid_lines(lines, s.grid, s.nu, s.nv); break;
    case surface_form::trimmed: draw_trimmed_grid_surface_lines(lines, s); break;
    case surface_form::polygon: draw_faceted_surface_edges(lines, s); break;
  }
}

void draw_part_outline_polylines(const mapped_lines& lines, std::span<const int32_t> outlines,
                                 std::span<const int32_t> nodes, int32_t node_count, int32_t part) {
  // A node table too short for node_count becomes an empty block, and then every chain point is
  // left out.
  const point_block table = make_point_block(nodes, 0, node_count, node_count);
  const auto size = static_cast<int64_t>(outlines.size());
  int64_t at = 0;
  for (int32_t p = 1; at < size; ++p) {
    // Each record is a length h and then h words of chains. In {4, 3, 1, 2, 3, 3, 2, 5, 6} record
    // 1 covers words 1 to 4, and record 2 starts at word 5 with the chain 5, 6.
    const int64_t h = outlines[static_cast<std::size_t>(at)];
    if (h <= 0) return;
    const int64_t end = std::min(size, at + 1 + h);
    if (p == part) {
      (void)for_each_list_group(outlines.subspan(static_cast<std::size_t>(at + 1), static_cast<std::size_t>(end - at - 1)),
                                [&](int32_t, std::span<const int32_t> chain) { lines.block_polyline(table, chain); });
      return;
    }
    at += h + 1;
  }
}

void draw_selected_part_physical(const selection_model& m, const selection_window_services& w, int32_t part) {
  using namespace selected_highlight_detail;
  const auto map = open_highlight(m, w);
  if (!map) return;
  const mapped_lines lines = clipped_lines(w, *map);
  draw_part_outline_polylines(lines, m.ws.array(run::ws_slot::boundary_face_nodes),
                              m.ws.array(run::ws_slot::global_nodes), m.global_node_count, part);
}

void draw_selected_curve_physical(const selection_model& m, const selection_window_services& w, int32_t curve) {
  using namespace selected_highlight_detail;
  const auto map = open_highlight(m, w);
  if (!map || curve < 1 || curve > curve_count(m.ws)) return;
  const std::optional<point_block> points = shown_curve_points(m.ws, curve);
  if (!points) return;
  const mapped_lines lines = clipped_lines(w, *map);
  lines.begin();
  for (int64_t k = 1; k <= points->count; ++k) lines.point(points->x(k), points->y(k), points->z(k));
  lines.end();
}

void draw_selected_surface_physical(const selection_model& m, const selection_window_services& w, int32_t surface) {
  using namespace selected_highlight_detail;
  const auto map = open_highlight(m, w);
  if (!map || surface < 1 || surface > m.surface_count) return;
  const mapped_lines lines = clipped_lines(w, *map);
  // A composite is replaced by its members, and an unreadable member list leaves nothing to draw.
  // Members are not expanded again.
  std::vector<int32_t> drawn{surface};
  if (surface_type_code(m.ws, surface) == composite_type) drawn = composite_members(m.ws, surface);
  for (const int32_t s : drawn) {
    const std::optional<stored_surface> shape = read_shown_surface(m.ws, s);
    // A hidden or undefined member is passed over without stopping the others.
    if (!shape) continue;
    if (shape->form != surface_form::polygon && w.set_line_width) w.set_line_width(1);
    draw_stored_surface_lines(lines, *shape);
  }
}

void draw_selected_surface_edge_physical(const selection_model& m, const selection_window_services& w,
                                         int32_t surface, int32_t edge) {
  using namespace selected_highlight_detail;
  const auto map = open_highlight(m, w);
  if (!map || surface < 1 || surface > m.surface_count) return;
  const std::optional<stored_surface> shape = read_shown_surface(m.ws, surface);
  if (!shape) return;
  const mapped_lines lines = clipped_lines(w, *map);
  // Only the plain grid derives its edges from nu and nv. The other forms look the edge up as a
  // group of the edge list, numbered into the extra points or the facet nodes.
  if (shape->form == surface_form::grid) {
    if (w.set_line_width) w.set_line_width(1);
    draw_grid_surface_edge(lines, shape->grid, shape->nu, shape->nv, edge);
  } else {
    draw_surface_edge_polyline(lines, shape->edge_points, shape->edge_list, edge);
  }
}

}  // namespace hf::graphics
