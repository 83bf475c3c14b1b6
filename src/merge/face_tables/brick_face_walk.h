// The outer faces of the eight-node bricks of the brick file, found by a
// walk of the file on the workers: each reads and scans its own stretch of
// records, and the stretches are joined in file order, so that the faces,
// their order, parts and ordinals are those of a walk record by record for
// any number of workers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::merge {

// Appends to `words` the face records (face_record_words words each) of the
// faces of brick e whose flag is 1 (flags[k], face k + 1), each started at
// its last smallest corner, with its code and edge values, for the part and
// ordinal given.
void append_brick_face_records(std::vector<int32_t>& words, const run::element_record& e,
                               const std::array<int32_t, 6>& flags, int32_t part, int32_t ordinal);

// The faces of the live bricks (material 1 or more) of parts 1..part_count,
// as the part ranges of the bricks take them from the brick file in order
// (each read turned when the volume of the last marked brick read is
// negative), into `words`. Bricks of a material the output format leaves
// out, and bricks without a face flag, give none. The walk leaves the file
// as a record-by-record walk would: its cursor after the last record that
// walk reads and the orientation decision of the last marked brick among
// them. read_failed (reported) when the file cannot be read.
[[nodiscard]] face_table_status walk_brick_faces(run::run_context& rc, int32_t part_count, int32_t node_count,
                                                 std::vector<int32_t>& words);

}  // namespace hf::merge
