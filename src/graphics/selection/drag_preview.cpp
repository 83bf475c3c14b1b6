// The view-drag preview: its top level and mesh dispatch, the part
// outlines, measured faces, beams, index-pane margins and the triad, and the
// light wireframe of the shown surfaces and curves.
#include "graphics/selection/drag_preview.h"

#include <algorithm>
#include <cmath>

#include "geometry/surfaces/surface_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {

namespace drag_preview_detail {

// Draws the light picture shown while a view is dragged. draw_view_drag_preview clears the window,
// has draw_mesh_preview choose the mesh content from window phase and window code, and adds beams,
// surfaces, curves, markers and triad for the physical window before one flush. Mesh, surface and
// curve points pass through mapped_lines into one shared polyline buffer, while the triad and the
// margin strips go to platform callbacks. The colour is a setting that lasts until the next
// change, so the order of colour and drawing calls matters. Node, grid, part and material numbers
// count from 1.
constexpr int32_t radius_grid_type = 60;
constexpr int32_t material_header_words = 10;
constexpr int32_t element_record_words = 6;

// An empty set_colour is allowed, so callers change colour without testing the callback first.
void colour(const drag_preview_services& s, int32_t entry) {
  if (s.set_colour) s.set_colour(entry);
}

// Both p and the word position count from 1, hence the two subtractions. A part below 1 or beyond
// the table counts as not shown. A display word of 2 passes the nonzero test used for outlines but
// fails the exactly_one test used for beams.
bool part_word_is(std::span<const int32_t> display, int64_t p, bool exactly_one) {
  const int64_t at = (p - 1) * run::part_range_words + run::part_display_word - 1;
  if (p < 1 || at >= static_cast<int64_t>(display.size())) return false;
  const int32_t w = display[static_cast<std::size_t>(at)];
  return exactly_one ? w == 1 : w != 0;
}

// The records of the outline list: visit(part, chains of the record).
template <class Visit>
void for_each_outline_record(std::span<const int32_t> outlines, Visit&& visit) {
  const auto size = static_cast<int64_t>(outlines.size());
  // A record is a length h followed by h words: in {3, a, b, c, 2, d, e} part 1 gets a, b, c, and
  // the length for part 2 is read at index 4.
  int64_t at = 0;
  for (int32_t p = 1; at < size; ++p) {
    const int64_t h = outlines[static_cast<std::size_t>(at)];
    // A length of zero or less ends the walk; stepping on by a negative one would stand still or
    // run backwards.
    if (h <= 0) return;
    // The end is cut to the list, so a length that reaches past it gives a shorter last record
    // instead of a span out of bounds.
    const int64_t end = std::min(size, at + 1 + h);
    visit(p, outlines.subspan(static_cast<std::size_t>(at + 1), static_cast<std::size_t>(end - at - 1)));
    at += h + 1;
  }
}

point_block global_nodes(const selection_model& m) {
  return make_point_block(m.ws.array(run::ws_slot::global_nodes), 0, m.global_node_count, m.global_node_count);
}

// Each member of the sequence a, a + t, ... up to b (t 0 or less: a once).
template <class Line>
void each_index(int32_t a, int32_t t, int32_t b, Line&& line) {
  // Callers pass nu - 1 or nv - 1 as the step to get the first and last line. With nu = 5 that
  // visits 1 and 5; with nu = 1 the step is 0, and this branch visits 1 once instead of looping
  // forever.
  if (t <= 0) {
    if (a <= b) line(a);
    return;
  }
  for (int32_t v = a; v <= b; v += t) line(v);
}

// The first index runs fastest in the grid, so with nu = 10 the point i = 2 of row j = 3 is number
// 22. Nothing is checked here: callers keep j, i0 and i1 inside the grid.
void grid_row(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t j, int32_t i0, int32_t i1) {
  lines.begin();
  for (int32_t i = i0; i <= i1; ++i) {
    const int64_t k = int64_t{j - 1} * nu + i;
    lines.point(grid.x(k), grid.y(k), grid.z(k));
  }
  lines.end();
}
// Rows j0 to j1 of column i; with nv_wrap > 0 row j is grid row
// ((j - 1) mod nv_wrap) + 1.
void grid_column(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t i, int64_t j0, int64_t j1,
                 int32_t nv_wrap) {
  lines.begin();
  for (int64_t j = j0; j <= j1; ++j) {
    // The remainder is taken twice because % keeps the sign of a negative operand. With nv_wrap =
    // 73, j = 74 gives row 1 and j = 0 gives row 73.
    const int64_t row = nv_wrap > 0 ? ((j - 1) % nv_wrap + nv_wrap) % nv_wrap + 1 : j;
    const int64_t k = (row - 1) * nu + i;
    lines.point(grid.x(k), grid.y(k), grid.z(k));
  }
  lines.end();
}

}  // namespace drag_preview_detail

