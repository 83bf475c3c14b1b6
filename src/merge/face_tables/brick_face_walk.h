// The brick faces of the four-node face table: the face records of one
// brick, and the walk of the brick file on the workers in two passes that
// write every face straight into its slot of the table.
#pragma once

#include <array>
#include <cstdint>

#include "merge/face_tables/face_build_support.h"
#include "merge/face_tables/face_tables.h"

namespace hf::merge {

// Writes to out the face records (face_record_words words each) of the faces
// of brick e whose flag is 1 (flags[k], face k + 1), each started at its last
// smallest corner, with its code and edge values, for the part and ordinal
// given; out has room for six. The count written.
int32_t form_brick_face_records(const run::element_record& e, const std::array<int32_t, 6>& flags, int32_t part,
                                int32_t ordinal, int32_t* out);

// The faces of the live bricks (material 1 or more) of parts 1..part_count
// as the part ranges take them from the brick file in order, each read turned
// when the volume of the last marked brick read is negative, appended to the
// store after its first `count` records (count is raised by them). Bricks of
// a material the output format leaves out, and bricks without a face flag,
// give none. The workers read the file in stretches twice: the first pass
// counts each stretch's live bricks and faces and finds its last orientation
// mark, the calling thread sums them into each stretch's first ordinal, first
// face slot and orientation, and the second pass writes the faces where they
// belong. The file is left as a record-by-record walk leaves it (its cursor
// and orientation decision) and the table holds the same records.
// False, with the store, count and file as they were (rewound), when the walk
// is not worth the workers (one worker, a short file) or meets a failed read
// or a full work space: the walk record by record then does the work and
// reports what fails.
[[nodiscard]] bool walk_brick_faces_on_workers(run::run_context& rc, face_support::record_store& store,
                                               int32_t& count, int32_t part_count, int32_t node_count,
                                               int32_t thread_count);

}  // namespace hf::merge
