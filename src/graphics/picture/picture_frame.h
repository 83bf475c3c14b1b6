// The frame of every picture of the graphics windows: viewports, the pen,
// the start of a picture (clearing the pane, opening the next file of the
// PostScript family) and its end, and the two primitives that every line
// and text goes through, on the screen and into the open picture file.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/graphics_state.h"
#include "run/command_io.h"
#include "run/settings/common_settings.h"
#include "solver/model/joint_table.h"

namespace hf::graphics {

// What a picture reads besides the graphics state: the messages, the
// PostScript family of the run, the EPS settings, the line thickness, the
// display mode and the colour roles.
struct picture_context {
  graphics_state& g;
  run::command_io& io;
  run::common_settings& settings;
  eps_settings eps;
  int32_t display_mode = 5;
  // The joints of the run for the joint pictures; null: no joint is defined.
  const solver::joint_table* joints = nullptr;
};

// Palette index 1 to 8 (1 white ... 8 black) becomes the pen.
void set_pen_colour(graphics_state& g, int32_t index);

// Viewport 1 to 4; any other number is ignored.
void define_viewport(graphics_state& g, float xmin, float xmax, float ymin, float ymax, int32_t viewport,
                     int32_t kind);

// Makes viewport 1 to 4 current and its window ready. Returns 0 when the
// window layer cannot give the window; without a window layer (no windows
// in use) the picture is drawn into its files only and the result is 1.
int32_t select_viewport(graphics_state& g, int32_t viewport);

// Starts a picture: black pen, cleared pane, and, while a family is chosen
// (and the mode is not 6), the next free file NAME001 .. NAME999 opened and
// its prologue written. A family without a free file gives two messages
// and is switched off. A signal that ends the run before end_picture has
// written the file whole removes it, so its number stays free.
void open_postscript_family_file(picture_context& pc);

// Ends a picture: white pen, the open file's trailer written and the file
// closed, the drawing flushed.
void end_picture(picture_context& pc);

// A segment in picture coordinates clipped to 0.005 .. 0.995 in u and v;
// the clipped ends also go to the open picture file (lower v first).
void draw_clipped_segment(graphics_state& g, float x1, float y1, float x2, float y2);
// The same without clipping.
void draw_viewport_segment(graphics_state& g, float x1, float y1, float x2, float y2);
// draw_viewport_segment of a segment drawn before in this picture with the
// same ends: its file lines and screen line again, the preview bitmap (whose
// pixels it already set) left as it is.
void redraw_viewport_segment(graphics_state& g, float x1, float y1, float x2, float y2);

// A text at a picture point; alignment 1 sets it lower by the descent.
// Nothing while texts are suppressed.
void draw_text_at(graphics_state& g, float x, float y, std::string_view text, int32_t alignment);

// 1 sets the suppression switch, -1 clears it; returns the switch.
int32_t set_text_suppressed(graphics_state& g, int32_t code);

}  // namespace hf::graphics
