// Window command actions: the shell escape, the help lookup in the phase menu
// file and the dialogue request of the typed line.
#include "ui/command_window/window_command_actions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/graphics_services.h"
#include "ui/command_window/line_editor.h"
#include "ui/command_window/menu_help_lookup.h"
#include "ui/dialogue/definitions/edit_dialogue.h"
#include "ui/dialogue/dialogue_opening.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/dialogue_stow.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/pick_services/index_highlight.h"
#include "ui/pick_services/index_rulers.h"

namespace hf::ui {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The pending range from s to e as text.
std::string range_text(const console_text_ring& ring, int32_t s, int32_t e) {
  std::string text;
  for (int32_t p = s; p <= e; ++p) text.push_back(ring_char_at(ring, p));
  return text;
}

bool starts_with_word(const std::string& text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (lower(text[k]) != word[k]) return false;
  return true;
}

// The window's own answers are transcript lines like the program's messages.
void console_line(window_interface& wi, std::string_view text) { console_show_line(wi.console, text); }

// The typed line that ended at e, as the store shows it with its prompt, on the
// output: the window takes "sh", "help" and "dial" lines itself, so the
// program's reader, which echoes every other line, never sees them.
void echo_typed_line(window_interface& wi, int32_t e) {
  const console_text_ring& ring = wi.console;
  const int32_t ended_line = ring.console_line_count - 1;
  const auto slot = static_cast<std::size_t>(((ended_line - 1) % console_line_entries + console_line_entries) %
                                             console_line_entries);
  console_print_line(ring, range_text(ring, ring.console_line_end[slot], e));
}

void default_shell_command(std::string_view) {
  std::fputs("sys_cmd: not implemented\n", stdout);
  std::fflush(stdout);
}

// s moves to the first non-blank after the first blank at or after from.
int32_t after_first_blank(const console_text_ring& ring, int32_t from, int32_t e) {
  int32_t p = from;
  while (p <= e && ring_char_at(ring, p) != ' ') ++p;
  if (p > e) return -1;
  while (p <= e && ring_char_at(ring, p) == ' ') ++p;
  return p;
}

// The names that open point panels outside the control phase, not dialogues.
bool is_point_panel_name(std::string_view name) {
  return name == "LP3" || name == "SPLINE" || name == "TWSURF" || name == "FIT";
}

// Opens the dialogue named name from the phase's definition file; the
// status of open_dialogue_window (0 opened).
int32_t open_named_dialogue(window_interface& wi, std::string_view name) {
  const bool missing = get_window_handle(wi.registry, kind_number(window_kind::dialogue)) == 0;
  const dialogue_placement p = dialogue_window_placement(wi);
  set_dialogue_name(wi, name);
  int32_t status = 1;
  open_dialogue_window(wi, p.x0, p.x1, p.y0, p.y1, p.left, p.right, p.bottom, p.top, missing ? 1 : 0, status);
  return status;
}

// The stowed entry restored and shown in the dialogue window, titled by its keyword.
bool open_stowed_dialogue(window_interface& wi, int32_t entry) {
  const bool missing = get_window_handle(wi.registry, kind_number(window_kind::dialogue)) == 0;
  if (restore_stowed_dialogue(wi, entry) != 0) return false;
  dialogue_session& s = wi.dialogue_box;
  const std::string keyword(s.tables.keyword());
  set_dialogue_name(wi, keyword);
  const dialogue_placement p = dialogue_window_placement(wi);
  build_dialogue_window(wi, p.x0, p.x1, p.y0, p.y1, p.left, p.right, p.bottom, p.top,
                        std::string_view(s.window.name.data(), s.window.name.size()), s.window.name_length,
                        missing ? 1 : 0);
  s.window.quit_state = 0;
  // The checkers learn the current field again before the next key.
  if (s.tables.edit.current_field != 0) s.tables.edit.setup_pending = 1;
  wi.dialogue_open = 1;
  wi.dialogue_has_focus = 1;
  draw_dialogue_frame(wi);
  draw_dialogue_text(wi, 0, 1);
  int32_t hit = 0;
  dialogue_buttons(wi, 0, 0, 0, hit);
  point_at_dialogue_button(wi, 'e');
  return true;
}

// The rebuilt command opened in its dialogue as "EDIT"; 0 when shown.
int32_t edit_rebuilt_command(window_interface& wi, const std::string& text) {
  return edit_command_in_dialogue(wi, text);
}

}  // namespace

// A region or progression line of the part's history listing: the index
// space it names is highlighted; a refused line beeps and the part is shown
// with whatever flags were already changed.
static void show_listing_line_highlight(window_interface& wi, std::string_view text) {
  int32_t status = 0;
  highlight_from_listing_line(wi, text, status);
  if (status == 0) {
    draw_index_rulers(wi, 2);
    return;
  }
  beep(wi);
  // The rulers show the part's highlight: clearing the selection clears them.
  if (wi.mouse_actions.clear_picked_index_lists) wi.mouse_actions.clear_picked_index_lists();
  draw_index_rulers(wi, 2);
  if (wi.mouse_actions.draw_current_part) wi.mouse_actions.draw_current_part(0, 0, 0);
}

