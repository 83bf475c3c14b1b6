// The zoom and frame drags of the view.
#pragma once

namespace hf::ui {

struct view_drag_state {};

}  // namespace hf::ui
