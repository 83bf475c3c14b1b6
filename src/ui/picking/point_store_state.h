// The pick buffer and the list points of the point-set panel.
#pragma once

#include <cstdint>

#include "geometry/fitting/pick_buffer.h"

namespace hf::ui {

struct point_store_state {
  geometry::pick_buffer picks;
  int32_t picks_initialised = 0;  // init_point_selection_once has run
  int32_t marker_suppress = 0;    // get_set_marker_suppress: 1 append_pick does nothing
  int32_t current_list_point = 0; // 0 none
  int32_t list_point_object = 0;  // 0 Surface, 1..4 Boundary 1..4
  int32_t list_point_aux_mode = 0;
};

}  // namespace hf::ui
