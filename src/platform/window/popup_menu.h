// Popup menus built from the event loop's compact menu store, shown at the
// pointer, returning the chosen item's identifier.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/display.h"

namespace hf::platform::window {

inline constexpr int popup_menu_store_bytes = 2064;
inline constexpr int popup_menu_count = 32;

// store: the 1-based byte array (store[0] unused); starts: elements 0..32.
int popup_menu(const std::uint8_t* store, int k, const std::array<std::int32_t, 33>& starts);
display::menu_handle build_popup_menu(const std::uint8_t* store,
                                      const std::array<std::int32_t, 33>& starts, int k);
void destroy_popup_menus();
void record_menu_choice(std::uintptr_t identifier);
void menu_loop_noop();
void end_menu_loop();

}  // namespace hf::platform::window
