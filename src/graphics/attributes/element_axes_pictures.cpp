// Element local axes over the rendered model: bricks with a visible outer
// face draw the lines between the centres of their opposite faces, shells
// the lines between their opposite edge midpoints, beams their s and t
// directions from the middle, each direction in its own colour.
#include "graphics/attributes/element_axes_pictures.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "graphics/display/display_item_call.h"
#include "graphics/hidden/segment_box_clip.h"
#include "graphics/raster/dashed_edges.h"
#include "graphics/raster/hidden_line_segments.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace {

using vec3 = std::array<float, 3>;

// Corners of the brick faces (1 and 2 bound r, 3 and 4 s, 5 and 6 t).
constexpr std::array<std::array<int32_t, 4>, 6> brick_faces{
    {{2, 3, 7, 6}, {4, 1, 5, 8}, {3, 4, 8, 7}, {1, 2, 6, 5}, {5, 6, 7, 8}, {4, 3, 2, 1}}};

// Does no range check: k must be a valid merged number, so callers first return on the 0 that
// merged_node_of gives for a node without one.
vec3 point_of(const number_label_frame& f, int32_t k) {
  const auto i = static_cast<std::size_t>(k - 1);
  return {f.t.u[i], f.t.v[i], f.t.w[i]};
}

bool material_shown(const mesh_line_tables& t, int32_t m) {
  // The offset is worked out in 64 bits so that a large material number cannot overflow the
  // product. A number below 1 or past the header table counts as not shown.
  const int64_t at = int64_t{m - 1} * run::material_header_words + run::material_display_word - 1;
  return m >= 1 && at < static_cast<int64_t>(t.material_headers.size()) &&
         t.material_headers[static_cast<std::size_t>(at)] != 0;
}

// The element range (first and last word) of part p's record.
std::array<int32_t, 2> part_words(const mesh_line_tables& t, int32_t p, int32_t first_word) {
  // Both p and first_word count from 1. Nothing is checked against the table size, so p must be a
  // part that has a record.
  const auto at = static_cast<std::size_t>(p - 1) * run::part_range_words + static_cast<std::size_t>(first_word - 1);
  return {t.part_ranges[at], t.part_ranges[at + 1]};
}

// A seen label point of a face in raster corners.
bool label_point_seen(const number_label_frame& f, std::array<float, 4> x, std::array<float, 4> y,
                      std::array<float, 4> z) {
  int32_t mode = 0;
  const face_label p = face_label_point(mode, x, y, z, f.eye_depth_limit);
  if (p.izo < 0 || f.raster == nullptr) return false;
  if (p.ixo < 0 || p.iyo < 0 || p.ixo >= f.raster->width || p.iyo >= f.raster->height) return false;
  // A buffer value no greater than the point's own means nothing lies in front of it; larger depth
  // values are nearer the viewer here.
  return buffer_at(f, p.ixo, p.iyo) <= p.izo;
}

void dashed_axis(const number_label_frame& f, const attribute_picture_pen& pen, int32_t colour, vec3 a, vec3 b) {
  // An axis wholly outside the picture box returns before the pen colour is touched. The box stops
  // 0.0005 short of each picture border.
  if (clip_segment_to_box(a[0], a[1], a[2], b[0], b[1], b[2], 0.0005f, 0.9995f, 0.0005f, 0.9995f) != 0) return;
  pen.colour(colour);
  // Both ends are passed with depth 0: the dashes get no hidden-line test and run visibly through
  // the element. Whether the element is seen at all has been settled by the caller.
  draw_dashed_segment(pen.segments, {a[0], a[1], 0}, {b[0], b[1], 0}, 0.006f * f.token_scale);
}

