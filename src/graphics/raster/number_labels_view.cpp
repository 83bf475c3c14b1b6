// Node and element numbers of the view picture: which nodes and elements of
// the displayed model the depth buffer shows, and their labels.
#include "graphics/raster/number_labels_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/raster_label.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics {

namespace number_labels_view_detail {

constexpr std::size_t part_words = 31;
constexpr std::size_t material_words = 10;
// Words 1 to 4 hold the nodes, word 5 the packed part and material, word 6 the number that is
// drawn.
constexpr std::size_t element_words = 6;
// Up to eight nodes come first, then the packed part and material in word 9.
constexpr std::size_t quadratic_words = 10;
constexpr std::size_t mass_words = 8;

// Word w (from 1) of record i (from 1) of a table of `size`-word records; 0
// when the table does not hold it.
int32_t word_of(std::span<const int32_t> table, std::size_t size, int64_t i, std::size_t w) {
  // Testing i first keeps the subtraction below from wrapping to a huge unsigned offset. Record 3,
  // word 5 of a table with 6-word records is at index 2 * 6 + 4 = 16.
  if (i < 1) return 0;
  const std::size_t at = static_cast<std::size_t>(i - 1) * size + (w - 1);
  return at < table.size() ? table[at] : 0;
}

// An incomplete record at the end is not counted: 20 words in records of 6 make 3 records.
int32_t records_of(std::span<const int32_t> table, std::size_t size) {
  return static_cast<int32_t>(std::min<std::size_t>(table.size() / size, INT32_MAX));
}

bool part_shown(const view_model_tables& t, int32_t part) {
  return part >= 1 && part <= records_of(t.part_table, part_words) && word_of(t.part_table, part_words, part, 11) != 0;
}
bool material_shown(const view_model_tables& t, int32_t material) {
  return material >= 1 && word_of(t.material_headers, material_words, material, 5) != 0;
}
// The part number is in bits 12 to 23 and the material number in bits 0 to 11. A packed word of
// 8195 = 2 * 4096 + 3 means part 2 and material 3, and both must be shown. A zero in either field
// hides the element.
bool element_shown(const view_model_tables& t, int32_t packed) {
  return part_shown(t, (packed >> 12) & 0xFFF) && material_shown(t, packed & 0xFFF);
}

// The merged number of node n, 0 when n or its number lies outside the
// tables.
int32_t merged_of(const view_model_tables& t, int32_t n) {
  if (n < 1 || static_cast<std::size_t>(n) > t.merged_numbers.size()) return 0;
  const int32_t m = t.merged_numbers[static_cast<std::size_t>(n - 1)];
  // The shortest of the three coordinate arrays sets the limit, so a number returned from here can
  // index all of them.
  const std::size_t held = std::min({t.rows.size(), t.columns.size(), t.depths.size()});
  return m >= 1 && static_cast<std::size_t>(m) <= held ? m : 0;
}

// Does no range check of its own: m must be a nonzero result of merged_of.
view_raster_point projected(const view_model_tables& t, int32_t m) {
  const auto k = static_cast<std::size_t>(m - 1);
  return {t.rows[k], t.columns[k], t.depths[k]};
}

// Depth code of a projected depth: -1 beyond the drawable codes.
int32_t depth_code(const view_raster& v, float depth) {
  // Written as a negated test so that a depth that is not a number is refused as well. The bounds
  // keep the conversion to 32 bits defined.
  if (!(depth < 2.0e9f && depth > -2.0e9f)) return -1;
  const auto d = static_cast<int32_t>(depth);
  return d > v.depth_limit ? -1 : d;
}

// The stored depth at (row, column), or nothing off the raster.
const int16_t* stored_depth(const view_raster& v, float row, float column) {
  // Refuses values that are not numbers or do not fit the conversion. The conversion cuts toward
  // zero, so a row of -0.4 counts as row 0.
  if (!(std::fabs(row) < 2.0e9f && std::fabs(column) < 2.0e9f)) return nullptr;
  const auto r = static_cast<int32_t>(row), c = static_cast<int32_t>(column);
  return v.inside(r, c) ? v.depth_at(r, c) : nullptr;
}

// With equal, the pixel must hold the node's own code. With not_above it may also hold a smaller
// one, which lies farther away, so only something nearer hides the node.
enum class depth_rule { equal, not_above };

// Node offers of one pass: a node counts when its pixel shows it.
struct node_offer {
  // The frame and grid are references shared by the whole pass, so each label placed takes its
  // cells from the ones offered later.
  view_label_frame& f;
  const view_model_tables& t;
  label_cell_grid& grid;

