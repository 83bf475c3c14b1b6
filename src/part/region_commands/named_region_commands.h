// CFD region commands: supblk imposes a super block of the block-structured
// grid formats (region list 27); namreg and flowint name a region or a flow
// interface of a given type for the grid writers (region list 38), namregi
// and flowinti every region of a progression.
//
// Record of region list 27: 7 fields, 1-6 the region, 7 not set.
// Record of region list 38: 15 fields.
//   1-6   the region
//   7-14  the name, 32 characters packed four to a word, the first character
//         in the lowest byte, zero bytes after it. A flowint text is the
//         character of code 27, the type letter, the side code (1 "-",
//         2 "+", 3 "+-" or "-+") when one was given, then the name.
//   15    not set
#pragma once

#include <cstdint>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int super_block_record_fields = 7;
inline constexpr int named_region_record_fields = 15;
inline constexpr std::size_t region_name_words = 8;
inline constexpr char flow_type_escape = 27;

// supblk  region
//
// Returns 0 when stored, 1 otherwise (reported).
[[nodiscard]] int32_t parse_supblk_command(region_list_context ctx, run::command_io& io);

// namreg  region  name        namregi  progression  name
//
// The selection must hold a face or a block; a name beyond 32 characters is
// cut with a warning. Returns 0 when stored, 2 when the selection was refused
// (reported, no input error), 1 when the input failed.
[[nodiscard]] int32_t parse_namreg_command(region_list_context ctx, run::command_io& io, std::string_view keyword);

// flowint  region  type  [- | + | +- | -+]  name      (flowinti with a progression)
//
// Face types (press symmet wall cndbdy user2d outlet inlet) need a face,
// block types (solid solcon porous user3d) a block and take no side. Returns
// 0 when stored, 2 when refused (reported, no input error), 1 when the input
// failed.
[[nodiscard]] int32_t parse_flowint_command(region_list_context ctx, run::command_io& io, std::string_view keyword);

}  // namespace hf::part
