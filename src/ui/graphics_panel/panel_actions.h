// Graphics Environment actions as command text. An action either changes a
// setting at once (the windows the next picture draws, the default picture
// word) or appends one generated line to the command text queue, which the
// command-line reader then runs exactly as if it had been typed:
//
//   byte 0, the action's words, the window-selection prefix, the display
//   keyword, a line feed
//
// The prefix is byte 1 and two characters that the reader turns into the
// computational and physical picture targets; the display keyword ("POOR ",
// "DISP ", "TVV ") draws the chosen windows in the panel's picture mode.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/graphics_panel/pick_readout.h"
#include "ui/graphics_panel/surface_edge_numbering.h"
#include "ui/windows/panel_action_state.h"
#include "ui/windows/pending_refresh.h"

namespace hf::ui {

struct window_interface;

inline constexpr int32_t display_word_chars = 8;
using display_word = std::array<char, display_word_chars>;

// The kinds of the computational-window selection.
inline constexpr int32_t selected_curves = 1, selected_surfaces = 2, selected_surface_edges = 3,
                         selected_parts = 4;

// Runs the action of option code (the actions of the panel's buttons and
// the command window's Control+R, 61, and Control+S, 62); 0 and codes
// without an action do nothing. An action that would produce text while the
// reader asks for a line in mode -1 only beeps.
void panel_action_to_command(window_interface& wi, int32_t code);

// The window-selection prefix. a = b = 0: the flags of the chosen window
// button. Otherwise a: '0' for 0, '1' above, a blank below; b: '0', '1',
// the character 49 - b below 0 (a picture-window slot), a blank above 1.
// While Comp is disabled: one blank, or for b < 0 byte 1, '0' and 49 - b.
void append_window_prefix(window_interface& wi, int32_t a, int32_t b, int reset, int newline, int marker);
// "POOR ", "DISP " or "TVV " by the panel's picture mode (Wire, Hide, Fill).
void append_display_keyword(window_interface& wi, int reset, int newline, int marker);
// The same for the picture mode saved for picture-window slot (1 to 8).
void append_window_display_keyword(window_interface& wi, int32_t slot, int reset, int newline, int marker);

// The picture targets: whether the next part-phase picture goes to the
// computational and to the physical window.
void set_picture_targets(window_interface& wi, int32_t computational, int32_t physical);

// The default display word: the picture command the command input appends
// after model-changing commands; the run's word, 8 characters blank-padded.
void set_default_display_word(window_interface& wi, std::string_view word);
display_word get_default_display_word(const window_interface& wi);

}  // namespace hf::ui