void draw_part_outlines(const mapped_lines& lines, std::span<const int32_t> outlines, const point_block& nodes,
                        std::span<const int32_t> part_display) {
  using namespace drag_preview_detail;
  lines.clip_to_frame();
  for_each_outline_record(outlines, [&](int32_t p, std::span<const int32_t> chains) {
    if (!part_word_is(part_display, p, false)) return;
    (void)for_each_list_group(chains, [&](int32_t, std::span<const int32_t> c) { lines.block_polyline(nodes, c); });
  });
}

// Only x and y of a node enter the projection; z plays no part. The buffer is filled directly
// here, so the clip box has to be set from the frame as well.
void draw_part_outlines_2d(polyline_buffer& buffer, const graphics_state& g, std::span<const int32_t> outlines,
                           const point_block& nodes, std::span<const int32_t> part_display,
                           const picture_frame_box& frame) {
  using namespace drag_preview_detail;
  set_polyline_clip_box(buffer, frame.x0, frame.y0, frame.x0 + frame.width, frame.y0 + frame.height);
  for_each_outline_record(outlines, [&](int32_t p, std::span<const int32_t> chains) {
    if (!part_word_is(part_display, p, false)) return;
    (void)for_each_list_group(chains, [&](int32_t, std::span<const int32_t> c) {
      begin_polyline(buffer);
      for (const int32_t n : c) {
        // A missing node does not end the polyline, so its neighbours in the chain are joined
        // directly.
        if (!nodes.has(n)) continue;
        const screen_point q = project_point_2d_to_screen(g.view, g.matrix, nodes.x(n), nodes.y(n), g.view.zoom_factor);
        // The projected u and v are fractions of the frame: u = 0.5 with x0 = 100 and width = 400
        // lands at 300.
        add_polyline_point(buffer, {frame.x0 + frame.width * q.u, frame.y0 + frame.height * q.v});
      }
      end_polyline(buffer);
    });
  });
}

void draw_measured_faces(const mapped_lines& lines, std::span<const int32_t> faces, int32_t count,
                         const std::function<bool(int32_t n, std::array<float, 3>& xyz)>& node) {
  lines.clip_to_frame();
  // An incomplete last face is dropped: 10 words hold 2 faces, and the loop stops there even if
  // count says 3.
  const int64_t held = static_cast<int64_t>(faces.size()) / 4;
  for (int64_t f = 0; f < std::min<int64_t>(count, held); ++f) {
    std::array<std::array<float, 2>, 4> corner{};
    bool ok = true;
    for (std::size_t c = 0; c < 4 && ok; ++c) {
      std::array<float, 3> p{};
      // An empty node function fails like an unknown node, and the first failure ends the corner
      // loop.
      ok = node && node(faces[static_cast<std::size_t>(4 * f) + c], p);
      if (ok) corner[c] = lines.map(p[0], p[1], p[2]);
    }
    // All four corners are resolved before begin, so a rejected face leaves no partly filled
    // polyline behind.
    if (!ok) continue;
    lines.begin();
    for (const auto& q : corner) lines.mapped(q);
    lines.mapped(corner[0]);
    lines.end();
  }
}

void draw_beam_lines(const mapped_lines& lines, const drag_preview_scene& scene, std::span<const int32_t> part_display,
                     const point_block& nodes) {
  using namespace drag_preview_detail;
  lines.clip_to_frame();
  const int64_t records = static_cast<int64_t>(scene.merge_elements.size()) / element_record_words;
  const int64_t last = std::min<int64_t>(scene.beam_last, records);
  // beam_first is the number of records before the beams: with beam_first = 10 and beam_last = 12,
  // records 11 and 12 are visited. A negative value is raised to 0, and last is limited to the
  // complete records held.
  for (int64_t r = std::max(scene.beam_first, 0) + 1; r <= last; ++r) {
    const std::span<const int32_t> w =
        scene.merge_elements.subspan(static_cast<std::size_t>((r - 1) * element_record_words), element_record_words);
    // The word packs the material in its low 12 bits and the part in the next 12: 12290 = 3 * 4096
    // + 2 is material 2 of part 3.
    const int32_t material = w[4] & 4095, part = (w[4] >> 12) & 4095;
    // The display word is at index 4 of each header, so material 2 reads index 14. Material 0
    // would give a negative index, which is why the next test must precede the read.
    const int64_t at = int64_t{material - 1} * material_header_words + 4;
    if (material < 1 || at >= static_cast<int64_t>(scene.material_headers.size())) continue;
    if (scene.material_headers[static_cast<std::size_t>(at)] != 1 || !part_word_is(part_display, part, true)) continue;
    if (!nodes.has(w[0]) || !nodes.has(w[1])) continue;
    lines.begin();
    lines.point(nodes.x(w[0]), nodes.y(w[0]), nodes.z(w[0]));
    lines.point(nodes.x(w[1]), nodes.y(w[1]), nodes.z(w[1]));
    lines.end();
  }
}

