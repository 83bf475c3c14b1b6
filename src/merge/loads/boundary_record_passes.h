// One pass over the load and condition records of the boundary record file,
// from the first record to the last one written, handing each record and its
// number to a visitor.
#pragma once

#include <cstdint>

#include "merge/loads/nodal_load_records.h"
#include "run/run_context.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::merge {

// visit(record number, record) returns 0 to go on, or a status that ends the
// pass and is returned. A failed read (reported by its unit; the run has
// ended) ends the pass with its status.
template <typename Visit>
[[nodiscard]] int for_each_boundary_record(run::run_context& rc, Visit&& visit) {
  run::record_file<run::boundary_record>& file = rc.scratch.boundary_records;
  file.rewind();
  while (!file.at_end()) {
    nodal_load_record record;
    if (const int status = file.read_next(record.words); status != 0) return status;
    if (const int status = visit(file.position(), record); status != 0) return status;
  }
  return 0;
}

}  // namespace hf::merge
