// The highlight of a picture window: the box and text of a picked label, or
// the pending message beside a picked node, drawn in exclusive-or mode so
// that drawing the same highlight again erases it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/graphics_state.h"

namespace hf::graphics {

// The box of highlight k (a label k > 0, or -2 the pending message) in
// window pixels scaled by sx, sy: a filled box in entry 7 of the basic
// colour table with the label's text in entry 3. mode +1 draws, -1 erases;
// both draw the same strokes, so the caller sets exclusive-or around them.
void draw_label_box(graphics_state& g, int32_t k, float sx, float sy, int32_t mode);
// The other half of highlight k: for -1 or -2 a 10-pixel cross at the
// picked point (none when it lies behind the eye); for a label the item it
// names (surface, surface edge, curve or part, through draw_labelled_item)
// in the colour of its kind. Other labels draw nothing here. mode as above.
void draw_highlight_item(graphics_state& g, int32_t k, int32_t mode);
// The numbers of a label text "a" or "a.b" (a third part is ignored); 0
// where a number cannot be read.
std::array<int32_t, 2> label_numbers(std::string_view text);
// True when the highlight is a picked point; x, y, z then receive its
// Cartesian model coordinates.
bool highlight_is_pending_pick(const graphics_state& g, float& x, float& y, float& z);
// Erases the current picture window's highlight and sets it to 0.
void erase_window_highlight(graphics_state& g);
// Draws the current highlight again (after a repaint took it away); without
// a highlighted label, the object selection's highlight.
void draw_window_highlight(graphics_state& g);
// Asks the event loop for draw_window_highlight once the repaint is over
// (bit 0x80 of the pending refresh word).
void request_highlight_redraw(graphics_state& g);

// The text of the highlight (a label's characters, or the pending message
// for -2), and its length; 0 without a current picture window. Without a
// highlighted label the object selection names it: selected_item_text.
int32_t get_highlighted_label_text(const graphics_state& g, std::string& text);
// The one selected object's number ("s.e" for edge e of surface s, as the
// edge labels read); "" when none or more than one is selected.
std::string selected_item_text(const graphics_state& g);
// The kind code of the highlighted label, 8 for the pending message, else 0.
int32_t get_highlighted_label_char(const graphics_state& g);

}  // namespace hf::graphics
