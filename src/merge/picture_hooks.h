// The calls of the merge-phase picture commands into the picture layer
// above (app/ fills them). An unset member does nothing: the command then
// keeps its view words and draws nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "merge/picture_table/picture_parameters.h"

namespace hf::merge {

struct merge_context;
struct saved_view;

enum class picture_pan : int32_t { up = 1, down = 2, left = 3, right = 4 };

struct merge_picture_hooks {
  // Draws the picture of display mode 1, 4, 5 or 6 of the merged model.
  std::function<void(merge_context&, int32_t mode)> draw_picture;
  // The model extent changed: the view takes its centre and scale from it.
  std::function<void(const std::array<float, 3>& min, const std::array<float, 3>& max)> set_view_extent;
  // Moves the picture by a distance in screen units; false, the view
  // unchanged, when the move would leave the range of reals.
  std::function<bool(picture_pan, float distance)> pan_view;
  // Multiplies the zoom factor by a positive factor; false, the zoom
  // unchanged, when the product would leave the zoom limits.
  std::function<bool(float factor)> zoom_view;
  // The start of a run: the view of the physical window as a run begins it.
  std::function<void()> reset_view_for_run;
  // Reads and sets the PostScript family ("postscri", the shared command).
  std::function<void()> set_postscript_family;
  // The surfaces shown changed: the display grids of those newly shown are
  // fitted to the picture extent.
  std::function<void()> fit_shown_surface_grids;
  // The view words of the picture parameter table, read and written whole.
  std::function<picture_view_words()> get_view_words;
  std::function<void(const picture_view_words&)> set_view_words;
  // The lighting of the shaded pictures: read whole, changed one setter at a
  // time (values and number as lighting_setter says).
  std::function<picture_lighting_words()> get_lighting;
  std::function<void(lighting_setter, const std::array<float, 3>& values, int32_t number)> set_lighting;
  // set: the shared picture options with those of the merge phase.
  std::function<void(merge_context&)> set_picture_option;
  // The view commands. scale_view: axis 0 all three factors, 1 x, 2 y, 3 z;
  // the factor is positive.
  std::function<void(int32_t axis, float factor)> scale_view;
  // Turns the view about screen axis 1, 2 or 3 by degrees; a centre moved by
  // a pan is first put on the middle of the visible depth.
  std::function<void(merge_context&, int32_t axis, float degrees)> rotate_view;
  // Coordinate axis 0 (x), 1 (y) or 2 (z) of the rotation centre.
  std::function<void(int32_t axis, float value)> set_rotation_centre;
  std::function<void()> fix_view;
  std::function<void()> unfix_view;
  // The initial view, or the fixed one; true when the model extent is to be
  // computed again (the view was not fixed).
  std::function<bool()> restore_view;
  // Centres and zooms the picture on what is shown; false when nothing is.
  std::function<bool(merge_context&)> centre_picture;
  // One frame of a view animation: rotation (by columns), centre, zoom and
  // perspective angle into the view.
  std::function<void(const saved_view&)> set_view_frame;
  // The raster buffer words grew (reso): the raster arrays of the current
  // window are made to hold that many words, those of both phases' data.
  std::function<void(int32_t buffer_words)> fit_window_rasters;
};

}  // namespace hf::merge
