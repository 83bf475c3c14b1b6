// F7 to F10: the last pick typed at the prompt or into a dialogue field.
#include "ui/picking/last_pick_keys.h"

#include <cstdio>

#include "run/text/text_utilities.h"
#include "ui/command_window/dialogue_clipboard.h"
#include "ui/command_window/line_editor.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/node_move_messages.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace last_pick_keys_detail {

// Turns the last shown point or the highlighted label into text and feeds it to the prompt
// character by character, or in one piece to the field of an open dialogue. Both key actions first
// refuse the control phase, then build their text and stop if there is none, so a separating blank
// is never typed alone.
constexpr int32_t control_phase = 2;
constexpr int squeezed_chars = 45;

// To the prompt as typed, or into the open dialogue's field.
void type_text(window_interface& wi, std::string_view text, bool leading_blank) {
  const bool to_prompt = wi.dialogue_open != 1 || wi.registry.pointer_window_id == wi.registry.kind_window_id[1];
  if (to_prompt) {
    // Parts the numbers from what already stands on the prompt; a dialogue field gets the text
    // without this blank.
    if (leading_blank) (void)type_command_char(wi, ' ');
    for (const char c : text) (void)type_command_char(wi, static_cast<unsigned char>(c));
  } else {
    insert_dialogue_text(wi, text);
  }
}

}  // namespace last_pick_keys_detail

std::string last_pick_coordinate_text(window_interface& wi) {
  namespace d = last_pick_keys_detail;
  float x = 0, y = 0, z = 0;
  show_point_coordinates(wi, x, y, z, -1, 0);
  std::string line;
  const float values[3] = {x, y, z};
  for (int a = 0; a < 3; ++a) {
    // The codes of the three boxes are consecutive, so a = 2 asks for Z.
    const int32_t code = panel_code::check_x + a;
    if (chosen_panel_option(wi, code) == code) line += scaled_exponent_real(values[a]) + " ";
  }
  if (line.empty()) return line;
  // The span must hold the full squeezed width: three fields of 14 characters with a blank each
  // make 45, and fewer ticked boxes are padded up to it.
  line.resize(std::max<std::size_t>(line.size(), d::squeezed_chars), ' ');
  const int n = run::squeeze_blanks(std::span<char>(line.data(), line.size()), d::squeezed_chars);
  line.resize(static_cast<std::size_t>(std::max(n, 0)));
  return line;
}

void type_last_pick_coordinates(window_interface& wi) {
  if (wi.interface_phase_word == last_pick_keys_detail::control_phase) return;
  const std::string text = last_pick_coordinate_text(wi);
  if (text.empty()) return;
  last_pick_keys_detail::type_text(wi, text, true);
}

void type_highlighted_label(window_interface& wi) {
  if (wi.interface_phase_word == last_pick_keys_detail::control_phase) return;
  std::string text;
  const int32_t n = wi.mouse_actions.get_highlighted_label_text ? wi.mouse_actions.get_highlighted_label_text(text) : 0;
  if (n <= 0) return;
  text.resize(static_cast<std::size_t>(n));
  text += ' ';
  last_pick_keys_detail::type_text(wi, text, false);
}

}  // namespace hf::ui
