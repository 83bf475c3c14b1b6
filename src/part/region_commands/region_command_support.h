// Small helpers the region commands share: the fields of the record being
// read (current_region, numbered from 1) and the refusal of a command.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "part/index_space/part_index_space.h"
#include "run/command_io.h"
#include "run/messages/messages.h"

namespace hf::part::region_command_support {

inline int32_t& field(part_index_space& space, int n) { return space.current_region[static_cast<std::size_t>(n - 1)]; }
inline void set_real(part_index_space& space, int n, float value) { field(space, n) = std::bit_cast<int32_t>(value); }

// The message, then the input error it counts.
inline void refuse(run::command_io& io, std::string_view message) {
    run::write_message(io, message);
    run::report_input_error(io);
}

}  // namespace hf::part::region_command_support
