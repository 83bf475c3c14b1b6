// Node and element number pictures of the draw picture.
#include "graphics/attributes/number_label_pictures.h"

#include <algorithm>
#include <array>

#include "graphics/attributes/condition_node_pictures.h"
#include "graphics/attributes/segment_condition_pictures.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Words 0 to 3 hold the nodes, word 4 the packed material-and-part word and word 5 the element
// number.
constexpr std::size_t face_words = 6;
// The same layout with eight nodes: words 0 to 7, then the packed word at 8 and the element number
// at 9.
constexpr std::size_t quadratic_words = 10;

std::span<const int32_t> record_of(std::span<const int32_t> table, std::size_t words, int32_t r) {
  const std::size_t at = static_cast<std::size_t>(r - 1) * words;
  // The test on r comes first because for r = 0 the unsigned offset above has wrapped round. An
  // empty span tells callers that the record is not in the table.
  if (r < 1 || at + words > table.size()) return {};
  return table.subspan(at, words);
}

void label_node(draw_label_frame& f, int32_t node) {
  const int32_t k = f.merged_of(node);
  screen_node p;
  if (f.merged_point(k, p)) label_number_at_point(f, k, p);
}

// Whether the face of a solid in rec is left out of a picture that removes
// back faces: one turned away or seen edge-on shows nothing of itself, and
// its nodes on the far side would take the places of the visible ones.
bool is_unseen_solid_face(const draw_label_frame& f, const mesh_line_tables& t, std::span<const int32_t> rec) {
  if (!t.back_faces_removed) return false;
  const std::array<int32_t, 4> n = face_record_corners(rec);
  std::array<screen_node, 3> p;
  // Three corners are enough to tell which way the face turns in the picture. If one of them has
  // no point, the side cannot be found and the face counts as unseen.
  for (std::size_t c = 0; c < 3; ++c) {
    if (!f.node_point(n[c], p[c])) return true;
  }
  return solid_face_side(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y) != face_side::facing;
}

void label_record_nodes(draw_label_frame& f, const mesh_line_tables& t, std::span<const int32_t> table,
                        std::size_t words, int32_t first, int32_t last, std::size_t nodes, std::size_t packed,
                        bool solid_faces) {
  for (int32_t r = first; r <= last; ++r) {
    const auto rec = record_of(table, words, r);
    // Stops instead of skipping, because offsets grow with r and every later record would lie
    // outside the table too.
    if (rec.empty()) break;
    if (shown_code(t, rec[packed], false) != 1) continue;
    if (solid_faces && is_unseen_solid_face(f, t, rec)) continue;
    for (std::size_t c = 0; c < nodes; ++c) label_node(f, rec[c]);
  }
}

// The element number at label point (x, y): the text's origin moved left
// by half its width and down by half a character.
void label_element(draw_label_frame& f, int32_t number, float x, float y) {
  // The range is tested on the label point itself, before the shift to the text origin; written as
  // a negated whole, it also rejects NaN.
  if (!(x > 0.0f && x < 0.995f && y > 0.0f && y < 0.995f)) return;
  const int32_t n = integer_text_width(number);
  // With a text width of 4 characters and cw = 0.0125, the origin moves left by 0.025.
  const float ox = x - 0.5f * static_cast<float>(n) * f.cw, oy = y - 0.5f * f.ch;
  const int32_t col = label_cell_column(ox), row = label_cell_row(oy);
  if (reserve_label_cells(col, row, *f.grid, f.cell_w, f.cell_h, n) != 0) return;
  const std::string text = std::to_string(number);
  // Drawn only when the label store accepts it, so each number visible in the picture also has a
  // stored label.
  if (store_window_label(f.g, ox, oy, text, 0, label_kind::element)) draw_text_at(f.g, ox, oy, text, 0);
}

void label_point_masses(draw_label_frame& f, std::span<const int32_t> entries, const node_number_lists& lists,
                        bool crossed) {
  // Records are 8 words long with the node in the first; an incomplete record at the end is
  // ignored.
  for (std::size_t at = 0; at + 8 <= entries.size(); at += 8) {
    const int32_t node = entries[at];
    if (node <= 0) continue;
    const int32_t part = part_holding_node(lists.part_ranges, lists.part_count, node);
    const auto rec = run::part_record(lists.part_ranges, run::part_range_words, part);
    // part_holding_node gives 0 for a node in no part, so the record must be checked for being
    // empty before its display word is read.
    if (rec.empty() || rec[run::part_display_word - 1] == 0) continue;
    const int32_t k = f.merged_of(node);
    screen_node p;
    if (!f.merged_point(k, p)) continue;
    // The cross comes before the label and does not depend on it, so the mass stays marked even
    // where its number finds no room.
    if (crossed) draw_cross(f.g, p.x, p.y, 0.005f * lists.token_scale);
    label_number_at_point(f, k, p);
  }
}

}  // namespace

