// Index-space picks into dialogue fields: the indices and intervals marked
// in the computational window become the texts of the item named "2" (a
// region: lower i, j, k, upper i, j, k) or of the item named "1" (three
// index lists).
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

// Ctrl+A of a dialogue. Returns 0 when the fields were filled, 1 when
// refused (a beep; no field changed): outside the part phase, without items
// "1" and "2", or for a marking that gives no region.
int32_t fill_fields_from_pick(window_interface& wi);

}  // namespace hf::ui
