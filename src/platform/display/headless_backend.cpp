// Headless backend: a screen in memory and user input from the script. Each
// script step becomes the display events a user's action gives (a key press
// is a press and a release, a double click two clicks); the step's events are
// handed out one at a time before the next step starts.
#include <deque>
#include <string_view>

#include "platform/display/backend.h"
#include "platform/display/core_state.h"

namespace hf::platform::display {

namespace {

using internal::script_step;
using event = backend_event;

// Virtual key of a typed character on a US keyboard (0 when it has none).
int virtual_key_of_character(char c) {
  // Letter keys have their upper-case character as key code, so 'a' and 'A' both give 65. Whether
  // Shift was needed is not reported.
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  switch (c) {
    case ' ': return vk::space;
    case '\r': case '\n': return vk::enter;
    case '\t': return vk::tab;
    case '\b': return vk::back;
    case '\x1b': return vk::escape;
    default: break;
  }
  constexpr std::string_view shifted_digits = ")!@#$%^&*(";
  // The position in the string is the digit whose key carries the symbol: ')' is at 0 and gives
  // '0', '(' is at 9 and gives '9'. Reordering the string would change the keys.
  if (const auto at = shifted_digits.find(c); at != std::string_view::npos)
    return '0' + static_cast<int>(at);
  struct oem_key {
    std::string_view characters;
    int key;
  };
  constexpr oem_key oem_keys[] = {
      {";:", 0xBA}, {"=+", 0xBB}, {",<", 0xBC}, {"-_", 0xBD}, {".>", 0xBE}, {"/?", 0xBF},
      {"`~", 0xC0}, {"[{", 0xDB}, {"\\|", 0xDC}, {"]}", 0xDD}, {"'\"", 0xDE},
  };
  // Both characters of an entry share one key, so '=' and '+' both give 0xBB.
  for (const oem_key& k : oem_keys)
    if (k.characters.find(c) != std::string_view::npos) return k.key;
  return 0;
}

class headless_backend final : public display_backend {
 public:
  // Each size falls back by itself when it is zero or negative: 800 by 0 becomes 800 by 1024.
  explicit headless_backend(const display_options& options)
      : width_(options.screen_width > 0 ? options.screen_width : 1280),
        height_(options.screen_height > 0 ? options.screen_height : 1024),
        palette_(options.palette_display) {}

  int screen_width() const override { return width_; }
  int screen_height() const override { return height_; }
  bool palette_display() const override { return palette_; }

  void window_created(const backend_window&) override {}
  void window_changed(const backend_window&) override {}
  void window_destroyed(window_handle) override {}
  void window_raised(window_handle, bool) override {}
  void present(const backend_window&) override {}
  void present_overlay(const raster&) override {}

  // A modal answer at the front of the script is left for its modal call
  // when polling; a program that waits for input instead cannot use it, so
  // waiting passes over it.
  std::optional<backend_event> next_event(bool wait) override {
    // Script steps are expanded only once the pending events have run out. The loop goes on until
    // a step yields an event, the script ends, or a poll meets a modal answer, which also holds
    // back the steps behind it.
    auto& steps = internal::script_steps();
    while (pending_.empty()) {
      if (steps.empty()) return std::nullopt;
      if (internal::is_modal_answer(steps.front())) {
        if (!wait) return std::nullopt;
        steps.pop_front();
        continue;
      }
      // Moved out before the pop, because expand still reads the step after its place in the queue
      // is gone.
      const script_step s = std::move(steps.front());
      steps.pop_front();
      expand(s);
    }
    backend_event e = std::move(pending_.front());
    pending_.pop_front();
    return e;
  }

  void set_cursor_shape(int) override {}
  void beep() override {}
  std::optional<std::string> foreign_clipboard_text() override { return foreign_text_; }
  // Once the program owns the clipboard, the other program's text no longer counts. The empty
  // optional means no foreign text, which differs from a foreign text of length zero.
  void own_clipboard(const std::string&) override { foreign_text_.reset(); }

 private:
  // Depends on the keys held at the moment, so it must be called before put_key changes them.
  // After hold_key(vk::shift), 'A' gives 65; with nothing held it gives 97. Control is tested
  // first and wins over Shift. Keys without a character give 0.
  int character_of_key(int key) const {
    // Control with a letter types its control character (Control+A is 1).
    if (key >= 'A' && key <= 'Z' && control_held_) return key - 'A' + 1;
    if (key >= 'A' && key <= 'Z') return shift_held_ ? key : key - 'A' + 'a';
    if (key >= '0' && key <= '9') return key;
    switch (key) {
      case vk::space: case vk::enter: case vk::back: case vk::tab: case vk::escape: return key;
      default: return 0;
    }
  }

