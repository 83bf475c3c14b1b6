// Paste into the dialogue boxes from the clipboard.
#include "ui/command_window/dialogue_clipboard.h"

#include <array>

#include "platform/draw/drawing.h"
#include "platform/window/clipboard.h"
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

}  // namespace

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