// Paints over everything in the index window that lies outside the pane. The strips overlap at the
// window corners, which does not show because all are filled in one colour.
void mask_index_pane_margins(const drag_preview_services& s) {
  using namespace drag_preview_detail;
  colour(s, preview_colour::black);
  if (!s.fill_polygon) return;
  const float W = s.index_window_size[0], H = s.index_window_size[1];
  const float x0 = s.index_pane[0], x1 = s.index_pane[1], y0 = s.index_pane[2], y1 = s.index_pane[3];
  const std::array<std::array<float, 4>, 4> strips{{
      {0, 0, W - 1, y0},       // bottom
      {0, y1, W - 1, H - 1},   // top
      {0, 0, x0, H - 1},       // left
      {x1, 0, W - 1, H - 1},   // right
  }};
  for (const auto& r : strips) {
    const std::array<std::array<float, 2>, 5> corners{{{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}, {r[0], r[1]}}};
    s.fill_polygon(corners);
  }
}

void draw_preview_triad(const graphics_state& g, const drag_preview_services& s) {
  using namespace drag_preview_detail;
  const auto& r = g.view.view_rotation;
  // The axis tips are the first two rows of the rotation scaled to 0.08 around (0.9, 0.1). The
  // entries take matrix columns 0, 2 and 1 in that order, and the last one is the origin; the
  // calls at the end rely on this order for their colours.
  std::array<std::array<float, 2>, 4> p{{
      {0.9f + 0.08f * r[0], 0.1f + 0.08f * r[3]},
      {0.9f + 0.08f * r[2], 0.1f + 0.08f * r[5]},
      {0.9f + 0.08f * r[1], 0.1f + 0.08f * r[4]},
      {0.9f, 0.1f},
  }};
  const std::array<float, 2> cell = s.character_size ? s.character_size() : std::array<float, 2>{};
  // The triad is shifted so that its rightmost point stays one character width short of 0.998 and
  // its lowest sits one character height above 0.002. With tips at x = 0.98, 0.9 and 0.9 and a
  // character width of 0.01, dx is 0.988 - 0.98 = 0.008.
  const float dx = (0.998f - cell[0]) - std::max({0.9f, p[0][0], p[1][0], p[2][0]});
  const float dy = (cell[1] + 0.002f) - std::min({0.1f, p[0][1], p[1][1], p[2][1]});
  const std::optional<picture_frame_box> f = s.physical_picture_frame ? s.physical_picture_frame() : std::nullopt;
  // The colour is still untouched here, so leaving without a frame or a polyline callback has no
  // effect on later drawing.
  if (!f || !s.draw_polyline) return;
  for (auto& q : p) q = {f->x0 + f->width * (q[0] + dx), f->y0 + f->height * (q[1] + dy)};
  const auto line = [&](int32_t entry, const std::array<float, 2>& a, const std::array<float, 2>& b) {
    colour(s, entry);
    const std::array<std::array<float, 2>, 2> seg{a, b};
    s.draw_polyline(seg);
  };
  line(preview_colour::green, p[0], p[3]);
  line(preview_colour::red, p[3], p[1]);
  line(preview_colour::blue, p[3], p[2]);
}

void draw_listed_polylines(const mapped_lines& lines, const point_block& points, std::span<const int32_t> list) {
  lines.clip_to_frame();
  (void)for_each_list_group(list, [&](int32_t, std::span<const int32_t> g) { lines.block_polyline(points, g); });
}

