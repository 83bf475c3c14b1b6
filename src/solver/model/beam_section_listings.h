// Beam section listings: lsbsd, one line a section with the name of its
// type, and bsinfo, one section in full (its common words, then the lines of
// its solver family and type, with the cross-section curve and the stress
// stations of its blocks). Both only read the store:
//   ws_slot::beam_section_records  100 words a section (word 57 the type
//                                  code, word 100 the ABAQUS type; words 11
//                                  and 12 INTEGER release codes, the rest REAL)
//   ws_slot::beam_section_data     the curve blocks (350 words) and station
//                                  blocks (150 words); words 20 to 23 of a
//                                  section hold the curve point count, the
//                                  curve block start, the station count and
//                                  the station block start (from 0)
// Words never given hold the undefined real and print as "   NULL   ".
#pragma once

#include <cstdint>

#include "run/run_context.h"

namespace hf::solver {

// lsbsd
//
// " LIST Of BEAM SECTION DEFINITIONS", then for each section 1 to the count
// whose type has a name (an unedited section has none) its number and name.
void list_all_beam_sections(run::run_context& rc, int32_t beam_section_count);

// bsinfo  n
//
// Section n in full; " No Beam Cross Sections Have Been Defined" when there
// is none, " Specified Cross Section n Does Not Exist" when n is outside 1 to
// the count. Neither is an input error.
void list_beam_section(run::run_context& rc, int32_t beam_section_count, int32_t n);

}  // namespace hf::solver
