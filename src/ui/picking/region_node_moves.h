// Moving the selected region nodes with the left button in "Move Pts." mode
// ("Apply to" "Region", part phase): one node by a "pb" command with its new
// coordinates, several by an "mbi" command with the moved directions and
// their offsets. The "Constrain to" choice decides which coordinates move.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

struct pick_context;

// The physical picture pane in window units: lower-left corner and size.
struct region_drag_pane {
  float left = 0, bottom = 0, width = 1, height = 1;
};

// The press of "Move Pts.": picks or takes the selected node(s) and drags
// them ("Rotate" hands the press to the interactive rotation).
void move_region_pick(pick_context& pc, const pointer_pick& p, int32_t window_kind);

// Drags the one selected node (reduced indices); 1 when a "pb" command was
// written, 0 when nothing moved, the drag was cancelled or failed.
int32_t drag_region_node(pick_context& pc, int32_t i, int32_t j, int32_t k, float scale_x, float scale_y,
                         const region_drag_pane& pane);

// Drags the selection of region list 14 by one offset from its centre
// (stored coordinates); 1 when an "mbi" command was written.
int32_t drag_selected_regions(pick_context& pc, float x, float y, float z, float scale_x, float scale_y,
                              const region_drag_pane& pane);

// Draws every region of list 14 displaced by the offset (stored-coordinate
// differences), in the current colour and drawing mode.
void draw_displaced_selection(pick_context& pc, const std::array<float, 3>& offset, float scale_x, float scale_y,
                              const region_drag_pane& pane);

// The squeezed "pb i j k i j k xyz a b c" line of a one-node move: the
// indices in 3 columns, the coordinates in the general form of 13 columns
// with 6 significant digits.
[[nodiscard]] std::string region_node_move_text(int32_t i, int32_t j, int32_t k, const std::array<float, 3>& xyz);

// The coordinate part of an "mbi" command: the letters of the moved
// directions as one word and their offsets, squeezed; empty when no
// direction moved.
[[nodiscard]] std::string moved_directions_text(const std::array<float, 3>& offset,
                                                const std::array<bool, 3>& held);

}  // namespace hf::ui
