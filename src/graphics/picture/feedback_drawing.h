// Drawing modes of interactive feedback: exclusive-or drawing for rubber
// bands and markers (drawing a shape twice removes it), the colours of face
// directions, the wait cursor and the interface's basic colour table.
// Picks, drags and point editing bracket their feedback with these.
#pragma once

#include <array>
#include <cstdint>

namespace hf::graphics {

struct graphics_state;

// Ten red, green, blue triples, entries counted from 1; the defaults are
// red, green, blue, black, grey 0.75, yellow, white, grey 0.3, light blue,
// light red.
using basic_colour_table = std::array<std::array<float, 3>, 10>;

// The table back to its ten defaults.
void init_basic_colour_table(basic_colour_table& table);

// Entry 1 to 10 of the table; any other entry is clamped into 1 to 10.
const std::array<float, 3>& basic_colour(const basic_colour_table& table, int32_t entry);

// flag > 0: the current window draws in exclusive-or. Otherwise pending
// drawing is flushed (the flush_drawing hook of the state with argument 1,
// else the platform flush) and copy drawing comes back.
void set_xor_drawing(const graphics_state& g, int32_t flag);

// Codes 1, 2, 5 (either sign) select entry 7 of the basic colour table,
// codes 3, 4, 6 entry 3, code 7 entry 1, as the current colour; any other
// code leaves the colour as it is. The pen index is not changed.
void set_face_direction_colour(const graphics_state& g, int32_t code);

// flag non-zero shows the wait cursor (loaded at the first call, its handle
// kept in the state), 0 the standard arrow.
void set_wait_cursor(graphics_state& g, int32_t flag);

// The straight line from a to b in window units of the current window (in
// exclusive-or drawing, a second stroke removes it).
void draw_feedback_line(const std::array<float, 2>& a, const std::array<float, 2>& b);

// Called when a phase starts its graphics; it has nothing to open.
void open_graphics_banner_window();

// Called after label and picture resets and after marker drawing; they do
// nothing and return at once.
void noop_label_reset_hook();
void noop_marker_draw_hook();

}  // namespace hf::graphics
