// TASCflow model pass: the writer's pass between the declaration of the
// subgrids and the final step, and the count of the interface faces that
// sizes the library's work areas for it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "io/cfd/cfd_output.h"
#include "io/cfd/grid_block_inputs.h"
#include "io/cfd/joining/block_layout.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "io/cfd/tascflow/tascflow_writer.h"
#include "io/tasclib/tasclib.h"
#include "run/run_context.h"

namespace hf::io {

// Hands the model to the library whose subgrids `blocks` (block s at s - 1)
// are declared: their coordinates and blocked-off cells, the interfaces (or
// with interface_switch not 0 pairs of named regions) of the glue and
// interface patches and, after a tolerance merge, of the merged nodes the
// blocks share, and the named regions; warns of blocks the file holds
// unjoined where they meet, with the causes that `inputs` (those of the
// model's super blocks in the GRD file's digits) tell. Returns false when
// it stops (ierr set: a workspace code with real_need or integer_need set,
// 1 for a bad grid count, else the library's code); reported tells whether
// the library has reported the stop.
[[nodiscard]] bool write_tascflow_subgrids(run::run_context& rc, tasclib::tasclib& t, const cfd_model_nodes& nodes,
                                           const grid_block_inputs& inputs, const std::vector<block_size>& blocks,
                                           tascflow_work_areas work, int interface_switch, int64_t& real_need,
                                           int64_t& integer_need, int32_t& ierr, bool& reported);

// The glue and interface faces of the patch records, with their nodes and
// cells, as the library's interface arrays count them.
struct interface_face_counts {
  int64_t faces = 0, nodes = 0, cells = 0;
};
[[nodiscard]] interface_face_counts count_interface_faces(std::span<const patch_record> patches);

}  // namespace hf::io
