// Element and face numbers over the rendered model: an item is numbered when
// enough of its nodes are seen and, for linear faces, when the buffer at its
// label point lies within a tolerance of the face's own depth.
#include "graphics/attributes/element_number_pictures.h"

#include <algorithm>
#include <cmath>

#include "graphics/display/display_item_call.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace {

constexpr int32_t radiation_face_kind = -6;

// Places number t centred on (xc, yc); stored as a pickable element label
// when store is set, drawn only when the grid (and the store) accept it.
void place_number(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                  int32_t t, float xc, float yc, bool store) {
  const label_cells_size size = label_size_of(f);
  const int32_t n = integer_text_width(t);
  // Centres the text by its full width and height: a three-digit number with character width 0.01
  // starts 0.015 left of xc.
  const float x0 = xc - 0.5f * f.char_width * static_cast<float>(n), y0 = yc - 0.5f * f.char_height;
  // The order matters: cells are reserved first, then the label is stored, then it is drawn. A
  // number that finds no room is never stored, so nothing can be picked that is not on the screen.
  if (reserve_label_cells(label_cell_column(x0), label_cell_row(y0), grid, size.scale, size.hcells, n) != 0) return;
  const std::string text = number_text(t);
  if (text.empty()) return;
  if (store && !pen.store_label(x0, y0, text, 0, label_kind::element)) return;
  pen.text(x0, y0, text, 0);
}

// Clears the grid so that cells taken by an earlier picture do not block this one. Colour 1 set
// here also serves the numbers that follow, as place_number sets none.
void begin_numbers(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                   std::string_view caption) {
  pen.colour(1);
  grid.clear();
  draw_picture_caption(f, pen, caption);
}

std::span<const int32_t> record_of(std::span<const int32_t> table, int32_t words, int32_t r) {
  const auto at = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(words);
  // A record that does not fit whole gives an empty span, which the callers take as the end of the
  // table. With 12 words and 6 a record, r = 2 ends exactly at 12 and is returned; r = 3 is empty.
  if (r < 1 || at + static_cast<std::size_t>(words) > table.size()) return {};
  return table.subspan(at, static_cast<std::size_t>(words));
}

float picture_x(const number_label_frame& f, int32_t k) { return f.t.u[static_cast<std::size_t>(k - 1)]; }
float picture_y(const number_label_frame& f, int32_t k) { return f.t.v[static_cast<std::size_t>(k - 1)]; }

// Numbers a three- or four-cornered face if enough corners are seen and the depth buffer at its
// label point agrees with the face's own depth there.
void number_linear_face(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                        std::span<const int32_t> rec) {
  std::array<int32_t, 4> k{};
  for (std::size_t j = 0; j < 4; ++j) {
    k[j] = merged_node_of(f.t, rec[j]);
    if (k[j] == 0) return;
  }
  int32_t c = 4;
  // Each pair of equal neighbours, the last and first included, takes one corner off. Nodes 7 8 9
  // 9 leave c = 3, a triangle; 7 7 9 9 leave 2, which has no area and is dropped.
  for (std::size_t j = 0; j < 4; ++j)
    if (k[j] == k[(j + 1) % 4]) --c;
  if (c <= 2) return;
  std::array<float, 4> px{}, py{}, d{};
  int32_t seen = 0;
  for (std::size_t j = 0; j < 4; ++j) {
    const raster_node r = raster_node_of(f, k[j]);
    px[j] = r.px, py[j] = r.py, d[j] = r.real_depth;
    if (r.depth < 0) return;  // at or behind the eye
    // The test is for equality, not just for being uncovered: the corner's own depth must be the
    // value held in the buffer.
    if (r.inside && r.buffer == r.depth) ++seen;
  }
  // One corner may be missing: three of four are enough for a quadrilateral. The loop runs over
  // all four entries, so the repeated corner of a triangle is counted at each place it occurs.
  if (seen < c - 1) return;
  int32_t mode = c == 3 ? 1 : 0;
  const face_label p = face_label_point(mode, px, py, d, f.eye_depth_limit);
  if (p.izo == -1) return;
  int32_t tolerance = 0;
  if (mode == 1) {
    // The cross product of two edges gives the plane's normal, and (|nx| + |ny|) / nz is the depth
    // change over one pixel step in x and one in y. A normal of (30, 10, 20) allows 2. The divisor
    // is kept at 1 or more, so a face seen edge-on does not divide by zero.
    const float ax = px[1] - px[0], ay = py[1] - py[0], az = d[1] - d[0];
    const float bx = px[2] - px[0], by = py[2] - py[0], bz = d[2] - d[0];
    const float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const float nzp = nz > 1.0f ? nz : 1.0f;
    // The cap at 2.0e9 keeps the value within the range of int32_t; converting a larger float
    // would be undefined.
    tolerance = static_cast<int32_t>(std::min((std::fabs(nx) + std::fabs(ny)) / nzp, 2.0e9f));
  } else {
    const auto [xmin, xmax] = std::minmax_element(px.begin(), px.end());
    const auto [ymin, ymax] = std::minmax_element(py.begin(), py.end());
    // For four corners the slope is estimated from the larger depth change between opposite edges,
    // divided by the shorter side of the pixel bounding box. A change of 80 over 10 pixels gives
    // 8, hence a tolerance of 9; a flat face gets the minimum, 5 + 1 = 6.
    float span = std::min(*xmax - *xmin, *ymax - *ymin);
    if (!(span > 1.0f)) span = 1.0f;
    const float g = std::max(std::fabs(d[1] - d[0] + d[2] - d[3]), std::fabs(-d[0] - d[1] + d[2] + d[3]));
    tolerance = std::max(static_cast<int32_t>(std::min(g / span, 2.0e9f)), 5) + 1;
  }
  // The difference is taken in 64 bits so that two values far apart cannot overflow before the
  // absolute value.
  if (std::abs(int64_t{buffer_at(f, p.ixo, p.iyo)} - p.izo) > tolerance) return;
  float xc = 0, yc = 0;
  // The number goes to the mean of the four entries in the picture, not to the label point just
  // tested. In a triangle the repeated node weighs double, which draws the number towards it.
  for (const int32_t kj : k) xc += picture_x(f, kj), yc += picture_y(f, kj);
  place_number(f, pen, grid, rec[5], xc / 4.0f, yc / 4.0f, true);
}