  void offer(int32_t node, depth_rule rule, bool cross) {
    const int32_t m = merged_of(t, node);
    // Empty node words and words outside a table read as 0 and end here, so callers may pass them
    // on unchecked.
    if (m == 0) return;
    const view_raster_point p = projected(t, m);
    const int16_t* s = stored_depth(f.raster, p.row, p.column);
    if (s == nullptr) return;
    const int32_t d = depth_code(f.raster, p.depth);
    if (rule == depth_rule::equal ? *s != d : *s > d) return;
    const view_screen_point q = raster_to_screen(f.mapping, p.row, p.column, p.depth);
    // The cross is drawn once the node passes the depth test, whether or not its number then finds
    // room.
    if (cross && f.graphics != nullptr) {
      const float arm = 0.005f * f.token_scale;
      draw_clipped_segment(*f.graphics, q.x - arm, q.y, q.x + arm, q.y);
      draw_clipped_segment(*f.graphics, q.x, q.y - arm, q.x, q.y + arm);
    }
    // The label shows the merged number m, not the node number offered. Repeated offers of a node
    // shared by several elements are not filtered here; the cell reservation decides about them.
    label_view_node(f, m, q, grid);
  }

  // Entries first..last of a table, nodes in words 1..nodes, shown by word
  // `packed`.
  void entries(std::span<const int32_t> table, std::size_t size, int32_t first, int32_t last, int32_t nodes,
               std::size_t packed, depth_rule rule) {
    // The range is cut to the records held and starts at 1 at the lowest. A range whose last lies
    // before its first, as for a class without elements, does nothing.
    last = std::min(last, records_of(table, size));
    for (int32_t i = std::max(first, 1); i <= last; ++i) {
      if (!element_shown(t, word_of(table, size, i, packed))) continue;
      for (int32_t w = 1; w <= nodes; ++w) offer(word_of(table, size, i, static_cast<std::size_t>(w)), rule, false);
    }
  }

