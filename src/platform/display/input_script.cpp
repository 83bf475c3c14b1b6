// The headless display's scripted user input: each call appends one step,
// which the headless backend runs when the program asks for input, or which
// a modal call (menu, message box, font chooser) takes as its answer.
#include "platform/display/input_script.h"

#include "platform/display/core_state.h"

namespace hf::platform::display {

namespace internal {

// The one queue shared by the script functions, the backend and the modal calls. It is returned by
// reference because the readers remove the steps they use; it is built on the first call.
std::deque<script_step>& script_steps() {
  static std::deque<script_step> steps;
  return steps;
}

// A new kind of modal answer must be listed here, or next_event would expand it as input before
// its modal call could take it.
bool is_modal_answer(const script_step& s) {
  using kind = script_step::kind;
  return s.type == kind::menu_path || s.type == kind::message_box_answer ||
         s.type == kind::font_answer || s.type == kind::font_cancel;
}

}  // namespace internal

namespace script {

namespace {

using step = internal::script_step;
using kind = step::kind;

// Appending at the back while readers take from the front makes the order of calls the order of
// input.
void add(step s) { internal::script_steps().push_back(std::move(s)); }

step make(kind k) {
  step s;
  s.type = k;
  return s;
}

}  // namespace

void move_pointer(int screen_x, int screen_y) {
  step s = make(kind::move_pointer);
  s.x = screen_x;
  s.y = screen_y;
  add(std::move(s));
}

void press_button(int button, std::uintptr_t modifiers) {
  step s = make(kind::press_button);
  s.value = button;
  s.modifiers = modifiers;
  add(std::move(s));
}

void release_button(int button, std::uintptr_t modifiers) {
  step s = make(kind::release_button);
  s.value = button;
  s.modifiers = modifiers;
  add(std::move(s));
}

void double_click(int button, std::uintptr_t modifiers) {
  step s = make(kind::double_click);
  s.value = button;
  s.modifiers = modifiers;
  add(std::move(s));
}

void press_key(int virtual_key, bool alt) {
  step s = make(kind::press_key);
  s.value = virtual_key;
  s.alt = alt;
  add(std::move(s));
}

// For Shift and Control the key stays held across later steps until its release, so it should be
// paired with release_key.
void hold_key(int virtual_key) {
  step s = make(kind::hold_key);
  s.value = virtual_key;
  add(std::move(s));
}

void release_key(int virtual_key) {
  step s = make(kind::release_key);
  s.value = virtual_key;
  add(std::move(s));
}

void type_text(const std::string& text) {
  // Empty text would expand to no event, so it adds no step and leaves pending_steps unchanged.
  if (text.empty()) return;
  step s = make(kind::type_text);
  s.text = text;
  add(std::move(s));
}

void close_window(window_handle w) {
  step s = make(kind::close_window);
  s.window = w;
  add(std::move(s));
}

void drag_frame(window_handle w, std::uintptr_t edge, const rect& outer) {
  step s = make(kind::drag_frame);
  s.window = w;
  s.modifiers = edge;
  s.outer = outer;
  add(std::move(s));
}

void drag_caption(window_handle w, int screen_x, int screen_y) {
  step s = make(kind::drag_caption);
  s.window = w;
  s.x = screen_x;
  s.y = screen_y;
  add(std::move(s));
}

void end_session() { add(make(kind::end_session)); }

void clipboard_from_other_program(const std::string& text) {
  step s = make(kind::clipboard_from_other_program);
  // Empty text is kept here, unlike in type_text: the clipboard still changes hands.
  s.text = text;
  add(std::move(s));
}

void choose_menu_path(const std::vector<int>& path) {
  step s = make(kind::menu_path);
  // An empty path is still a step: the menu takes it off the script and ends without a choice.
  s.path = path;
  add(std::move(s));
}

void answer_message_box(int button) {
  step s = make(kind::message_box_answer);
  // The button is not checked here, as the box is not known yet; message_box compares it with the
  // buttons it offers.
  s.value = button;
  add(std::move(s));
}

void choose_font_answer(const logical_font& font) {
  step s = make(kind::font_answer);
  s.font = font;
  add(std::move(s));
}

void cancel_font_chooser() { add(make(kind::font_cancel)); }

void quit(int exit_code) {
  step s = make(kind::quit);
  s.value = exit_code;
  add(std::move(s));
}

// Counts steps, not events. Typing "abc" is one step with six events, and it leaves the count as
// soon as the first of them is handed out.
std::size_t pending_steps() { return internal::script_steps().size(); }

// Empties the script only; events already expanded and the held-key flags belong to the backend
// and stay.
void clear() { internal::script_steps().clear(); }

}  // namespace script

}  // namespace hf::platform::display
