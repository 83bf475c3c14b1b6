// The surface and 3D curve tables as the part phase reads them: the slots of
// the work space that the surface and curve definitions fill, and bounded
// readers of their words. Every read is checked against the array it reads;
// a word outside it is reported as missing, never read.
//
// surface_header_record: 5 words a surface in ws_slot::surface_table.
//   WORD  CONTENT
//    1    surface type code; 0 or less for an undefined surface
//    2    display word
//    3    position p of the surface's stored point data in ws_slot::surface_index
//         (negative when it has none); data word w is element p + w
//    4    NURBS object number
//    5    not read here
//
// surface_parameter_record: 20 reals a surface in ws_slot::surface_parameters.
//
// curve3d_record: 13 words a 3D curve in ws_slot::curve3d_records.
//   WORD  CONTENT
//    3    number of stored points (0 or less: the curve is not defined)
//    4    position after which its points lie in ws_slot::curve3d_points (x, y, z a point)
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::part {


inline constexpr int surface_header_words = 5;
inline constexpr int surface_parameter_words = 20;
inline constexpr int curve3d_record_words = 13;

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

// Word w (from 1) of the header of surface s (from 1).
[[nodiscard]] inline bool read_surface_header_word(const run::work_space& ws, int32_t s, int w, int32_t& word) {
    if (s < 1 || w < 1 || w > surface_header_words) return false;
    return read_slot_word(ws, run::ws_slot::surface_table, int64_t{surface_header_words} * (s - 1) + w, word);
}

// Parameter p (1 to 20) of surface s, as its raw word.
[[nodiscard]] inline bool read_surface_parameter_word(const run::work_space& ws, int32_t s, int p, int32_t& word) {
    if (s < 1 || p < 1 || p > surface_parameter_words) return false;
    return read_slot_word(ws, run::ws_slot::surface_parameters, int64_t{surface_parameter_words} * (s - 1) + p, word);
}

// Word w (from 1) of the record of 3D curve n (from 1).
[[nodiscard]] inline bool read_curve3d_word(const run::work_space& ws, int32_t n, int w, int32_t& word) {
    if (n < 1 || w < 1 || w > curve3d_record_words) return false;
    return read_slot_word(ws, run::ws_slot::curve3d_records, int64_t{curve3d_record_words} * (n - 1) + w, word);
}

// A count or position kept as a 32-bit real: the value plus 0.5, truncated.
// Values beyond the 32-bit integers, and NaN, give 0.
[[nodiscard]] inline int32_t whole_number_of(float value) {
    const double v = static_cast<double>(value) + 0.5;
    if (!(v > -2'147'483'648.0 && v < 2'147'483'648.0)) return 0;
    return static_cast<int32_t>(v);
}

}  // namespace hf::part
