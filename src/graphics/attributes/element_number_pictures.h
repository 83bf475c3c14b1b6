// The element and face number labels of the display picture: linear
// elements of one kind ("labels 3d", "2d", "1d"), second-order elements
// ("3q", "2q") and the ordinals of the radiation enclosure faces ("resn").
#pragma once

#include <array>
#include <vector>

#include "graphics/attributes/number_label_frame.h"

namespace hf::graphics {

struct display_item_call;

// Kind 1 the solid faces, 2 the shells, 3 the beams; nothing at all while
// the kind's element switch is off.
void display_element_numbers(const number_label_frame& f, const attribute_picture_pen& pen, label_cell_grid& grid,
                             int32_t kind);
// Kind 1 the second-order solid faces, 2 the second-order shells.
void display_quadratic_element_numbers(const number_label_frame& f, const attribute_picture_pen& pen,
                                       label_cell_grid& grid, int32_t kind);
// The four nodes of every radiation enclosure face in list order; a face is
// numbered by its place in the list, seen or not. Drawn, not stored.
void display_radiation_surface_numbers(const number_label_frame& f, const attribute_picture_pen& pen,
                                       label_cell_grid& grid, std::span<const std::array<int32_t, 4>> faces);
// The radiation faces (kind -6) of the shell record file, in order.
std::vector<std::array<int32_t, 4>> radiation_faces_of(run::run_context& rc);

void display_element_numbers(graphics_state& g, const display_item_call& call);
void display_quadratic_element_numbers(graphics_state& g, const display_item_call& call);
void display_radiation_surface_numbers(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
