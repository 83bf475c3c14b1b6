// Between the display core (windows, messages) and its drawing engine (device
// contexts and drawing objects): what each asks of the other. Internal to
// platform/display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/raster.h"

namespace hf::platform::display::internal {

// Colours of the frames and caption bars drawn around the windows, on the
// composed screen and on the X server alike.
inline constexpr std::uint32_t frame_rgb = 0xC0C0C0;
inline constexpr std::uint32_t caption_rgb = 0x000080;
inline constexpr std::uint32_t caption_text_rgb = 0xFFFFFF;

// Provided by the display core.
// The client raster of a window; nullptr once the window is gone.
raster* client_raster(window_handle w);
// The raster drawing into window w paints: client_raster(w), or an empty
// one while the window's picture is deferred (owed_pictures.cpp).
raster* deferred_or_client_raster(window_handle w);
// The screen overlay raster, the size of the screen. It is composed over the
// windows by exclusive-or, so a pixel of 0 leaves the screen as it is and
// drawing an outline twice with an inverting operation erases it.
raster* overlay_raster();
// Something was drawn into the window's raster (0: the overlay); the core
// shows it at the next flush or message pump.
void note_drawn(window_handle w);
bool display_has_palette();
int display_pixels_per_inch();  // 96

// Provided by the drawing engine.
// The window's own context: draws into client_raster(w), looked up at each call.
dc_handle make_window_dc(window_handle w);
// A context on the whole screen, drawing into the overlay.
dc_handle make_screen_dc();
void free_dc(dc_handle dc);
// Frees every context and object (close_display).
void reset_drawing_engine();
// Draws text with the built-in font into a raster (used by the core's own
// menus and message boxes): baseline-left at (x, y), device pixels.
void draw_builtin_text(raster& target, int x, int y, std::string_view text,
                       std::uint32_t rgb, int pixel_height);
int builtin_text_width(std::string_view text, int pixel_height);

// Provided by the message boxes.
// A line of a message box broken into rows no wider than max_pixels in the
// built-in font of pixel_height: each row ends after the last blank or slash
// that lets it fit (a path breaks after a folder), the blank left out, else
// after as many characters as fit; a row holds one character at least. A
// line that fits is the one row.
std::vector<std::string> wrap_box_line(std::string_view line, int max_pixels, int pixel_height);
// Where a menu or a box at panel (screen pixels) goes once the window under
// it has its client area at area: moved the least that puts it inside, its
// top left corner (the caption's start) kept inside where it is larger.
rect panel_kept_inside(const rect& panel, const rect& area);

}  // namespace hf::platform::display::internal
