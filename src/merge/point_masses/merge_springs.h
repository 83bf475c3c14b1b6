// The merge-phase spring command: defines or edits one discrete spring of
// ws_slot::discrete_springs (14 words a spring number, the layout of the part
// phase's springs) whose ends are nodes of the merged model or point masses.
#pragma once

#include "run/run_context.h"

namespace hf::merge {

// spring  number  options ;
//
// A number above the highest grows the table with zero records (even when the
// command later fails). The command keeps the spring's ends and flags, sets
// its scale factor to 1.0, then reads n1 | n2 | n3 | n4 node, pm1 | pm2 mass,
// dx1 .. rz2, amp, sddn, orop 0-3, prflg 0|1, ofsi, xco, yco, zco until ";",
// which packs the flags. Every error ends the command after an input error;
// what earlier options stored stays, the flags of the command are not packed.
void define_merge_spring(run::run_context& rc);

}  // namespace hf::merge