// A line has no face to test, so both ends must lie inside the raster and not be covered; one
// hidden end leaves the element without a number.
void number_line(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                 std::span<const int32_t> rec) {
  std::array<int32_t, 2> k{merged_node_of(f.t, rec[0]), merged_node_of(f.t, rec[1])};
  for (const int32_t kj : k) {
    if (kj == 0) return;
    const raster_node r = raster_node_of(f, kj);
    if (!r.inside || r.buffer > r.depth) return;
  }
  place_number(f, pen, grid, rec[5], 0.5f * (picture_x(f, k[0]) + picture_x(f, k[1])),
               0.5f * (picture_y(f, k[0]) + picture_y(f, k[1])), true);
}

}  // namespace

void display_element_numbers(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                             int32_t kind) {
  static constexpr std::array<std::string_view, 3> captions{"Hexforge display 3D elements",
                                                            "Hexforge display 2D elements",
                                                            "Hexforge display 1D elements"};
  if (kind < 1 || kind > 3) return;
  const mesh_line_tables& t = f.t;
  // Switches 3dl, 2dl, 1dl and the record runs of the kinds.
  const std::array<bool, 3> on{t.kinds[2], t.kinds[1], t.kinds[0]};
  // The face table holds the kinds one after another, and n3d, n2d and n1d are running ends, not
  // counts: 10, 14 and 20 give records 1 to 10, 11 to 14 and 15 to 20.
  const std::array<int32_t, 3> first{1, t.n3d + 1, t.n2d + 1}, last{t.n3d, t.n2d, t.n1d};
  const auto kk = static_cast<std::size_t>(kind - 1);
  if (!on[kk]) return;
  begin_numbers(f, pen, grid, captions[kk]);
  for (int32_t r = std::max(first[kk], 1); r <= last[kk]; ++r) {
    const std::span<const int32_t> rec = record_of(t.faces, 6, r);
    // The ends come from separate counters, so the loop also stops where the table itself runs
    // out.
    if (rec.empty()) break;
    if (!record_shown(t, rec[4])) continue;
    if (kind == 3) {
      number_line(f, pen, grid, rec);
    } else {
      number_linear_face(f, pen, grid, rec);
    }
  }
}

