// The merge phase: the " merge>" command loop that works on the whole mesh.
#pragma once

#include <functional>
#include <string>

#include "run/run_context.h"

namespace hf::merge {

// merge_phase(restart, back_to_control, pending_keyword)
//
// Reads merge-phase commands with the prompt " merge>". Returns with
// back_to_control 1 and the keyword in pending_keyword for "control" and the
// part keywords, with restart and back_to_control 1 for "write"; the end
// commands end the run. A keyword no merge command takes is offered to
// closing_chain (the solver readers and the shared command set of the layer
// above), which returns non-zero when it took it.
void merge_phase(run::run_context& rc, int& restart, int& back_to_control, std::string& pending_keyword,
                 const std::function<int(const std::string& keyword)>& closing_chain = {});

}  // namespace hf::merge
