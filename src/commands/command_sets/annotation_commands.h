// Picture annotations of the second common set, accepted in every phase: up
// to 50 captions, arrows, lines, double lines, circles and marks over the
// physical window's picture, in screen coordinates. The commands write the
// table that the pictures draw (graphics_state's annotations) and ask for a
// picture update; a failed read ends a command with handled 1, everything
// else with handled 2.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "commands/handled_code.h"
#include "graphics/graphics_state.h"

namespace hf::commands {

// The table and the pick of the picture layer (app/ hands them over). Without
// a table the commands refuse themselves as not available; without a pick a
// position that would be picked is not placed (said so).
struct annotation_state {
  graphics::annotation_table* table = nullptr;
  // Writes the prompt, waits for a press in the physical window and gives its
  // screen coordinates: 1, or 0 when the physical window is not open.
  std::function<int(std::string_view prompt, float& u, float& v)> pick_screen_point;
};

// ad  n  cap text | arrow dx dy | line dx dy | dline dx dy | circle r | mark
//
// Defines annotation n (1 to 50) and draws it. A caption is the rest of the
// line as typed, from the second column after "cap"; its kind is the column
// of its last non-blank character (0 for a blank caption).
handled_code define_annotation(command_context& cc, annotation_state& st, const std::string& keyword);

// pad  n  u v
//
// Places annotation n: typed coordinates in the control phase or from a
// command file, otherwise a pick in the physical window, whose coordinates
// are then written into the command line (when it has room for 22 columns).
handled_code place_annotation(command_context& cc, annotation_state& st, const std::string& keyword);

// dad n: only n drawn; rad n: n not drawn; aad n: n drawn too. dad and aad
// refuse an undefined n (" error - annotation number ... not defined").
handled_code draw_only_annotation(command_context& cc, annotation_state& st, const std::string& keyword);
handled_code stop_drawing_annotation(command_context& cc, annotation_state& st, const std::string& keyword);
handled_code add_drawn_annotation(command_context& cc, annotation_state& st, const std::string& keyword);

// dads  n1 n2 ... ;  exactly the listed defined annotations drawn (a refused
// number is reported and skipped). daad: every defined one drawn. raad: none.
handled_code draw_listed_annotations(command_context& cc, annotation_state& st, const std::string& keyword);
handled_code draw_all_annotations(command_context& cc, annotation_state& st, const std::string& keyword);
handled_code draw_no_annotations(command_context& cc, annotation_state& st, const std::string& keyword);

}  // namespace hf::commands