  // A point-mass node counts when the first part whose node range holds
  // it is shown.
  void point_masses(std::span<const int32_t> list, bool cross) {
    const int32_t parts = std::min(t.part_count, records_of(t.part_table, part_words));
    for (int32_t i = 1; i <= records_of(list, mass_words); ++i) {
      const int32_t n = word_of(list, mass_words, i, 1);
      if (n <= 0) continue;
      for (int32_t p = 1; p <= parts; ++p) {
        // Words 1 and 2 are the first and last node of the part, both included.
        if (n < word_of(t.part_table, part_words, p, 1) || n > word_of(t.part_table, part_words, p, 2)) continue;
        if (word_of(t.part_table, part_words, p, 11) != 0) offer(n, depth_rule::not_above, cross);
        // The first part that holds the node decides, even when it is hidden. With node 50, a
        // hidden part 1 to 60 and a shown part 40 to 80 after it, the node gets no label.
        break;
      }
    }
  }
};

void pack_white(view_label_frame& f) { platform::draw::pack_pixel(255, 255, 255, f.image_state->line_pixel_values); }

// This goes through the setter with 0 and tests what it returns, so it is more than a query: it
// acts on the graphics state.
bool texts_suppressed(view_label_frame& f) { return f.graphics != nullptr && set_text_suppressed(*f.graphics, 0) != 0; }

// Corners 1-4 of a face as merged numbers (all 0 when one lies outside the
// tables) and the count of distinct ones.
struct face_corners {
  std::array<int32_t, 4> merged{};
  int32_t distinct = 0;
};
face_corners corners_of(const view_model_tables& t, int32_t entry) {
  face_corners out;
  for (std::size_t k = 0; k < 4; ++k) {
    out.merged[k] = merged_of(t, word_of(t.picture_elements, element_words, entry, k + 1));
    // A single missing corner empties the whole result. Its distinct count of 0 then makes
    // face_point reject the face.
    if (out.merged[k] == 0) return {};
  }
  const auto& c = out.merged;
  // Each equal pair of neighbours round the face takes one off. Numbers 7, 8, 9, 9 give 3, and 5,
  // 6, 6, 5 give 2. Equal corners opposite each other are not noticed.
  out.distinct = 4 - (c[0] == c[1]) - (c[1] == c[2]) - (c[2] == c[3]) - (c[3] == c[0]);
  return out;
}

// A depth whose code lies above the drawable ones (or is no number).
bool beyond(const view_raster& v, float depth) { return !(depth < static_cast<float>(v.depth_limit) + 1.0f); }

bool within(const view_raster& v, float row, float column, float depth, int32_t tolerance) {
  const int16_t* s = stored_depth(v, row, column);
  // The lower bound keeps the conversion below defined; beyond has already refused large values
  // and those that are not numbers.
  if (s == nullptr || beyond(v, depth) || !(depth > -1.0e9f)) return false;
  // The difference counts in both directions, so a stored code slightly in front of or behind the
  // point is accepted.
  return std::abs(int64_t{*s} - static_cast<int64_t>(static_cast<int32_t>(depth))) <= tolerance;
}

// The cap lets the result fit 32 bits, with room for the 1 that callers add.
int32_t capped(float v) { return static_cast<int32_t>(std::min(v, 1.0e9f)); }

// The interior point of a shown face, when enough of it is visible.
bool face_point(const view_label_frame& f, const view_model_tables& t, int32_t entry, view_raster_point& out) {
  // Works in three stages: enough corners must agree with the depth buffer, an interior point is
  // then computed from the corners, and that point must agree with the buffer too. out is written
  // only on success.
  const face_corners fc = corners_of(t, entry);
  if (fc.distinct <= 2) return false;
  std::array<view_raster_point, 4> c{};
  for (std::size_t k = 0; k < 4; ++k) c[k] = projected(t, fc.merged[k]);
  float rlo = c[0].row, rhi = c[0].row, clo = c[0].column, chi = c[0].column;
  for (const view_raster_point& p : c) {
    rlo = std::min(rlo, p.row), rhi = std::max(rhi, p.row);
    clo = std::min(clo, p.column), chi = std::max(chi, p.column);
  }
  const float extent = std::max(rhi - rlo, chi - clo);
  // The two sums measure the depth change across the face in its two directions, each over a pair
  // of opposite edges.
  const float slope = std::max(std::fabs(c[1].depth - c[0].depth + c[2].depth - c[3].depth),
                               std::fabs(c[2].depth + c[3].depth - c[0].depth - c[1].depth));
  // The tolerance grows with the depth change per pixel, as truncating to a pixel shifts the depth
  // more on a steep face. A slope of 600 over 40 pixels gives 15 + 1 = 16, and a flat face gets
  // the least value, 5 + 1 = 6.
  int32_t tolerance = std::max(capped(slope / std::max(extent, 1.0f)), 5) + 1;
  int32_t seen = 0;
  for (const view_raster_point& p : c) {
    // One corner beyond the drawable codes rejects the face, however many others are visible.
    if (beyond(f.raster, p.depth)) return false;
    if (within(f.raster, p.row, p.column, p.depth, tolerance)) ++seen;
  }
  // All four places are counted, a repeated corner twice. A quadrilateral thus needs three visible
  // places and a triangle two.
  if (seen < fc.distinct - 1) return false;
  // A triangle goes to the interior point as its three distinct corners,
  // the third repeated as the fourth.
  std::array<view_raster_point, 4> g = c;
  int32_t triangle = 0;
  if (fc.distinct == 3) {
    triangle = 1;
    std::size_t n = 0;
    for (std::size_t k = 0; k < 4 && n < 3; ++k) {
      // Merged numbers 7, 8, 8, 9 skip the second 8, and 7, 8, 9, 7 skip the closing 7. Both leave
      // three corners in their order round the face.
      const bool repeats = n > 0 && fc.merged[k] == fc.merged[k - 1];
      const bool closes = k == 3 && fc.merged[3] == fc.merged[0];
      if (!repeats && !closes) g[n++] = c[k];
    }
    g[3] = g[2];
    // The two edges from corner 0 and their cross product give the plane of the triangle in row,
    // column and depth.
    const float ar = g[1].row - g[0].row, ac = g[1].column - g[0].column, ad = g[1].depth - g[0].depth;
    const float br = g[2].row - g[0].row, bc = g[2].column - g[0].column, bd = g[2].depth - g[0].depth;
    const float nx = ac * bd - ad * bc, ny = ad * br - ar * bd, nz = ar * bc - ac * br;
    // This replaces the corner tolerance by the depth change of the plane over one row plus one
    // column. A plane rising 3 codes per row and 2 per column gives 5, and one of constant depth
    // gives 0, so there the code must match exactly. The lower limit of 1 keeps an edge-on
    // triangle from dividing by zero.
    tolerance = capped((std::fabs(nx) + std::fabs(ny)) / std::max(std::fabs(nz), 1.0f));
  }
  std::array<float, 4> rows{}, columns{}, depths{};
  for (std::size_t k = 0; k < 4; ++k) rows[k] = g[k].row, columns[k] = g[k].column, depths[k] = g[k].depth;
  const face_label p = view_face_point(triangle, rows, columns, depths);
  // A negative izo means no usable point. Otherwise the pixel there must show this face, since
  // something nearer may cover the middle while the corners stay visible.
  if (p.izo < 0 || !within(f.raster, p.xo, p.yo, static_cast<float>(p.izo), tolerance)) return false;
  out = {p.xo, p.yo, static_cast<float>(p.izo)};
  return true;
}

// The midpoint of a shown beam whose two ends are visible.
bool beam_point(const view_label_frame& f, const view_model_tables& t, int32_t entry, view_raster_point& out) {
  const int32_t m1 = merged_of(t, word_of(t.picture_elements, element_words, entry, 1));
  const int32_t m2 = merged_of(t, word_of(t.picture_elements, element_words, entry, 2));
  if (m1 == 0 || m2 == 0) return false;
  const view_raster_point a = projected(t, m1), b = projected(t, m2);
  const float length = std::hypot(b.row - a.row, b.column - a.column);
  // Beams seen nearly end-on are treated as one pixel long, which avoids a division by zero.
  const float l = length > 1.0f ? length : 1.0f;
  // The same rule as for faces, along the beam: a depth change of 300 over 20 pixels allows 15 + 1
  // = 16 codes.
  const int32_t tolerance = std::max(capped(std::fabs(a.depth - b.depth) / l), 5) + 1;
  const bool ends_seen =
      within(f.raster, a.row, a.column, a.depth, tolerance) && within(f.raster, b.row, b.column, b.depth, tolerance);
  if (!ends_seen) return false;
  // Only the ends are tested against the depth buffer; the midpoint is taken without a test of its
  // own.
  out = {0.5f * (a.row + b.row), 0.5f * (a.column + b.column), 0.5f * (a.depth + b.depth)};
  return true;
}

// Centres the number on the raster point, places, stores and draws it.
void label_element(view_label_frame& f, int32_t number, const view_raster_point& p, label_cell_grid& grid,
                   bool suppressed) {
  const std::string text = view_label_number(number);
  const auto n = static_cast<int32_t>(text.size());
  view_screen_point q = raster_to_screen(f.mapping, p.row, p.column, p.depth);
  // The text is placed by its lower left corner, so half its width and height are taken off. Four
  // digits of width 0.01 move it 0.02 to the left.
  q.x -= 0.5f * f.metrics.char_width * static_cast<float>(n);
  q.y -= 0.5f * f.metrics.char_height;
  // Keeps the conversions to cell numbers defined and refuses positions that are not numbers.
  if (!(std::fabs(q.x) < 1.0e6f && std::fabs(q.y) < 1.0e6f)) return;
  const auto col = static_cast<int32_t>(q.x * 511.0f), row = static_cast<int32_t>(q.y * 511.0f);
  // Cells are reserved before anything is stored or drawn, so a number without room leaves no
  // trace in the picture.
  if (reserve_label_cells(col, row, grid, f.metrics.cell_width, f.metrics.cell_height, n) != 0) return;
  if (!store_window_label(*f.graphics, q.x, q.y, text, 0, label_kind::element)) return;
  pack_white(f);
  // The raster position is worked out again because the label has moved away from the point it was
  // centred on.
  const view_raster_point r = screen_to_raster(f.mapping, q.x, q.y, q.depth);
  draw_raster_label(*f.image_state, f.raster, r.row, r.column, text, view_label_direction(f.mapping), suppressed);
}

}  // namespace number_labels_view_detail

