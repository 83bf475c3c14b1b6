// Interface-generation switch of the TASCflow writer: whether faces shared by
// two super blocks are written as TASCflow interfaces (on, the default) or as
// pairs of named regions (off), and the "tascint" command that sets it in the
// control and merge phases while the output format is tascflow.
#pragma once

#include <cstdint>
#include <string>

#include "run/run_context.h"

namespace hf::run {

inline constexpr int32_t tascint_on = 0;
inline constexpr int32_t tascint_off = 1;
inline constexpr int32_t tascint_read_only = -1;

// Returns the switch's previous value (0 interfaces on, 1 off) and, unless
// value is -1, stores value as the new one.
int32_t tascint_switch(common_settings& settings, int32_t value);

// tascint  on | off
//
// False, nothing read, when keyword (8 characters) is not "tascint". Otherwise
// the command is taken: "on" and "off" set the switch; any other word leaves
// it and writes " warning - tascint takes on or off: " with the word; a
// failed read (already reported) or an escape leaves it too.
[[nodiscard]] bool read_tascint_command(run_context& rc, const std::string& keyword);

}  // namespace hf::run
