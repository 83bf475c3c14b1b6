// Node numbers over the rendered model: each list's nodes are tested against
// the depth buffer (equal for faces, not covered for lines and point
// masses), and the cell grid keeps a shared node from being written twice.
#include "graphics/attributes/node_number_pictures.h"

#include <algorithm>

#include "graphics/display/display_item_call.h"

namespace hf::graphics {
namespace {

enum class node_test { equal, not_covered };

// Labels merged node k of node n when it passes the test.
void label_when_seen(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                     const label_cells_size& size, int32_t n, node_test test, bool cross = false) {
  const int32_t k = merged_node_of(f.t, n);
  if (k == 0) return;
  const raster_node r = raster_node_of(f, k);
  if (!r.inside) return;
  const bool seen = test == node_test::equal ? r.buffer == r.depth : r.buffer <= r.depth;
  if (!seen) return;
  const auto i = static_cast<std::size_t>(k - 1);
  const float x = f.t.u[i], y = f.t.v[i];
  if (cross) {
    const float s = 0.005f * f.token_scale;
    pen.segments.clipped(x - s, y, x + s, y);
    pen.segments.clipped(x, y - s, x, y + s);
  }
  label_node_number(pen, k, x, y, f.t.w[i], grid, size);
}

// The nodes of face-table records first..last (words words_a_record a
// record, the packed word at packed_word), nodes_tested of them each.
void label_record_nodes(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                        const label_cells_size& size, std::span<const int32_t> table, int32_t words_a_record,
                        int32_t packed_word, int32_t first, int32_t last, int32_t nodes_tested, node_test test) {
  const auto held = static_cast<int32_t>(table.size() / static_cast<std::size_t>(words_a_record));
  for (int32_t r = std::max(first, 1); r <= std::min(last, held); ++r) {
    const std::span<const int32_t> rec = table.subspan(static_cast<std::size_t>((r - 1) * words_a_record),
                                                       static_cast<std::size_t>(words_a_record));
    if (!record_shown(f.t, rec[static_cast<std::size_t>(packed_word - 1)])) continue;
    for (int32_t j = 0; j < nodes_tested; ++j) label_when_seen(f, pen, grid, size, rec[static_cast<std::size_t>(j)], test);
  }
}

// The point masses whose node lies in a shown part's node range.
void label_point_mass_nodes(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                            const label_cells_size& size, std::span<const int32_t> records, bool cross) {
  constexpr std::size_t words = 8;
  for (std::size_t at = 0; at + words <= records.size(); at += words) {
    const int32_t n = records[at];
    if (n <= 0) continue;
    int32_t part = 0;
    for (int32_t p = 1; p <= f.part_count && part == 0; ++p) {
      const auto base = static_cast<std::size_t>(p - 1) * run::part_range_words;
      if (f.t.part_ranges[base] <= n && n <= f.t.part_ranges[base + 1]) part = p;
    }
    if (part == 0 || !part_shown(f.t, part)) continue;
    label_when_seen(f, pen, grid, size, n, node_test::not_covered, cross);
  }
}

}  // namespace

void label_node_number(const attribute_picture_pen& pen, int32_t k, float x, float y, float z, label_cell_grid& grid,
                       const label_cells_size& size) {
  if (!(z < 1.5f)) return;
  const float x0 = x + 0.0025f, y0 = y + 0.0025f;
  if (!(x0 > 0.0f && x0 < 0.995f && y0 > 0.0f && y0 < 0.995f)) return;
  const std::string text = number_text(k);
  if (text.empty()) return;
  const auto n = static_cast<int32_t>(text.size());
  if (reserve_label_cells(label_cell_column(x0), label_cell_row(y0), grid, size.scale, size.hcells, n) != 0) return;
  if (!pen.store_label(x0, y0, text, 1, label_kind::node)) return;
  pen.text(x0, y0, text, 1);
}

void display_node_numbers(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid) {
  const label_cells_size size = label_size_of(f);
  pen.colour(1);
  grid.clear();
  draw_picture_caption(f, pen, "Hexforge display of node numbers");
  const mesh_line_tables& t = f.t;
  if (t.kinds[2]) label_record_nodes(f, pen, grid, size, t.faces, 6, 5, 1, t.n3d, 4, node_test::equal);
  if (t.kinds[1]) label_record_nodes(f, pen, grid, size, t.faces, 6, 5, t.n3d + 1, t.n2d, 4, node_test::equal);
  if (t.kinds[0]) label_record_nodes(f, pen, grid, size, t.faces, 6, 5, t.n2d + 1, t.n1d, 2, node_test::not_covered);
  if (t.kinds[5])
    label_record_nodes(f, pen, grid, size, t.quadratic_faces, 10, 9, 1, t.quadratic_3d, 8, node_test::equal);
  if (t.kinds[4])
    label_record_nodes(f, pen, grid, size, t.quadratic_faces, 10, 9, t.quadratic_3d + 1, t.quadratic_2d, 8,
                       node_test::equal);
  // The merged model keeps no second-order lines (their run is empty).
  label_point_mass_nodes(f, pen, grid, size, f.point_masses, false);
  label_point_mass_nodes(f, pen, grid, size, f.numbered_point_masses, true);
}

void display_node_numbers(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  const number_label_frame f = number_frame_of(g, *call.model, &call);
  label_cell_grid grid;
  display_node_numbers(f, attribute_pen(g), grid);
}

}  // namespace hf::graphics
