// Located elements and nodes: outlines with the tolerant hidden-line test
// and ring marks over the display raster, plain strokes in the draw picture.
#include "graphics/attributes/marked_item_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/depth_segment.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace {

// Turns one located element or node into strokes, by one of two routes that in.mode selects. The
// entry points at the end fill a marked_item_input from the model and the call, then pass it to
// draw_marked_elements or draw_marked_nodes. Both set colour 1, write the caption, change to the
// marker colour and only then check the points, so a caption can stand without a shape. The
// display route places the points on the raster and tests lines against its depths. The draw route
// needs no raster and leaves out what fails the eye-plane test.
struct marked_point {
  float x = 0, y = 0, z = 0;
};

// Each length counts the text plus the eight columns of the number: the 1D display text has 34
// characters, and 34 + 8 = 42. A changed text needs its length changed with it.
struct caption_row {
  int32_t kind;
  const char* display;
  std::size_t display_length;
  const char* draw;
  std::size_t draw_length;
};
constexpr std::array<caption_row, 5> marked_captions{{
    {1, "Hexforge display marked 1D element", 42, "Hexforge draw marked 1D element", 39},
    {2, "Hexforge display marked 2D element", 42, "Hexforge draw marked 2D element", 39},
    {3, "Hexforge display marked 3D element", 42, "Hexforge draw marked 3D element", 39},
    {5, "Hexforge display marked 2D quadratic element", 52, "Hexforge draw marked 2D quadratic element", 49},
    {0, "Hexforge display marked node", 36, "Hexforge draw marked node", 33},
}};

// Corners (from 0) of the six faces of a hexahedron.
constexpr std::array<std::array<int, 4>, 6> hexahedron_faces{
    {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {2, 3, 7, 6}, {0, 1, 5, 4}}};
// The four sides, then both diagonals, as indices into four corners in cyclic order.
constexpr std::array<std::array<int, 2>, 6> quad_segments{{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}}};
// Points 0 to 3 are the corners and 4 to 7 the midside points, with 4 between corners 0 and 1. The
// first eight pairs walk the outline through the midsides; the last adds a single diagonal.
constexpr std::array<std::array<int, 2>, 9> quadratic_segments{
    {{0, 4}, {4, 1}, {1, 5}, {5, 2}, {2, 6}, {6, 3}, {3, 7}, {7, 0}, {0, 2}}};

// The 0 for an unlisted kind makes draw_marked_elements stop after the caption. Kind 5 counts four
// corners and four midsides, kinds 3 and 6 the eight corners of the solid.
int32_t point_count(int32_t kind) {
  switch (kind) {
    case 1: return 2;
    case 2: return 4;
    case 3: case 5: case 6: return 8;
    default: return 0;
  }
}

// The caption with the number right-aligned in eight columns; nothing for a
// kind without one.
void draw_marked_caption(graphics_state& g, const marked_item_input& in, int32_t kind) {
  if (!in.caption) return;
  // Kind 6 has no row, so it gets no caption even if the flag is set; kind 0 is the row of the
  // node picture.
  for (const caption_row& row : marked_captions) {
    if (row.kind != kind) continue;
    const bool display = in.mode == marked_display_mode;
    char number[16];
    std::snprintf(number, sizeof number, "%8d", in.number);
    draw_attribute_caption(g, std::string(display ? row.display : row.draw) + number,
                           display ? row.display_length : row.draw_length);
  }
}

// Takes the sign of the cross product of the two diagonals. The square (0,0) (1,0) (1,1) (0,1)
// gives u = (1,1), v = (1,-1) and 1 * -1 - 1 * 1 = -2, so it faces the viewer; the reverse order
// gives +2. An edge-on face gives 0 and is refused.
bool faces_viewer(const std::array<marked_point, 4>& c) {
  const float ux = c[2].x - c[0].x, uy = c[2].y - c[0].y;
  const float vx = c[1].x - c[3].x, vy = c[1].y - c[3].y;
  return ux * vy - vx * uy < 0.0f;
}

// The depth tolerance of a face from its four corners.
float face_tolerance(const std::array<raster_place, 4>& r) {
  // Find the corners of least and greatest depth. If all four depths are equal, both indices stay
  // 0 and the result is the floor of 25.
  std::size_t a = 0, b = 0;
  for (std::size_t k = 1; k < 4; ++k) {
    if (r[k].d < r[a].d) a = k;
    if (r[k].d > r[b].d) b = k;
  }
  // The depth slope per pixel between those two corners sets the tolerance. A difference of 900
  // over 31 pixels gives a span of 30, a slope of 30 and a tolerance of 50. The lower bound of 1
  // keeps the division valid when both corners fall on the same pixel.
  float span = std::max(std::fabs(r[b].px - r[a].px), std::fabs(r[b].py - r[a].py)) - 1.0f;
  if (!(span > 1.0f)) span = 1.0f;
  return static_cast<float>(std::max(truncate_code((r[b].d - r[a].d) / span), 5) + 20);
}

