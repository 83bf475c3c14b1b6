// The picked index lists and the mouse-action modes.
#pragma once

namespace hf::ui {

struct index_pick_state {};

}  // namespace hf::ui
