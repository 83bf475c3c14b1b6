// The drawing of the measure graph that the measure commands of both phases
// call: the histogram into the process's graphics state.
#pragma once

#include "app/picture_hooks.h"
#include "commands/command_context.h"

namespace hf::app {

// Fills the graph hooks of cc's measure state with calls on layer.graphics.
// Both must outlive every run.
void install_measure_graph_hooks(commands::command_context& cc, picture_layer& layer);

}  // namespace hf::app
