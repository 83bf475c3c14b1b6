// Part hooks: the upward calls of the part loop, made for every part the
// control phase starts; part_hooks.cpp lists the live and the unset. The
// hooks of the process are in process_hooks.h, those of one run in
// run_hooks.h.
#pragma once

#include "commands/command_context.h"
#include "part/part_loop/part_loop.h"

namespace hf::commands {

// The loop context of a block part of cc's run, its hooks filled. cc
// outlives it.
part::part_loop_context make_part_loop_context(command_context& cc);

}  // namespace hf::commands
