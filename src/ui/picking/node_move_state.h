// The selected merged node, the projection of picks and the rotation.
#pragma once

namespace hf::ui {

struct node_move_state {};

}  // namespace hf::ui
