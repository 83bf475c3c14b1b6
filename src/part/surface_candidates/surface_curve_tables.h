// Bounded readers of the words of work-space slots, for the stored points of
// the surfaces and 3D curves. Every read is checked against the array it
// reads; a word outside it is reported as missing, never read. The records
// themselves are read through the views of geometry/surfaces/surface_records.h
// and geometry/curves_3d/curve_3d_records.h.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::part {

// Word n (from 1) of a slot's array; false, word unchanged, outside it.
[[nodiscard]] inline bool read_slot_word(const run::work_space& ws, run::ws_slot slot, int64_t n, int32_t& word) {
    const std::span<const int32_t> words = ws.array(slot);
    if (n < 1 || n > static_cast<int64_t>(words.size())) return false;
    word = words[static_cast<std::size_t>(n - 1)];
    return true;
}

[[nodiscard]] inline bool read_slot_real(const run::work_space& ws, run::ws_slot slot, int64_t n, float& value) {
    int32_t word = 0;
    if (!read_slot_word(ws, slot, n, word)) return false;
    value = std::bit_cast<float>(word);
    return true;
}

// A count or position kept as a 32-bit real: the value plus 0.5, truncated.
// Values beyond the 32-bit integers, and NaN, give 0.
[[nodiscard]] inline int32_t whole_number_of(float value) {
    const double v = static_cast<double>(value) + 0.5;
    if (!(v > -2'147'483'648.0 && v < 2'147'483'648.0)) return 0;
    return static_cast<int32_t>(v);
}

}  // namespace hf::part
