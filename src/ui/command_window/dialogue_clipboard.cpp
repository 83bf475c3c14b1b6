// Paste into the dialogue boxes from the clipboard.
#include "ui/command_window/dialogue_clipboard.h"

#include <array>
#include <string>
#include <vector>

#include "part/history/command_text_rebuilder.h"
#include "platform/draw/drawing.h"
#include "platform/window/clipboard.h"
#include "ui/dialogue/definitions/edit_dialogue.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;

constexpr char carriage_return = 13;

bool type(window_interface& wi, char c) {
  return wi.dialogue.type_into_field && wi.dialogue.type_into_field(c);
}

// What is left of the paste is read and dropped.
void drop_paste(std::array<char, pw::paste_buffer_bytes>& buffer) {
  int n = static_cast<int>(buffer.size());
  while (pw::read_paste_line(buffer.data(), n) != 0) n = static_cast<int>(buffer.size());
}

// The pasted lines, pieces of one line joined, until the text or
// `capacity` characters are used up; what is left of the paste is dropped.
std::vector<std::string> pasted_lines(std::size_t capacity) {
  std::array<char, pw::paste_buffer_bytes> buffer{};
  std::vector<std::string> lines(1);
  std::size_t total = 0;
  for (;;) {
    int n = static_cast<int>(buffer.size());
    const int kind = pw::read_paste_line(buffer.data(), n);
    if (kind == 0) break;
    for (int k = 0; k < n && total < capacity; ++k, ++total) {
      const char c = buffer[static_cast<std::size_t>(k)];
      if (c == '\n') {
        lines.emplace_back();
      } else {
        lines.back().push_back(c);
      }
    }
    if (total >= capacity) {
      drop_paste(buffer);
      break;
    }
    if (kind == 1) lines.emplace_back();
  }
  // The line begun after the last line end holds nothing that was pasted.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

int32_t paste_commands_into_dialogue(window_interface& wi) {
  const std::vector<std::string> lines = pasted_lines(part::command_text_capacity);
  bool cut = false;
  const std::string text = part::pasted_command_text(lines, cut);
  return edit_command_in_dialogue(wi, text);
}

void paste_into_dialogue_field(window_interface& wi) {
  std::array<char, pw::paste_buffer_bytes> buffer{};
  for (;;) {
    int n = static_cast<int>(buffer.size());
    const int kind = pw::read_paste_line(buffer.data(), n);
    if (kind == 0) break;
    bool accepted = true;
    for (int k = 0; k < n && accepted; ++k) accepted = type(wi, buffer[static_cast<std::size_t>(k)]);
    if (accepted && kind == 1 && n > 0) accepted = type(wi, carriage_return);
    if (!accepted) {
      drop_paste(buffer);
      break;
    }
  }
  platform::draw::flush_gdi();
}

void insert_dialogue_text(window_interface& wi, std::string_view text) {
  for (char c : text) {
    if (!type(wi, c == '\n' ? carriage_return : c)) break;
  }
  platform::draw::flush_gdi();
}

}  // namespace hf::ui
