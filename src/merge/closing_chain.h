// The end of the merge-phase keyword ladder: the solver option and material
// keywords, which choose the output-format code, and the chain that every
// keyword no branch took runs through (the solver readers and the commands
// shared by all phases, reached through merge_hooks::closing_chain).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "merge/merge_context.h"

namespace hf::merge {

// A solver keyword and the output-format code it stores in state word 17.
struct solver_keyword {
  std::string_view keyword;
  int32_t code;
};

// "dynaopts" ... "marcopts": each only stores its code and is taken.
std::span<const solver_keyword> solver_option_keywords();
// "dynamats" ... "nekmats": each stores its code; "fluemats" and "flowmats"
// are taken there, the others go on to the readers with the new code.
std::span<const solver_keyword> solver_material_keywords();
// The 3D-curve keywords after which a shared command asks for a redraw.
bool is_redraw_curve_keyword(const std::string& keyword);

// run_closing_chain(keyword)
//
// Offers a keyword that no branch of the ladder took to the solver keywords,
// then to hooks.closing_chain (material reader of the code, 2D curves,
// option reader of the code, shared commands). When the shared commands took
// it: ws_slot::display_points is kept at 3 x max_display_points words, the redraw flag is
// set after a curve keyword or a redraw answer, and a raised
// material_summary_request reports the material masses (mode 2). Nothing
// took it: " error - keyword k is not a recognized command" and the input
// error report. keyword: 8 characters, blank-padded.
void run_closing_chain(merge_context& mc, const std::string& keyword);

}  // namespace hf::merge
