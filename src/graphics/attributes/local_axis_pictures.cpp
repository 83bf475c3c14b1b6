// Local-constraint arrows and element axes of the draw picture.
#include "graphics/attributes/local_axis_pictures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {

// Draws two kinds of direction marks in the draw picture: arrows at constrained nodes and lines
// from element centres. For constraints, each selected record yields one or three axes in model
// space, which draw_picture_arrow projects and gives barbs. For elements, the chosen word becomes
// a bit mask, and draw_axes joins means of corner points that the model already holds in projected
// form. Both paths go from node number to merged number and skip what is not displayed. Both also
// leave the pen in the colour last used.
void draw_picture_arrow(graphics_state& g, const run::vector3& tail, const run::vector3& head, float width, float scale,
                        float zoom, float depth_limit) {
  // Parallel projection into centred coordinates; the perspective comes last.
  auto centred = [&](const run::vector3& p) {
    // The angle of 0 leaves out the perspective, and subtracting a half puts the origin at the
    // picture's centre, the form in which the points are later handed to perspective_scale_3d.
    screen_point s = project_point_to_screen(g.view, g.matrix, p[0], p[1], p[2], 0.0f, zoom);
    return screen_point{s.u - 0.5f, s.v - 0.5f, s.depth};
  };
  const screen_point t = centred(tail), h = centred(head);
  const float dx = t.u - h.u, dy = t.v - h.v, dz = t.depth - h.depth;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 0.0f)) return;
  const float head_size = 0.005f * scale;
  // Scaled by the 3-D length, so the backward part of the barbs shrinks as the arrow turns towards
  // the viewer. With dx = 3, dz = 4 and a head size of 0.005, ux is 0.003.
  const float ux = dx * head_size / length, uy = dy * head_size / length;
  std::array<float, 2> a{}, b{};
  const float u_length = std::sqrt(ux * ux + uy * uy);
  // An arrow along the line of sight has no direction in the picture, so its barbs are laid out
  // horizontally instead of dividing by zero.
  if (!(u_length > 0.0f)) {
    a = {h.u - head_size * width, h.v};
    b = {h.u + head_size * width, h.v};
  } else {
    // The sideways part is scaled back to the full head size, so the head keeps its width however
    // much the shaft is foreshortened.
    const float px = -uy * head_size / u_length, py = ux * head_size / u_length;
    a = {h.u + width * (ux + px), h.v + width * (uy + py)};
    b = {h.u + width * (ux - px), h.v + width * (uy - py)};
  }
  // With the head at depth 0 and the tail at 8 this gives 10, unless the limit is lower.
  const float barb_depth = std::min(h.depth + 1.25f * (t.depth - h.depth), depth_limit);
  const screen_point pt = perspective_scale_3d(g.view, t.u, t.v, t.depth);
  const screen_point ph = perspective_scale_3d(g.view, h.u, h.v, h.depth);
  const screen_point pa = perspective_scale_3d(g.view, a[0], a[1], barb_depth);
  const screen_point pb = perspective_scale_3d(g.view, b[0], b[1], barb_depth);
  draw_clipped_segment(g, pt.u, pt.v, ph.u, ph.v);
  draw_clipped_segment(g, ph.u, ph.v, pa.u, pa.v);
  draw_clipped_segment(g, ph.u, ph.v, pb.u, pb.v);
}

namespace {

constexpr std::array<std::string_view, 6> local_constraint_captions{
    "Hexforge Local x-displacement constraint", "Hexforge Local y-displacement constraint",
    "Hexforge Local z-displacement constraint", "Hexforge Local x-rotation constraint",
    "Hexforge Local y-rotation constraint",     "Hexforge Local z-rotation constraint"};

constexpr int32_t one_axis_code = 46, two_axes_code = 47;

// The position counts from 1, as record words do: 3 reads indices 2 to 4, and 8 reads indices 7 to
// 9.
run::vector3 real_words(const std::array<int32_t, 10>& r, int first) {
  return {std::bit_cast<float>(r[static_cast<std::size_t>(first - 1)]),
          std::bit_cast<float>(r[static_cast<std::size_t>(first)]),
          std::bit_cast<float>(r[static_cast<std::size_t>(first + 1)])};
}

}  // namespace