void draw_grid_surface_lines(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t nv,
                             int32_t type_code) {
  using namespace drag_preview_detail;
  // The product is formed in 64 bits so that large counts cannot overflow and slip past the test;
  // a block with fewer points than nu * nv is not drawn.
  if (nu < 1 || nv < 1 || int64_t{nu} * nv > grid.count) return;
  lines.clip_to_frame();
  const auto row = [&](int32_t j) {
    // The range test matters for fixed indices such as the sphere's row 55, which a smaller grid
    // does not have.
    if (j >= 1 && j <= nv) grid_row(lines, grid, nu, j, 1, nu);
  };
  const auto column = [&](int32_t i) {
    if (i >= 1 && i <= nu) grid_column(lines, grid, nu, i, 1, nv, 0);
  };
  switch (type_code) {
    case 14:  // torus
      // The limit nv - 1 leaves out the last row: with nv = 109 rows 1 and 55 are drawn, but not
      // 109.
      each_index(1, 54, nv - 1, row);
      each_index(1, 27, nu - 1, column);
      break;
    case 5:  // sphere
      row(55);
      each_index(1, 18, nu - 1, column);
      break;
    case 11:  // cylinder
      each_index(1, 36, nv - 1, row);
      // Here the last column may be drawn: nu = 37 gives columns 1, 5, 9 and so on up to 37.
      each_index(1, 4, nu, column);
      break;
    case 12:  // cone
      each_index(1, 36, nv - 1, row);
      each_index(1, nu - 1, nu, column);
      break;
    default:
      each_index(1, nv - 1, nv, row);
      each_index(1, nu - 1, nu, column);
      break;
  }
}

void draw_grid_window_border(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t nv,
                             const std::array<int32_t, 4>& window) {
  using namespace drag_preview_detail;
  if (nu < 1 || nv < 1 || int64_t{nu} * nv > grid.count) return;
  // The first index is kept to the grid; the second wraps around it, at
  // most once round.
  const int32_t i_lo = std::clamp(window[0], 1, nu), i_hi = std::clamp(window[2], 1, nu);
  // The second index may run past nv, but by no more than one turn from j_lo, which bounds the
  // column walk.
  const int64_t j_lo = window[1], j_hi = std::min<int64_t>(window[3], j_lo + nv);
  // A window that clamping has narrowed to a single column, or whose second range is empty, draws
  // nothing.
  if (!(i_lo < i_hi && j_lo < j_hi)) return;
  lines.clip_to_frame();
  const auto wrap = [nv](int64_t j) { return static_cast<int32_t>(((j - 1) % nv + nv) % nv + 1); };
  grid_row(lines, grid, nu, wrap(j_lo), i_lo, i_hi);
  grid_row(lines, grid, nu, wrap(j_hi), i_lo, i_hi);
  // The columns take the unwrapped range so that they cross the seam: with nv = 73 and j from 70
  // to 80 they visit rows 70 to 73, then 1 to 7. The rows above need only the wrapped end values,
  // 70 and 7.
  grid_column(lines, grid, nu, i_lo, j_lo, j_hi, nv);
  grid_column(lines, grid, nu, i_hi, j_lo, j_hi, nv);
}

void draw_surface_preview(const selection_model& m, const mapped_lines& lines, bool physical_window) {
  using namespace drag_preview_detail;
  for (int32_t n = 1; n <= m.surface_count; ++n) {
    const std::optional<stored_surface> s = read_shown_surface(m.ws, n);
    if (!s) continue;
    if (s->form != surface_form::grid) {
      draw_listed_polylines(lines, s->edge_points, s->edge_list);
    } else if (s->type_code == radius_grid_type) {
      // The order is i_lo, j_lo, i_hi, j_hi. The whole grid stays in force when the parameters
      // cannot be read.
      std::array<int32_t, 4> window{1, 1, s->nu, s->nv};
      geometry::surface_parameter_reader p;
      if (physical_window && geometry::surface_parameters_of(m.ws, n, p)) {
        for (int k = 0; k < 4; ++k) window[static_cast<std::size_t>(k)] = geometry::signed_whole_number(p.real(6 + k));
      }
      draw_grid_window_border(lines, s->grid, s->nu, s->nv, window);
    } else {
      draw_grid_surface_lines(lines, s->grid, s->nu, s->nv, s->type_code);
    }
  }
}

void draw_curve_preview(const selection_model& m, const mapped_lines& lines, bool hardware_picture) {
  // With the hardware picture on, curves are not drawn here, and the caller skips the markers too.
  if (hardware_picture) return;
  lines.clip_to_frame();
  const int32_t curves = curve_count(m.ws);
  for (int32_t c = 1; c <= curves; ++c) {
    const std::optional<point_block> points = shown_curve_points(m.ws, c);
    if (!points) continue;
    lines.begin();
    for (int64_t k = 1; k <= points->count; ++k) lines.point(points->x(k), points->y(k), points->z(k));
    lines.end();
  }
}

