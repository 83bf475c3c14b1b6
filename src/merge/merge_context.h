// What every merge-phase command reaches: the run, and the state of the
// merge phase in three parts, each owned by the module that keeps it.
#pragma once

#include <functional>
#include <string>

#include "expr/expression_state.h"
#include "merge/picture_hooks.h"
#include "run/run_context.h"

namespace hf::merge {

struct merge_phase_state;    // merge/merge_state.h: the loop, the model loaded, node numbers
struct merge_face_tables;    // merge/face_tables/face_tables.h: faces, displayed nodes, spring pairs
struct merge_display_state;  // merge/commands/display_state.h: display selections, listings

// Calls of the merge phase that reach the layer above (commands/run_hooks.cpp
// fills them).
struct merge_hooks {
    // The end of the command ladder: the solver readers and the shared
    // command set; returns 0 when not taken, 1 taken, 2 taken and redraw.
    std::function<int(const std::string& keyword)> closing_chain;
    // The expression services of the run (the loads given by expressions);
    // unset: those loads are refused.
    expr::expression_state* expressions = nullptr;
    // The picture layer; unset: pictures draw nothing.
    const merge_picture_hooks* pictures = nullptr;
};

struct merge_context {
    run::run_context& rc;
    merge_phase_state& phase;
    merge_face_tables& faces;
    merge_display_state& display;
    const merge_hooks& hooks;
};

}  // namespace hf::merge
