// Beam generation of the merge phase: one beam record a beam of a run of
// nodes, with section values and option values interpolated along the run,
// each beam entered in the merge face table.
#pragma once

#include <cstdint>

#include "merge/beams/beam_options.h"
#include "merge/merge_context.h"

namespace hf::merge {

// The nodes of a run of beams: the two ends, the third point (0: none) and
// the first of the B - 1 interior nodes, which follow each other.
struct beam_run_nodes {
  int32_t end_1 = 0;
  int32_t end_2 = 0;
  int32_t third = 0;
  int32_t first_interior = 0;
};

// generate_beams
//
// Writes data.beam_count beam records (30 words, the layout of the beam
// record file) in run order and a face record for each; the model's beam
// count and the last part's box and last beam number follow. A material above
// the highest is added (shown). The section data.section, when it is one of
// the defined beam sections, gives thicknesses, release codes, offsets and the
// longitudinal displacement, each overridden by a defined option. False when
// a write or the work space failed (reported).
[[nodiscard]] bool generate_beams(merge_context& mc, const beam_command_data& data, const beam_run_nodes& nodes);

}  // namespace hf::merge
