#include "app/point_set_hooks.h"

namespace hf::app {

void install_point_set_editing_hooks(picking_install& in) { (void)in; }

}  // namespace hf::app
