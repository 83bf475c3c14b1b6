// Screen extents of the shown mesh records, picture items, point lists and
// surface grids.
#include "graphics/view/screen_extents.h"

#include "merge/face_tables/face_tables.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics {
namespace {

// The projected point of a node through the node map.
void take_extent_node(const mesh_line_tables& t, int32_t node, screen_box& box) {
  // Node numbers start at 1, and one outside the map adds nothing. The mapped number is checked
  // again by p.take against the projected arrays.
  if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) return;
  const projected_list p{t.u, t.v, t.w};
  p.take(t.node_map[static_cast<std::size_t>(node - 1)], box);
}

void take_extent_exploded(const mesh_line_tables& t, const exploded_tables& e, int32_t node, const std::array<float, 3>& d,
                   screen_box& box) {
  // The moved node has its own projection, so u, v and w of the tables are not read here; box.take
  // still drops it at far_depth or beyond.
  const exploded_point p = move_and_project(t, e, node, d);
  if (p.exists) box.take(p.u, p.v, p.depth);
}

// Record i (from 1) of the linear table: its node count (4 for solids and
// shells, 2 for beams), 0 when its kind is not shown.
int extent_linear_nodes(const mesh_line_tables& t, int32_t i) {
  // The counts are running ends, not sizes per kind, so the tests must go in this order. With n3d
  // 10, n2d 15 and n1d 18, record 12 is a shell and record 17 a beam.
  if (i <= t.n3d) return t.kinds[2] ? 4 : 0;
  if (i <= t.n2d) return t.kinds[1] ? 4 : 0;
  return t.kinds[0] ? 2 : 0;
}

// Records up to quadratic_3d follow kinds[5] and the later ones kinds[4]; a result of 0 hides the
// record.
int extent_quadratic_shown(const mesh_line_tables& t, int32_t i) { return i <= t.quadratic_3d ? t.kinds[5] : t.kinds[4]; }

}  // namespace

void screen_extent_of_faces(const mesh_line_tables& t, screen_box& box) {
  // Only whole records of six words count, which keeps each subspan inside the table: n1d 5 with
  // 26 words gives 4 records.
  const int32_t records = std::min<int64_t>(t.n1d, static_cast<int64_t>(t.faces.size() / 6));
  for (int32_t i = 1; i <= records; ++i) {
    const int nodes = extent_linear_nodes(t, i);
    const std::span<const int32_t> f = t.faces.subspan(static_cast<std::size_t>(6 * (i - 1)), 6);
    // Word 4 is the key for shown_code; false asks for the looser rule, under which material and
    // part need only differ from 0.
    if (nodes == 0 || shown_code(t, f[4], false) != 1) continue;
    for (int c = 0; c < nodes; ++c) take_extent_node(t, f[static_cast<std::size_t>(c)], box);
  }
}

void screen_extent_of_faces_exploded(const mesh_line_tables& t, const exploded_tables& e, screen_box& box) {
  const int32_t records = std::min<int64_t>(t.n1d, static_cast<int64_t>(t.faces.size() / 6));
  for (int32_t i = 1; i <= records; ++i) {
    const int nodes = extent_linear_nodes(t, i);
    const std::span<const int32_t> f = t.faces.subspan(static_cast<std::size_t>(6 * (i - 1)), 6);
    if (nodes == 0 || shown_code(t, f[4], true) != 1) continue;
    // One offset serves all nodes of the record, so the face moves as a whole. A node shared by
    // two records may therefore widen the box at two places.
    const std::array<float, 3> d = record_offset(e, f[4]);
    for (int c = 0; c < nodes; ++c) take_extent_exploded(t, e, f[static_cast<std::size_t>(c)], d, box);
  }
}

void screen_extent_of_quadratic_faces(const mesh_line_tables& t, screen_box& box) {
  // Quadratic records are ten words long: eight nodes, then the key for shown_code in word 8.
  const int32_t records = std::min<int64_t>(t.quadratic_2d, static_cast<int64_t>(t.quadratic_faces.size() / 10));
  for (int32_t i = 1; i <= records; ++i) {
    const std::span<const int32_t> f = t.quadratic_faces.subspan(static_cast<std::size_t>(10 * (i - 1)), 10);
    if (!extent_quadratic_shown(t, i) || shown_code(t, f[8], false) != 1) continue;
    for (std::size_t c = 0; c < 8; ++c) take_extent_node(t, f[c], box);
  }
}

