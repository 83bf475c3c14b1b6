// The handlers that the rows of the block loop's keyword table name
// (part_commands.cpp). Each takes the loop's context, the keyword and the
// row's argument, and tells the loop what to do next.
#pragma once

#include <cstdint>
#include <string>

#include "part/part_loop/part_loop.h"

namespace hf::part::block_commands {

using handler = part_command_answer(part_loop_context& ctx, const std::string& keyword, int32_t argument);

// The arguments the rows carry.
inline constexpr int32_t with_i = 1;         // the form whose keyword ends in "i"
inline constexpr int32_t as_pa = 1;          // "pt": the point parser sees "pa"
inline constexpr int32_t keeps_keyword = 1;  // the keyword is left for the control loop

// The endings and the commands this build refuses.
handler refuse_unavailable;
handler abort_part;
handler end_part;
handler end_run_from_part;

// Region, history and expression commands.
handler de_command;
handler cpl_command;
handler lin_command;
handler relax_command;
handler tf_command;
handler bb_command;
handler trbb_command;
handler undo_command;
handler decmd_command;
handler actcmd_command;
handler history_command;
handler dom_command;
handler tepro_command;
handler coordinate_expression_command;

// Node placement, copy and spacing commands.
handler point_command;
handler q_command;
handler tr_command;
handler tri_command;
handler mbi_command;
handler res_command;
handler as_command;
handler spacing_function_command;
handler nset_command;

// Material, thickness, orientation and face condition commands.
handler n_command;
handler or_command;
handler mtv_command;
handler seqmt_command;
handler seqfl_command;

// Surface projection commands.
handler sf_command;
handler ssf_command;
handler ms_command;

// The commands the loop carries out itself.
handler part_desk_calculator;
handler part_parameter_loop;
handler take_part_title;
handler common_command_or_unavailable;

// The picture commands: a plate or disk part hands them to its picture
// routine; a block part refuses them as unavailable. cdinfo and sdinfo go
// to the common command set in a block part.
handler picture_command;
handler common_or_picture_command;

// The command sets the loop borrows: offered every keyword that reaches their row; offer_part_option
// runs row `argument` of part_option_rows.
handler offer_curve_commands;
handler offer_part_option;
handler offer_common_commands;
handler refuse_unrecognized;

}  // namespace hf::part::block_commands
