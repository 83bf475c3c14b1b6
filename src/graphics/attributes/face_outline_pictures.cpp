// The face outline pictures: element-condition faces (heat generation,
// print blocks, momentum deposition) with their element numbers, and the
// free faces of the brick mesh.
#include "graphics/attributes/face_outline_pictures.h"

#include <algorithm>
#include <cmath>

#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/text/number_text.h"

namespace hf::graphics {
namespace picture_marks {
namespace {

// The corners of face block r mapped to merged numbers; false when one lies
// outside the tables.
bool block_corners(const attribute_frame& f, std::span<const int32_t> block, std::array<int32_t, 4>& m) {
  // Word 0 of a block is the element number, so corner c is read from word c + 1. When the result
  // is false, m is only partly filled and must not be used.
  for (std::size_t c = 0; c < 4; ++c) {
    m[c] = merged_number(f, block[c + 1]);
    // Merged numbers count from 1 and index the point arrays as m - 1, so zero or less has to stop
    // here, before the facing and eye tests read those arrays.
    if (m[c] <= 0) return false;
  }
  return true;
}

// Turned away from the viewer: (y2 - y4)(x3 - x1) - (x2 - x4)(y3 - y1) <= 0.
bool turned_away(const attribute_frame& f, const std::array<int32_t, 4>& m) {
  const auto x = [&](std::size_t c) { return f.xs[static_cast<std::size_t>(m[c] - 1)]; };
  const auto y = [&](std::size_t c) { return f.ys[static_cast<std::size_t>(m[c] - 1)]; };
  // Corners (0,0), (1,0), (1,1), (0,1) give (0 - 1) * 1 - (1 - 0) * 1 = -2, turned away; the
  // reverse order gives 2 and is kept. A face seen edge on gives 0 and counts as turned away.
  return (y(1) - y(3)) * (x(2) - x(0)) - (x(1) - x(3)) * (y(2) - y(0)) <= 0.0f;
}

// One corner at or beyond the eye plane drops the whole face. The negated less-than also drops a
// corner whose depth is not a number.
bool behind_eye(const attribute_frame& f, const std::array<int32_t, 4>& m) {
  return std::any_of(m.begin(), m.end(),
                     [&](int32_t k) { return !(f.ds[static_cast<std::size_t>(k - 1)] < eye_plane_depth); });
}

std::array<scan_end, 4> corner_ends(const attribute_frame& f, const std::array<int32_t, 4>& m) {
  std::array<scan_end, 4> p;
  for (std::size_t c = 0; c < 4; ++c) p[c] = raster_end(f, m[c]);
  return p;
}

}  // namespace

// The larger raster depth p is the nearer one. With p of 100, 140, 120 and 90 the nearest corner
// is the second and the farthest the fourth, so the depth span is 50. When all depths are equal,
// both indices stay 0 and both spans are 0.
int32_t face_outline_tolerance(const std::array<scan_end, 4>& corners) {
  std::size_t far = 0, near = 0;
  for (std::size_t c = 1; c < 4; ++c) {
    if (corners[c].p < corners[far].p) far = c;
    if (corners[c].p > corners[near].p) near = c;
  }
  const float dx = std::fabs(corners[near].x - corners[far].x), dy = std::fabs(corners[near].y - corners[far].y);
  return edge_depth_tolerance(dx > dy ? dx : dy, corners[near].p - corners[far].p);
}

void draw_face_outline(const stretch_pen& pen, const display_raster& d, const std::array<scan_end, 4>& corners) {
  // All four edges share one tolerance, so an edge is judged by the depth span of the whole face
  // and not by its own ends.
  const int32_t tolerance = face_outline_tolerance(corners);
  for (std::size_t c = 0; c < 4; ++c) {
    // The modulo closes the outline from the last corner back to the first. The ends are fresh
    // copies for each edge, so nothing the drawing call does to them reaches the next edge.
    scan_end a = corners[c], b = corners[(c + 1) % 4];
    draw_line_hidden_tolerance(pen, d, a, b, tolerance);
  }
}

std::string heat_generation_caption(int32_t load_curve) {
  std::string caption = "Hexforge display volumetric heat generation";
  if (load_curve > 0) caption += run::format_integer(load_curve, 6);
  return caption;
}

void draw_element_face_picture(const attribute_output& out, const attribute_frame& f, label_cell_grid& grid,
                               const face_block_list& faces, std::string_view caption, std::string_view warning,
                               int32_t backplane_switch) {
  out.set_colour(1);
  draw_caption(out, f, caption);
  // Only whole blocks that the list really holds are used: 12 words give 2 faces even when the
  // count says 3.
  const auto count =
      static_cast<int32_t>(std::min<int64_t>(faces.count, static_cast<int64_t>(faces.items.size() / face_block_words)));
  // An empty list leaves before the grid is cleared, so the caller's label cells stay as they
  // were.
  if (count <= 0) {
    out.write(warning);
    return;
  }
  grid.clear();
  // Records past the solids (shells and beams) are drawn whichever way
  // they face; the counts never reach below the first record.
  const int64_t solids = std::max<int64_t>(int64_t{count} - faces.shell_count - faces.beam_count, 0);
  // Both passes use this one test, so a face refused an outline gets no number either. The corner
  // lookup must come first, because the other two tests index with its result.
  const auto shown = [&](int32_t r, std::array<int32_t, 4>& m) {
    const auto block = faces.items.subspan(static_cast<std::size_t>(r) * face_block_words, face_block_words);
    if (!block_corners(f, block, m) || behind_eye(f, m)) return false;
    return !(backplane_switch == 0 && r < solids && turned_away(f, m));
  };
  out.set_colour(f.marker_colour);
  // Without a raster there is nothing to hide the lines against, so this pass is skipped while the
  // numbers are still placed.
  for (int32_t r = 0; r < count && f.raster != nullptr; ++r) {
    std::array<int32_t, 4> m{};
    if (shown(r, m)) draw_face_outline(out.pen, *f.raster, corner_ends(f, m));
  }
  out.set_colour(1);
  const float scale = label_cell_scale(f);
  const int32_t h = label_cell_height(f);
  for (int32_t r = 0; r < count; ++r) {
    std::array<int32_t, 4> m{};
    if (!shown(r, m)) continue;
    float x = 0, y = 0, z = 0;
    for (const int32_t k : m) {
      const auto e = static_cast<std::size_t>(k - 1);
      x += f.xs[e], y += f.ys[e], z += f.ds[e];
    }
    const int32_t element = faces.items[static_cast<std::size_t>(r) * face_block_words];
    // The label sits at the mean of the four corners. A corner number that occurs twice counts
    // twice and pulls the label toward it.
    label_number_centred(out, element, x / 4.0f, y / 4.0f, z / 4.0f, grid, f.char_width, f.char_height, scale, h);
  }
}

void draw_brick_free_faces(const attribute_output& out, const attribute_frame& f, std::span<const int32_t> faces,
                           int32_t face_count) {
  draw_caption(out, f, "Hexforge view brick free faces");
  out.set_colour(2);
  if (f.raster == nullptr) return;
  // A negative face count makes the loop run zero times, and a count larger than the array is cut
  // to the whole faces in it.
  const int64_t count = std::min<int64_t>(face_count, static_cast<int64_t>(faces.size() / 4));
  for (int64_t r = 0; r < count; ++r) {
    std::array<int32_t, 4> m{};
    bool known = true;
    for (std::size_t c = 0; c < 4; ++c) {
      // These numbers are merged already, so they are checked and not mapped; one unknown corner
      // drops the face.
      m[c] = faces[static_cast<std::size_t>(4 * r) + c];
      known = known && has_point(f, m[c]);
    }
    if (known) draw_face_outline(out.pen, *f.raster, corner_ends(f, m));
  }
}

}  // namespace picture_marks

namespace {

void draw_element_condition_faces(graphics_state& g, const display_item_call& call, const face_block_list& faces,
                                  std::string_view caption, std::string_view warning) {
  if (call.model == nullptr) return;
  const picture_marks::attribute_output out = picture_marks::picture_output(g, call.model->rc.io);
  const picture_marks::attribute_frame f = picture_marks::display_frame_of(g, call);
  label_cell_grid grid;
  // The display picture removes back faces (the switch's start-up value).
  picture_marks::draw_element_face_picture(out, f, grid, faces, caption, warning, 0);
}

// Reads call.model, so the caller must have checked it. The list is only a view of the model's
// array, and the shell and beam counts stay 0, which makes every face a solid unless the caller
// sets them.
face_block_list element_condition_items_of(const display_item_call& call) {
  face_block_list faces;
  faces.items = call.model->phase.conditions.element_items;
  faces.count = call.element_number;
  return faces;
}

}  // namespace

void display_heat_generation(graphics_state& g, const display_item_call& call) {
  // The check has to stand here as well as in the shared routine, because the arguments below
  // already read the model.
  if (call.model == nullptr) return;
  draw_element_condition_faces(
      g, call, element_condition_items_of(call),
      picture_marks::heat_generation_caption(call.model->phase.conditions.words.condition_parameter),
      " warning - no volumetric heat generation drawn");
}

void display_element_print_blocks(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  face_block_list faces = element_condition_items_of(call);
  faces.shell_count = call.print_block_words[1];
  faces.beam_count = call.print_block_words[2];
  if (call.item == 67) {
    draw_element_condition_faces(g, call, faces, "Hexforge view momentum deposition elements",
                                 " warning - no momentum deposition elements drawn");
  } else {
    draw_element_condition_faces(g, call, faces, "Hexforge display element print blocks",
                                 " warning - no element print blocks drawn");
  }
}

void display_brick_free_faces(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  const picture_marks::attribute_output out = picture_marks::picture_output(g, mc.rc.io);
  const picture_marks::attribute_frame f = picture_marks::display_frame_of(g, call);
  picture_marks::draw_brick_free_faces(out, f, mc.rc.ws.array(run::ws_slot::picture_items),
                                       mc.phase.labels.free_face_count);
}

}  // namespace hf::graphics