int32_t part_holding_node(std::span<const int32_t> part_ranges, int32_t part_count, int32_t n) {
  for (int32_t p = 1; p <= part_count; ++p) {
    const auto rec = run::part_record(part_ranges, run::part_range_words, p);
    if (rec.empty()) break;
    // Both ends belong to the part, and the search runs upwards, so the lowest part wins if ranges
    // overlap.
    if (n >= rec[0] && n <= rec[1]) return p;
  }
  return 0;
}

void draw_node_numbers(draw_label_frame& f, const mesh_line_tables& t, const node_number_lists& lists,
                       int32_t caption_switch) {
  draw_picture_caption(f, caption_switch, "Hexforge draw of node numbers");
  // Cleared once for the whole picture, not for each pass. All the lists below share the grid, so
  // their order sets who has first claim on the label places: solids, shells, lines, quadratic
  // faces, interface segments and then point masses.
  f.grid->clear();
  // The face table holds solids, then shells, then line elements, and its counts are running ends.
  // With n3d = 10, n2d = 14 and n1d = 15, solids are records 1 to 10, shells 11 to 14 and the line
  // element is 15. Only solid faces go through the back-face test.
  if (t.kinds[2]) label_record_nodes(f, t, t.faces, face_words, 1, t.n3d, 4, 4, true);
  if (t.kinds[1]) label_record_nodes(f, t, t.faces, face_words, t.n3d + 1, t.n2d, 4, 4, false);
  if (t.kinds[0]) label_record_nodes(f, t, t.faces, face_words, t.n2d + 1, t.n1d, 2, 4, false);
  if (t.kinds[5]) label_record_nodes(f, t, t.quadratic_faces, quadratic_words, 1, t.quadratic_3d, 8, 8, false);
  if (t.kinds[4]) {
    label_record_nodes(f, t, t.quadratic_faces, quadratic_words, t.quadratic_3d + 1, t.quadratic_2d, 8, 8, false);
  }
  // Each interface segment is four consecutive node numbers with no packed word, so no part or
  // material switch is tested for it.
  for (std::size_t at = 0; at + 4 <= lists.interface_segments.size(); at += 4) {
    for (std::size_t c = 0; c < 4; ++c) label_node(f, lists.interface_segments[at + c]);
  }
  label_point_masses(f, lists.point_masses, lists, false);
  label_point_masses(f, lists.new_point_masses, lists, true);
}

void draw_element_numbers(draw_label_frame& f, const mesh_line_tables& t, int32_t element_class,
                          int32_t caption_switch) {
  int32_t first = 0, last = 0;
  std::size_t nodes = 4;
  bool solids = false;
  std::string_view caption;
  // Class 3 selects line elements and class 1 solids. Any other class, and class 1 in a model
  // without solids, ends up with the shells. A return for a missing kind comes before the caption
  // and the clearing of the grid, so nothing at all is drawn.
  if (element_class == 3) {
    if (!t.kinds[0]) return;
    caption = "Hexforge draw 1D elements";
    first = t.n2d + 1;
    last = t.n1d;
    nodes = 2;
  } else if (element_class == 1 && t.kinds[2]) {
    solids = true;
    caption = "Hexforge draw 3D elements";
    first = 1;
    last = t.n3d;
  } else {
    if (!t.kinds[1]) return;
    caption = "Hexforge draw 2D elements";
    first = t.n3d + 1;
    last = t.n2d;
  }
  draw_picture_caption(f, caption_switch, caption);
  f.grid->clear();
  for (int32_t r = first; r <= last; ++r) {
    const auto rec = record_of(t.faces, face_words, r);
    if (rec.empty()) break;
    if (shown_code(t, rec[4], false) != 1) continue;
    if (solids && is_unseen_solid_face(f, t, rec)) continue;
    float x = 0, y = 0;
    bool front = true;
    for (std::size_t c = 0; c < nodes && front; ++c) {
      screen_node p;
      // The depth is read only once the node is known to have a point. One corner that is missing
      // or beyond the depth limit ends the loop and drops the element, so the partial sums are
      // never used.
      front = f.node_point(rec[c], p) && p.depth <= f.depth_limit;
      x += p.x;
      y += p.y;
    }
    if (!front) continue;
    // The label point is the mean of the corners: a line element with ends at x = 0.2 and 0.4 is
    // numbered at 0.3.
    label_element(f, rec[5], x / static_cast<float>(nodes), y / static_cast<float>(nodes));
  }
}

