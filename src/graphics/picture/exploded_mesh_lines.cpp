// Exploded mesh lines: the linear and quadratic passes of the draw picture on
// nodes moved by their part's and material's offsets.
#include "graphics/picture/exploded_mesh_lines.h"

#include <algorithm>
#include <array>
#include <bit>

#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Draws the mesh records with their nodes shifted before projection, so that parts and materials
// move apart on the screen. Each pass filters a record with shown_code, takes one offset for it
// from record_offset and sends its nodes through moved, which folds existence and clip depth into
// the flag front. Because the shift belongs to the record, a node shared by two parts is projected
// for each and can land in two places. The passes set no pen colour, and return at once when the
// view or matrix pointer is null, since move_and_project dereferences both.
struct moved_point {
  float u = 0, v = 0;
  bool front = false;
};

// The integer words hold the bit patterns of floats, so they are reinterpreted and not converted:
// the word 0x3F800000 reads as 1.0. A position past the end counts as no offset.
float real_at_or_zero(std::span<const int32_t> words, std::size_t at) {
  return at < words.size() ? std::bit_cast<float>(words[at]) : 0.0f;
}

moved_point moved(const mesh_line_tables& t, const exploded_tables& e, int32_t node, const std::array<float, 3>& d) {
  const exploded_point p = move_and_project(t, e, node, d);
  return {p.u, p.v, p.exists && p.depth < t.front_clip_depth};
}

void segment(graphics_state& g, const moved_point& a, const moved_point& b) {
  draw_clipped_segment(g, a.u, a.v, b.u, b.v);
}

}  // namespace

// The explode factor times the sum of the part's and the material's offsets.
std::array<float, 3> record_offset(const exploded_tables& e, int32_t packed) {
  const int32_t material = merge::packed_material(packed);
  const int32_t part = merge::packed_part(packed);
  std::array<float, 3> d{};
  // With a factor of 2, a part offset of 1 and a material offset of 0.5 along an axis, the shift
  // is 3. The tests for numbers below 1 come before the subtraction, which would otherwise wrap to
  // a huge index. For part 2, at 25 words a part and offsets from word 20, the three indices are
  // 44 to 46.
  for (std::size_t a = 0; a < 3; ++a) {
    const float p = part < 1 ? 0.0f
                             : real_at_or_zero(e.part_values, static_cast<std::size_t>(part - 1) * run::part_value_words +
                                                          run::part_explode_word - 1 + a);
    const float m = material < 1 ? 0.0f
                                 : real_at_or_zero(e.material_properties,
                                           static_cast<std::size_t>(material - 1) * run::material_property_words +
                                               run::material_explode_word - 1 + a);
    d[a] = e.factor * (p + m);
  }
  return d;
}

exploded_point move_and_project(const mesh_line_tables& t, const exploded_tables& e, int32_t node,
                                const std::array<float, 3>& d) {
  if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) return {};
  const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
  // The smallest of the three columns sets the limit, so one test covers all three reads below.
  if (k < 1 || static_cast<std::size_t>(k) > std::min({e.x.size(), e.y.size(), e.z.size()})) return {};
  const auto s = static_cast<std::size_t>(k - 1);
  const physical_view_state& view = *e.view;
  // The shift is added in model coordinates, before the projection, so it is subject to rotation,
  // perspective and zoom like the model itself.
  const screen_point p = project_point_to_screen(view, *e.matrix, e.x[s] + d[0], e.y[s] + d[1], e.z[s] + d[2],
                                                 view.perspective_angle, view.zoom_factor);
  // The screen shift counts only in shift mode 1 and is taken off after the projection, in screen
  // units.
  const float shift_u = view.shift_mode == 1 ? view.screen_shift[0] : 0.0f;
  const float shift_v = view.shift_mode == 1 ? view.screen_shift[1] : 0.0f;
  return {p.u - shift_u, p.v - shift_v, p.depth, true};
}

