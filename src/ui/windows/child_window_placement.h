// Child window placement: where a clone of the physical window goes when the
// main window was made smaller, clear of the other windows' captions and of
// the windows that hold buttons (the panels, the command window, the boxes).
#pragma once

#include <optional>
#include <span>

#include "platform/window/window_record.h"

namespace hf::ui {

// A window beside the one being placed: its frame in the main window's
// client area, the rows from its frame's top edge to its client area (the
// top border and the caption), and whether its client area (a picture) may
// be covered; its caption never may.
struct neighbour_window {
  platform::window::frame_box frame;
  int caption_rows = 0;
  bool picture = false;
};

// Where the window being placed may lie against the picture windows beside
// it: beside them, no picture under its own caption; or over their pictures
// too (never their captions), raised above them, so that its caption stays
// in sight.
enum class over_pictures : int { beside, raised };

// The window f (frame widths frame_x, frame_y, caption_rows its top border
// and caption) covers no neighbour's caption nor the frame of one that is not
// a picture, and no neighbour covers its own caption (a picture may lie
// under it when it is raised).
bool is_clear_of_captions(const platform::window::frame_box& f, int caption_rows,
                          std::span<const neighbour_window> neighbours, over_pictures over = over_pictures::beside);

// The place for f inside an area of width by height that is clear of
// captions as above: the largest client area, of f's aspect (aspect_x by
// aspect_y; 0 keeps f's own) and no larger than f's, with a side of at least
// least_side, and of those the one nearest to f's place. Nothing when no
// such place exists.
std::optional<platform::window::frame_box> place_clear_of_captions(const platform::window::frame_box& f, int frame_x,
                                                                   int frame_y, int caption_rows, int aspect_x,
                                                                   int aspect_y,
                                                                   std::span<const neighbour_window> neighbours,
                                                                   int width, int height, int least_side,
                                                                   over_pictures over = over_pictures::beside);

}  // namespace hf::ui
