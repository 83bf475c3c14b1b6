// The element local axes picture ("condition or"): the chosen local
// directions r, s and t of every visible brick, shell and beam, dashed
// through the bricks and shells, short hidden-line strokes on the beams.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "graphics/attributes/number_label_frame.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::graphics {

struct display_item_call;

// The directions a keyword chooses (r, s, t); none for any other keyword.
std::array<bool, 3> local_axes_of(std::string_view keyword);

// What the axes picture reads beside the frame: the brick and beam records
// in file order (record n is element or beam number n) and the projection
// of a model point to the picture (for beam orientation points).
struct element_axes_input {
  std::vector<run::element_record> bricks;
  std::vector<run::beam_record> beams;
  std::function<std::array<float, 3>(float x, float y, float z)> project;
};

void display_element_local_axes(const number_label_frame& f, const attribute_picture_pen& pen,
                                const element_axes_input& in, std::string_view keyword);
void display_element_local_axes(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
