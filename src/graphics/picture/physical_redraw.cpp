// Physical-window redraws of the merge phase and the expose bracket.
#include "graphics/picture/physical_redraw.h"

#include "graphics/display/display_driver.h"
#include "graphics/display/view_driver.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/window_text.h"
#include "merge/merge_state.h"

namespace hf::graphics {

// Picks the picture to draw again from the merge phase's display mode, and brackets a redraw after
// an expose. The expose function draws through its callback, which may be empty, and does not
// choose a picture itself.
void redraw_physical_picture(picture_context& pc, merge::merge_context& mc, int32_t backplane_switch,
                             const view_picture_services& view_services) {
  const int32_t mode = mc.phase.display_mode_word;
  if (mode == 1) draw_merged_model_picture(pc, mc, 1, backplane_switch);
  if (mode == 5) draw_merged_model_picture(pc, mc, 5, 1);
  if (mode == 4) display_physical_picture(pc, mc, backplane_switch);
  // The view picture shows the image kept in the window's record.
  if (mode == 6) view_physical_picture(pc, mc, view_services, 1, backplane_switch);
}

void redraw_exposed_physical_window(graphics_state& g, bool kept_size, const std::function<void()>& draw_picture) {
  if (!kept_size) {
    set_text_suppressed(g, -1);
    // Emptied before drawing, so that texts laid out for the old size do not remain beside the new
    // ones.
    clear_window_text_store(g);
    if (draw_picture) draw_picture();
    return;
  }
  set_text_suppressed(g, 1);
  if (draw_picture) draw_picture();
  // Comes after the picture, so the stored texts lie over the freshly drawn lines.
  replay_window_text_store(g);
  set_text_suppressed(g, -1);
}

}  // namespace hf::graphics
