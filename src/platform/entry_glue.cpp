// Entry-point glue and cursors: fixed answers and pass-throughs for callers
// elsewhere in the program, and the busy, wait and arrow cursors.
#include "platform/entry_glue.h"

#include "platform/draw/fonts.h"
#include "platform/system_services.h"
#include "platform/window/window_record.h"

namespace hf::platform {

namespace {

struct cursor_state {
  display::cursor_handle wait = 0;  // resource 104, once loaded
  display::cursor_handle busy = 0;  // resource 103
  bool busy_tried = false;
};
cursor_state& cursors() {
  static cursor_state state;
  return state;
}

// The program's arrow cursor as program entry stored it, else the standard one.
display::cursor_handle arrow_cursor() {
  const display::cursor_handle arrow = window::windows().arrow_cursor;
  return arrow != 0 ? arrow : display::load_cursor(display::standard_arrow_cursor);
}

}  // namespace

int date_text(std::string& text) { return get_date_text(text); }

int char_width(char c) { return draw::get_text_width(std::string_view(&c, 1), 1); }

int file_open_stub(std::string_view, int, int) { return -1; }

std::intptr_t file_read_stub(int, void*, int, int& count_read) {
  count_read = 0;
  return reinterpret_cast<std::intptr_t>(&count_read);
}

int file_close_stub() { return -1; }

display::cursor_handle load_cursor_104(int flag) {
  if (flag != 0) return 0;
  cursors().wait = display::load_cursor(wait_cursor_resource);
  return cursors().wait;
}

void set_cursor(display::cursor_handle cursor) {
  display::set_cursor(cursor != 0 ? cursor : arrow_cursor());
}

void show_busy_cursor() {
  cursor_state& s = cursors();
  if (!s.busy_tried) {
    s.busy_tried = true;
    s.busy = display::load_cursor(busy_cursor_resource);
  }
  if (s.busy != 0) display::set_cursor(s.busy);
}

void show_arrow_cursor() { display::set_cursor(arrow_cursor()); }

void reset_cursor_state() { cursors() = cursor_state{}; }

}  // namespace hf::platform
