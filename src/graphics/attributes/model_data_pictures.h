// The draw pictures of element conditions and parts: heat generation,
// element print blocks and momentum deposition outlined and numbered on
// their faces, and the part numbers at the parts.
#pragma once

#include <array>
#include <cstdint>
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

}  // namespace hf::graphics
