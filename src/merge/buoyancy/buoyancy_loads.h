// Buoyancy loads of the merge phase: each buoy command appends one record
// and one material list to the work space, kept for the solver's analysis
// deck; nothing else in the merge phase reads them.
//
// buoyancy_record: 20 words a command in ws_slot::buoyancy_records, all
// 32-bit reals (integer items as their real value), 0 unless set.
//   WORD   CONTENT                                          OPTION
//    1     offset of the command's count word in
//          ws_slot::buoyancy_material_lists (from 0)        -
//    2     formulation type                                 bform
//    3     fluid surface identification method              styp
//   4-6    method 1: a point of the fluid surface;
//          method 2: word 4 the surface node, 5 the
//          submerged node (node indices)                    styp
//   7-9    method 1: the downward vector                    styp
//   10     load curve of the motion against time            lcid
//   11     fluid weight density; -n names load curve n      rhofg
//   12     marine growth thickness                          mgth
//   13     growth dry weight density; -n: load curve n      rhomg
//   14     outward normal identification method             snid
//  15-17   methods 2, 3: a point; 4, 5: word 15 a node      snid
//   18     broach flag                                      broach
//  19-20   0
//
// ws_slot::buoyancy_material_lists: a chain of lists, each a count word c
// and c material numbers (integers), ended by a word 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "merge/commands/command_result.h"
#include "merge/loads/nodal_load_commands.h"
#include "merge/merge_context.h"
#include "run/work_space/work_space.h"

namespace hf::merge {

inline constexpr int buoyancy_record_words = 20;
inline constexpr int max_buoyancy_materials = 1000;
using buoyancy_record = std::array<float, buoyancy_record_words>;

// buoy  materials ;  option ... ;
//
// Materials: up to 1000 numbers and ranges ("material number"); none gives
// " error - requires at least one material". Options until ";" (prompt
// " next buoyancy option or ; :"): bform, styp, lcid, rhofg, mgth, rhomg,
// snid, broach; any other word is passed over. Node numbers are merged
// numbers, stored as the index of the first node carrying them. Every error
// is an input error and stores nothing; so does a read that ends the command.
[[nodiscard]] merge_command_result define_buoyancy_load(merge_context& ctx);

// check_load_curve: -1 for n of 0 or less, -2 above the load curve count, -3
// when the curve's first word in ws_slot::load_curves is not above 0, else
// that word.
[[nodiscard]] int32_t check_load_curve(const run::work_space& ws, const nodal_load_services& services, int32_t n);

// Appends the record and its material list: the list goes at the 0 word that
// ends the chain, the record gets its offset in word 1 and goes at the end of
// the records. False when the work space has no room (nothing is stored) or
// the chain is broken (a count running past the slot: nothing is stored).
[[nodiscard]] bool store_buoyancy_load(run::work_space& ws, buoyancy_record record,
                                       std::span<const int32_t> materials);

}  // namespace hf::merge