void draw_shell_normals(draw_label_frame& f, const mesh_line_tables& t, int32_t marker_colour, float token_scale,
                        int32_t caption_switch) {
  draw_picture_caption(f, caption_switch, "Hexforge draw shell normals");
  set_pen_colour(f.g, marker_colour);
  const float zoom = f.g.view.zoom_factor;
  for (int32_t r = t.n3d + 1; r <= t.n2d; ++r) {
    const auto rec = record_of(t.faces, face_words, r);
    if (rec.empty()) break;
    if (shown_code(t, rec[4], false) != 1) continue;
    std::array<float, 4> x{}, y{}, z{};
    bool front = true;
    for (std::size_t c = 0; c < 4 && front; ++c) {
      screen_node p;
      // The limit itself is excluded here, whereas the element number pictures still accept a
      // corner exactly at the limit.
      front = f.node_point(rec[c], p) && p.depth < f.depth_limit;
      x[c] = p.x, y[c] = p.y, z[c] = p.depth * zoom;
    }
    if (!front) continue;
    const float cx = 0.25f * (x[0] + x[1] + x[2] + x[3]), cy = 0.25f * (y[0] + y[1] + y[2] + y[3]);
    // Keeps the arrow's centre 0.005 inside the picture on each side; the other end may still
    // reach past that margin.
    if (!(cx > 0.005f && cx < 0.995f && cy > 0.005f && cy < 0.995f)) continue;
    const std::array<float, 3> n = quadrilateral_normal(x, y, z);
    const float s = 0.02f * token_scale;
    // Both calls run from first to second point along -s * n; the sign of n[2] only decides
    // whether the centre is the second point or the first. At token scale 1, n = (0.6, 0, 0.8)
    // gives a line from cx + 0.012 to cx.
    if (n[2] > 0.0f)
      draw_arrow_2d(f.g, cx + s * n[0], cy + s * n[1], cx, cy, token_scale);
    else
      draw_arrow_2d(f.g, cx, cy, cx - s * n[0], cy - s * n[1], token_scale);
  }
}

void draw_quadratic_element_numbers(draw_label_frame& f, const mesh_line_tables& t, int32_t element_class,
                                    int32_t caption_switch) {
  int32_t first = 1, last = t.quadratic_3d;
  std::string_view caption = "Hexforge draw 2nd order 3D elements";
  // Class 1 means solids only: unlike draw_element_numbers, it returns when there are none and
  // does not fall back to the 2D elements. All other classes take the 2D range, which follows the
  // solids in the table.
  if (element_class == 1) {
    if (!t.kinds[5]) return;
  } else {
    if (!t.kinds[4]) return;
    caption = "Hexforge draw 2nd order 2D elements";
    first = t.quadratic_3d + 1;
    last = t.quadratic_2d;
  }
  draw_picture_caption(f, caption_switch, caption);
  f.grid->clear();
  for (int32_t r = first; r <= last; ++r) {
    const auto rec = record_of(t.quadratic_faces, quadratic_words, r);
    if (rec.empty()) break;
    if (shown_code(t, rec[8], false) != 1) continue;
    float x = 0, y = 0;
    bool front = true;
    for (std::size_t c = 0; c < 8 && front; ++c) {
      screen_node p;
      front = f.node_point(rec[c], p) && p.depth <= f.depth_limit;
      // Mid-side nodes (2, 4, 6, 8) weigh 0.5, corners -0.25.
      const float weight = c % 2 == 1 ? 0.5f : -0.25f;
      // The weights sum to 4 * 0.5 - 4 * 0.25 = 1, so no division follows. For a square with
      // corners at x = 0 and 0.2, the mid-side nodes add 0.5 * 0.4 = 0.2 and the corners take off
      // 0.1, leaving the centre at 0.1. All eight nodes are needed for this, so one failing node
      // drops the element.
      x += weight * p.x;
      y += weight * p.y;
    }
    if (!front) continue;
    label_element(f, rec[9], x, y);
  }
}

}  // namespace hf::graphics