void draw_exploded_mesh_lines(graphics_state& g, const mesh_line_tables& t, const exploded_tables& e,
                              int32_t backface) {
  if (e.view == nullptr || e.matrix == nullptr) return;
  const int32_t available = static_cast<int32_t>(t.faces.size() / 6);
  const auto record = [&](int32_t r) { return t.faces.subspan(static_cast<std::size_t>(r - 1) * 6, 6); };
  if (t.kinds[2]) {
    for (int32_t r = 1; r <= std::min(t.n3d, available); ++r) {
      const auto f = record(r);
      // Any non-zero switches show a solid face here, where draw_mesh_lines asks for exactly 1.
      if (shown_code(t, f[4], false) != 1) continue;
      const std::array<int32_t, 4> n = face_record_corners(f);
      const std::array<float, 3> d = record_offset(e, f[4]);
      std::array<moved_point, 4> p;
      bool all_front = true;
      for (std::size_t c = 0; c < 4; ++c) {
        p[c] = moved(t, e, n[c], d);
        all_front = all_front && p[c].front;
      }
      if (!all_front) continue;
      // The side is judged from the shifted points, because under perspective a shift can change
      // which side of a face is seen.
      if (backface == 0 && solid_face_side(p[0].u, p[0].v, p[1].u, p[1].v, p[2].u, p[2].v) == face_side::turned_away) {
        continue;
      }
      for (std::size_t c = 0; c < 4; ++c) segment(g, p[c], p[(c + 1) % 4]);
    }
  }
  if (t.kinds[1]) {
    for (int32_t r = t.n3d + 1; r <= std::min(t.n2d, available); ++r) {
      const auto f = record(r);
      if (shown_code(t, f[4], false) != 1) continue;
      const std::array<float, 3> d = record_offset(e, f[4]);
      // Node numbers of zero or less end the outline before any projection is done; as in the
      // plain pass, edges drawn up to that point remain.
      if (f[0] <= 0 || f[1] <= 0) continue;
      const moved_point p1 = moved(t, e, f[0], d), p2 = moved(t, e, f[1], d);
      if (!p1.front || !p2.front) continue;
      segment(g, p1, p2);
      if (f[2] <= 0) continue;
      const moved_point p3 = moved(t, e, f[2], d);
      if (!p3.front) continue;
      segment(g, p2, p3);
      if (f[3] <= 0) continue;
      const moved_point p4 = moved(t, e, f[3], d);
      if (!p4.front) continue;
      segment(g, p3, p4);
      segment(g, p4, p1);
    }
  }
  // Beams keep the caller's pen here, whereas draw_mesh_lines switches to pen 5 for them.
  if (t.kinds[0]) {
    for (int32_t r = t.n2d + 1; r <= std::min(t.n1d, available); ++r) {
      const auto f = record(r);
      if (shown_code(t, f[4], false) != 1) continue;
      const std::array<float, 3> d = record_offset(e, f[4]);
      const moved_point p1 = moved(t, e, f[0], d), p2 = moved(t, e, f[1], d);
      if (p1.front && p2.front) segment(g, p1, p2);
    }
  }
}

void draw_exploded_quadratic_mesh_lines(graphics_state& g, const mesh_line_tables& t, const exploded_tables& e) {
  if (e.view == nullptr || e.matrix == nullptr) return;
  const int32_t available = static_cast<int32_t>(t.quadratic_faces.size() / 10);
  const auto pass = [&](int32_t first, int32_t last) {
    for (int32_t r = first; r <= std::min(last, available); ++r) {
      const auto f = t.quadratic_faces.subspan(static_cast<std::size_t>(r - 1) * 10, 10);
      if (shown_code(t, f[8], false) != 1) continue;
      const std::array<float, 3> d = record_offset(e, f[8]);
      std::array<moved_point, 8> p;
      bool all_front = true;
      for (std::size_t c = 0; c < 8; ++c) {
        p[c] = moved(t, e, f[c], d);
        all_front = all_front && p[c].front;
      }
      // One node absent or not in front drops the whole outline, while draw_quadratic_mesh_lines
      // drops only the triples that hold it.
      if (!all_front) continue;
      for (std::size_t c = 0; c < 8; ++c) segment(g, p[c], p[(c + 1) % 8]);
    }
  };
  // The 2D records follow the 3D ones in the same table, so quadratic_2d is an end position and
  // not a count.
  if (t.kinds[5]) pass(1, t.quadratic_3d);
  if (t.kinds[4]) pass(t.quadratic_3d + 1, t.quadratic_2d);
}

}  // namespace hf::graphics
