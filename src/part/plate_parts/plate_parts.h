// Plate and disk parts: parts of one layer of nodes in an i, j index space
// (a disk's nodes hold radius and angle). Their set-up reads the part command
// and runs the two-dimensional part loop; the rebuild and the preview passes
// bring the node arrays up to date for a picture; each copy of the part
// completes the node arrays the same way and writes the nodes and the
// four-node (eight-node) shells of the layer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "part/part_loop/part_loop.h"

namespace hf::part {

// What the preview passes take from the layer above: the run's expression
// services for the coordinate expressions (unset: the expressions are left
// out) and the temporary t1 and t2 arrays (unset: scratch of the part).
struct plate_preview_request {
    expr::expression_state* expressions = nullptr;
    bool evaluate_expressions = true;
    std::span<int32_t> t1, t2;
};

// rebuild_2d_part_arrays
//
// Lays the node arrays of the plate or disk part out again from its part
// command and its position records (from the checkpoint of "update" when
// there is one), then marks the nodes of its deleted entities. The z array
// is cleared: z values of position commands are read and ignored. A layout
// that cannot be done is reported as a warning and leaves the arrays.
void rebuild_2d_part_arrays(run::run_context& rc, part_phase_state& st);

// The preview passes of a plate or disk part over its node arrays, in the
// order the end of the part runs them: the mean element size, the spacing
// ratios, the iteration of lin regions, edge distribution, block
// interpolation (without a checkpoint only), transfinite, relaxation and
// elliptic passes with the face-region pass between two sweeps, the
// quadratic nodes and the coordinate expressions. Writes no file.
void run_plate_preview_passes(run::run_context& rc, part_phase_state& st, const plate_preview_request& request);

// set_up_plate_part: the part command "plate" or "disk" was read. Reads the
// i and j index and coordinate lists, sizes the part's arrays and runs the
// two-dimensional part loop, entering it again after a change of the node
// counts. Answers as set_up_block_part.
[[nodiscard]] part_loop_result set_up_plate_part(part_loop_context& ctx, const std::string& keyword);

// generate_plate_copy: copy `copy` (0 the first) of the part. The first copy
// completes the node arrays by the preview passes; every copy then writes
// each live node (a status from -12 to -1) through the point buffer with z
// 0 and, for each cell whose corners (and mid-side nodes) are live, a shell
// with the part's material, tn value and thickness. False when a write
// failed (reported; the run has ended).
[[nodiscard]] bool generate_plate_copy(run::run_context& rc, part_phase_state& st, int32_t copy,
                                       const plate_preview_request& request);

// After the copies: " warning - plate and disk parts write nodes and shells
// only" once when the part holds region records of kinds that a block part
// would write (boundary, load, face condition, property and the other
// record lists).
void warn_unwritten_plate_records(run::run_context& rc, const part_phase_state& st);

}  // namespace hf::part
