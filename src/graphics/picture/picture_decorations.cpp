// Annotations, axis triad and reference scale of the line pictures.
#include "graphics/picture/picture_decorations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/display/reference_scale_layout.h"
#include "graphics/postscript/postscript_writer.h"

namespace hf::graphics {
namespace {

// Draws what is laid over a line picture: annotations, the axis triad and the reference scale in a
// 3D and a 2D form. Positions are fractions of the window, and shapes are broken into straight
// segments. Both scales read g.picture.grid, which must be built beforehand; the triad needs only
// a rotation and the text size. A pen colour set here stays in force after the call, so callers
// choose their own before drawing on.
constexpr float pi = 3.14159265f;

float length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// The head is a tenth of the arrow's length, held between 0.01 and 0.04. For a length of 0.2, h is
// 0.02 and t is 0.1, so the barbs start at 90 percent of the shaft, 0.02 to each side, and meet at
// the tip. A zero length returns early because h is divided by it.
void draw_arrow(graphics_state& g, float x, float y, float dx, float dy) {
  const float l = length(dx, dy);
  if (l == 0.0f) return;
  const float h = std::min(std::max(0.1f * l, 0.01f), 0.04f);
  const float t = h / l;
  const float bx = x + (1 - t) * dx, by = y + (1 - t) * dy;
  const float tx = x + dx, ty = y + dy;
  draw_clipped_segment(g, x, y, tx, ty);
  draw_clipped_segment(g, bx + t * dy, by - t * dx, tx, ty);
  draw_clipped_segment(g, bx - t * dy, by + t * dx, tx, ty);
}

void draw_circle(graphics_state& g, float x, float y, float r) {
  // The circumference divided by 0.01, so each chord is about 0.01 long: a radius of 0.1 gives 63
  // segments. Small circles still get 10.
  const int m = std::max(10, static_cast<int>(std::lround(200.0f * pi * r)));
  const float step = 2.0f * pi / static_cast<float>(m);
  float px = x + r, py = y;
  for (int i = 1; i <= m; ++i) {
    const float a = step * static_cast<float>(i);
    const float qx = x + r * std::cos(a), qy = y + r * std::sin(a);
    draw_clipped_segment(g, px, py, qx, qy);
    px = qx;
    py = qy;
  }
}

void draw_dashed_line(graphics_state& g, float x, float y, float dx, float dy) {
  const float l = length(dx, dy);
  if (l == 0.0f) return;
  const int m = std::max(3, static_cast<int>(std::lround(50.0f * l)));
  // An odd number of steps makes the last one a drawn one, so the final dash ends on the line's
  // end point. Each step is walked in two halves, and only the second half of odd steps is drawn.
  // A length of 0.2 gives m = 10 and 19 steps, hence 10 dashes of about 0.005.
  const int k = 2 * m - 1;
  const float sx = 0.5f / static_cast<float>(k) * dx, sy = 0.5f / static_cast<float>(k) * dy;
  float px = x, py = y;
  for (int i = 1; i <= k; ++i) {
    const float ax = px + sx, ay = py + sy;
    px = ax + sx;
    py = ay + sy;
    if (i % 2 == 1) draw_clipped_segment(g, ax, ay, px, py);
  }
}

std::string exponent_text(float v, int width, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%*.*E", width, decimals, static_cast<double>(v));
  return text;
}

}  // namespace

void draw_picture_annotations(graphics_state& g) {
  // These lines go to the file only while one is open, ahead of the annotations, so that its font
  // and line width apply to them.
  if (g.postscript.file != nullptr) {
    write_postscript_line(g.postscript, "stroke");
    write_postscript_line(g.postscript, "/Courier-Bold findfont    12. scalefont setfont");
    write_postscript_line(g.postscript, "  1.50 setlinewidth");
  }
  set_pen_colour(g, 1);
  for (const annotation& a : g.annotations) {
    if (a.active != 1) continue;
    const auto [x, y, dx, dy] = a.position;
    // A positive kind is the number of characters to draw, and substr stops at the end of a
    // shorter text. Zero and negative kinds select the shapes below.
    if (a.kind > 0) {
      draw_text_at(g, x, y, std::string_view(a.text).substr(0, static_cast<std::size_t>(a.kind)), 0);
      continue;
    }
    switch (static_cast<annotation_kind>(a.kind)) {
      case annotation_kind::mark:
        draw_clipped_segment(g, x - 0.01f, y, x + 0.01f, y);
        draw_clipped_segment(g, x, y - 0.01f, x, y + 0.01f);
        break;
      case annotation_kind::arrow: draw_arrow(g, x, y, dx, dy); break;
      // For a circle the third position value is the radius; the fourth is not used.
      case annotation_kind::circle: draw_circle(g, x, y, dx); break;
      case annotation_kind::line: draw_clipped_segment(g, x, y, x + dx, y + dy); break;
      case annotation_kind::dashed_line: draw_dashed_line(g, x, y, dx, dy); break;
      default: break;
    }
  }
}

void draw_axis_triad(graphics_state& g, const run::common_settings& settings, const matrix3& r,
                     std::string_view first, std::string_view second, std::string_view third) {
  const float cw = g.text.char_width, ch = g.text.char_height;
  float ou = 0.9f, ov = 0.1f;
  std::array<float, 3> tu{}, tv{};
  // Each tip is the origin plus 0.08 times a column of the rotation, of which only the first two
  // rows matter on the screen.
  for (std::size_t k = 0; k < 3; ++k) {
    tu[k] = 0.9f + 0.08f * r[k];
    tv[k] = 0.1f + 0.08f * r[3 + k];
  }
  // Shifts the whole triad so that its rightmost point lies at 0.998 less a character width and
  // its lowest at a character height plus 0.002. With an identity rotation and a width of 0.01,
  // the largest u is 0.98, so su is 0.008 and the origin moves to 0.908.
  const float su = (0.998f - cw) - std::max({0.9f, tu[0], tu[1], tu[2]});
  const float sv = (ch + 0.002f) - std::min({0.1f, tv[0], tv[1], tv[2]});
  ou += su;
  ov += sv;
  for (std::size_t k = 0; k < 3; ++k) {
    tu[k] += su;
    tv[k] += sv;
  }
  set_pen_colour(g, 1);
  const std::string_view letters[3] = {first, second, third};
  for (int k = 2; k >= 0; --k) {
    const auto s = static_cast<std::size_t>(k);
    draw_centred_label(g, tu[s], tv[s], -0.08f * r[s], -0.08f * r[3 + s], letters[s]);
  }
  // Runs from the third axis to the first, so the first is drawn last and lies on top where axes
  // overlap.
  for (int k = 2; k >= 0; --k) {
    const auto s = static_cast<std::size_t>(k);
    set_pen_colour(g, settings.get_graphics_parameter(k + 1));
    draw_viewport_segment(g, ou, ov, tu[s], tv[s]);
  }
}

void draw_reference_scale(graphics_state& g, const std::array<float, 3>& min, const std::array<float, 3>& max) {
  const reference_grid_table& grid = g.picture.grid;
  const auto P = [&](int entry) { return reference_grid_point(grid, entry); };
  for (const auto& e : reference_box_edges) {
    const auto a = P(e[0]), b = P(e[1]);
    draw_clipped_segment(g, a[0], a[1], b[0], b[1]);
  }
  const int n = grid.tick_group_count;
  // Entries from 9 on are tick strokes, two points each and 16 entries a group: with 2 groups i
  // runs from 9 to 39, which is 16 strokes.
  for (int i = 9; i < 8 + 16 * n; i += 2) {
    const auto a = P(i), b = P(i + 1);
    draw_clipped_segment(g, a[0], a[1], b[0], b[1]);
  }
  // Label edges from the faces through the corner that face the viewer, and
  // the stroke that looks longer.
  const std::array<int, 3> label = reference_label_edges(grid, reference_far_corner(grid), 1.0f);
  const std::array<int, 3> stroke = reference_label_strokes(grid, label);

  const float cw = g.text.char_width, ch = g.text.char_height;
  set_pen_colour(g, 1);
  int group = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    // group runs on across all three axes and advances even when a label is skipped, so it stays
    // in step with the strokes in the grid table.
    for (int t = 0; t < grid.tick_counts[a]; ++t, ++group) {
      if (label[a] == 0 || group >= n) continue;
      // Within a group each of the four label edges owns four entries. Group 1, edge 3 and stroke
      // offset 0 give 8 + 16 + 8 + 1 = 33.
      const int anchor = 8 + 16 * group + 4 * (label[a] - 1) + 1 + stroke[a];
      const auto pa = P(anchor), pb = P(anchor + 1);
      // A tick whose anchor lies outside the window gets no label; the negated form also turns
      // away coordinates that are not numbers.
      if (!(pa[0] >= 0.0f && pa[0] < 1.0f && pa[1] >= 0.0f && pa[1] < 1.0f)) continue;
      const std::string text = std::to_string(grid.tick_values[a][static_cast<std::size_t>(t)]);
      const auto m = static_cast<float>(text.size());
      const auto [x, y] = tick_label_start(pa, pb, m, cw, ch);
      // The text must fit as a whole, counted at 0.01 a character, or it is left out rather than
      // cut.
      if (x >= 0 && y >= 0 && x + 0.01f * m <= 1.0f && y <= 0.99f) draw_text_at(g, x, y, text, 0);
    }
  }
  const char* names[3] = {"x ", "y ", "z "};
  for (std::size_t a = 0; a < 3; ++a) {
    const std::string line = names[a] + exponent_text(min[a], 10, 3) + " " + exponent_text(max[a], 10, 3);
    // The rows run downwards x, y, z at three, two and one character heights, which leaves the
    // bottom row for the scale.
    draw_text_at(g, 0.01f, static_cast<float>(3 - a) * ch + 0.01f, line, 0);
  }
  draw_text_at(g, 0.01f, 0.01f, "reference scale " + exponent_text(std::pow(10.0f, grid.tick_exponent), 7, 1), 0);
}

void draw_reference_scale_2d(graphics_state& g) {
  const reference_grid_table& grid = g.picture.grid;
  const auto segment = [&](std::size_t a, std::size_t b) {
    if (b >= grid.x.size()) return;
    draw_clipped_segment(g, grid.x[a], grid.y[a], grid.x[b], grid.y[b]);
  };
  for (std::size_t c = 0; c < 4; ++c) segment(c, (c + 1) % 4);
  // A negative count is raised to 0 before the cast, since it would otherwise become a huge number
  // of groups.
  const auto groups = static_cast<std::size_t>(std::max(grid.tick_group_count, 0));
  // Entries 0 to 3 are the frame, then come four entries, or two strokes, a group: 3 groups give
  // entries 4 to 15. The segment helper skips a stroke that runs past the table.
  for (std::size_t e = 4; e + 1 < 4 + 4 * groups; e += 2) segment(e, e + 1);
}

}  // namespace hf::graphics
