// Hands the command input its expression services: the IF conditions, the
// bracketed numbers and the "%" parameters of every reader.
#pragma once

#include "expr/expression_state.h"
#include "run/run_context.h"

namespace hf::expr {

// Sets rc.io.hooks.evaluate_condition, compile_and_evaluate_argument and
// get_parameter to the expression compilers and the parameter table of st,
// and lets st read the state table of rc. st and rc must outlive the hooks.
// An evaluation failure is returned to the readers as
// run::expression_status_evaluation_failed (its message already written).
void install_expression_hooks(run::run_context& rc, expression_state& st);

}  // namespace hf::expr
