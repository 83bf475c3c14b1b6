// Transition records: the three sequential scratch files that tell the record
// passes of the end of a part which transition elements, element faces and
// new nodes lie on which face of a block. Each record opens with a six-word
// key, a box in the part's full index space (all zero: no face).
//
//   transition_key_record  (unit 87, 8 words an element)
//     1-6  block key     7  entity: element number (hexahedron) or the
//                           negated shell number (shell)     8  material
//   transition_link_record (unit 88, 24 words an element face on a block face)
//     1-6  face key   7-10 corner nodes   11-22 x, y, z of the four corners
//     23   element number (0 for a shell)   24 hexahedron face 1-6 (0 for a shell)
//   transition_node_record (unit 89, 13 words a new node on a face or inside)
//     1-6  key   7 node number   8-10 x, y, z   11-13 index values i, j, k
//
// The end of a part rewinds the three units before it generates any
// transition, so they hold the current part's records only.
#pragma once

#include <array>
#include <cstdint>

#include "run/command_io.h"
#include "run/units/unit_files.h"

namespace hf::part {

using transition_key = std::array<int32_t, 6>;

inline constexpr int32_t transition_key_record_words = 8;
inline constexpr int32_t transition_link_record_words = 24;
inline constexpr int32_t transition_node_record_words = 13;

// The scratch units of the key, link and node records.
inline constexpr int32_t transition_key_unit = run::unit_number(run::run_unit::scratch_a);
inline constexpr int32_t transition_link_unit = run::unit_number(run::run_unit::scratch_b);
inline constexpr int32_t transition_node_unit = run::unit_number(run::run_unit::scratch_c);

struct transition_key_record {
    transition_key key{};
    int32_t entity = 0;
    int32_t material = 0;
};

struct transition_link_record {
    transition_key key{};
    std::array<int32_t, 4> nodes{};
    std::array<float, 12> xyz{};  // x, y, z of corner 1, then of corners 2, 3, 4
    int32_t element = 0;
    int32_t hex_face = 0;
};

struct transition_node_record {
    transition_key key{};
    int32_t node = 0;
    std::array<float, 3> xyz{};
    std::array<float, 3> index{};
};

// The key with one bound replaced by the opposite bound of its direction:
// face code f (1 i-min, 2 j-min, 3 k-min, 4 i-max, 5 j-max, 6 k-max) makes
// word mod(f + 2, 6) + 1 a copy of word f, shrinking the box to that face.
[[nodiscard]] transition_key collapsed_key(const transition_key& key, int32_t face_code);

// Appends one record to its unit. A failed write is reported and ends the
// run; its status is returned (0 when written).
[[nodiscard]] int write_transition_record(run::command_io& io, const transition_key_record& r);
[[nodiscard]] int write_transition_record(run::command_io& io, const transition_link_record& r);
[[nodiscard]] int write_transition_record(run::command_io& io, const transition_node_record& r);

// Reads the next record of its unit: 0 when read, io_end_of_file at the
// end, or the status of a failed read (not reported: the readers decide).
[[nodiscard]] int read_transition_record(run::command_io& io, transition_key_record& r);
[[nodiscard]] int read_transition_record(run::command_io& io, transition_link_record& r);
[[nodiscard]] int read_transition_record(run::command_io& io, transition_node_record& r);

// Rewinds units 87, 88 and 89; a unit that is not open is left alone.
void rewind_transition_units(run::command_io& io);

}  // namespace hf::part
