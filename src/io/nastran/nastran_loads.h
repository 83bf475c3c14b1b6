// NASTRAN load cards: the handlers of the fourth scan of the second pass.
// FORCE, FORCE1 and FORCE2 become nodal force records, MOMENT, MOMENT1 and
// MOMENT2 nodal moment records on the boundary record file; the load-set id
// of each card is kept for the import summary.
//
// Nodal load record (boundary_record), the load being words 3-5 times word 6:
//   WORD  NODAL FORCE                              NODAL MOMENT
//    1    global node number                       global node number
//    2    load-set id (0 when blank)               load-set id
//   3-5   direction or force components (reals)    moment components (reals)
//    6    scale: F (FORCE1, FORCE2), 1.0 (FORCE)   1.0
//    7    0                                        25
//  8-10   0                                        0
#pragma once

#include "io/nastran/nastran_second_pass.h"

namespace hf::io {

inline constexpr int32_t nodal_force_kind = 0;
inline constexpr int32_t nodal_moment_kind = 25;

// Handles the card at the cursor when it is a load card; false when its name
// is not one. A card that fails its checks is passed over without a message;
// one that names a grid no GRID defines, names the same node twice, or gives
// no direction is dropped with its warning and a line naming the card and its
// deck line (written every time), counted in dropped_load_count. A CID
// that names no system resolved into basic leaves the vector as given.
bool handle_load_card(second_pass_state& pass);

}  // namespace hf::io
