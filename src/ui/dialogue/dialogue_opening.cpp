// Opening a dialogue box: the special names of the point panels, the lookup
// of the keyword line in the definition file, and the first drawing of the
// dialogue window.
#include "ui/dialogue/dialogue_opening.h"

#include <array>
#include <cerrno>
#include <string>

#include "run/messages/file_error_reports.h"
#include "ui/dialogue/definition_files.h"
#include "ui/dialogue/definition_reading.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace dialogue_opening_detail {

// Opens a dialogue by name: the name is stored upper-cased in the window state, its keyword line
// is searched for in the definition file, and the window is built and drawn only when the lines
// after it were read. Outside the control phase a few names go to a point panel instead. A
// dialogue from another source can skip the reading and use set_dialogue_name,
// dialogue_window_placement and show_opened_dialogue on their own.
inline constexpr int32_t definition_unit = 45;
inline constexpr int32_t control_phase_word = 2;

// Outside the control phase LP3, SPLINE and TWSURF open the point list panel
// in their mode and FIT the point-set panel. True when the name is one of them.
bool open_point_panel_instead(dialogue_services& sv, std::string_view name) {
  int32_t mode = 0;
  if (name == "LP3") {
    mode = 2;
  } else if (name == "SPLINE") {
    mode = 1;
  } else if (name == "TWSURF") {
    mode = 3;
  } else if (name == "FIT") {
    if (sv.open_point_set_panel) sv.open_point_set_panel(point_panel_expose_code);
    return true;
  } else {
    return false;
  }
  // The mode is set before the panel runs, so that the panel starts in it.
  if (sv.set_point_list_mode) sv.set_point_list_mode(mode);
  if (sv.run_point_list_panel) sv.run_point_list_panel(point_panel_expose_code);
  return true;
}

}  // namespace dialogue_opening_detail

// Stops at the first blank and cuts a longer name to dialogue_name_chars: "lp3 x" becomes LP3 with
// length 3. Text that is empty or starts with a blank gives length 0, which
// read_dialogue_definition rejects.
void set_dialogue_name(window_interface& wi, std::string_view typed) {
  dialogue_window_state& w = wi.dialogue_box.window;
  w.name = dialogue_window_state::blank_name();
  int32_t n = 0;
  for (const char c : typed) {
    if (c == ' ' || n == dialogue_name_chars) break;
    w.name[static_cast<std::size_t>(n++)] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  w.name_length = n;
}

// Leaves status 0 when the definition was read, -1 when a point panel took the name, and 1 for
// every failure.
void read_dialogue_definition(window_interface& wi, std::string_view name, int32_t length, int32_t& status) {
  using namespace dialogue_opening_detail;
  dialogue_session& s = wi.dialogue_box;
  // Set first, so that each early return below reports failure without setting it again.
  status = 1;
  if (length < 1 || length > dialogue_name_chars || static_cast<std::size_t>(length) > name.size()) return;
  const std::string_view given = name.substr(0, static_cast<std::size_t>(length));
  if (wi.interface_phase_word != control_phase_word && open_point_panel_instead(s.services, given)) {
    status = -1;
    return;
  }
  // The file is found in the demonstration store or beside the executable;
  // only the store's temporary copy is removed when `file` goes.
  definition_file file = find_dialogue_definitions(wi.program_folder, given, wi.interface_phase_word);
  if (!file.found()) return;
  // Declared after file and so destroyed before it, which puts the removal of a temporary copy
  // last.
  definition_reader reader;
  if (!reader.open(file.path())) return;
  definition_line line{};
  int32_t line_length = 0;
  for (;;) {
    const definition_read r = reader.read(line, line_length);
    // The keyword is not in the file; this ends with status 1 and no error report.
    if (r == definition_read::end) return;
    if (r == definition_read::error) {
      // errno may be 0 after a failed read, and EIO then stands in so that the report has an error
      // code.
      if (s.io != nullptr) run::report_read_error(*s.io, definition_unit, errno != 0 ? errno : EIO, 1);
      return;
    }
    if (line_begins_with_name(line, given) > 0) break;
  }
  // Starts from the keyword line already held in line. Only -1 is reported as a read error, but
  // any result other than 0 becomes status 1.
  const int32_t read = read_dialogue_lines(s, reader, line, length);
  if (read == -1 && s.io != nullptr) run::report_read_error(*s.io, definition_unit, errno != 0 ? errno : EIO, 1);
  status = read == 0 ? 0 : 1;
}

void open_dialogue_window(window_interface& wi, float x0, float x1, float y0, float y1, int32_t left, int32_t right,
                          int32_t bottom, int32_t top, int32_t new_window, int32_t& status) {
  flush_drawing(wi.registry, 0);
  // A local copy, so that given stays valid and unchanged whatever the calls below do to the
  // window's name. The view covers the whole array, padding included; length tells how much of it
  // is the name.
  const std::array<char, dialogue_name_chars> name = wi.dialogue_box.window.name;
  const int32_t length = wi.dialogue_box.window.name_length;
  const std::string_view given(name.data(), name.size());
  read_dialogue_definition(wi, given, length, status);
  if (status == -1) {
    // The panel has taken the request, so the caller sees success although no dialogue window was
    // built.
    status = 0;
    return;
  }
  if (status != 0) return;
  build_dialogue_window(wi, x0, x1, y0, y1, left, right, bottom, top, given, length, new_window);
  show_opened_dialogue(wi, 1);
  point_at_dialogue_button(wi, 'e');
}

void show_opened_dialogue(window_interface& wi, int32_t focus) {
  wi.dialogue_open = 1;
  wi.dialogue_has_focus = focus;
  wi.dialogue_took_keys = 0;
  draw_dialogue_frame(wi);
  draw_dialogue_text(wi, 0, 1);
  // The call needs somewhere to put its result, which is not used here.
  int32_t hit = 0;
  dialogue_buttons(wi, 0, 0, 0, hit);
}

// The box edges are relative to the window's corner and set in by half the panel margin. With x
// corners 100 and 500 and margin 10, x0 is 5 and x1 is 395.
dialogue_placement dialogue_window_placement(const window_interface& wi) {
  const window_corners& c = wi.registry.geometry[static_cast<std::size_t>(kind_number(window_kind::dialogue))];
  dialogue_placement p;
  p.left = c.x1;
  p.right = c.x2;
  p.bottom = c.y1;
  p.top = c.y2;
  // Divided as a float, so an odd margin keeps its half: 5 gives 2.5.
  const float half = static_cast<float>(wi.panel_margin) / 2;
  p.x0 = p.y0 = half;
  p.x1 = static_cast<float>(c.x2 - c.x1) - half;
  p.y1 = static_cast<float>(c.y2 - c.y1) - half;
  return p;
}

}  // namespace hf::ui
