// The set pictures of the draw picture: a named node set, an interval of an
// ordered node set, the point masses, and the free edges of the shells and
// free faces of the solids.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/attributes/draw_label_frame.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// The work-space array the ordered node set picture keeps one bit a merged
// node in.
inline constexpr int ordered_set_marks_slot = 110;

// "labels" "nodeset" name: the merged numbers of the members, and a cross
// at each for every part whose node range holds it, all white. The set is
// only looked up: an unknown name draws the caption alone.
void draw_node_set(draw_label_frame& f, merge::merge_context& mc, std::string_view name, int32_t caption_switch);

// "labels" "onset" name first last: the members from sequence number first
// to last (0: the end of the set) labelled k.m and joined in order.
void draw_ordered_node_set(draw_label_frame& f, merge::merge_context& mc, std::string_view name, int32_t first,
                           int32_t last, int32_t caption_switch);

// Grows the ordered set's bit array to one bit a merged node; false when
// the work space cannot give it.
bool size_ordered_set_marks(merge::merge_context& mc);

// "pm": hexagons at the nodes of the point masses, crosses and entry
// numbers at those of the new point masses.
void draw_point_masses(draw_label_frame& f, merge::merge_context& mc, int32_t caption_switch);

// "labels" "fredges" (two merged nodes an item) and "fraces" (four):
// every item in red, without depth test.
void draw_free_items(draw_label_frame& f, merge::merge_context& mc, bool faces, int32_t caption_switch);

}  // namespace hf::graphics
