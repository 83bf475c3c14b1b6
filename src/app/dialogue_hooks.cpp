// Dialogue hooks: the services of the dialogue boxes filled from the
// picture layer's options and the current part's history.
#include "app/dialogue_hooks.h"

#include <cctype>
#include <string>

#include "app/window_interface_hooks.h"
#include "part/history/command_text_rebuilder.h"
#include "ui/command_window/window_command_actions.h"
#include "ui/dialogue/dialogue_stow.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/field_keys.h"
#include "ui/graphics_panel/graphics_panel_layout.h"

namespace hf::app {

void install_dialogue_hooks(commands::command_context& cc, ui::window_interface& wi) {
  ui::dialogue_session& s = wi.dialogue_box;
  s.io = &cc.run.io;
  ui::dialogue_services& sv = s.services;
  sv.query_graphics_option = [&wi](int32_t code) { return ui::query_graphics_option(wi, code); };
  sv.hardware_graphics_word = [&wi] { return wi.picture_layout.hardware_graphics_word; };
  sv.rebuild_history_command = [&cc](int32_t sequence, std::string& text) -> int32_t {
    if (!cc.part) return 1;
    part::rebuilt_command r = part::rebuild_command_text(cc.run.ws, cc.part->lists, sequence);
    if (r.status != part::rebuild_status::built) return 1;
    text = std::move(r.text);
    return 0;
  };
  sv.run_point_list_panel = [&wi](int32_t code) {
    if (wi.dynamic_owners.run_point_list_panel) wi.dynamic_owners.run_point_list_panel(code, 1, 0, 0);
  };
  sv.open_point_set_panel = [&wi](int32_t code) {
    if (wi.dynamic_owners.open_point_set_panel) wi.dynamic_owners.open_point_set_panel(code, 1, 0, 0);
  };
  install_typed_dial_hook(cc, wi);
  // Pasted and inserted text goes through the field editor, key by key.
  wi.dialogue.type_into_field = [&wi](char c) {
    const ui::field_edit_state& e = wi.dialogue_box.tables.edit;
    if (wi.dialogue_open == 0 || e.current_field == 0 || e.typing_closed != 0) return false;
    ui::edit_dialogue_field(wi, c == '\n' ? 13 : static_cast<unsigned char>(c));
    return true;
  };
}

namespace {

// "dial NAME" typed at a terminal without windows: the first word starts
// with "dial" (any case); the name is the next word.
bool typed_dial_line(const std::string& line, std::string& name) {
  std::size_t p = line.find_first_not_of(' ');
  if (p == std::string::npos || line.size() - p < 4) return false;
  for (std::size_t k = 0; k < 4; ++k)
    if (std::tolower(static_cast<unsigned char>(line[p + k])) != "dial"[k]) return false;
  p = line.find(' ', p);
  p = p == std::string::npos ? std::string::npos : line.find_first_not_of(' ', p);
  name = p == std::string::npos ? std::string() : line.substr(p, line.find(' ', p) - p);
  return true;
}

}  // namespace

void install_typed_dial_hook(commands::command_context& cc, ui::window_interface& wi) {
  auto previous = cc.run.io.hooks.serve_typed_line;
  cc.run.io.hooks.serve_typed_line = [previous, &wi](run::command_io& io, const std::string& line) {
    std::string name;
    if (!typed_dial_line(line, name)) return previous ? previous(io, line) : false;
    // The dialogue opens in the headless windows, as it would on the screen.
    if (!wi.windows_exist) start_window_interface_for_process(wi, 0);
    wi.interface_phase_word = io.phase_word == 3 ? 4 : io.phase_word == 2 ? 3 : 2;
    if (!name.empty()) (void)ui::run_dial_command(wi, name);
    return true;
  };
}

void start_dialogue_boxes(ui::window_interface& wi) {
  ui::init_dialogue_metrics(wi);
  // The control phase's stow file and the dialogue record file.
  if (wi.dialogue_box.io != nullptr) ui::open_stow_file(wi, 1, 0);
}

}  // namespace hf::app
