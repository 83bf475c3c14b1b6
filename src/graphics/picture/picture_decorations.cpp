// Annotations, axis triad and reference scale of the line pictures.
#include "graphics/picture/picture_decorations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/postscript/postscript_writer.h"

namespace hf::graphics {
namespace {

constexpr float pi = 3.14159265f;

float length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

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

// Corners (p, c, q) of the three box faces through each corner, and the
// label edge each face offers the x, y and z ticks (0: none).
constexpr int label_face_corners[8][3][3] = {
    {{4, 1, 5}, {5, 1, 2}, {2, 1, 4}}, {{1, 2, 6}, {6, 2, 3}, {3, 2, 1}}, {{2, 3, 7}, {7, 3, 4}, {4, 3, 2}},
    {{3, 4, 8}, {8, 4, 1}, {1, 4, 3}}, {{6, 5, 1}, {1, 5, 8}, {8, 5, 6}}, {{7, 6, 2}, {2, 6, 5}, {5, 6, 7}},
    {{8, 7, 3}, {3, 7, 6}, {6, 7, 8}}, {{5, 8, 4}, {4, 8, 7}, {7, 8, 5}}};
constexpr int label_edge_choice[8][3][3] = {
    {{3, 0, 1}, {2, 1, 0}, {0, 4, 4}}, {{1, 1, 0}, {4, 0, 2}, {0, 4, 3}}, {{2, 0, 2}, {3, 3, 0}, {0, 2, 3}},
    {{4, 3, 0}, {1, 0, 1}, {0, 2, 4}}, {{2, 2, 0}, {3, 0, 3}, {0, 3, 2}}, {{4, 0, 4}, {1, 2, 0}, {0, 3, 1}},
    {{3, 4, 0}, {2, 0, 4}, {0, 1, 1}}, {{1, 0, 3}, {4, 4, 0}, {0, 1, 2}}};
constexpr int reference_box_edges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                                            {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};

std::string exponent_text(float v, int width, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%*.*E", width, decimals, static_cast<double>(v));
  return text;
}

}  // namespace

void draw_picture_annotations(graphics_state& g) {
  if (g.postscript.file != nullptr) {
    write_postscript_line(g.postscript, "stroke");
    write_postscript_line(g.postscript, "/Courier-Bold findfont    12. scalefont setfont");
    write_postscript_line(g.postscript, "  1.50 setlinewidth");
  }
  set_pen_colour(g, 1);
  for (const annotation& a : g.annotations) {
    if (a.active != 1) continue;
    const auto [x, y, dx, dy] = a.position;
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
  for (std::size_t k = 0; k < 3; ++k) {
    tu[k] = 0.9f + 0.08f * r[k];
    tv[k] = 0.1f + 0.08f * r[3 + k];
  }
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
  for (int k = 2; k >= 0; --k) {
    const auto s = static_cast<std::size_t>(k);
    set_pen_colour(g, settings.get_graphics_parameter(k + 1));
    draw_viewport_segment(g, ou, ov, tu[s], tv[s]);
  }
}

void draw_reference_scale(graphics_state& g, const std::array<float, 3>& min, const std::array<float, 3>& max) {
  const reference_grid_table& grid = g.picture.grid;
  const auto P = [&](int entry) {  // entries from 1
    const auto s = static_cast<std::size_t>(entry - 1);
    return std::array<float, 3>{grid.x[s], grid.y[s], grid.z[s]};
  };
  int corner = 1;
  float deepest = -huge_real;
  for (const auto& e : reference_box_edges) {
    const auto a = P(e[0]), b = P(e[1]);
    draw_clipped_segment(g, a[0], a[1], b[0], b[1]);
    if (a[2] > deepest) {
      deepest = a[2];
      corner = e[0];
    }
  }
  const int n = grid.tick_group_count;
  for (int i = 9; i < 8 + 16 * n; i += 2) {
    const auto a = P(i), b = P(i + 1);
    draw_clipped_segment(g, a[0], a[1], b[0], b[1]);
  }

  // Label edges from the faces through the corner that face the viewer.
  std::array<int, 3> label{};
  for (int face = 0; face < 3; ++face) {
    const int* pcq = label_face_corners[corner - 1][face];
    const auto p = P(pcq[0]), c = P(pcq[1]), q = P(pcq[2]);
    std::array<float, 3> e1{p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    std::array<float, 3> e2{q[0] - c[0], q[1] - c[1], q[2] - c[2]};
    const float l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    const float l2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
    if (l1 == 0.0f || l2 == 0.0f) continue;
    const float cross = (e1[0] / l1) * (e2[1] / l2) - (e1[1] / l1) * (e2[0] / l2);
    if (cross <= 0.07f) continue;
    for (std::size_t a = 0; a < 3; ++a)
      if (label[a] == 0) label[a] = label_edge_choice[corner - 1][face][a];
  }
  // The stroke that looks longer, from the middle tick group of the axis's own groups.
  std::array<int, 3> stroke{};
  int first_group = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    const int k = grid.tick_counts[a];
    if (label[a] != 0 && k > 0) {
      const int base = 8 + 16 * (first_group + k / 2 < n ? first_group + k / 2 : first_group) + 4 * (label[a] - 1);
      const auto a1 = P(base + 1), a2 = P(base + 2), b1 = P(base + 3), b2 = P(base + 4);
      stroke[a] = length(a2[0] - a1[0], a2[1] - a1[1]) <= length(b2[0] - b1[0], b2[1] - b1[1]) ? 2 : 0;
    }
    first_group += k;
  }

  const float cw = g.text.char_width, ch = g.text.char_height;
  set_pen_colour(g, 1);
  int group = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    for (int t = 0; t < grid.tick_counts[a]; ++t, ++group) {
      if (label[a] == 0 || group >= n) continue;
      const int anchor = 8 + 16 * group + 4 * (label[a] - 1) + 1 + stroke[a];
      const auto pa = P(anchor), pb = P(anchor + 1);
      if (!(pa[0] >= 0.0f && pa[0] < 1.0f && pa[1] >= 0.0f && pa[1] < 1.0f)) continue;
      const std::string text = std::to_string(grid.tick_values[a][static_cast<std::size_t>(t)]);
      const auto m = static_cast<float>(text.size());
      const float du = pb[0] - pa[0], dv = pb[1] - pa[1];
      float x = pa[0] - m * cw, y = pa[1] - ch / 2;
      if (dv < 0 && std::fabs(du) <= -dv) {
        x = pa[0] - m * cw / 2;
        y = pa[1];
      } else if (dv > 0 && std::fabs(du) <= dv) {
        x = pa[0] - m * cw / 2;
        y = pa[1] - ch;
      } else if (du < 0 && std::fabs(dv) < -du) {
        x = pa[0];
        y = pa[1] - ch / 2;
      }
      if (x >= 0 && y >= 0 && x + 0.01f * m <= 1.0f && y <= 0.99f) draw_text_at(g, x, y, text, 0);
    }
  }
  const char* names[3] = {"x ", "y ", "z "};
  for (std::size_t a = 0; a < 3; ++a) {
    const std::string line = names[a] + exponent_text(min[a], 10, 3) + " " + exponent_text(max[a], 10, 3);
    draw_text_at(g, 0.01f, static_cast<float>(3 - a) * ch + 0.01f, line, 0);
  }
  draw_text_at(g, 0.01f, 0.01f, "reference scale " + exponent_text(std::pow(10.0f, grid.tick_exponent), 7, 1), 0);
}

}  // namespace hf::graphics
