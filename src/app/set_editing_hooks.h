// The "Set Editing" panel, its lasso, markers and "nset" text as the
// program reaches them: the mouse action, the panel's dynamic window and
// the refresh requests.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_set_editing_hooks(picking_install& in);

}  // namespace hf::app
