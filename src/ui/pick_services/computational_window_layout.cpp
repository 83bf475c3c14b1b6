// Computational window layout: the frame, the pane and the index rulers.
#include "ui/pick_services/computational_window_layout.h"

#include <cstddef>

#include "platform/draw/drawing.h"
#include "platform/window/window_table.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/windows/picture_window_layout.h"

namespace hf::ui {

namespace {
namespace pw = platform::window;
}  // namespace

// Runs on opening and on every later layout: the geometry is started from the corners first, then
// the window is opened if needed, measured and drawn.
void layout_computational_window(window_interface& wi, const window_corners& c, int open_flag) {
  picture_window_layouts& pl = wi.picture_layout;
  picture_window_geometry& g = pl.computational;
  start_picture_geometry(wi, g, c);
  // With the window already open, flag 1 opens nothing, but still resets the ruler selection
  // below.
  if (open_flag == 1 && wi.windows_exist && get_window_handle(wi.registry, 8) == 0) {
    if (open_standard_window(wi.registry, c, "Computational", 8) != 0) {
      wi.index_hover_off = 0;
      pw::set_window_label("IJK");
    }
  }
  // Leaves the pane and its previous copy as they were.
  if (get_window_handle(wi.registry, -8) == 0) return;
  measure_picture_window(g, pl.frame_line_width);
  const float w = static_cast<float>(g.extent_width), h = static_cast<float>(g.extent_height);
  const float bx = g.border_x, by = g.border_y;
  // The corner order matters, since the pane below takes its sides from corners 0, 1 and 2. With w
  // = 600 and bx = 20, x runs from 10 to 589.
  g.frame = {{{w - 1 - bx / 2, h - 1 - by / 2}, {bx / 2, h - 1 - by / 2}, {bx / 2, by / 2}, {w - 1 - bx / 2, by / 2}}};
  platform::draw::set_color({0, 0, 0});
  platform::draw::begin_polygon();
  // The fifth vertex repeats corner 0 and closes the outline.
  for (int i = 0; i <= 4; ++i) platform::draw::add_vertex(g.frame[static_cast<std::size_t>(i % 4)]);
  platform::draw::fill_polygon();
  const float inset = bx / 2 + 5 * g.scale_x;
  // Must precede the new assignment, or the last layout's pane is lost.
  pl.computational_previous = pl.computational_pane;
  pl.computational_pane = {g.frame[1][0] + inset, g.frame[0][0] - inset, g.frame[2][1] + inset,
                           g.frame[0][1] - inset};
  // Opening forgets the ruler selection; a later layout keeps it.
  draw_index_rulers(wi, open_flag == 1 ? 1 : 2);
  flush_drawing(wi.registry, 0);
}

}  // namespace hf::ui
