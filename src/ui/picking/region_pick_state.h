// The remembered region node and the region picks.
#pragma once

namespace hf::ui {

struct region_pick_state {};

}  // namespace hf::ui
