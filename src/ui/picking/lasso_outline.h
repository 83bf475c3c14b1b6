// The freehand outline that both lassos record (the set-editing lasso and
// the point-set lasso): started at the press, grown by each motion and
// closed at the release, drawn in exclusive-or in the physical window as it
// grows, so that drawing it again removes it.
#pragma once

#include <cstdint>
#include <vector>

namespace hf::ui {

struct pick_context;
struct pixel_mask;

// The outline between the events of one lasso: pixels from the window's
// lower left corner (x, y pairs, point k at 2(k-1)).
struct lasso_outline {
  bool recording = false;
  int32_t origin_x = 0, origin_y = 0;
  int32_t width = 0, height = 0;
  std::vector<float> points;
};

// Resets the outline and starts it at window position (x, y), clamped into
// the window, taking the current window's origin and size (at least 1 by 1).
void start_lasso_outline(lasso_outline& l, int32_t x, int32_t y);

// Adds the motion to (x, y), clamped into the window, and draws the new
// segment; false (nothing drawn) when the outline is not recording or the
// point repeats the last one.
bool extend_lasso_outline(pick_context& pc, lasso_outline& l, int32_t x, int32_t y);

// Ends the recording at the release: the first point closes the outline
// and the closing segment is drawn. Returns the points of the closed
// outline, 0 when nothing was recorded. With 3 points or more, mask is
// filled from the outline and shown.
int32_t close_lasso_outline(pick_context& pc, lasso_outline& l, pixel_mask& mask);

// Removes the shown mask and the outline from the window (exclusive-or on
// afterwards).
void erase_lasso_outline(pick_context& pc, const lasso_outline& l, const pixel_mask& mask);

// Exclusive-or feedback drawing in the outline's colour, width 1.
void lasso_feedback_on(pick_context& pc);

// Every segment of the outline again, which removes it in exclusive-or.
void redraw_lasso_outline(const lasso_outline& l);

// Sends the drawing to the window.
void flush_lasso_drawing(pick_context& pc);

}  // namespace hf::ui