void brick_axes(const number_label_frame& f, const attribute_picture_pen& pen, const run::element_record& e,
                const std::array<bool, 3>& chosen) {
  // The low six bits of word 10 flag the outer faces, bit 0 for the first row of brick_faces. A
  // brick with none of them set lies inside the model and is passed over before any node is looked
  // up.
  const int32_t flags = e[9];
  if ((flags & 63) == 0) return;
  std::array<int32_t, 8> k{};
  for (std::size_t c = 0; c < 8; ++c) {
    k[c] = merged_node_of(f.t, e[c]);
    if (k[c] == 0) return;  // a corner without a merged node: nothing to place
  }
  std::array<vec3, 6> centre{};
  bool visible = false;
  for (std::size_t face = 0; face < 6; ++face) {
    std::array<float, 4> x{}, y{}, z{};
    int32_t seen = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      const int32_t kc = k[static_cast<std::size_t>(brick_faces[face][c] - 1)];
      const vec3 p = point_of(f, kc);
      // Centres are summed for all six faces, before the flag test below, because an axis joins a
      // visible face to its opposite one, which is often not an outer face.
      for (std::size_t a = 0; a < 3; ++a) centre[face][a] += 0.25f * p[a];
      const raster_node r = raster_node_of(f, kc);
      x[c] = r.px, y[c] = r.py, z[c] = r.real_depth;
      // Shift binds tighter than &, so this picks bit number face. Only the corners of outer faces
      // go on to the depth tests.
      if ((flags >> face & 1) == 0) continue;
      // One corner behind the eye drops the whole brick, not just this face, as its projected
      // centres could not be used.
      if (r.depth < 0) return;  // behind the eye
      if (r.inside && r.buffer <= r.depth) ++seen;
    }
    if ((flags >> face & 1) == 0) continue;
    if (label_point_seen(f, x, y, z)) ++seen;
    // A face can score five: four corners and its label point. Four are enough, so a face with one
    // covered corner still counts if its label point is seen. One such face makes the whole brick
    // visible.
    visible = visible || seen >= 4;
  }
  if (!visible) return;
  // Faces are paired in table order, so direction d joins centres 2d and 2d + 1: for s (d = 1)
  // these are entries 2 and 3, the faces with corners 3 4 8 7 and 1 2 6 5.
  for (std::size_t d = 0; d < 3; ++d)
    if (chosen[d]) dashed_axis(f, pen, f.axis_colours[d], centre[2 * d], centre[2 * d + 1]);
}

// Draws r and s only; a shell has no line for t, so choosing t alone leaves shells unmarked.
void shell_axes(const number_label_frame& f, const attribute_picture_pen& pen, std::span<const int32_t> rec,
                const std::array<bool, 3>& chosen) {
  std::array<vec3, 4> c{};
  std::array<float, 4> x{}, y{}, z{};
  int32_t seen = 0;
  for (std::size_t j = 0; j < 4; ++j) {
    const int32_t k = merged_node_of(f.t, rec[j]);
    if (k == 0) return;
    c[j] = point_of(f, k);
    const raster_node r = raster_node_of(f, k);
    if (r.depth < 0) return;
    x[j] = r.px, y[j] = r.py, z[j] = r.real_depth;
    if (r.inside && r.buffer <= r.depth) ++seen;
  }
  // At least three corners must be seen before the label point is worth computing. The second test
  // then wants four hits in all: either all four corners, or three corners and the label point.
  if (seen <= 2) return;
  if (label_point_seen(f, x, y, z)) ++seen;
  if (seen <= 3) return;
  const auto mid = [&](std::size_t a, std::size_t b) {
    return vec3{0.5f * (c[a][0] + c[b][0]), 0.5f * (c[a][1] + c[b][1]), 0.5f * (c[a][2] + c[b][2])};
  };
  // With corners numbered 1 to 4, r runs from the middle of edge 4-1 to the middle of edge 2-3,
  // and s from the middle of edge 1-2 to the middle of edge 3-4.
  if (chosen[0]) dashed_axis(f, pen, f.axis_colours[0], mid(3, 0), mid(1, 2));
  if (chosen[1]) dashed_axis(f, pen, f.axis_colours[1], mid(0, 1), mid(2, 3));
}

