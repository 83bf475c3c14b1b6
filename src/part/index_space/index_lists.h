// Part index lists: reads the index lists and coordinate lists of a part
// command (block, cylinder, plate, disk), checks them and turns them into the
// reduced-to-full index maps of part_index_space, returning the number of
// full indices (nodes) of each direction.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/index_space/part_index_space.h"
#include "run/command_io.h"
#include "run/input/number_readers.h"
#include "run/settings/common_settings.h"

namespace hf::part {

// The largest full index a list may reach, so that the quadratic numbering
// (2f - 1) and the block breaks stay within 32 bits.
inline constexpr int32_t max_full_index = 1'000'000'000;

enum class index_list_status : int32_t {
    ok = 0,
    input_failed = 1,   // the command input failed or was cancelled
    too_many = 2,       // more than 103 indices in a direction
    bad_list = 3,       // out of order, an illegal interval, too large, coordinates not matching
    empty = 4,          // nothing left after the zeros are dropped
    null_interval = 5,  // a block without extent
};

// Chooses the coordinate prompts of the lists.
// The letters of the index directions 0 to 2.
inline constexpr std::array<char, 3> direction_letters = {'i', 'j', 'k'};

enum class part_coordinate_kind : int32_t { cartesian = 0, cylindrical = 2, spherical = 3 };

// The kind of a stored coordinate code: 2 cylindrical, 3 spherical, any other
// cartesian.
inline part_coordinate_kind coordinate_kind_of(int32_t code) {
    if (code == 2) return part_coordinate_kind::cylindrical;
    if (code == 3) return part_coordinate_kind::spherical;
    return part_coordinate_kind::cartesian;
}

struct index_list_settings {
    run::part_index_mode mode = run::part_index_mode::standard;
    int32_t element_order = 1;  // 2: every full index f becomes 2f - 1
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
};

// Coordinates from this magnitude up mark a point as undefined, so no
// coordinate typed for a node may reach it. A typed coordinate beyond the
// 32-bit range is told this limit as well.
inline constexpr float undefined_point_mark = 3.16e18F;
inline constexpr run::real_limit coordinate_limit = run::coordinate_limit;

// A typed coordinate (or offset) that reaches undefined_point_mark, or is no
// number, is refused: " error - coordinate" with the value, then an input
// error. True when refused.
[[nodiscard]] bool refuse_undefined_coordinate(run::command_io& io, float value);

// Reads the i, j (and with dimensions 3 the k) index lists, then a coordinate
// list or a word for each of those directions. dimensions is 3 for block and
// cylinder parts, 2 for plate and disk parts; a two-dimensional part gets
// the k count 1, the k map entry -1, the k flag 1 and the k coordinate 0.0,
// and full_counts[2] is left unchanged. A coordinate that reaches
// undefined_point_mark is refused. Every refusal is reported here (its
// message and an input error); what was filled before it stays.
[[nodiscard]] index_list_status read_part_index_lists(run::command_io& io, part_index_space& space, int dimensions,
                                                      std::array<int32_t, 3>& full_counts,
                                                      const index_list_settings& settings);

// Checks entries 1..count of list. Standard mode: the magnitudes of the
// non-zero entries must increase. Interval mode: every entry is at least 1,
// and the list becomes the positions 1, 1+e1, ..., 1+e1+...+en (count grows
// by 1; refused when list has no room for it).
[[nodiscard]] index_list_status check_index_list(run::command_io& io, std::span<int32_t> list, int32_t& count,
                                                 run::part_index_mode mode);

// Turns a checked list into the map of its direction: leading zeros dropped,
// zero runs collapsed to one break, a trailing zero dropped, renumbered from
// full index 1 with a break taking one full index, made quadratic with
// element_order 2. A single entry is made negative. Entries past the new
// count are cleared. full_count is the magnitude of the last entry.
[[nodiscard]] index_list_status normalise_index_list(run::command_io& io, int32_t& count, int32_t& full_count,
                                                     std::span<int32_t> list, int32_t element_order);

}  // namespace hf::part
