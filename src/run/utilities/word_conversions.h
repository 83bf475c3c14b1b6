// Conversions at the edge of the word arrays: a signed index as the position
// in a standard container, and a work-space word as the real it holds and
// back (the bits unchanged). Callers outside hf::run name the ones they use
// with using-declarations.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace hf::run {

// Index i counted from 0 (a direction 0 to 2, an array position).
inline constexpr std::size_t as_index(int i) { return static_cast<std::size_t>(i); }
// Index i counted from 1.
inline constexpr std::size_t from_one(int i) { return static_cast<std::size_t>(i - 1); }

// Word n (from 1) of a record.
inline int32_t word_at(std::span<const int32_t> record, int n) { return record[from_one(n)]; }

inline float as_real(int32_t word) { return std::bit_cast<float>(word); }
inline int32_t real_bits(float value) { return std::bit_cast<int32_t>(value); }

}  // namespace hf::run
