// The keys that type the last pick at the prompt: F7 and F9 the chosen
// coordinates of the point last shown in the readout, F8 and F10 the text
// of the highlighted label (a picked node's label), each followed by a blank.
// With a dialogue open and the pointer elsewhere than over the command
// window, the text goes into the dialogue's current field instead.
#pragma once

#include <string>

namespace hf::ui {

struct window_interface;

// The coordinates of the last shown point whose X, Y, Z boxes are ticked,
// each as 1P,E14.7 and a blank, blanks squeezed; empty with none ticked.
std::string last_pick_coordinate_text(window_interface& wi);

// F7, F9: types last_pick_coordinate_text after a blank. Nothing in the
// control phase or with no coordinate ticked.
void type_last_pick_coordinates(window_interface& wi);
// F8, F10: types the highlighted label's text and a blank. Nothing in the
// control phase or without a highlighted label.
void type_highlighted_label(window_interface& wi);

}  // namespace hf::ui
