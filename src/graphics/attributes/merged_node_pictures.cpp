// Merged-node markers: which nodes of the chosen parts were merged into an
// earlier node (or took a later node of a part), one marker a merge at the
// merged position.
#include "graphics/attributes/merged_node_pictures.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "graphics/attributes/draw_item_pictures.h"
#include "graphics/display/display_item_call.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace {

struct node_range {
  int32_t first = 1, last = 0;  // empty when first > last
};

// Nodes of part p (words 1 and 2 of its record); empty outside the table.
node_range part_nodes(const mesh_line_tables& t, int32_t p) {
  const int64_t at = int64_t{p - 1} * run::part_range_words;
  if (p < 1 || at + 2 > static_cast<int64_t>(t.part_ranges.size())) return {};
  return {t.part_ranges[static_cast<std::size_t>(at)], t.part_ranges[static_cast<std::size_t>(at) + 1]};
}

struct merged_marking {
  const number_label_frame& f;
  const attribute_picture_pen& pen;
  const std::vector<int32_t>& first_node;
  int32_t mode;
  int32_t width, height;

  void mark(int32_t g) const {
    if (static_cast<std::size_t>(g) > std::min(f.t.u.size(), f.t.v.size())) return;
    const float x = f.t.u[static_cast<std::size_t>(g - 1)], y = f.t.v[static_cast<std::size_t>(g - 1)];
    if (mode == 0) {
      pen.hexagon(x, y, f.token_scale);
      return;
    }
    const int32_t column = static_cast<int32_t>(static_cast<float>(width) * x + 1.0f) - 1;
    const int32_t row = static_cast<int32_t>((1.0f - y) * static_cast<float>(height) + 1.0f) - 1;
    if (column >= 0 && column < width && row >= 0 && row < height) pen.octagon(x, y, f.token_scale);
  }

  // Nodes scan.first..scan.last merged into a group whose first node lies
  // in partners; m counts the groups the nodes before the scan opened.
  void pass(node_range scan, node_range partners) const {
    const std::span<const int32_t> map = f.t.node_map;
    const auto n = static_cast<int32_t>(map.size());
    const int32_t s = std::max(scan.first, 1), e = std::min(scan.last, n);
    int32_t m = 0;
    for (int32_t i = 1; i < s && i <= n; ++i)
      if (map[static_cast<std::size_t>(i - 1)] > m) ++m;
    for (int32_t i = s; i <= e; ++i) {
      const int32_t g = map[static_cast<std::size_t>(i - 1)];
      if (g > m) {
        ++m;
        continue;
      }
      if (g < 1 || static_cast<std::size_t>(g) > first_node.size()) continue;
      const int32_t j = first_node[static_cast<std::size_t>(g - 1)];
      if (j >= partners.first && j <= partners.last) mark(g);
    }
  }
};

}  // namespace

void display_merged_nodes(const number_label_frame& f, const attribute_picture_pen& pen, int32_t& p1, int32_t& p2,
                          int32_t mode, int32_t raster_width, int32_t raster_height) {
  if (p1 == 0 || (p2 > 0 && p1 > p2)) std::swap(p1, p2);
  const auto n = static_cast<int32_t>(f.t.node_map.size());
  node_range scan{1, n}, partners{1, n};
  const node_range part1 = part_nodes(f.t, p1);
  if (p1 != 0 && p2 == 0) {
    scan = part1;
    partners = {1, part1.last};
  } else if (p1 != 0) {
    scan = part_nodes(f.t, p2);
    partners = part1;
  }
  if (mode == 2 && f.captions) {
    std::array<char, 64> caption{};
    std::snprintf(caption.data(), caption.size(), "Hexforge display merged nodes parts %3d and %3d", p1, p2);
    draw_picture_caption(f, pen, caption.data());
  }
  pen.colour(f.marker_colour);
  // The first node of every merged number, once, in place of an upward
  // search for each merged node.
  int32_t groups = 0;
  for (const int32_t k : f.t.node_map) groups = std::max(groups, k);
  const std::vector<int32_t> first_node = first_node_of_merged(f.t.node_map, groups);
  const merged_marking marking{f, pen, first_node, mode, raster_width, raster_height};
  marking.pass(scan, partners);
  if (p1 != 0 && p2 == 0) marking.pass({part1.last + 1, n}, part1);
}

void display_merged_nodes(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  const number_label_frame f = number_frame_of(g, *call.model, &call);
  merge::label_picture_words& words = call.model->phase.labels;
  // The markers need no depths: without a raster the default size holds.
  const int32_t w = call.raster != nullptr ? call.raster->width : 512;
  const int32_t h = call.raster != nullptr ? call.raster->height : 512;
  display_merged_nodes(f, attribute_pen(g), words.picture_range_first, words.picture_range_last, 2, w, h);
}

void draw_merged_nodes(graphics_state& g, const draw_item_call& call) {
  if (call.model == nullptr) return;
  const number_label_frame f = number_frame_of(g, *call.model, nullptr);
  merge::label_picture_words& words = call.model->phase.labels;
  display_merged_nodes(f, attribute_pen(g), words.picture_range_first, words.picture_range_last, 0, 512, 512);
}

}  // namespace hf::graphics
