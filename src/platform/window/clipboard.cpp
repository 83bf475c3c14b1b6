// Clipboard copy and paste of text. One 8,192-byte buffer serves both ways:
// pasted text is fetched into it and handed out line by line after an event
// of type 7 told the paste window; copy text is built in it with CR LF line
// ends and put on the clipboard. Each accepted selection code (13, 14, 20) has
// an owner window, told by an event of type 9 when another window takes it.
#include "platform/window/clipboard.h"

#include <array>
#include <string>

#include "platform/display/display.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"

namespace hf::platform::window {

namespace {

struct paste_buffer {
  std::array<char, paste_buffer_bytes> text{};
  int length = 0;
  int read_index = 0;
  int paste_window = 0;
  int copy_window = 0;
  int owner_14 = 0;
  int owner_20 = 0;
  int owner_13 = 0;
  bool copy_cut = false;  // a copy character did not fit: the rest is dropped
};
paste_buffer& buffer() {
  static paste_buffer b;
  return b;
}

// The owner slot of a selection code, or nullptr for a code not accepted.
int* owner_slot(int code) {
  switch (code) {
    case 14: return &buffer().owner_14;
    case 20: return &buffer().owner_20;
    case 13: return &buffer().owner_13;
    default: return nullptr;
  }
}

// The record of exactly window `number`, or nullptr when it is not in use.
window_record* record_of(int number) {
  window_record* r = find_window_record(number);
  return (r != nullptr && r->number == number) ? r : nullptr;
}

// Appends one copy character; an LF goes in as CR LF. The first character that
// would not fit with the NUL behind the text cuts the text there: it and every
// later one are dropped until the next set_copy_text.
void append_copy_char(char c) {
  paste_buffer& b = buffer();
  if (b.copy_cut) return;
  const int room = paste_buffer_bytes - 1 - b.length;  // one byte stays for the NUL
  const int needed = c == '\n' ? 2 : 1;
  if (room < needed) {
    b.copy_cut = true;
    return;
  }
  if (c == '\n') b.text[static_cast<std::size_t>(b.length++)] = '\r';
  b.text[static_cast<std::size_t>(b.length++)] = c;
}

void terminate_copy_text() {
  paste_buffer& b = buffer();
  b.text[static_cast<std::size_t>(b.length)] = '\0';
}

}  // namespace

void set_paste_window(int number) { buffer().paste_window = number; }

void paste_from_clipboard(int code) {
  paste_buffer& b = buffer();
  if (owner_slot(code) == nullptr || b.paste_window == 0) return;
  window_record* record = record_of(b.paste_window);
  if (record == nullptr) return;
  if (!display::open_clipboard(record->handle)) return;

  if (const std::optional<std::string> text = display::get_clipboard_text()) {
    // Up to the text's NUL, cut to the buffer; pasted text keeps no NUL.
    std::string_view t(*text);
    t = t.substr(0, t.find('\0'));
    if (t.size() > static_cast<std::size_t>(paste_buffer_bytes)) t = t.substr(0, paste_buffer_bytes);
    t.copy(b.text.data(), t.size());
    b.length = static_cast<int>(t.size());
    b.read_index = 0;
    post_event(*record, event::clipboard_pasted, record->number, code, 0);
  }
  display::close_clipboard();
}

int read_paste_line(char* line, int& length) {
  paste_buffer& b = buffer();
  const int capacity = length;
  if (b.read_index >= b.length) {
    length = 0;
    return 0;
  }
  int copied = 0;
  bool line_end = false;
  while (copied < capacity && b.read_index < b.length) {
    const char c = b.text[static_cast<std::size_t>(b.read_index++)];
    line[copied++] = c;
    if (c == '\r') {
      line_end = true;
      break;
    }
  }
  if (line_end) {
    length = copied - 1;
    if (b.read_index < b.length && b.text[static_cast<std::size_t>(b.read_index)] == '\n') {
      ++b.read_index;
    }
    return 1;
  }
  length = copied;
  return -1;
}

void set_copy_window(int number) { buffer().copy_window = number; }

void set_copy_text(std::string_view text) {
  buffer().length = 0;
  buffer().copy_cut = false;
  append_copy_text(text);
}

void append_copy_text(std::string_view text) {
  for (const char c : text) append_copy_char(c);
  terminate_copy_text();
}

int copy_to_clipboard(int code) {
  paste_buffer& b = buffer();
  int* owner = owner_slot(code);
  if (owner == nullptr) return 0;

  const int previous = *owner;
  *owner = 0;
  if (previous != 0 && previous != b.copy_window) {
    if (window_record* lost = record_of(previous)) {
      post_event(*lost, event::selection_lost, lost->number, 0, 0);
    }
  }

  window_record* record = find_window_record(b.copy_window);
  if (record == nullptr) return 0;
  if (!display::open_clipboard(record->handle)) return 0;
  if (!display::empty_clipboard()) {
    display::close_clipboard();
    return 0;
  }
  *owner = b.copy_window;
  if (b.length != 0) {
    // A failed hand-over leaves the clipboard empty, as a failed allocation would.
    (void)display::set_clipboard_text(
        std::string_view(b.text.data(), static_cast<std::size_t>(b.length)));
  }
  display::close_clipboard();
  return 1;
}

void clipboard_destroyed(int number) {
  paste_buffer& b = buffer();
  if (number == 0 || b.owner_14 != number) return;  // an owner of 0 is none
  window_record* record = record_of(number);
  if (record == nullptr) return;
  post_event(*record, event::selection_lost, record->number, 0, 0);
  b.owner_14 = 0;
}

void reset_clipboard_state() { buffer() = paste_buffer{}; }

}  // namespace hf::platform::window
