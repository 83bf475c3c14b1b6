// Bounds-checked reads of a word array by element number, for the curve
// commands that walk stored surface and curve data whose positions and
// counts come from the data themselves.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

namespace hf::geometry {

// Word w of the data that start after element base (from 1) of slot: element
// base + w; false, value unchanged, outside the array.
struct bounded_words {
  std::span<const int32_t> slot;
  int64_t base = 0;
  bool word(int64_t w, int32_t& value) const {
    const int64_t e = base + w;
    if (e < 1 || e > int64_t(slot.size())) return false;
    value = slot[std::size_t(e - 1)];
    return true;
  }
  // The word read as the real it stores.
  bool real(int64_t w, float& value) const {
    int32_t raw = 0;
    if (!word(w, raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
  }
};

}  // namespace hf::geometry