vec3 minus(vec3 a, vec3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(vec3 a, vec3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Finds the beam's s and t directions in picture space from its two end nodes and a third point,
// then strokes them from the middle of the beam. The caller must have checked that f.raster is not
// null, since it is dereferenced here.
void beam_axes(const number_label_frame& f, const attribute_picture_pen& pen, const element_axes_input& in,
               const run::beam_record& b, const std::array<bool, 3>& chosen) {
  // Words 18 to 20 of the record hold the orientation point as float bit patterns in integer
  // words, hence the bit casts; a numeric conversion would give nonsense.
  const float orientation_x = std::bit_cast<float>(b[17]);
  // A first coordinate at or below this bound marks a record without an orientation point. Such a
  // beam needs a third node instead, or it is skipped.
  const bool has_point = orientation_x > -3.16e18f;
  if (!(b[2] > 0 || has_point) || b[0] <= 0 || b[1] <= 0 || !material_shown(f.t, b[3])) return;
  const int32_t k1 = merged_node_of(f.t, b[0]), k2 = merged_node_of(f.t, b[1]);
  if (k1 == 0 || k2 == 0) return;
  const raster_node r1 = raster_node_of(f, k1), r2 = raster_node_of(f, k2);
  // Both ends must lie in front of the eye and below the depth limit. Whether they are covered is
  // not asked here, because the strokes are drawn against the depth buffer later.
  if (r1.depth < 0 || r2.depth < 0 || r1.depth >= f.eye_depth_limit || r2.depth >= f.eye_depth_limit) return;
  vec3 third{};
  // A third node takes precedence when the record has both a node and an orientation point.
  if (b[2] > 0) {
    const int32_t k3 = merged_node_of(f.t, b[2]);
    if (k3 == 0) return;
    third = point_of(f, k3);
  } else {
    if (!in.project) return;
    third = in.project(orientation_x, std::bit_cast<float>(b[18]), std::bit_cast<float>(b[19]));
  }
  vec3 e1 = point_of(f, k1), e2 = point_of(f, k2);
  // Only these copies get the zoomed depth. The tables keep theirs, which is why the middle point
  // below is read from the tables again rather than from e1 and e2.
  for (vec3* p : {&e1, &e2, &third}) (*p)[2] *= f.zoom;
  // r along the beam, s the part of the third point normal to it, t = s x r.
  vec3 r = minus(e2, e1);
  const float lr = std::sqrt(dot(r, r));
  // Rejects coincident ends, and a NaN length as well, before the division.
  if (!(lr > 0.0f)) return;
  for (float& c : r) c /= lr;
  vec3 s = minus(third, e1);
  // Subtracting the part along r leaves s at right angles to the beam. With r = (1, 0, 0) and a
  // third point offset of (3, 4, 0), along is 3, s becomes (0, 4, 0) and then (0, 1, 0), and t
  // comes out as (0, 0, -1).
  const float along = dot(s, r);
  for (std::size_t a = 0; a < 3; ++a) s[a] -= along * r[a];
  const float ls = std::sqrt(dot(s, s));
  // The bound is relative to the beam length, so the test behaves the same for long and short
  // beams. Without it, rounding noise would be scaled up to a unit vector and give an arbitrary
  // direction.
  if (!(ls > 1.0e-6f * std::max(lr, 1.0e-30f))) return;  // the third point on the beam's line
  for (float& c : s) c /= ls;
  const vec3 t{s[1] * r[2] - s[2] * r[1], s[2] * r[0] - s[0] * r[2], s[0] * r[1] - s[1] * r[0]};
  const vec3 m{0.5f * (f.t.u[static_cast<std::size_t>(k1 - 1)] + f.t.u[static_cast<std::size_t>(k2 - 1)]),
               0.5f * (f.t.v[static_cast<std::size_t>(k1 - 1)] + f.t.v[static_cast<std::size_t>(k2 - 1)]),
               0.5f * (f.t.w[static_cast<std::size_t>(k1 - 1)] + f.t.w[static_cast<std::size_t>(k2 - 1)])};
  const float w = static_cast<float>(f.raster->width), h = static_cast<float>(f.raster->height);
  // A fixed picture length, independent of the beam's own; a direction that points partly into the
  // depth looks shorter on the screen.
  const float length = 0.03f * f.token_scale;
  const auto stroke = [&](const vec3& axis, int32_t colour) {
    // Raster rows count downward while picture y points upward, hence 1 - y. The depth is shifted
    // and scaled to buffer units and clamped to 0 to 32762 at both ends, so that it can be
    // compared with buffer values.
    scan_end a{w * m[0], (1.0f - m[1]) * h, std::clamp((m[2] - f.depth_offset) * f.depth_scale, 0.0f, 32762.0f), m[0], m[1]};
    const float ex = m[0] + length * axis[0], ey = m[1] + length * axis[1];
    const float ez = (m[2] + length * axis[2] * f.zoom - f.depth_offset) * f.depth_scale;
    scan_end e{w * ex, (1.0f - ey) * h, std::clamp(ez, 0.0f, 32762.0f), ex, ey};
    pen.colour(colour);
    draw_line_hidden(pen.segments, *f.raster, a, e);
  };
  // The r direction is not drawn, since it coincides with the beam itself.
  if (chosen[1]) stroke(s, f.axis_colours[1]);
  if (chosen[2]) stroke(t, f.axis_colours[2]);
}

}  // namespace

// Only trailing blanks are cut, so "rs  " matches "rs", while a leading blank or a capital letter
// finds no row. A blank keyword becomes an empty view and chooses nothing.
std::array<bool, 3> local_axes_of(std::string_view keyword) {
  const std::size_t end = keyword.find_last_not_of(' ');
  const std::string_view k = end == std::string_view::npos ? std::string_view{} : keyword.substr(0, end + 1);
  struct row {
    std::string_view keyword;
    std::array<bool, 3> axes;
  };
  // Each order of the letters has its own row: three single letters, six pairs and six triples.
  static constexpr std::array<row, 15> rows{{{"r", {true, false, false}},   {"s", {false, true, false}},
                                             {"t", {false, false, true}},   {"rs", {true, true, false}},
                                             {"sr", {true, true, false}},   {"st", {false, true, true}},
                                             {"ts", {false, true, true}},   {"tr", {true, false, true}},
                                             {"rt", {true, false, true}},   {"rts", {true, true, true}},
                                             {"srt", {true, true, true}},   {"str", {true, true, true}},
                                             {"rst", {true, true, true}},   {"tsr", {true, true, true}},
                                             {"trs", {true, true, true}}}};
  for (const row& r : rows)
    if (r.keyword == k) return r.axes;
  return {false, false, false};
}

void display_element_local_axes(const number_label_frame& f, const attribute_picture_pen& pen,
                                const element_axes_input& in, std::string_view keyword) {
  const std::array<bool, 3> chosen = local_axes_of(keyword);
  // An unknown keyword leaves the picture untouched, without even a caption.
  if (!chosen[0] && !chosen[1] && !chosen[2]) return;
  if (f.captions) {
    // The caption leaves a gap before "axis". The letter strings below start at the same position
    // and use leading blanks to land in that gap, so each letter can take its own axis colour.
    // Changing the caption text means shifting the blanks in all three.
    draw_picture_caption(f, pen, "Hexforge display element local     axis");
    static constexpr std::array<std::string_view, 3> letters{"                               r       ",
                                                             "                                s      ",
                                                             "                                 t     "};
    for (std::size_t d = 0; d < 3; ++d) {
      if (!chosen[d]) continue;
      pen.colour(f.axis_colours[d]);
      pen.text(0.01f, 1.0f - 2.0f * f.char_height, letters[d], 0);
    }
  }
  // Without a raster nothing can be tested for visibility, so only the caption appears. The beam
  // code relies on this return when it dereferences the raster.
  if (f.raster == nullptr) return;
  const mesh_line_tables& t = f.t;
  // Bricks: element number n is brick record n; a record of a hidden
  // material is passed over with its own number.
  const auto brick_count = static_cast<int32_t>(in.bricks.size());
  for (int32_t p = 1; p <= f.part_count && brick_count > 0; ++p) {
    if (!part_shown(t, p)) continue;
    const auto [first, last] = part_words(t, p, run::first_word(run::part_range::bricks));
    // The part's range is inclusive and is cut to the records held: range words 5 and 9 with 7
    // bricks read give 5, 6 and 7.
    for (int32_t n = std::max(first, 1); n <= std::min(last, brick_count); ++n) {
      const run::element_record& e = in.bricks[static_cast<std::size_t>(n - 1)];
      if (material_shown(t, e[8])) brick_axes(f, pen, e, chosen);
    }
  }
  if (t.kinds[1]) {
    // Shell faces are the records after n3d up to n2d, six words each, cut to what the table
    // holds: n3d 10, n2d 14 and 13 records held give 11 to 13.
    const auto held = static_cast<int32_t>(t.faces.size() / 6);
    for (int32_t r = std::max(t.n3d + 1, 1); r <= std::min(t.n2d, held); ++r) {
      const std::span<const int32_t> rec = t.faces.subspan(static_cast<std::size_t>((r - 1) * 6), 6);
      if (record_shown(t, rec[4])) shell_axes(f, pen, rec, chosen);
    }
  }
  const auto beam_count = static_cast<int32_t>(in.beams.size());
  if (t.kinds[0] && beam_count > 0) {
    for (int32_t p = 1; p <= f.part_count; ++p) {
      if (!part_shown(t, p)) continue;
      const auto [first, last] = part_words(t, p, run::first_word(run::part_range::beams));
      for (int32_t n = std::max(first, 1); n <= std::min(last, beam_count); ++n) {
        const run::beam_record& b = in.beams[static_cast<std::size_t>(n - 1)];
        if (b[3] >= 1) beam_axes(f, pen, in, b, chosen);
      }
    }
  }
}

// Reads the brick and beam scratch files into memory, then hands over to the drawing overload.
// Both files are left at a new read position.
void display_element_local_axes(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  const number_label_frame f = number_frame_of(g, mc, &call);
  element_axes_input in;
  run::scratch_record_files& files = mc.rc.scratch;
  // Sequential reading goes on from wherever the last reader stopped, so the file must be rewound
  // for index 0 to be element 1.
  files.bricks.rewind();
  for (run::element_record e{}; in.bricks.size() < static_cast<std::size_t>(files.bricks.size());) {
    // After a good read the position must be one more than the records already kept. A failed read
    // or a position out of step ends the loop, and the records so far stay in use with their index
    // still matching their number.
    if (files.bricks.read_next(e) != 0 || files.bricks.position() != static_cast<int32_t>(in.bricks.size()) + 1) break;
    in.bricks.push_back(e);
  }
  files.beams.rewind();
  for (run::beam_record b{}; in.beams.size() < static_cast<std::size_t>(files.beams.size());) {
    if (files.beams.read_next(b) != 0 || files.beams.position() != static_cast<int32_t>(in.beams.size()) + 1) break;
    in.beams.push_back(b);
  }
  // Holds g by reference, so it must not be called after this function returns; it is used only
  // inside the drawing call below.
  in.project = [&g](float x, float y, float z) {
    const screen_point p = project_point_to_screen(g.view, g.matrix, x, y, z, g.view.perspective_angle, g.view.zoom_factor);
    return std::array<float, 3>{p.u, p.v, p.depth};
  };
  display_element_local_axes(f, attribute_pen(g), in, mc.phase.conditions.words.local_axis_option);
}

}  // namespace hf::graphics