scan_end end_of(const raster_place& r, const marked_point& p) { return {r.px, r.py, r.d, p.x, p.y}; }

// A selector of 0 alternates 0, 1, 0 over the three sizes, while a negative one is passed
// unchanged to all three.
void draw_rings(graphics_state& g, const marked_point& p, int32_t selector) {
  int32_t s = selector;
  for (const float size : {0.5f, 1.0f, 1.5f}) {
    draw_hexagon_sides(g, p.x, p.y, size, s);
    if (s >= 0) s = 1 - s;
  }
}

}  // namespace

void draw_marked_elements(graphics_state& g, const stretch_pen& pen, const marked_item_input& in) {
  const int32_t kind = in.kind;
  const int32_t n = point_count(kind);
  set_pen_colour(g, 1);
  draw_marked_caption(g, in, kind);
  set_pen_colour(g, in.marker_colour);
  // Three floats a point: kind 3 needs at least 24. This check must precede the copy, which
  // indexes the span without testing it.
  if (n == 0 || in.points.size() < static_cast<std::size_t>(3 * n)) return;
  std::array<marked_point, 8> p{};
  for (int32_t k = 0; k < n; ++k) {
    const auto at = static_cast<std::size_t>(3 * k);
    p[static_cast<std::size_t>(k)] = {in.points[at], in.points[at + 1], in.points[at + 2]};
  }
  const bool solid = kind == 3 || kind == 6;
  const auto face_corners = [&p](const std::array<int, 4>& f) {
    std::array<marked_point, 4> c{};
    for (std::size_t k = 0; k < 4; ++k) c[k] = p[static_cast<std::size_t>(f[k])];
    return c;
  };

  if (in.mode != marked_display_mode) {
    const auto before_eye = [](const marked_point& q) { return q.z < start_eye_plane_depth; };
    const auto clipped = [&](const marked_point& a, const marked_point& b) {
      // A segment with one end failing the depth test is dropped whole, not cut at the plane; the
      // other segments of the element still draw.
      if (before_eye(a) && before_eye(b) && pen.clipped) pen.clipped(a.x, a.y, b.x, b.y);
    };
    if (kind == 1) {
      if (!before_eye(p[0]) || !before_eye(p[1])) return;
      draw_hexagon_marker(pen, p[0].x, p[0].y, 1.0f);
      draw_hexagon_marker(pen, p[1].x, p[1].y, 1.0f);
      if (pen.line) pen.line(p[0].x, p[0].y, p[1].x, p[1].y);
    } else if (kind == 2) {
      for (const auto& s : quad_segments) clipped(p[static_cast<std::size_t>(s[0])], p[static_cast<std::size_t>(s[1])]);
    } else if (kind == 5) {
      for (const auto& s : quadratic_segments)
        clipped(p[static_cast<std::size_t>(s[0])], p[static_cast<std::size_t>(s[1])]);
    } else if (solid) {
      // Visible faces are drawn independently, so an edge shared by two of them is stroked twice.
      for (const auto& f : hexahedron_faces) {
        const auto c = face_corners(f);
        if (!faces_viewer(c)) continue;
        for (const auto& s : quad_segments) clipped(c[static_cast<std::size_t>(s[0])], c[static_cast<std::size_t>(s[1])]);
      }
    }
    return;
  }

  if (in.raster.raster == nullptr) return;
  const display_raster& d = *in.raster.raster;
  std::array<raster_place, 8> r{};
  for (int32_t k = 0; k < n; ++k) {
    const auto& q = p[static_cast<std::size_t>(k)];
    r[static_cast<std::size_t>(k)] = place_point(in.raster, q.x, q.y, q.z);
    // One point at or beyond the limit drops the whole element here, whereas the draw picture
    // loses only the segments that touch such a point. The negated test also refuses a depth that
    // is not a number.
    if (!(r[static_cast<std::size_t>(k)].d < static_cast<float>(in.raster.limit))) return;
  }
  const auto segment = [&](std::size_t a, std::size_t b, float tol) {
    draw_line_hidden_tolerance(pen, d, end_of(r[a], p[a]), end_of(r[b], p[b]), tol);
  };
  if (kind == 1) {
    // A lone line has no face to take a slope from, so it uses a fixed tolerance, below the 25
    // that faces start from.
    segment(0, 1, 10.0f);
    for (std::size_t k = 0; k < 2; ++k) {
      const bool covered = in.raster.owner(r[k].col, r[k].row) > r[k].di;
      draw_rings(g, p[k], covered ? -1 : 0);
    }
  } else if (kind == 2 || kind == 5) {
    // Only the corners enter the tolerance, also for kind 5, whose midside points are in r[4] to
    // r[7].
    const float tol = face_tolerance({r[0], r[1], r[2], r[3]});
    if (kind == 2)
      for (const auto& s : quad_segments) segment(static_cast<std::size_t>(s[0]), static_cast<std::size_t>(s[1]), tol);
    else
      for (const auto& s : quadratic_segments)
        segment(static_cast<std::size_t>(s[0]), static_cast<std::size_t>(s[1]), tol);
  } else if (solid) {
    // Each visible face computes its own tolerance, so a steep face gets a wider one than a flat
    // neighbour, even along their common edge.
    for (const auto& f : hexahedron_faces) {
      if (!faces_viewer(face_corners(f))) continue;
      std::array<raster_place, 4> fr{};
      for (std::size_t k = 0; k < 4; ++k) fr[k] = r[static_cast<std::size_t>(f[k])];
      const float tol = face_tolerance(fr);
      for (const auto& s : quad_segments)
        segment(static_cast<std::size_t>(f[static_cast<std::size_t>(s[0])]),
                static_cast<std::size_t>(f[static_cast<std::size_t>(s[1])]), tol);
    }
  }
}