namespace nlv = number_labels_view_detail;

void label_view_node(view_label_frame& f, int32_t number, view_screen_point p, label_cell_grid& grid) {
  // The depth test is negated so that a depth that is not a number draws nothing.
  if (f.graphics == nullptr || f.image_state == nullptr || !(p.depth < f.view_depth_limit)) return;
  // The small offset sets the number beside the node instead of on top of it. The limits below
  // apply to the shifted position.
  const float u = p.x + 0.0025f, v = p.y + 0.0025f;
  if (!(u > 0.0f && u < 0.995f && v > 0.0f && v < 0.995f)) return;
  const std::string text = view_label_number(number);
  // The picture range 0 to 1 is divided into 512 cells counted from 0: u = 0.25 gives 129 - 1 =
  // 128. With u below 0.995 the highest cell is 509.
  const auto col = static_cast<int32_t>(u * 512.0f + 1.0f) - 1, row = static_cast<int32_t>(v * 512.0f + 1.0f) - 1;
  if (reserve_label_cells_tight(col, row, grid, f.metrics.cell_width, f.metrics.cell_height,
                                static_cast<int32_t>(text.size())) != 0) {
    return;
  }
  if (!store_window_label(*f.graphics, u, v, text, 0, label_kind::node)) return;
  nlv::pack_white(f);
  const view_raster_point r = screen_to_raster(f.mapping, u, v, p.depth);
  draw_raster_label(*f.image_state, f.raster, r.row, r.column, text, view_label_direction(f.mapping),
                    nlv::texts_suppressed(f));
}

