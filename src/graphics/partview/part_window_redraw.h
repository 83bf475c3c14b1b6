// The part-phase redraw of an exposed picture window of a block or cylinder
// part: the redraw words and recorded segments that the picture commands
// leave behind, and the redraw of window 'p' or 'c' from them and the
// current part's arrays.
#pragma once

#include <cstdint>

#include "graphics/partview/part_picture_driver.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/window_segments.h"

namespace hf::graphics {

// Kept for the run beside the part picture state. The kinds of a window are
// 0 until a picture of the part now open was drawn in it, so that nothing of
// an earlier part is drawn again.
struct part_window_redraw {
  part_window_pictures pictures;
  // The pictures drawn in each window when the part opened and when the
  // words were last taken (part_picture_state's counters).
  int32_t physical_drawn_at_open = 0, computational_drawn_at_open = 0;
  int32_t physical_drawn_at_note = 0, computational_drawn_at_note = 0;
};

// A part opened: both windows have nothing to redraw until it has a picture.
void forget_part_window_pictures(const part_picture_state& s, part_window_redraw& r);

// After a picture command: the words of the redraw (take_part_window_words),
// the index view's rotation and, for a window whose display picture was drawn
// again, a copy of its recorded segments with the viewport they were made in.
void note_part_window_pictures(part_picture_call& c, const part_picture_services& s, part_window_redraw& r);

// Redraws window 'p' (physical) or 'c' (computational) of the current part
// from the words of the last note: the wireframe from the part's projected
// nodes, a display picture replayed from its segments (mapped onto the
// window's viewport of now) or computed again through
// s.draw_display_picture; then the part's highlight layer. Returns true when
// a picture was drawn. The picture is drawn into whatever PostScript family
// is set: a caller that must write no file puts the family aside.
bool redraw_part_window(part_picture_call& c, const part_picture_services& s, part_window_redraw& r,
                        char window_letter);

}  // namespace hf::graphics
