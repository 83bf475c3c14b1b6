// The set-editing panel, its pixel mask and the lasso.
#pragma once

namespace hf::ui {

struct set_editing_state {};

}  // namespace hf::ui
