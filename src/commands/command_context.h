// Everything a command of the command layer reaches: the shared areas of the
// run and those of the libraries above the run layer. The program owns one
// instance for its whole life.
#pragma once

#include "expr/expression_state.h"
#include "run/run_context.h"

namespace hf::commands {

struct command_context {
  run::run_context run;
  expr::expression_state expressions;
};

}  // namespace hf::commands
