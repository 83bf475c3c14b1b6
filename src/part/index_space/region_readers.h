// Region readers and index conversions: read a region (a box of reduced
// indices), an index triple or a reduced cell from the command input into
// region_bounds, let a command repeat the last region with offsets or an
// exchange of two directions ("+" and "+o"), and convert between reduced
// indices and full indices (node numbers along each direction).
//
// Readers return 0 on success and 1 on failure; the caller then abandons its
// command. Out-of-range indices are reported here (message and input error);
// a failed read has already been reported by the reader.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "part/index_space/part_index_space.h"
#include "run/command_io.h"

namespace hf::part {

// Sets region_repeat_prefix to word (cut to 8 characters, blank-padded).
void set_region_repeat_prefix(part_index_space& space, std::string_view word);
// True when region_repeat_prefix without its trailing blanks equals word.
[[nodiscard]] bool region_repeat_prefix_is(const part_index_space& space, std::string_view word);

// Reads six bounds (0: the whole direction), or with the prefix "+" / "+o"
// an offset or exchange applied to last_region_bounds / last_full_region_bounds.
// no_sort 1 keeps each minimum/maximum pair as typed, else the smaller comes
// first. Every bound must end inside the index space, also after an offset
// or an exchange.
[[nodiscard]] int32_t read_region(run::command_io& io, part_index_space& space, int32_t no_sort);

// Reads one triple into region_bounds words 1-3 and its range into 4-6
// (0 means the whole direction).
[[nodiscard]] int32_t read_index_triple(run::command_io& io, part_index_space& space);

// Reads a signed triple: v > 0 the interval v..v+1, v < 0 the index |v|.
[[nodiscard]] int32_t read_reduced_cell(run::command_io& io, part_index_space& space);

// Converts region_bounds to full indices; 1 with a warning when a bound
// falls on a break (or outside its direction), the converted values stay.
[[nodiscard]] int32_t region_bounds_to_full(run::command_io& io, part_index_space& space);

// Converts current_region fields 1-6 to full indices; a field outside its
// direction becomes 0, as a break does.
void region_to_full_indices(part_index_space& space);

// The value at the reduced node that holds each full index (the first
// reduced index whose full index is not below it) of values laid out i
// fastest over size_i x size_j x size_k; a value not above 0.0, or a node
// outside values, reads as 1.0.
[[nodiscard]] float reduced_value_at_full_index(const part_index_space& space, int32_t fi, int32_t fj, int32_t fk,
                                                std::span<const float> values, int32_t size_i, int32_t size_j,
                                                int32_t size_k);

// Per direction the first reduced index whose full index is not below the
// given one; an out-argument is left unchanged when there is none.
void reduced_interval_of_full(const part_index_space& space, int32_t fi, int32_t fj, int32_t fk, int32_t& ri,
                              int32_t& rj, int32_t& rk);

// True when f is the full index of a reduced index of the direction.
[[nodiscard]] bool is_reduced_index(const part_index_space& space, index_direction d, int32_t f);
[[nodiscard]] inline bool is_reduced_index_i(const part_index_space& space, int32_t f) {
    return is_reduced_index(space, index_direction::i, f);
}
[[nodiscard]] inline bool is_reduced_index_j(const part_index_space& space, int32_t f) {
    return is_reduced_index(space, index_direction::j, f);
}
[[nodiscard]] inline bool is_reduced_index_k(const part_index_space& space, int32_t f) {
    return is_reduced_index(space, index_direction::k, f);
}

}  // namespace hf::part