void draw_marked_nodes(graphics_state& g, const stretch_pen& pen, const marked_item_input& in) {
  set_pen_colour(g, 1);
  draw_marked_caption(g, in, 0);
  set_pen_colour(g, in.marker_colour);
  if (in.points.size() < 3) return;
  const marked_point p{in.points[0], in.points[1], in.points[2]};
  if (in.mode != marked_display_mode) {
    if (p.z < start_eye_plane_depth) draw_hexagon_marker(pen, p.x, p.y, 1.0f);
    return;
  }
  if (in.raster.raster == nullptr) return;
  const raster_place r = place_point(in.raster, p.x, p.y, p.z);
  if (r.di > in.raster.limit) return;
  const bool seen = in.raster.owner(r.col, r.row) <= r.di;
  draw_rings(g, p, seen ? -1 : 0);
}

namespace {

// Without a model the defaults of marked_item_input hold: caption on and marker colour 1.
marked_item_input input_of(const merge::merge_context* model, int32_t mode) {
  marked_item_input in;
  in.mode = mode;
  if (model != nullptr) {
    in.caption = model->rc.pictures.caption_flag != 0;
    in.marker_colour = model->rc.settings.get_graphics_parameter(3);
  }
  return in;
}

}  // namespace

void display_marked_elements(graphics_state& g, const display_item_call& call) {
  marked_item_input in = input_of(call.model, marked_display_mode);
  in.kind = call.told;
  in.caption = in.caption && call.told != 6;
  in.number = call.element_number;
  in.points = call.marked_points;
  in.raster = overlay_raster_of(call);
  draw_marked_elements(g, picture_pen(g), in);
}

void display_marked_nodes(graphics_state& g, const display_item_call& call) {
  marked_item_input in = input_of(call.model, marked_display_mode);
  in.number = call.element_number;
  in.points = call.marked_points;
  in.raster = overlay_raster_of(call);
  draw_marked_nodes(g, picture_pen(g), in);
}

void draw_marked_item_picture(graphics_state& g, int32_t item, std::span<const float> points,
                              merge::merge_context* model) {
  marked_item_input in = input_of(model, marked_draw_mode);
  in.points = points;
  const merge::label_picture_words* w = model != nullptr ? &model->phase.labels : nullptr;
  // Reads the label word named by the member pointer, or gives 0 when there is no model.
  const auto number = [w](int32_t merge::label_picture_words::*word) { return w != nullptr ? w->*word : 0; };
  using words = merge::label_picture_words;
  // The item number selects both the kind and the label word that supplies the number. Item 42 is
  // a node and leaves through draw_marked_nodes; an unlisted item returns before the colour or
  // caption is touched.
  switch (item) {
    case 41: in.kind = 3; in.number = number(&words::picture_item_count); break;
    case 43: in.kind = 2; in.number = number(&words::located_2d_element_number); break;
    case 44: in.kind = 1; in.number = number(&words::located_1d_element_number); break;
    case 45: in.kind = 5; in.number = number(&words::located_2d_element_number); break;
    case 52: in.kind = 6; in.caption = false; break;
    case 42:
      in.number = number(&words::located_node_number);
      draw_marked_nodes(g, picture_pen(g), in);
      return;
    default: return;
  }
  draw_marked_elements(g, picture_pen(g), in);
}

}  // namespace hf::graphics