void screen_extent_of_quadratic_faces_exploded(const mesh_line_tables& t, const exploded_tables& e, screen_box& box) {
  const int32_t records = std::min<int64_t>(t.quadratic_2d, static_cast<int64_t>(t.quadratic_faces.size() / 10));
  for (int32_t i = 1; i <= records; ++i) {
    const std::span<const int32_t> f = t.quadratic_faces.subspan(static_cast<std::size_t>(10 * (i - 1)), 10);
    // The flag true demands material and part of exactly 1, as for the linear exploded records.
    if (!extent_quadratic_shown(t, i) || shown_code(t, f[8], false) != 1) continue;
    const std::array<float, 3> d = record_offset(e, f[8]);
    for (std::size_t c = 0; c < 8; ++c) take_extent_exploded(t, e, f[c], d, box);
  }
}

void screen_extent_of_picture_items(const mesh_line_tables& t, std::span<const int32_t> items, int32_t count,
                                    screen_box& box) {
  const int64_t records = std::min<int64_t>(count, static_cast<int64_t>(items.size() / 4));
  for (int64_t i = 0; i < records; ++i) {
    // Each node is judged alone, so a 0 among the four is skipped while the others still count.
    for (std::size_t c = 0; c < 4; ++c) take_extent_node(t, items[static_cast<std::size_t>(4 * i) + c], box);
  }
}

void screen_extent_of_points(const projected_list& p, int64_t n, screen_box& box) {
  // An n beyond the arrays is harmless, because p.take ignores the numbers past their end.
  for (int64_t k = 1; k <= n; ++k) p.take(k, box);
}

void screen_extent_of_grid(const projected_list& p, int32_t ni, int32_t nj, std::span<const int32_t> mask,
                           std::span<const int32_t> triangles, int32_t triangle_count, screen_box& box) {
  for (int32_t j = 0; j + 1 < nj; ++j) {
    for (int32_t i = 0; i + 1 < ni; ++i) {
      // Mask bits run fastest in j but points run fastest in i. With ni 4 and nj 3, cell i = 1, j
      // = 1 has bit 1 * 2 + 1 = 3 and at = 5, hence points 6, 7, 11 and 10.
      const int64_t bit = int64_t{i} * (nj - 1) + j;
      // A cell whose bit lies past the end of the mask counts as not set.
      if (bit / 32 >= static_cast<int64_t>(mask.size()) || run::get_packed_bit(mask, bit) != 1) continue;
      const int64_t at = int64_t{j} * ni + i;
      p.take(at + 1, box);
      p.take(at + 2, box);
      p.take(at + ni + 2, box);
      p.take(at + ni + 1, box);
    }
  }
  // Triangle point numbers start again at 1 after the grid: on a 4 x 3 grid number 1 is entry 13.
  const int64_t grid = int64_t{ni} * nj;
  const int64_t records = std::min<int64_t>(triangle_count, static_cast<int64_t>(triangles.size() / 9));
  for (int64_t k = 0; k < records; ++k) {
    for (std::size_t c = 0; c < 3; ++c) p.take(grid + triangles[static_cast<std::size_t>(9 * k) + c], box);
  }
}

void screen_extent_of_grid_window(const projected_list& p, int32_t ni, int32_t nj, std::array<int32_t, 4> w,
                                  screen_box& box) {
  const auto [i1, j1, i2, j2] = w;
  // The size test also keeps nj = 0 away from the remainder below.
  if (!(i1 < i2 && j1 < j2) || ni < 1 || nj < 1) return;
  for (int32_t j = j1; j <= j2; ++j) {
    // The second remainder brings rows below 1 into range too: with nj 5, row 6 becomes 1 and row
    // 0 becomes 5.
    const int64_t r = ((int64_t{j} - 1) % nj + nj) % nj + 1;
    for (int32_t i = i1; i <= i2; ++i) {
      // Columns do not wrap; those outside 1 to ni are passed over.
      if (i >= 1 && i <= ni) p.take((r - 1) * ni + i, box);
    }
  }
}

}  // namespace hf::graphics
