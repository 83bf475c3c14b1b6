// The text clipboard: ours while one of our windows owns it (the text kept
// here and handed to the backend for other programs), else the text another
// program holds, asked of the backend. One opener at a time.
#include "platform/display/core_state.h"
#include "platform/display/display.h"

namespace hf::platform::display {

namespace {

using internal::clipboard_data;
using internal::core;

clipboard_data& board() { return core().clipboard; }

}  // namespace

bool open_clipboard(window_handle owner) {
  if (!core().open) return false;
  if (owner != 0 && !internal::find_window(owner)) return false;
  clipboard_data& c = board();
  if (c.open) return c.opened_by == owner;  // the opener may open again; others wait
  c.open = true;
  c.opened_by = owner;
  c.emptied_by_opener = false;
  return true;
}

bool close_clipboard() {
  clipboard_data& c = board();
  if (!c.open) return false;
  c.open = false;
  c.opened_by = 0;
  c.emptied_by_opener = false;
  return true;
}

bool empty_clipboard() {
  clipboard_data& c = board();
  if (!c.open) return false;
  const window_handle previous = c.ours ? c.owner : 0;
  c.ours = true;
  c.owner = c.opened_by;
  c.text.reset();
  c.emptied_by_opener = true;
  if (previous != 0) send_message(previous, msg::destroy_clipboard, 0, 0);
  return true;
}

bool set_clipboard_text(std::string_view text) {
  clipboard_data& c = board();
  if (!c.open || !c.emptied_by_opener || !c.ours) return false;
  c.text = std::string(text);
  if (core().backend) core().backend->own_clipboard(*c.text);
  return true;
}

bool clipboard_has_text() {
  if (!core().open) return false;
  const clipboard_data& c = board();
  if (c.ours) return c.text.has_value();
  return core().backend->foreign_clipboard_text().has_value();
}

std::optional<std::string> get_clipboard_text() {
  const clipboard_data& c = board();
  if (!core().open || !c.open) return std::nullopt;
  if (c.ours) return c.text;
  return core().backend->foreign_clipboard_text();
}

window_handle get_clipboard_owner() {
  const clipboard_data& c = board();
  return c.ours ? c.owner : 0;
}

}  // namespace hf::platform::display
