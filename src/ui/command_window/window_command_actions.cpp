// Window command actions: the shell escape, the help lookup in the phase menu
// file and the dialogue request of the typed line.
#include "ui/command_window/window_command_actions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/graphics_services.h"
#include "ui/command_window/menu_help_lookup.h"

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

}  // namespace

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
    if (find_menu_command(wi) == menu_lookup::not_found) console_line(wi, "* COMMAND/CATEGORY NOT FOUND");
  } else if (starts_with_word(text, "dial")) {
    int32_t p = after_first_blank(ring, s + 4, e);
    std::string name;
    if (p >= 0) {
      for (; p <= e && ring_char_at(ring, p) != ' '; ++p) name.push_back(upper(ring_char_at(ring, p)));
      st.pending_input_start = p;
    }
    if (!name.empty()) {
      wi.request_name = name.substr(0, request_name_chars);
      // No dialogue definitions are loaded, so no dialogue of that name exists.
      console_line(wi, "* COMMAND NAME NOT FOUND - CHECK SPELLING");
    }
    wi.dialogue_has_focus = 0;
  }
  st.source = line_source::pending_input;
}

}  // namespace hf::ui
