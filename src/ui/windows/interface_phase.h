// The interface phase words of the window interface (interface_phase_word)
// and what the phase switch asks of the picture layers.
#pragma once

#include <cstdint>
#include <functional>

namespace hf::ui {

// Interface phase words.
inline constexpr int32_t control_interface_phase = 2;
inline constexpr int32_t part_interface_phase = 3;
inline constexpr int32_t merge_interface_phase = 4;
inline constexpr int32_t second_part_interface_phase = 10;

// What the switch asks of the picture layers; an unset hook does nothing.
struct phase_interface_hooks {
  // Forgets the labels of the physical window's picture.
  std::function<void()> clear_physical_labels;
};

}  // namespace hf::ui
