// The markers of the current node set in the physical window: a small
// double square per merged node, drawn in exclusive-or so that drawing a
// marker again removes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hf::ui {

struct pick_context;

// Two closed squares of half sizes 1 and 2 around (x, y), window pixels, in
// the current colour and drawing mode.
void draw_square_marker(float x, float y);

// Markers gathered and drawn in one call, the same pixels as a
// draw_square_marker for each (markers in one mode commute). Call draw()
// when done.
class square_marker_batch {
 public:
  // Room for n markers, so that adding them never moves the lists.
  void reserve(std::size_t n) {
    x_.reserve(n);
    y_.reserve(n);
  }
  void add(float x, float y) {
    x_.push_back(x);
    y_.push_back(y);
  }
  // Draws the markers gathered so far and forgets them.
  void draw();

 private:
  std::vector<float> x_, y_;
};

// Mode 1 draws, -1 erases (both in exclusive-or, white); 0 draws in the
// current colour and mode. Nothing while the panel is closed or without a
// physical window.
void redraw_node_set(pick_context& pc, int32_t mode);

// Where the markers of the set go: one per merged number of the members,
// at the first node carrying it, for the points the depth raster shows
// (the caller sets the raster up); window pixels.
struct set_marker_position {
  int32_t merged = 0;
  float x = 0, y = 0;
};
[[nodiscard]] std::vector<set_marker_position> set_marker_positions(pick_context& pc);

}  // namespace hf::ui