void draw_local_constraints(graphics_state& g, const condition_picture_model& model, const local_constraint_inputs& in,
                            int32_t direction) {
  // Comes before the caption, because the direction indexes the caption table and sets the shift
  // below.
  if (direction < 1 || direction > 6) return;
  draw_picture_caption(g, model, local_constraint_captions[static_cast<std::size_t>(direction - 1)]);
  const std::vector<bool> shown = merged_displayed_table(model);
  // The shortest of the three columns bounds the node number, so one test covers the three
  // lookups.
  const auto coordinates = static_cast<int32_t>(std::min({in.x.size(), in.y.size(), in.z.size()}));
  for (const auto& r : in.records) {
    const int32_t code = r[6];
    if (code != one_axis_code && code != two_axes_code) continue;
    const int32_t n = r[0];
    const int32_t m = model.merged_of(n);
    // The table is indexed by the merged number itself, not by one less. The test for 0 has to
    // come first, since 0 means the node has no merged number.
    if (m == 0 || n > coordinates || !shown[static_cast<std::size_t>(m)]) continue;
    // Three bits belong to each direction; direction 4 reads bits 9 to 11. A zero field means the
    // record does not constrain that direction.
    if (((r[5] >> (3 * (direction - 1))) & 7) == 0) continue;
    const auto i = static_cast<std::size_t>(n - 1);
    const run::vector3 p{in.x[i], in.y[i], in.z[i]};
    auto arrow = [&](const run::vector3& axis, int32_t colour) {
      set_pen_colour(g, colour);
      const run::vector3 q{p[0] + in.length * axis[0], p[1] + in.length * axis[1], p[2] + in.length * axis[2]};
      draw_picture_arrow(g, p, q, 1.0f, model.token_scale, g.view.zoom_factor, model.depth_limit);
    };
    const run::vector3 a = real_words(r, 3);
    arrow(a, in.colours[0]);
    if (code == two_axes_code) {
      const run::vector3 b = real_words(r, 8);
      arrow(b, in.colours[1]);
      arrow(run::cross_product_3(a, b), in.colours[2]);
    }
  }
}

// Trailing blanks are dropped before the comparison, so "tr  " matches "tr" and gives 5, bits 0
// and 2. The comparison is case-sensitive, and leading blanks are not removed.
int32_t element_axis_choice(std::string_view word) {
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  struct choice {
    std::string_view word;
    int32_t axes;
  };
  static constexpr std::array<choice, 15> choices{{{"r", 1},   {"s", 2},   {"t", 4},   {"rs", 3},  {"sr", 3},
                                                   {"st", 6},  {"ts", 6},  {"tr", 5},  {"rt", 5},  {"rts", 7},
                                                   {"srt", 7}, {"str", 7}, {"rst", 7}, {"tsr", 7}, {"trs", 7}}};
  for (const choice& c : choices) {
    if (c.word == word) return c.axes;
  }
  return 0;
}

namespace {

// Materials and header words both count from 1. With ten words per header and the display word at
// 5, material 2 is read at index 14. A number below 1 or past the headers counts as not shown.
bool material_shown(std::span<const int32_t> headers, int32_t material) {
  const auto at = static_cast<int64_t>(material - 1) * run::material_header_words + run::material_display_word - 1;
  return material >= 1 && at < static_cast<int64_t>(headers.size()) && headers[static_cast<std::size_t>(at)] != 0;
}

// Remembers the last colour to avoid setting it again for every line. This holds only while
// nothing else changes the pen during the object's life; the start value of -1 makes the first
// colour take effect.
struct axis_pen {
  graphics_state& g;
  int32_t current = -1;
  void use(int32_t colour) {
    if (colour != current) set_pen_colour(g, colour);
    current = colour;
  }
};

// From the mean of the corners to the mean of each axis's corners (1-based
// positions among them, 0 ends a list).
template <std::size_t Corners>
void draw_axes(axis_pen& pen, const condition_picture_model& model, const std::array<int32_t, Corners>& merged,
               int32_t axes, const std::array<std::array<int32_t, 4>, 3>& ends, const std::array<int32_t, 3>& colours) {
  // The model's u and v are projected already, so the centre is a mean in the picture and no
  // further projection follows.
  float cx = 0, cy = 0;
  for (const int32_t m : merged) {
    cx += model.u[static_cast<std::size_t>(m - 1)];
    cy += model.v[static_cast<std::size_t>(m - 1)];
  }
  cx /= static_cast<float>(Corners);
  cy /= static_cast<float>(Corners);
  for (std::size_t a = 0; a < 3; ++a) {
    if ((axes & (1 << a)) == 0) continue;
    float ex = 0, ey = 0;
    int count = 0;
    for (const int32_t k : ends[a]) {
      if (k == 0) break;
      const int32_t m = merged[static_cast<std::size_t>(k - 1)];
      ex += model.u[static_cast<std::size_t>(m - 1)];
      ey += model.v[static_cast<std::size_t>(m - 1)];
      ++count;
    }
    // An axis with an empty corner list, such as t on a shell, draws nothing and avoids a division
    // by zero.
    if (count == 0) continue;
    pen.use(colours[a]);
    draw_clipped_segment(pen.g, cx, cy, ex / static_cast<float>(count), ey / static_cast<float>(count));
  }
}

// The merged corners of n node words, all in front; false otherwise.
template <std::size_t Corners>
bool front_corners(const condition_picture_model& model, std::span<const int32_t> nodes,
                   std::array<int32_t, Corners>& merged) {
  // Stops at the first corner that fails and leaves the rest of merged at its former values, so
  // the array may be used only after a true result. The check for 0 protects the in_front call.
  for (std::size_t k = 0; k < Corners; ++k) {
    merged[k] = model.merged_of(nodes[k]);
    if (merged[k] == 0 || !model.in_front(merged[k])) return false;
  }
  return true;
}

}  // namespace

