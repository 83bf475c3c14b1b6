// Picks of shown curves, surfaces and surface edges in the physical window
// into the object selection (graphics_state::selection), which "Attach" and
// "Project" read: the rubber-band pick under the pointer, the selection's
// highlight, its members and its clearing, over the program's windows,
// event ring and drawing.
#pragma once

#include <cstdint>

#include "graphics/selection/selection_services.h"
#include "graphics/view/polyline_buffer.h"

namespace hf::run {
struct run_context;
}
namespace hf::graphics {
struct part_picture_state;
}

namespace hf::ui {

struct pick_context;

// The model the selection reads: the work space, the view, the shown
// surfaces, the started parts and the merged nodes.
[[nodiscard]] graphics::selection_model physical_selection_model(run::run_context& rc, const graphics::graphics_state& g,
                                                                 const graphics::part_picture_state& part_pictures);
[[nodiscard]] graphics::selection_model physical_selection_model(pick_context& pc);

// The physical window's services for the selection routines: its frame in
// window units (from the device map of the last picture), the event ring,
// exclusive-or feedback, cursors and the console. The mapped drawings go
// through polylines, which must outlive the services.
[[nodiscard]] graphics::selection_window_services physical_selection_services(pick_context& pc,
                                                                               graphics::polyline_buffer& polylines);

// The rubber band from a press at pixel (x, y) of the physical window,
// selecting items of kind 1 curves, 2 surfaces or 3 surface edges: how many
// were selected, -1 when nothing was done (no window, off the picture, the
// events ended). Mode and flag are the dispatcher's 1 (a left-button press).
int32_t pick_geometry_items(pick_context& pc, graphics::polyline_buffer& polylines, int32_t mode, int32_t x,
                            int32_t y, int32_t flag, int32_t item_kind);
// 1 draws the selection's highlight, -1 erases it.
void draw_index_selection(pick_context& pc, graphics::polyline_buffer& polylines, int32_t mode);
// Erases the selection's highlight and empties the selection (its kind stays).
void clear_index_selection(pick_context& pc, graphics::polyline_buffer& polylines);
// The member after n (0: the first), 0 when none is left.
[[nodiscard]] int32_t next_selected_index_item(pick_context& pc, int32_t n);
[[nodiscard]] int32_t get_index_selection_kind(const pick_context& pc);
[[nodiscard]] int32_t count_selected_index_items(const pick_context& pc);

}  // namespace hf::ui