// Phases 3 and 10 draw the current part, with its index lines in either window; phase 4 draws from
// the global nodes. Other phases add no mesh. The caller sets the colour of the first lines, and
// the measured faces leave red behind.
void draw_mesh_preview(const selection_model& m, const drag_preview_services& s, const drag_preview_scene& scene,
                       int32_t window_code, const picture_frame_box& frame) {
  using namespace drag_preview_detail;
  if (s.polylines == nullptr) return;
  const frame_mapping map(m.g, frame);
  const mapped_lines lines{*s.polylines, map};
  const std::span<const int32_t> outlines = m.ws.array(run::ws_slot::boundary_face_nodes);
  const std::span<const int32_t> display = m.ws.array(run::ws_slot::part_ranges);
  const point_block nodes = global_nodes(m);
  const int32_t phase = scene.window_phase_word;
  if (phase == 3 || phase == 10) {
    if (window_code == preview_computational_window) {
      if (scene.part && scene.index_view) draw_index_grid_preview(*s.polylines, *scene.index_view, *scene.part, frame);
      return;
    }
    if (window_code != preview_physical_window) return;
    if (scene.part) draw_part_grid_preview(lines, *scene.part);
    draw_part_outlines(lines, outlines, nodes, display);
    colour(s, preview_colour::red);
    if (scene.part) {
      const index_grid_source& p = *scene.part;
      draw_measured_faces(lines, scene.measured_faces, scene.measured_face_count,
                          [&p](int32_t n, std::array<float, 3>& xyz) {
                            // The shortest coordinate array sets the limit, so a number accepted
                            // here can be read from all three.
                            const int64_t held = std::min({p.node_x.size(), p.node_y.size(), p.node_z.size()});
                            if (n < 1 || n > held) return false;
                            const auto at = static_cast<std::size_t>(n - 1);
                            xyz = {p.node_x[at], p.node_y[at], p.node_z[at]};
                            if (p.coordinate_kind == 2) {
                              const float t = p.node_y[at] * p.degrees_to_radians;
                              // For kind 2, node_x is a radius and node_y an angle: radius 2 at 90
                              // degrees becomes x = 0, y = 2, with z unchanged.
                              xyz = {p.node_x[at] * std::cos(t), p.node_x[at] * std::sin(t), p.node_z[at]};
                            }
                            return true;
                          });
    }
    return;
  }
  if (phase == 4) {
    draw_part_outlines(lines, outlines, nodes, display);
    colour(s, preview_colour::red);
    draw_measured_faces(lines, scene.measured_faces, scene.measured_face_count,
                        [&nodes](int32_t n, std::array<float, 3>& xyz) {
                          if (!nodes.has(n)) return false;
                          xyz = {nodes.x(n), nodes.y(n), nodes.z(n)};
                          return true;
                        });
  }
}

// The clear, the flush and the cursor changes happen for either window and even without a polyline
// buffer; only the drawing between them depends on these.
void draw_view_drag_preview(const selection_model& m, const drag_preview_services& s, const drag_preview_scene& scene,
                            int32_t window_code, const picture_frame_box& frame) {
  using namespace drag_preview_detail;
  if (s.show_busy_cursor) s.show_busy_cursor();
  colour(s, preview_colour::black);
  if (s.clear_window) s.clear_window();
  colour(s, preview_colour::green);
  draw_mesh_preview(m, s, scene, window_code, frame);
  if (window_code == preview_physical_window && s.polylines != nullptr) {
    const frame_mapping map(m.g, frame);
    const mapped_lines lines{*s.polylines, map};
    // The mesh step may have left red current, so each later group sets its own colour first.
    colour(s, preview_colour::grey);
    if (scene.window_phase_word == 4) {
      draw_beam_lines(lines, scene, m.ws.array(run::ws_slot::part_ranges), global_nodes(m));
    }
    colour(s, preview_colour::red);
    draw_surface_preview(m, lines, true);
    colour(s, preview_colour::yellow);
    draw_curve_preview(m, lines, scene.hardware_picture);
    if (!scene.hardware_picture) {
      colour(s, preview_colour::white);
      if (s.redraw_markers) s.redraw_markers();
    }
    if (scene.triad_on) draw_preview_triad(m.g, s);
  }
  if (s.flush_drawing) s.flush_drawing(1);
  if (s.show_arrow_cursor) s.show_arrow_cursor();
}

}  // namespace hf::graphics
