// The branches of the merge-phase ladder that leave the phase: back to the
// control phase, the end of the run's loop of phases, or the end of the run.
#pragma once

#include <string>

#include "merge/merge_context.h"

namespace hf::merge {

// cont | continue
//
// Records the boundary-group nodes, empties reserved_19, part_picture_faces, reserved_48 and reserved_49 and
// leaves with return_to_control_flag 0: the run's loop of phases ends.
void continue_after_merge_phase(merge_context& mc);

// end | stop | quit | exit | bye | adio | adios
//
// Upper-cases the keyword in the input line, records the boundary-group
// nodes and ends the run (end_run 1); then leaves as continue does.
void end_run_from_merge_phase(merge_context& mc);

// write
//
// With the poly3d output format (state word 1 = 23) the face table is built
// again at its full length and the model extent recomputed first. Under a
// grid-file format (cfx4) it writes the grid file of the merged model, named
// by "o=" or after the command file, and counts each complete file among the
// run's output files; a model with parts that were not cut into super blocks
// is refused with " error - cannot write grid files: not every part is cut
// into super blocks", the parts and the remedy of each kind (made before the
// format, plate or disk, quadratic), and one from whose super blocks delem
// deleted elements with that reason. Under an output
// format that has no writer the first write of the run says " warning - no
// output file is written for this output format", the format in force and
// the formats that write grid files. Leaves with return_to_control_flag 1.
void write_from_merge_phase(merge_context& mc);

// True when write writes grid files under the output format (cfx4 and
// flow3d, tascflow): the formats whose write refuses uncut parts.
[[nodiscard]] bool writes_grid_files(int32_t format);

// control | block | beam | cbeam | sbeam | readmesh | trisf | cylinder | sphere
//
// Leaves for the control phase with return_to_control_flag 1; the keyword
// stays in the phase keyword, which the control phase acts on.
void return_to_control_phase(merge_context& mc);

}  // namespace hf::merge
