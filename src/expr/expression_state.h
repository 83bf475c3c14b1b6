// The shared state of the expressions: the parameter table, the state of the
// random draws and the program buffer of the argument expressions.
#pragma once

namespace hf::expr {

struct expression_state {};

}  // namespace hf::expr
