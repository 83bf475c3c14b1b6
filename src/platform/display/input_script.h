// Scripted user input for the headless display: what a user would do, fed to
// the message queue in order as the program asks for messages. Tests and the
// -nogui runs use it; the X11 display takes the same input from the user.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/display.h"

namespace hf::platform::display::script {

// Each call appends one step. The step runs when the queue is empty and the
// program asks for a message (get_message, peek_message) or when a modal loop
// (menu, message box, font chooser) asks for its answer.

// Pointer to a screen position: mouse-move messages to the window under it
// (or to the capture), non-client moves over frames.
void move_pointer(int screen_x, int screen_y);
// Button 1 left, 2 middle, 3 right; modifiers mk_shift / mk_control.
void press_button(int button, std::uintptr_t modifiers = 0);
void release_button(int button, std::uintptr_t modifiers = 0);
void double_click(int button, std::uintptr_t modifiers = 0);
// A key to the focus window: key_down (translated to a character where it has
// one) and key_up. alt: system key messages instead.
void press_key(int virtual_key, bool alt = false);
void hold_key(int virtual_key);     // down only (get_async_key_state sees it)
void release_key(int virtual_key);  // up only
// Characters typed as key presses ('\r' for Enter).
void type_text(const std::string& text);
// The user clicks the close box of a window.
void close_window(window_handle w);
// The user drags the window's frame to this outer rectangle (screen
// coordinates): msg::sizing with the edge, then the move and size messages.
void drag_frame(window_handle w, std::uintptr_t edge, const rect& outer);
// The user moves the window by its caption to this outer position.
void drag_caption(window_handle w, int screen_x, int screen_y);
// The system asks to end the session.
void end_session();
// Another program puts text on the clipboard.
void clipboard_from_other_program(const std::string& text);
// The answer of the next popup menu: the path of 0-based item places through
// submenus ({} cancels).
void choose_menu_path(const std::vector<int>& path);
// The answer of the next message box (id::ok, id::yes, ...).
void answer_message_box(int button);
// The answer of the next font chooser: confirmed with this font, or cancelled.
void choose_font_answer(const logical_font& font);
void cancel_font_chooser();
// Posts the quit message (as the system does at log-off).
void quit(int exit_code);

// Steps not yet run.
std::size_t pending_steps();
void clear();

}  // namespace hf::platform::display::script