// The grid is not cleared here, so cells already taken by the caller stay taken. Sources run
// earlier have first claim on the free ones.
void view_node_numbers(view_label_frame& f, const view_model_tables& t, label_cell_grid& grid) {
  using rule = nlv::depth_rule;
  if (f.graphics == nullptr || f.image_state == nullptr) return;
  set_pen_colour(*f.graphics, 1);
  nlv::node_offer o{f, t, grid};
  // The element sources in order: the switch, the table, its entries, the
  // node words and the word that says whether the element is shown. The
  // quadratic beams run to the end of the quadratic list.
  const std::span<const int32_t> linear = t.picture_elements, quadratic = t.quadratic_faces;
  // The larger of the two counts is used; entries then cuts it to the records actually held, so a
  // total that is too small does not end the list early.
  const int32_t quadratic_end = std::max(t.quadratic_total, nlv::records_of(quadratic, nlv::quadratic_words));
  struct source {
    int32_t switch_index;
    std::span<const int32_t> table;
    std::size_t words;
    int32_t first, last, nodes;
    std::size_t packed;
    rule test;
  };
  // The classes lie one after another in each table. With last_solid_face 10 and last_shell 14 the
  // shells are entries 11 to 14, and equal limits make a class empty. Beams use not_above, so
  // their nodes count even when the pixel holds something farther away.
  const source sources[] = {
      {0, linear, nlv::element_words, 1, t.last_solid_face, 4, 5, rule::equal},
      {1, linear, nlv::element_words, t.last_solid_face + 1, t.last_shell, 4, 5, rule::equal},
      {2, linear, nlv::element_words, t.last_shell + 1, t.last_beam, 2, 5, rule::not_above},
      {3, quadratic, nlv::quadratic_words, 1, t.last_quadratic_solid, 8, 9, rule::equal},
      {4, quadratic, nlv::quadratic_words, t.last_quadratic_solid + 1, t.last_quadratic_shell, 8, 9, rule::equal},
      {5, quadratic, nlv::quadratic_words, t.last_quadratic_shell + 1, quadratic_end, 3, 9, rule::not_above},
  };
  for (const source& k : sources) {
    if (t.type_display[static_cast<std::size_t>(k.switch_index)] != 0) {
      o.entries(k.table, k.words, k.first, k.last, k.nodes, k.packed, k.test);
    }
  }
  // Interface segments are records of four nodes. They have no display switch and no part or
  // material test, so the depth buffer alone decides.
  const int32_t segments = std::min(t.interface_segment_count, nlv::records_of(t.interface_segments, 4));
  for (int32_t i = 1; i <= segments; ++i) {
    for (std::size_t w = 1; w <= 4; ++w) o.offer(nlv::word_of(t.interface_segments, 4, i, w), rule::not_above, false);
  }
  o.point_masses(t.point_masses[0], false);
  // Only nodes of the second list are marked with a cross.
  o.point_masses(t.point_masses[1], true);
}