void draw_element_local_axes(graphics_state& g, const condition_picture_model& model, const element_axis_inputs& in,
                             std::string_view word) {
  const int32_t axes = element_axis_choice(word);
  if (axes == 0) return;
  if (model.caption) {
    const float y = 1.0f - 2.0f * g.text.char_height;
    set_pen_colour(g, 1);
    draw_text_at(g, 0.01f, y, "Hexforge draw element local     axis", 0);
    for (std::size_t a = 0; a < 3; ++a) {
      if ((axes & (1 << a)) == 0) continue;
      // Laid over the caption from the same origin: the 36 blanks match its length, and positions
      // 28 to 30 fall into its gap before "axis". Each letter can so have its axis's colour.
      std::string letter(36, ' ');
      letter[28 + a] = "rst"[a];
      set_pen_colour(g, in.colours[a]);
      draw_text_at(g, 0.01f, y, letter, 0);
    }
  }
  // Created after the caption, whose direct colour changes would otherwise make the remembered
  // colour wrong.
  axis_pen pen{g};
  const auto parts = static_cast<int32_t>(model.part_ranges.size() / run::part_range_words);
  auto part_word = [&](int32_t p, int w) {
    return model.part_ranges[static_cast<std::size_t>((p - 1) * run::part_range_words + w - 1)];
  };
  if (in.solids_shown && !in.bricks.empty()) {
    // The records of material 0 or less belong to no part's range.
    std::size_t cursor = 0;
    // Bricks are matched to parts by order alone, so a hidden part must still move the cursor past
    // its records. Skipping such a part early would assign its bricks to the next one.
    for (int32_t p = 1; p <= parts; ++p) {
      // The range includes both ends: 11 to 15 means five records.
      const int32_t count = part_word(p, 8) - part_word(p, 7) + 1;
      const bool part_shown = part_word(p, run::part_display_word) != 0;
      for (int32_t k = 0; k < count && cursor < in.bricks.size(); ++k) {
        while (cursor < in.bricks.size() && in.bricks[cursor][8] <= 0) ++cursor;
        if (cursor >= in.bricks.size()) break;
        const auto& r = in.bricks[cursor++];
        std::array<int32_t, 8> merged{};
        if (!part_shown || !material_shown(in.material_headers, r[8]) ||
            !front_corners<8>(model, std::span<const int32_t>(r.data(), 8), merged))
          continue;
        // The r, s and t lines end at the middle of the faces with corners 2-3-6-7, 3-4-7-8 and
        // 5-6-7-8.
        draw_axes<8>(pen, model, merged, axes, {{{2, 3, 6, 7}, {3, 4, 7, 8}, {5, 6, 7, 8}}}, in.colours);
      }
    }
  }
  if (in.shells_shown && !in.faces.empty()) {
    const auto face_count = static_cast<int32_t>(in.faces.size());
    for (int32_t p = 1; p <= parts; ++p) {
      // Shell ranges index the records directly, so a hidden part can be left out here without
      // upsetting the parts after it.
      if (part_word(p, run::part_display_word) == 0) continue;
      // The range is cut to the records present. An end below the start gives no iterations.
      for (int32_t k = std::max(part_word(p, 5), 1); k <= std::min(part_word(p, 6), face_count); ++k) {
        const auto& r = in.faces[static_cast<std::size_t>(k - 1)];
        std::array<int32_t, 4> merged{};
        if (r[4] <= 0 || !material_shown(in.material_headers, r[4]) ||
            !front_corners<4>(model, std::span<const int32_t>(r.data(), 4), merged))
          continue;
        // The mask of 3 removes t, so the word "t" draws nothing on shells. The r line ends midway
        // between corners 2 and 3, the s line midway between 3 and 4.
        draw_axes<4>(pen, model, merged, axes & 3, {{{2, 3, 0, 0}, {3, 4, 0, 0}, {0, 0, 0, 0}}}, in.colours);
      }
    }
  }
}

}  // namespace hf::graphics
