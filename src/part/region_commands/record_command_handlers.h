// The block-loop handlers of the constraint and nodal load commands
// (part_commands.cpp names them in its rows).
#pragma once

#include "part/part_loop/part_command_handlers.h"

namespace hf::part::block_commands {

handler b_command;          // b, bi, lb, lbi
handler nodal_load_command; // fc, fd, fv, acc, te, ... and their i-forms
handler ll_command;         // ll
handler spdp_command;       // spdp
handler ndl_command;        // ndl, ndli
handler npb_command;        // npb
handler sc_command;         // sc
handler supblk_command;     // supblk
handler namreg_command;     // namreg, namregi
handler flowint_command;    // flowint, flowinti
handler beam_line_command;  // ibm, jbm, kbm and their i-forms
handler point_mass_command; // pm, npm
handler spring_command;     // spring
handler fvv_command;        // fvv, fvvc, fvvs, vacc, vaccc, vaccs and their i-forms
handler setsor_command;     // setsor, setsori, inizone, inizonei
handler por_command;        // reg, regi, por, pori
handler jt_command;         // jt

}  // namespace hf::part::block_commands
