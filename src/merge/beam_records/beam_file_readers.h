// The readers through which the merge phase sees the beam record file
// (scratch unit 15): the face tables, listings and locators read the first
// four words of each record, the mass passes the whole record.
#pragma once

#include "merge/face_tables/face_tables.h"
#include "merge/quality/element_mass_rules.h"
#include "run/run_context.h"

namespace hf::merge {

// Rewind and read-next over the run's beam records, in the order written. A
// failed read has been reported by its unit and has ended the run; the
// reader then answers false.
[[nodiscard]] beam_record_reader beam_file_reader(run::run_context& rc);
[[nodiscard]] mass_beam_records beam_file_mass_records(run::run_context& rc);

}  // namespace hf::merge
