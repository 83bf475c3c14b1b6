// Opening a dialogue box by name: the point panels that four names open
// outside the control phase, the definition file of the name's solver and
// phase, the keyword line found in it, and the window laid out and drawn for
// the run of the dialogue.
#pragma once

#include <cstdint>
#include <string_view>

namespace hf::ui {

struct window_interface;

// The expose code the point panels are opened with.
inline constexpr int32_t point_panel_expose_code = 0x200000;

// The frame and placement with which a dialogue opens: the remembered
// rectangle of the dialogue window kind, the frame half the interface
// border inside it.
struct dialogue_placement {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int32_t left = 0, right = 0, bottom = 0, top = 0;
};
dialogue_placement dialogue_window_placement(const window_interface& wi);

// Puts a typed dialogue name into the dialogue window state: letters a to z
// upper-cased, ended at the first blank, at most 15 characters, blank padded.
void set_dialogue_name(window_interface& wi, std::string_view typed);

// Opens the dialogue named in the dialogue window state. x0 .. y1: the frame
// in dialogue units; left .. top: the window in screen pixels; new_window 1
// creates the window, 0 re-titles the existing one. status 0: opened (or a
// point panel opened instead); 1: not found (nothing opened or changed).
void open_dialogue_window(window_interface& wi, float x0, float x1, float y0, float y1, int32_t left, int32_t right,
                          int32_t bottom, int32_t top, int32_t new_window, int32_t& status);

// Marks the dialogue whose window was just built open (`focus` 1 gives it the
// keyboard, 0 leaves it where it is) and draws its frame, text and buttons.
void show_opened_dialogue(window_interface& wi, int32_t focus);

// Finds the dialogue `name` (its first `length` characters, upper case) and
// reads it into the dialogue tables. status 0 read, 1 not found (or refused),
// -1 a point panel was opened instead.
void read_dialogue_definition(window_interface& wi, std::string_view name, int32_t length, int32_t& status);

}  // namespace hf::ui
