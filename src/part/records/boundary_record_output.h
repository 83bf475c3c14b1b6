// One boundary record of the end of a part onto its scratch file, counted
// with the run's boundary records.
#pragma once

#include "run/run_context.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::part {

// False when the write failed.
inline bool append_boundary_record(run::run_context& rc, const run::boundary_record& record) {
    rc.counts.boundary_record_count += 1;
    return rc.scratch.boundary_records.append(record) == 0;
}

}  // namespace hf::part
