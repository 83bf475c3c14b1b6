// The plot of the 2D slice window: one column of a radius grid in a framed
// box with ticks, tick labels scaled by a power of ten, a scale label for
// each axis and a title naming the column. A new or changed surface gets a
// full redraw with new axes; another column of the same surface only
// replaces the curve.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/slice/slice_grid.h"
#include "graphics/slice/slice_window.h"

namespace hf::graphics {

// The ticks of one axis: tick indices first to last of spacing step, the
// digits of a label and the power of ten of the largest tick value.
struct axis_ticks {
  int32_t first = 0, last = 0;
  float step = 0;
  int32_t digits = 0;
  int32_t exponent = 0;
};

// At most nmax ticks (when the range allows) covering a..b at a step of 2,
// 2.5, 5 or 10 times a power of ten.
axis_ticks nice_axis_ticks(float a, float b, int32_t nmax);

// The label form of an axis: decimals, the factor the values are multiplied
// by and the exponent the scale label shows.
struct tick_label_form {
  int32_t width = 0, decimals = 0;
  float factor = 1;
  int32_t exponent = 0;
};
tick_label_form tick_label_form_of(const axis_ticks& t);
// Tick t's value in fixed-point, right-justified in the form's width, with
// the decimal point written even without decimals ("5." in 3 columns).
std::string tick_label_field(const axis_ticks& t, const tick_label_form& f, int32_t tick);
// A field as the horizontal axis draws it: from the character just before
// its first one that is neither a blank nor a minus sign.
std::string horizontal_tick_label(const std::string& field);

// A value in 12 characters, 5 significant digits: fixed-point followed by
// four blanks from 0.1 to below 100000, else "-1.23457E+05".
std::string format_slice_value(float value);

// Shows column j of grid s, opening the window when it is closed.
void show_slice(slice_call& c, int32_t s, int32_t j);
// Frame, ticks, labels and title from the ranges of the state, which become
// whole-tick ranges.
void draw_slice_axes(slice_call& c);
// Mode 1 draws, mode 0 erases, column j's curve and its value text.
void draw_slice_curve(slice_call& c, int mode, const slice_grid& grid, int32_t j);

}  // namespace hf::graphics