  // The position is read when the step is expanded, not when it was scripted. This works because a
  // preceding move has already been handed out by then; expanding several steps ahead would give
  // clicks an outdated position.
  void put_button(event::kind kind, const script_step& s) {
    event e;
    e.type = kind;
    e.button = s.value;
    e.modifiers = s.modifiers;
    e.x = internal::core().pointer.x;  // where the last move (or set_cursor_pos) left it
    e.y = internal::core().pointer.y;
    pending_.push_back(e);
  }

  // Every key event passes through here, which keeps the held flags in step with the events. A
  // release carries no character, whatever the caller passes.
  void put_key(bool pressed, int key, int character, bool alt) {
    event e;
    e.type = pressed ? event::kind::key_pressed : event::kind::key_released;
    e.virtual_key = key;
    e.character = pressed ? character : 0;
    e.alt = alt;
    pending_.push_back(e);
    if (key == vk::shift) shift_held_ = pressed;
    if (key == vk::control) control_held_ = pressed;
  }

  void expand(const script_step& s) {
    using kind = script_step::kind;
    event e;
    switch (s.type) {
      case kind::move_pointer:
        e.type = event::kind::pointer_moved;
        e.x = s.x;
        e.y = s.y;
        pending_.push_back(e);
        break;
      case kind::press_button:
        put_button(event::kind::button_pressed, s);
        break;
      case kind::release_button:
        put_button(event::kind::button_released, s);
        break;
      case kind::double_click:
        // The second press is reported as button_double in place of button_pressed, and each press
        // has its own release, so button state ends as it began.
        put_button(event::kind::button_pressed, s);
        put_button(event::kind::button_released, s);
        put_button(event::kind::button_double, s);
        put_button(event::kind::button_released, s);
        break;
      case kind::press_key:
        // Pressing Shift or Control this way leaves it up afterwards, since the release clears its
        // flag; hold_key is needed to combine it with later keys.
        put_key(true, s.value, character_of_key(s.value), s.alt);
        put_key(false, s.value, 0, s.alt);
        break;
      case kind::hold_key:
        put_key(true, s.value, character_of_key(s.value), false);
        break;
      case kind::release_key:
        put_key(false, s.value, 0, false);
        break;
      case kind::type_text:
        for (const char c : s.text) {
          const int key = virtual_key_of_character(c);
          // The character comes from the text itself, so held keys do not alter it. A newline
          // becomes '\r', as Enter gives, and the cast keeps bytes above 127 positive: 0xE9 is
          // 233, not a negative number where char is signed.
          const int character = c == '\n' ? '\r' : static_cast<unsigned char>(c);
          // A character without a key still goes out, with virtual key 0.
          put_key(true, key, character, false);
          put_key(false, key, 0, false);
        }
        break;
      case kind::close_window:
        e.type = event::kind::close_requested;
        e.window = s.window;
        pending_.push_back(e);
        break;
      case kind::drag_frame:
        e.type = event::kind::frame_dragged;
        e.window = s.window;
        // The step has no edge field of its own in use here: script::drag_frame stores the edge in
        // modifiers.
        e.edge = s.modifiers;
        e.outer = s.outer;
        pending_.push_back(e);
        break;
      case kind::drag_caption:
        e.type = event::kind::caption_dragged;
        e.window = s.window;
        e.x = s.x;
        e.y = s.y;
        pending_.push_back(e);
        break;
      case kind::end_session:
        e.type = event::kind::end_session;
        pending_.push_back(e);
        break;
      case kind::clipboard_from_other_program:
        // Stored before the event is handed out, so a program that reads the clipboard on
        // clipboard_taken already finds the new text.
        foreign_text_ = s.text;
        e.type = event::kind::clipboard_taken;
        e.text = s.text;
        pending_.push_back(e);
        break;
      case kind::quit:
        e.type = event::kind::quit;
        e.exit_code = s.value;
        pending_.push_back(e);
        break;
      // next_event keeps or drops these before expanding, so they yield no event here.
      case kind::menu_path:
      case kind::message_box_answer:
      case kind::font_answer:
      case kind::font_cancel:
        break;  // answers of modal calls, taken by them
    }
  }

  int width_;
  int height_;
  bool palette_;
  bool shift_held_ = false;
  bool control_held_ = false;
  std::deque<backend_event> pending_;
  std::optional<std::string> foreign_text_;
};

}  // namespace

std::unique_ptr<display_backend> make_headless_backend(const display_options& options) {
  return std::make_unique<headless_backend>(options);
}

}  // namespace hf::platform::display
