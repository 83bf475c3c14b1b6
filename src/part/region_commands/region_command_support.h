// Small helpers the region commands share: the fields of the record being
// read (current_region, numbered from 1) and the refusal of a command.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "part/index_space/part_index_space.h"
#include "run/command_io.h"
#include "run/messages/messages.h"

namespace hf::part::region_command_support {

inline int32_t& field(part_index_space& space, int n) { return space.current_region[static_cast<std::size_t>(n - 1)]; }
inline void set_real(part_index_space& space, int n, float value) { field(space, n) = std::bit_cast<int32_t>(value); }

// The degrees of freedom by their keywords, in record order.
inline constexpr std::array<std::string_view, 6> dof_names{"dx", "dy", "dz", "rx", "ry", "rz"};

// The message, then the input error it counts.
inline void refuse(run::command_io& io, std::string_view message) {
    run::write_message(io, message);
    run::report_input_error(io);
}

// The same for the readers that answer false on a refusal.
inline bool refuse_reading(run::command_io& io, std::string_view message) {
    refuse(io, message);
    return false;
}

}  // namespace hf::part::region_command_support
