// The dialogue window (kind 4): its geometry in dialogue units (one pixel of
// the size requested at opening), the frame with its button strip, the
// QUIT, EXEC and EXEC/QUIT buttons, the two scroll arrows of the title band,
// scrolling by lines and pages, and the pointer target of a button.
//
// Every drawing operation makes the dialogue window current through
// select_dialogue_window and does nothing when there is none; coordinates
// passed to the platform drawing after it are dialogue units.
#pragma once

#include <cstdint>
#include <string_view>

namespace hf::ui {

struct window_interface;

// Hit codes of dialogue_buttons and the highlighted button.
inline constexpr int32_t dialogue_quit_button = 2;
inline constexpr int32_t dialogue_exec_button = 3;
inline constexpr int32_t dialogue_exec_quit_button = 4;

// Makes the dialogue window current and maps dialogue units onto its pixels
// (requested size onto real size, y upward). Returns its window id, 0 when
// there is no dialogue window (nothing changes then).
int32_t select_dialogue_window(window_interface& wi);

// Makes entry (1 .. 10) of the basic colour table the current colour; other
// entries change nothing.
void set_dialogue_colour(window_interface& wi, int32_t entry);

// A real's whole part (toward zero) as a 32-bit count, safe for any value:
// 0 for a NaN or an infinity, at most 2e9 either way.
int32_t dialogue_whole_part(float v);

// Fills the box with corners (x0, y0) and (x1, y1), dialogue units, in the
// current colour; the outline starts at (x0, y0) and goes to (x0, y1) first.
void fill_dialogue_box(float x0, float y0, float x1, float y1);
// Draws the outline of that box with the current pen, in the same order.
void outline_dialogue_box(float x0, float y0, float x1, float y1);

// Start-up values: brackets "[" and "]", border widths the interface border,
// the character cell the interface cell in pixels, scales 1.
void init_dialogue_metrics(window_interface& wi);

// Creates (new_window 1) or re-titles (0) the dialogue window titled with
// the first title_length characters of title and " Dialogue", then measures
// it and sets the frame (x0, x1, y0, y1 in requested pixels), the scales, the
// strip and the buttons. left .. top: the placement in screen pixels. With
// flag 0 and no dialogue window nothing changes.
void build_dialogue_window(window_interface& wi, float x0, float x1, float y0, float y1, int32_t left,
                           int32_t right, int32_t bottom, int32_t top, std::string_view title,
                           int32_t title_length, int32_t new_window);

// Measures the dialogue window again (size, origin) and recomputes the
// scales, border widths and character cell from it.
void measure_dialogue_window(window_interface& wi);
// Recomputes yb, WIDTH, COLS, ROWS, MARGIN and the button geometry from the
// frame and the current cell.
void compute_dialogue_layout(window_interface& wi);

// The page background and the frame in colour 3 with its strip line.
void draw_dialogue_frame(window_interface& wi);

// The whole dialogue drawn as at opening: with value != 0 the window is
// measured first; then the layout, the frame, the text (from line 0, rest 1)
// and the buttons (mode 0). Nothing without a dialogue window.
void redraw_dialogue_window(window_interface& wi, int32_t value);

// Mode 0 draws the three buttons; 1 hit-tests (x, y dialogue units; an edge
// is not a hit) and highlights the button hit; 2 releases the highlight.
// hit is 0 first.
void dialogue_buttons(window_interface& wi, int32_t mode, int32_t x, int32_t y, int32_t& hit);

// A blank clears the highlighted arrow; then both arrows are drawn.
void draw_scroll_arrows(window_interface& wi, char arrow);
// Highlights arrow 'u', 'd' (a blank removes the highlight); then event code
// 1 (first button) scrolls a page that way, 2 (second button) a line.
void press_scroll_arrow(window_interface& wi, int32_t code, char arrow);

// n > 0 towards the start (refused at offset 0), n < 0 towards the end
// (refused while nothing is below the page); by lines, or pages of ROWS - 1
// lines. Redraws the text after a change; nothing while the quit question is
// shown.
void scroll_dialogue_lines(window_interface& wi, int32_t n);
void scroll_dialogue_pages(window_interface& wi, int32_t n);

// 'E'/'e': the EXEC/QUIT button; 'Y'/'y': the YES button of the quit
// question. Stores the screen point as the session's pointer target (the
// pointer itself is not moved). Any other character does nothing.
void point_at_dialogue_button(window_interface& wi, char button);

}  // namespace hf::ui
