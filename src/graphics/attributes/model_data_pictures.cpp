// Condition-face and part-number pictures of the draw picture.
#include "graphics/attributes/model_data_pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/view_label_cells.h"
#include "graphics/view/view_projection.h"
#include "run/messages/messages.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Draws outlined, numbered condition faces and part numbers into the draw picture.
// draw_condition_faces first collects the usable faces, then strokes their outlines, then places
// the numbers, so that outlines do not cover numbers. The two part-number functions look for a
// free spot for each part and write its number there once. All three write their caption first and
// clear the shared label grid before placing numbers, so labels compete for room only within the
// current picture.
struct condition_face_row {
  int32_t item;
  std::string_view caption;
  std::string_view nothing_drawn;
};

// An item without a row here makes draw_condition_faces return before anything is drawn.
constexpr condition_face_row condition_face_rows[] = {
    {61, "Hexforge draw volumetric heat generation", " warning - no volumetric heat generation drawn"},
    {19, "Hexforge draw element print blocks", " warning - no element print blocks draw"},
    {67, "Hexforge draw momentum deposition elements", " warning - no momentum deposition elements draw"},
};

}  // namespace

void draw_condition_faces(draw_label_frame& f, run::run_context& rc, int32_t item, const condition_faces& faces,
                          int32_t caption_switch) {
  const condition_face_row* row = nullptr;
  for (const condition_face_row& r : condition_face_rows) {
    if (r.item == item) row = &r;
  }
  if (row == nullptr) return;
  std::string caption(row->caption);
  // Only heat generation for one chosen curve names it: curve 12 appends the number right-aligned
  // in six columns, and curve 0 appends nothing.
  if (item == 61 && faces.load_curve > 0) {
    char curve[16];
    std::snprintf(curve, sizeof curve, "%6d", faces.load_curve);
    caption += curve;
  }
  draw_picture_caption(f, caption_switch, caption);
  constexpr std::size_t words = 5;
  // The count is held to the whole records present: with 23 words and a count of 6, 23 / 5 = 4
  // faces are read. A negative count becomes 0.
  const auto count = static_cast<std::size_t>(std::clamp<int64_t>(faces.count, 0, faces.items.size() / words));
  struct taken_face {
    int32_t number;
    std::array<screen_node, 4> p;
    std::array<bool, 4> front;
  };
  std::vector<taken_face> taken;
  for (std::size_t r = 0; r < count; ++r) {
    const auto rec = faces.items.subspan(r * words, words);
    taken_face t{rec[0], {}, {}};
    bool all = true;
    // A face needs all four nodes to have a merged number and a position. The first that fails
    // ends the loop and drops the face.
    for (std::size_t c = 0; c < 4 && all; ++c) {
      all = f.merged_of(rec[c + 1]) > 0 && f.node_point(rec[c + 1], t.p[c]);
      // Kept for each corner, because one corner beyond the limit hides only the sides that meet
      // there, not the whole face.
      t.front[c] = all && t.p[c].depth < f.depth_limit;
    }
    if (!all) continue;
    const std::array<screen_node, 4>& p = t.p;
    // The test uses the record index, so faces of solids must come first in items. Shells and
    // beams are never removed as back faces. For the square (0,0) (1,0) (1,1) (0,1) the expression
    // below gives -1 - 1 = -2, and the face stays.
    const bool solid = static_cast<int32_t>(r) < faces.solid_items;
    // The items run counter-clockwise seen from outside the solid: a face
    // whose diagonals turn the other way on the screen (or that is seen
    // edge-on) faces away from the eye.
    if (faces.back_faces_removed && solid &&
        (p[2].x - p[0].x) * (p[1].y - p[3].y) - (p[2].y - p[0].y) * (p[1].x - p[3].x) >= 0.0f) {
      continue;
    }
    taken.push_back(t);
  }
  if (taken.empty()) {
    run::write_message(rc.io, row->nothing_drawn);
    return;
  }
  set_pen_colour(f.g, rc.settings.get_graphics_parameter(3));
  for (const taken_face& t : taken) {
    // A beam (nodes 1 2 2 1) has the one side.
    const bool beam = t.p[2].x == t.p[1].x && t.p[2].y == t.p[1].y && t.p[3].x == t.p[0].x && t.p[3].y == t.p[0].y;
    // For a beam the side from corner 0 to 1 is the whole line; the others would have no length or
    // retrace it.
    for (std::size_t c = 0; c < (beam ? 1u : 4u); ++c) {
      const std::size_t d = (c + 1) % 4;
      if (t.front[c] && t.front[d]) draw_clipped_segment(f.g, t.p[c].x, t.p[c].y, t.p[d].x, t.p[d].y);
    }
  }
  set_pen_colour(f.g, 1);
  f.grid->clear();
  for (const taken_face& t : taken) {
    // The number sits at the mean of all four corners, so a face with one beyond the limit may
    // keep part of its outline but gets no number.
    if (!std::all_of(t.front.begin(), t.front.end(), [](bool b) { return b; })) continue;
    screen_node c{};
    // For a beam the mean is its midpoint: end positions 0 and 10 give (0 + 10 + 10 + 0) / 4 = 5.
    for (const screen_node& q : t.p) c.x += q.x / 4, c.y += q.y / 4, c.depth += q.depth / 4;
    label_number_centred(f, t.number, c);
  }
}

