// The merged node chosen with F5 in the merge phase: its store, the look-up
// of its coordinates, the drag that moves it and the "pn" command lines that
// the drag and the panel's "Attach" write.
#pragma once

#include <cstdint>
#include <string>

#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

struct pick_context;

// n < 0 answers the stored node number (0: none); n >= 0 stores n, which
// also becomes state word 25, and answers it.
int32_t selected_merged_node(pick_context& pc, int32_t n);

// The coordinates of merged node n (merged numbers counted in node order:
// the first node of each new merged number); false when there is none.
[[nodiscard]] bool merged_node_coordinates(pick_context& pc, int32_t n, mouse_point& xyz);

// A left press in "Move Pts." with "Apply to" "Node" in the merge phase:
// drags the chosen node and writes "pn n x y z" on a release away from the
// start. The pointer position and the depth are not used.
void move_merged_node(pick_context& pc, const pointer_pick& p, int32_t window_kind);

// Follows the pointer while the button is held, the node's coordinates held
// as the "Constrain to" choice asks ("Front View": over the visible surface
// of a picture with a depth raster, else in the screen plane). map is the
// view-to-window transform (window point = scale u + offset), which also
// bounds the pane; press gives the window units per pixel. d gets the
// displacement. True when the node moved; false when it was released where
// it started (or outside the pane) or the events ended before the release
// (a cancel: the feedback is erased).
[[nodiscard]] bool drag_merged_node(pick_context& pc, const mouse_point& node, const pointer_pick& press,
                                    const view_pixel_map& map, mouse_point& d);

// "Attach" in the merge phase: the chosen node goes to the highlighted
// point or point label; silent when there is none.
void place_merged_node_at_pick(pick_context& pc);

// "pn n x y z" as it is handed to the command reader: squeezed, each real
// with 9 significant digits so that it reads back as the same float.
[[nodiscard]] std::string merged_node_move_text(int32_t n, const mouse_point& xyz);

}  // namespace hf::ui