void act_on_history_line(window_interface& wi, int32_t line, int32_t position) {
  const console_text_ring& ring = wi.console;
  if (line < 1 || line >= ring.console_line_count) return;
  const int32_t start = ring.console_line_end[ring_line_slot(line - 1)];
  const int32_t end = ring.console_line_end[ring_line_slot(line)];
  const std::string text = range_text(ring, start, end - 1);
  if (text.size() <= 6) return;
  std::string_view typed_command;
  std::size_t word = 0;
  if (text.size() > 11 && starts_with_word(text, "deactivated")) {
    word = 11;
    typed_command = "actcmd ";
  } else if (starts_with_word(text, "active")) {
    word = 6;
    typed_command = "decmd ";
  } else {
    if (text[0] == 'p' || text[0] == 'r') show_listing_line_highlight(wi, text);
    return;
  }
  std::size_t p = word;
  while (p < text.size() && text[p] == ' ') ++p;
  std::size_t q = p;
  while (q < text.size() && text[q] != ' ') ++q;
  const std::string number = text.substr(p, q - p);
  const bool digits = !number.empty() && number.size() <= 9 &&
                      std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (position - start < static_cast<int32_t>(word)) {
    if (!digits) return;
    for (char c : std::string(typed_command) + number + " ") (void)type_command_char(wi, static_cast<unsigned char>(c));
    return;
  }
  if (!digits) return;
  std::string rebuilt;
  const dialogue_services& sv = wi.dialogue_box.services;
  if (!sv.rebuild_history_command || sv.rebuild_history_command(std::stoi(number), rebuilt) != 0 ||
      edit_rebuilt_command(wi, rebuilt) != 0)
    beep(wi);
}

bool run_dial_command(window_interface& wi, std::string_view name) {
  std::string upper_name;
  for (char c : name) {
    if (c == ' ') break;
    upper_name.push_back(upper(c));
  }
  if (upper_name.empty()) return false;
  if (open_named_dialogue(wi, upper_name) == 0) {
    wi.dialogue_has_focus = 0;
    return true;
  }
  const int32_t entry = find_stowed_dialogue(wi, upper_name);
  const bool restored = entry != 0 && open_stowed_dialogue(wi, entry);
  // A stowed entry that does not read back has said so.
  if (entry == 0) console_line(wi, "* COMMAND NAME NOT FOUND - CHECK SPELLING");
  wi.dialogue_has_focus = 0;
  return restored;
}

menu_lookup find_menu_command(window_interface& wi) {
  command_line_state& st = wi.command;
  const console_text_ring& ring = wi.console;
  if (st.pending_input_start > st.pending_input_end) return menu_lookup::not_found;
  std::string typed;
  int32_t p = st.pending_input_start;
  for (; p <= st.pending_input_end && ring_char_at(ring, p) != ' '; ++p) typed.push_back(ring_char_at(ring, p));
  st.pending_input_start = p;
  // The menu file follows the phase of the loop that reads the commands.
  wi.menu_file_name = phase_menu_file_name(wi.interface_phase_word == 4   ? 3
                                           : wi.interface_phase_word == 2 ? 1
                                                                          : 2);
  menu_help_entry entry;
  switch (lookup_menu_help(wi.program_folder + wi.menu_file_name, menu_help_word(typed), entry)) {
    case menu_help_status::no_menu_file:
      // No menu to look in: the request is refused and the run goes on.
      console_line(wi, "* MENU FILE NOT FOUND");
      return menu_lookup::no_menu_file;
    case menu_help_status::not_found:
      return menu_lookup::not_found;
    case menu_help_status::found:
      break;
  }
  wi.request_name = entry.name.substr(0, request_name_chars);
  wi.category_name = entry.category;
  wi.help_mode_word = 2;
  // Until a help window exists the entry is shown in the transcript.
  for (const std::string& line : menu_help_lines(entry)) console_line(wi, line);
  return menu_lookup::found;
}

void process_typed_line(window_interface& wi) {
  command_line_state& st = wi.command;
  const console_text_ring& ring = wi.console;
  const int32_t s = st.pending_input_start;
  const int32_t e = st.pending_input_end;
  const std::string text = range_text(ring, s, e);

  const bool shell = starts_with_word(text, "sh") && (text.size() == 2 || text[2] == ' ');
  if (shell || starts_with_word(text, "help") || starts_with_word(text, "dial")) echo_typed_line(wi, e);
  if (shell) {
    const std::string command = text.size() > 3 ? text.substr(3) : std::string();
    if (wi.services.run_shell_command)
      wi.services.run_shell_command(command);
    else
      default_shell_command(command);
    st.pending_input_start = e + 1;
    return;
  }
  if (starts_with_word(text, "help")) {
    const int32_t next = after_first_blank(ring, s, e);
    if (next >= 0) st.pending_input_start = next;
    const menu_lookup found = find_menu_command(wi);
    if (found == menu_lookup::not_found) console_line(wi, "* COMMAND/CATEGORY NOT FOUND");
    // The keyword's dialogue opens too when the phase's definition file has one.
    if (found == menu_lookup::found && !is_point_panel_name(wi.request_name)) {
      open_named_dialogue(wi, wi.request_name);
      wi.dialogue_has_focus = 0;
    }
  } else if (starts_with_word(text, "dial")) {
    int32_t p = after_first_blank(ring, s + 4, e);
    std::string name;
    if (p >= 0) {
      for (; p <= e && ring_char_at(ring, p) != ' '; ++p) name.push_back(upper(ring_char_at(ring, p)));
      st.pending_input_start = p;
    }
    if (!name.empty()) {
      wi.request_name = name.substr(0, request_name_chars);
      (void)run_dial_command(wi, name);
    }
    wi.dialogue_has_focus = 0;
  }
  st.source = line_source::pending_input;
}

}  // namespace hf::ui