void draw_part_numbers(draw_label_frame& f, run::run_context& rc, int32_t caption_switch) {
  draw_picture_caption(f, caption_switch, "Hexforge DRAW Parts");
  f.grid->clear();
  const int32_t part_count = rc.state.get_state_word(run::state_word::parts_started);
  // Success also takes the cells, so call this only for a position that will be used if it is
  // free. Positions map to a 512 grid: x = 0.25 gives 129 - 1 = column 128.
  const auto reserve = [&](float x, float y, int32_t n) {
    const int32_t col = static_cast<int32_t>(x * 512.0f + 1.0f) - 1;
    const int32_t row = static_cast<int32_t>(y * 512.0f + 1.0f) - 1;
    return reserve_label_cells_tight(col, row, *f.grid, f.cell_w, f.cell_h, n) == 0;
  };
  for (int32_t part = 1; part <= part_count; ++part) {
    const auto range = run::part_range_record(rc.ws, part);
    const auto box = run::part_value_record(rc.ws, part);
    if (range.empty() || box.empty() || range[run::part_display_word - 1] == 0) continue;
    float x0 = 1.0e30f, x1 = -1.0e30f, y0 = 1.0e30f, y1 = -1.0e30f, mx = 0, my = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const auto coordinate = [&](int axis) {
        // Bit 0, 1 or 2 of the corner number picks the high or low bound in x, y or z. Corner 5
        // (binary 101) is high x, low y, high z.
        const int w = (corner >> axis & 1) != 0 ? run::part_box_high_word : run::part_box_low_word;
        return run::real_word(box, w + axis);
      };
      const screen_point q = project_point_to_screen(f.g.view, f.g.matrix, coordinate(0), coordinate(1), coordinate(2),
                                                     f.g.view.perspective_angle, f.g.view.zoom_factor);
      x0 = std::min(x0, q.u), x1 = std::max(x1, q.u), y0 = std::min(y0, q.v), y1 = std::max(y1, q.v);
      mx += q.u / 8, my += q.v / 8;
    }
    // Skip a part whose projected box lies wholly outside the picture on one side; touching the
    // border is not enough to skip it.
    if (x1 < 0.0f || x0 > 1.0f || y1 < 0.0f || y0 > 1.0f) continue;
    const std::string text = std::to_string(part);
    const auto n = static_cast<int32_t>(text.size());
    // The reservation comes last in the chain, so a middle outside the picture takes no cells.
    bool found = mx > 0.0f && mx < 1.0f && my > 0.0f && my < 1.0f && reserve(mx, my, n);
    // The fallback runs only if the middle failed and stops at the first node with room. A first
    // node below 1 ends it at once, and the part stays unlabelled.
    for (int32_t node = range[0]; !found && node >= 1 && node <= range[1]; ++node) {
      screen_node p;
      if (!f.node_point(node, p) || p.x < 0.0f || p.x > 1.0f || p.y < 0.0f || p.y > 1.0f) continue;
      if (reserve(p.x, p.y, n)) mx = p.x, my = p.y, found = true;
    }
    if (!found) continue;
    (void)store_window_label(f.g, mx, my, text, 0, label_kind::part);
    draw_text_at(f.g, mx, my, text, 0);
  }
}

void draw_part_numbers_at_nodes(draw_label_frame& f, std::span<const int32_t> part_records, int32_t part_count,
                                const part_node_position& position, int32_t caption_switch) {
  draw_picture_caption(f, caption_switch, "Hexforge draw parts");
  f.grid->clear();
  if (!position) return;
  // Only whole records count. With part_count 4 and two records held, the loop below runs over
  // parts 1 and 2.
  const int32_t held = static_cast<int32_t>(part_records.size() / run::part_range_words);
  for (int32_t part = 1; part <= std::min(part_count - 1, held); ++part) {
    const auto range = run::part_record(part_records, run::part_range_words, part);
    if (range[run::part_display_word - 1] == 0) continue;
    const std::string text = std::to_string(part);
    const auto n = static_cast<int32_t>(text.size());
    // A node without a position, outside the picture or without free cells passes the turn to the
    // next one. The break after drawing keeps it to one label a part.
    for (int32_t node = std::max(range[0], 1); node <= range[1]; ++node) {
      float x = 0, y = 0, z = 0;
      if (!position(node, x, y, z)) continue;
      const screen_point q =
          project_point_to_screen(f.g.view, f.g.matrix, x, y, z, f.g.view.perspective_angle, f.g.view.zoom_factor);
      if (!(q.u > 0.0f && q.u < 1.0f && q.v > 0.0f && q.v < 1.0f)) continue;
      const int32_t col = static_cast<int32_t>(q.u * 512.0f + 1.0f) - 1;
      const int32_t row = static_cast<int32_t>(q.v * 512.0f + 1.0f) - 1;
      if (reserve_label_cells_tight(col, row, *f.grid, f.cell_w, f.cell_h, n) != 0) continue;
      (void)store_window_label(f.g, q.u, q.v, text, 0, label_kind::part);
      draw_text_at(f.g, q.u, q.v, text, 0);
      break;
    }
  }
}

}  // namespace hf::graphics
