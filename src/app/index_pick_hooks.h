// The index picks as the program has them: label triples, the "Z-Buffer"
// surface-point pick and the screen-point pick of the annotation commands.
#pragma once

#include "app/picking_hooks.h"

namespace hf::app {

void install_index_pick_hooks(picking_install& in);

}  // namespace hf::app
