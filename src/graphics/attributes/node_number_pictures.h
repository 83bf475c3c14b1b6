// The node-number labels of the display picture ("labels nodes"): the merged
// number of every node of the shown element lists and point masses that the
// viewer can see over the rendered model.
#pragma once

#include "graphics/attributes/number_label_frame.h"

namespace hf::graphics {

struct display_item_call;

// Writes merged number k beside (x, y) unless it lies at or behind the eye
// (z 1.5 or more), its corner leaves the picture, its cells are taken or
// the window's label store refuses it.
void label_node_number(const attribute_picture_pen& pen, int32_t k, float x, float y, float z, label_cell_grid& grid,
                       const label_cells_size& size);

// The label passes over the face, line, quadratic and point-mass lists; the
// grid is cleared first.
void display_node_numbers(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid);
void display_node_numbers(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
