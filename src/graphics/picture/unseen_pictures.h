// Pictures that nobody sees: without a screen and without a PostScript file
// to record them, the window a picture draws in is left unpainted and owes
// the picture, which is painted in place when the window's pixels are first
// read or drawn over.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/graphics_state.h"
#include "run/settings/common_settings.h"

namespace hf::graphics {

// Paints an owed picture: draws it again into g, which holds the graphics
// state the picture began from. It may draw nothing when what the picture
// was drawn from is gone.
using owed_picture_paint = std::function<void(graphics_state& g)>;

// Draws a picture in the window of `kind` through draw. Without a screen
// (the headless display), with no PostScript family chosen and no PostScript
// file open, the window's pixels are not painted; all else the drawing
// leaves (the view, labels, texts, projected nodes) is made as usual, and
// paint draws the picture when the pixels are first needed, into no file.
// The graphics state, the window records with the current window, and the
// figure being built come back from that painting as they were, so the
// drawing that needed the pixels goes on undisturbed. g and settings must
// outlive the window. Returns whether the painting was left owed.
bool draw_picture_unpainted_when_unseen(graphics_state& g, run::common_settings& settings, int32_t kind,
                                        const std::function<void()>& draw, owed_picture_paint paint);

}  // namespace hf::graphics
