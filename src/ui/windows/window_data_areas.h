// The data areas of the current picture window as the part pictures and the
// generation of a part use them: an area's work-space position and length,
// and its re-creation at a given length. Built on the per-window layout
// records of window_data_slots; the other areas of the window keep their
// data.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/window_data_slots.h"

namespace hf::ui {

// Work-space word offset of area n (1 to 3) of group s; 0 for an area or
// group out of range.
int32_t save_window_data(window_data_context& c, int32_t n, int32_t s);
// Words of area n of group s (0 out of range, or never created).
int32_t select_window_data(window_data_context& c, int32_t n, int32_t s);
// Re-creates area n of group s with `length` words rounded up to even (0 or
// less releases it): its words read 0, the other areas keep theirs. False,
// the layout unchanged, when the area or group is out of range, the length
// above what a window's array can hold, or the work space refused the words.
[[nodiscard]] bool restore_window_data(window_data_context& c, int32_t n, int32_t length, int32_t s);
// The words of area n of group s; valid until the next call that can move
// the work space's arrays.
std::span<int32_t> window_data_words(window_data_context& c, int32_t n, int32_t s);

}  // namespace hf::ui
