// The draw pictures of element conditions and parts: heat generation,
// element print blocks and momentum deposition outlined and numbered on
// their faces, and the part numbers at the parts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "graphics/attributes/draw_label_frame.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// The condition faces of one picture: 5 words an item (its number, four
// node numbers), solids first, then shells, then beams (nodes 1 2 2 1).
struct condition_faces {
  std::span<const int32_t> items;
  int32_t count = 0;
  int32_t solid_items = 0;  // the first items that are faces of solids
  int32_t load_curve = 0;   // heat generation: the curve asked, 0 all
  bool back_faces_removed = false;
};

// 61 "vhg", 19 "epb", 67 "mdep": the outlines in the marker colour, then
// the item numbers in white; with nothing to draw, the warning and the
// caption alone. Back faces of solids are left out while removal is on.
void draw_condition_faces(draw_label_frame& f, run::run_context& rc, int32_t item, const condition_faces& faces,
                          int32_t caption_switch);

// 57 "labels" "parts": each shown part's number at the middle of its box,
// or failing that at the first of its nodes that has room.
void draw_part_numbers(draw_label_frame& f, run::run_context& rc, int32_t caption_switch);

// The model point of node n; false when the node has none.
using part_node_position = std::function<bool(int32_t n, float& x, float& y, float& z)>;

// "parts" in the part phase: parts 1 to part_count - 1 (the current part is
// not labelled) whose display word is set, each labelled at the first of its
// nodes that projects strictly inside the picture and whose cells are free;
// the label is stored (kind 9) and drawn whether or not the store takes it.
// part_records: 31 words a part; parts the records do not hold are skipped.
void draw_part_numbers_at_nodes(draw_label_frame& f, std::span<const int32_t> part_records, int32_t part_count,
                                const part_node_position& position, int32_t caption_switch);

}  // namespace hf::graphics
