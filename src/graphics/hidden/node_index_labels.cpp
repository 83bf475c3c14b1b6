// Node index labels: the depth test at the node's own pixel, the label text
// made of four coloured pieces, and the search for a free place two, four,
// six or eight rows above or below the node.
#include "graphics/hidden/node_index_labels.h"

#include <array>
#include <algorithm>

#include "graphics/raster/depth_segment.h"

namespace hf::graphics {
namespace node_index_labels_detail {

constexpr int32_t label_record_words = 5;
constexpr int32_t part_display_words = 31;
constexpr int32_t number_field = 8;
// Row offsets tried in turn for a label's place.
constexpr std::array<int32_t, 9> place_offsets{0, -2, 2, -4, 4, -6, 6, -8, 8};

// A number as an eight-character field with its leading blanks removed;
// one that does not fit the field shows as eight asterisks.
std::string field_text(int32_t n) {
  std::string t = std::to_string(n);
  if (static_cast<int32_t>(t.size()) > number_field) t.assign(number_field, '*');
  return t;
}

bool part_shown(std::span<const int32_t> table, int32_t part) {
  const int64_t at = int64_t{part - 1} * part_display_words + 10;
  return part >= 1 && at < static_cast<int64_t>(table.size()) && table[static_cast<std::size_t>(at)] != 0;
}

}  // namespace node_index_labels_detail

index_label_texts compose_index_label(bool with_part, int32_t part, int32_t i, int32_t j, int32_t k) {
  using node_index_labels_detail::field_text;
  std::array<std::string, 4> pieces{with_part ? field_text(part) : std::string(), field_text(i), field_text(j),
                                    field_text(k)};
  std::size_t total = 0;
  for (std::size_t n = with_part ? 0 : 1; n < 4; ++n) total += pieces[n].size() + (total > 0 ? 1 : 0);
  std::array<std::string, 4> texts;
  for (auto& t : texts) t.assign(total, ' ');
  std::size_t at = 0;
  for (std::size_t n = with_part ? 0 : 1; n < 4; ++n) {
    if (at > 0) ++at;
    texts[n].replace(at, pieces[n].size(), pieces[n]);
    at += pieces[n].size();
  }
  return {texts[0], texts[1], texts[2], texts[3], static_cast<int32_t>(total)};
}

void draw_node_index_labels(const index_label_nodes& nodes, const display_raster& d, label_cell_grid& grid,
                            bool with_part, const index_label_pen& pen) {
  using namespace node_index_labels_detail;
  const auto& rec = nodes.part_node_records;
  if (rec.empty() || d.width <= 0 || d.height <= 0) return;
  float cw_fraction = 0, ch_fraction = 0;
  if (pen.character_size) pen.character_size(cw_fraction, ch_fraction);
  const float cw = cw_fraction * static_cast<float>(label_grid_cells);
  const int32_t ch = truncate_code(ch_fraction * static_cast<float>(label_grid_cells)) + 1;
  const float wf = static_cast<float>(d.width), hf = static_cast<float>(d.height);
  // A record list longer than its slot stops at the slot's end.
  const int64_t records = std::min<int64_t>(rec[0], (static_cast<int64_t>(rec.size()) - 1) / label_record_words);
  // The depth buffer as unsigned codes for the place test (a negative code is never stored).
  const std::span<const uint16_t> codes(reinterpret_cast<const uint16_t*>(d.depth.data()), d.depth.size());
  for (int64_t n = 1; n <= records; ++n) {
    const auto w = [&](int32_t word) { return rec[static_cast<std::size_t>(label_record_words * n - 4 + word)]; };
    const int32_t part = w(0), node = w(4);
    if (!part_shown(nodes.part_display, part)) continue;
    if (node < 1 || static_cast<std::size_t>(node) > nodes.node_point_index.size()) continue;
    const int32_t entry = nodes.node_point_index[static_cast<std::size_t>(node - 1)];
    if (entry < 1 || static_cast<std::size_t>(entry) > nodes.node_x.size() ||
        static_cast<std::size_t>(entry) > nodes.node_y.size() || static_cast<std::size_t>(entry) > nodes.node_depth.size())
      continue;
    const auto e = static_cast<std::size_t>(entry - 1);
    const int32_t column = truncate_code(wf * nodes.node_x[e] + 1.0f) - 1;
    if (column < 0 || column >= label_grid_cells || column >= d.width) continue;
    const int32_t row = truncate_code(hf * (1.0f - nodes.node_y[e]) + 1.0f) - 1;
    if (row < 0 || row >= label_grid_cells || row >= d.height) continue;
    const int32_t depth = truncate_code((nodes.node_depth[e] - nodes.depth_offset) * nodes.depth_scale + 1.0f) - 1;
    if (depth < 0 || depth > nodes.depth_limit || depth != stored_owner(d, column, row)) continue;
    const index_label_texts t = compose_index_label(with_part, part, w(1), w(2), w(3));
    int32_t placed = -1;
    for (const int32_t off : place_offsets) {
      if (reserve_label_cells_at(codes, d.width, d.height, column, row + off, grid, cw, ch, t.length,
                                 nodes.depth_limit) == 0) {
        placed = row + off;
        break;
      }
    }
    if (placed < 0 || !pen.text) continue;
    const float y = 1.0f - static_cast<float>(placed) / hf;
    const std::array<std::pair<int32_t, const std::string*>, 4> pieces{
        {{1, &t.part}, {3, &t.i}, {7, &t.j}, {2, &t.k}}};
    for (const auto& [colour, text] : pieces) {
      if (pen.colour) pen.colour(colour);
      pen.text(nodes.node_x[e], y, std::string_view(*text).substr(0, static_cast<std::size_t>(t.length)));
    }
  }
}

}  // namespace hf::graphics