void display_quadratic_element_numbers(const number_label_frame& f, const attribute_picture_pen& pen,
                                       label_cell_grid& grid, int32_t kind) {
  static constexpr std::array<std::string_view, 2> captions{"Hexforge display 2nd order 3D elements",
                                                            "Hexforge display 2nd order 2D elements"};
  if (kind < 1 || kind > 2) return;
  const mesh_line_tables& t = f.t;
  const auto kk = static_cast<std::size_t>(kind - 1);
  if (!(kind == 1 ? t.kinds[5] : t.kinds[4])) return;
  begin_numbers(f, pen, grid, captions[kk]);
  // Second-order faces have their own table with ten words a record: eight nodes, the word that
  // decides whether the record is shown, and the number to print.
  const int32_t first = kind == 1 ? 1 : t.quadratic_3d + 1, last = kind == 1 ? t.quadratic_3d : t.quadratic_2d;
  for (int32_t r = std::max(first, 1); r <= last; ++r) {
    const std::span<const int32_t> rec = record_of(t.quadratic_faces, 10, r);
    if (rec.empty()) break;
    if (!record_shown(t, rec[8])) continue;
    std::array<int32_t, 8> k{};
    int32_t seen = 0;
    bool skipped = false;
    for (std::size_t j = 0; j < 8 && !skipped; ++j) {
      k[j] = merged_node_of(t, rec[j]);
      const raster_node n = raster_node_of(f, k[j]);
      skipped = k[j] == 0 || !n.inside;
      if (!skipped && n.buffer == n.depth) ++seen;
    }
    // All eight nodes must be mapped and inside the raster, and six of them must hold the buffer's
    // depth, so up to two may be covered.
    if (skipped || seen < 6) continue;
    float xc = 0, yc = 0;
    for (std::size_t j = 0; j < 8; ++j) {
      // These are the eight-node shape functions at the face centre, with corners at even and
      // midside nodes at odd positions. The weights add up to 4 x 0.5 - 4 x 0.25 = 1, so the label
      // follows a curved face. Corners at x 0, 2, 2, 0 with midsides at 1, 2, 1, 0 give 2 - 1 = 1.
      const float weight = j % 2 == 1 ? 0.5f : -0.25f;
      xc += weight * picture_x(f, k[j]);
      yc += weight * picture_y(f, k[j]);
    }
    place_number(f, pen, grid, rec[9], xc, yc, true);
  }
}

void display_radiation_surface_numbers(const number_label_frame& f, const attribute_picture_pen& pen,
                                       label_cell_grid& grid, std::span<const std::array<int32_t, 4>> faces) {
  begin_numbers(f, pen, grid, "Hexforge display radiation enclosure surface numbers");
  int32_t ordinal = 0;
  for (const std::array<int32_t, 4>& face : faces) {
    // Counted before the visibility test, so a face keeps its number from every viewpoint, whether
    // or not its neighbours are seen.
    ++ordinal;
    std::array<int32_t, 4> k{};
    bool seen = true;
    for (std::size_t j = 0; j < 4 && seen; ++j) {
      k[j] = merged_node_of(f.t, face[j]);
      const raster_node n = raster_node_of(f, k[j]);
      // Stricter than for elements: all four corners must be mapped, inside the raster and equal
      // to the buffer.
      seen = k[j] != 0 && n.inside && n.buffer == n.depth;
    }
    if (!seen) continue;
    float xc = 0, yc = 0;
    for (const int32_t kj : k) xc += picture_x(f, kj), yc += picture_y(f, kj);
    // The number is an ordinal in the face list, not an element number, so it is not stored as a
    // pickable element label.
    place_number(f, pen, grid, ordinal, xc / 4.0f, yc / 4.0f, false);
  }
}

// Collects faces in file order, and that order fixes the printed ordinals. Reading starts with a
// rewind and ends at the first failed read or unexpected position, keeping the faces found so far.
std::vector<std::array<int32_t, 4>> radiation_faces_of(run::run_context& rc) {
  std::vector<std::array<int32_t, 4>> faces;
  auto& file = rc.scratch.shells;
  file.rewind();
  run::shell_record rec{};
  for (int32_t n = 1; n <= file.size(); ++n) {
    if (file.read_next(rec) != 0 || file.position() != n) break;
    // Word 5 of the shell record tells the radiation faces from the other shells; the first four
    // words are their nodes.
    if (rec[4] == radiation_face_kind) faces.push_back({rec[0], rec[1], rec[2], rec[3]});
  }
  return faces;
}

// The kind comes from call.told: 1 for 3D, 2 for 2D and 3 for 1D elements; other values draw
// nothing.
void display_element_numbers(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  const number_label_frame f = number_frame_of(g, *call.model, &call);
  label_cell_grid grid;
  display_element_numbers(f, attribute_pen(g), grid, call.told);
}

// Here call.told may only be 1 (3D) or 2 (2D), as there is no second-order line picture.
void display_quadratic_element_numbers(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  const number_label_frame f = number_frame_of(g, *call.model, &call);
  label_cell_grid grid;
  display_quadratic_element_numbers(f, attribute_pen(g), grid, call.told);
}

void display_radiation_surface_numbers(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  const number_label_frame f = number_frame_of(g, *call.model, &call);
  // The faces are read from the scratch file anew on each call, which moves the read position of
  // the shell file.
  const std::vector<std::array<int32_t, 4>> faces = radiation_faces_of(call.model->rc);
  label_cell_grid grid;
  display_radiation_surface_numbers(f, attribute_pen(g), grid, faces);
}

}  // namespace hf::graphics
