// The texts of the picture windows: the text mapping of the window kind made
// current last (character sizes in picture units, where a text goes in the
// window), and the text store of each window that an expose replays, so a
// picture redrawn at its old size keeps its texts without drawing them anew.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/graphics_state.h"

namespace hf::graphics {

inline constexpr int32_t physical_kind = 9;
inline constexpr int32_t computational_kind = 8;

// Sets the text mapping for the window of kind and its pane: kind 9 draws
// texts on the screen, stores them and writes them into the picture file;
// kind 8 draws them only. Other kinds leave the mapping alone. The pane of
// kind 9 becomes the physical pane (the previous one is kept for replays).
void setup_text_mapping(graphics_state& g, int32_t kind, const window_pane& pane);

// After the window of kind became current: viewport 1 (kind 9) or 2 (kind
// 8) and the text mapping of the kind take the window's pane, its client
// area inside a one-pixel margin. False when the window has no area.
bool attach_current_window(graphics_state& g, int32_t kind);

// Appends a text at window pixels (wx, wy) to the store of the current
// window with the current pen. A text that no longer fits is not stored.
void record_window_text(graphics_state& g, float wx, float wy, std::string_view text);

// Redraws the store of the current window in the physical pane, scaling the
// stored positions from the previous pane to the current one (in place).
void replay_window_text_store(graphics_state& g);

// Empties the store of the current window.
void clear_window_text_store(graphics_state& g);

// The words the store of window number holds (tests); 0 for an unknown window.
int32_t window_text_words(const graphics_state& g, int32_t window);

}  // namespace hf::graphics