void view_element_numbers(view_label_frame& f, const view_model_tables& t, label_cell_grid& grid,
                          int32_t class_code) {
  if (f.graphics == nullptr || f.image_state == nullptr) return;
  // Cells taken by earlier labels are released, so the numbers of this call compete only with each
  // other.
  grid.clear();
  set_pen_colour(*f.graphics, 1);
  // An unknown class code or a class switched off keeps this empty range, and the loop below does
  // not run.
  int32_t first = 0, last = -1;
  if (class_code == 1 && t.type_display[0] != 0) {
    first = 1, last = t.last_solid_face;
  } else if (class_code == 2 && t.type_display[1] != 0) {
    first = t.last_solid_face + 1, last = t.last_shell;
  } else if (class_code == 3 && t.type_display[2] != 0) {
    first = t.last_shell + 1, last = t.last_beam;
  }
  last = std::min(last, nlv::records_of(t.picture_elements, nlv::element_words));
  // Asked once before the loop, so that all labels of the call are drawn with the same setting.
  const bool suppressed = nlv::texts_suppressed(f);
  for (int32_t i = std::max(first, 1); i <= last; ++i) {
    if (!nlv::element_shown(t, nlv::word_of(t.picture_elements, nlv::element_words, i, 5))) continue;
    view_raster_point p;
    // Beams need their own test, as they have two nodes and would fail the corner count in
    // face_point.
    if (!(class_code == 3 ? nlv::beam_point(f, t, i, p) : nlv::face_point(f, t, i, p))) continue;
    // The text is the number in word 6 of the record, not the index i of the entry.
    nlv::label_element(f, nlv::word_of(t.picture_elements, nlv::element_words, i, 6), p, grid, suppressed);
  }
}

}  // namespace hf::graphics
