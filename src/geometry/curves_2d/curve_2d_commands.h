// The 2D curve commands, offered every keyword of the control phase (through
// the solver routing of the first common command set) and of the part-phase
// loops before the second common command set.
#pragma once

#include "run/run_context.h"

namespace hf::geometry {

// define_2d_curve
//
// Takes its keyword from rc.settings.current_command_keyword. Returns true
// when the keyword is one of the 2D curve commands (also after an error it
// reported); false, with no input read, otherwise.
//
// The 2D curve commands come with their subsystem: until then no keyword is
// taken.
[[nodiscard]] bool define_2d_curve(run::run_context& rc);

}  // namespace hf::geometry
