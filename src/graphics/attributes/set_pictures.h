// The set pictures of the draw picture: a named node set, an interval of an
// ordered node set, the point masses, and the free edges of the shells and
// free faces of the solids.
#pragma once

#include <cstdint>
#include <span>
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

// The spring tables of the draw picture: 25 words a definition (word 8 its
// spring count, word 9 the position before its first spring), 13 words a
// spring (words 1 and 3 its nodes), 14 words a numbered spring (words 1, 2
// and 4, 5 the kind and reference of its ends: kind 2 a numbered point
// mass, whose word 1 is the node), 8 words a numbered point mass.
struct spring_tables {
  std::span<const int32_t> definitions, springs, numbered_springs, numbered_point_masses;
};

// 58 "sp" with selector -1 (every definition and the numbered springs), 0
// (the numbered springs) or a definition: hexagons at the drawn ends and
// a segment between two drawn ends, in the marker colour; numbered springs
// labelled with their entry number in white. False, with nothing drawn,
// for a selector outside -1 to the definition count; the caller warns.
bool draw_springs_dampers(draw_label_frame& f, const spring_tables& t, int32_t selector, int32_t marker_colour,
                          float token_scale, int32_t caption_switch);

// "labels" "fredges" (two merged nodes an item) and "fraces" (four):
// every item in red, without depth test.
void draw_free_items(draw_label_frame& f, merge::merge_context& mc, bool faces, int32_t caption_switch);

}  // namespace hf::graphics
