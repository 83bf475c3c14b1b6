// The event ring: the only channel from the window system to the program.
// The window procedure posts events; the command loop, line editor, panels and
// menus read them (read_event waits, test_event polls), running the message
// loop while the ring is empty.
#pragma once

#include <cstdint>

#include "platform/window/window_record.h"

namespace hf::platform::window {

inline constexpr int event_ring_nodes = 1000;

namespace event {
inline constexpr std::int32_t left_button = 1, middle_button = 2, window_moved = 3,
                              control_button = 4, external_read = 6, clipboard_pasted = 7,
                              character = 8, selection_lost = 9, paste_request = 11, pointer_entered = 0x10,
                              shift_left_button = 0x14, shift_middle_button = 0x15,
                              pointer_x = 0x20, pointer_motion = 0x30, geometry_changed = 0x31,
                              pointer_y = 0x40, f1 = 0x80, f10 = 0x10000,
                              close_requested = 0x80000, expose = 0x200000, up = 0x400000,
                              down = 0x800000, right = 0x1000000, left = 0x2000000,
                              home = 0x4000000, page_up = 0x8000000, page_down = 0x10000000,
                              insert = 0x20000000, end = 0x40000000;
inline constexpr std::int32_t cancelled_head = static_cast<std::int32_t>(0xEFFFFFFF);
inline constexpr std::int32_t quit_seen = -1;
}  // namespace event

void init_event_ring();
// Forgets every event, the pointer state, the latches and the quit flag (tests).
void reset_event_ring();
void post_event(window_record& record, std::int32_t type, std::int32_t value, std::int32_t x,
                std::int32_t y);
std::int32_t read_event(std::int16_t& value, std::int32_t& x, std::int32_t& y);
std::int32_t test_event();
// Waits until the ring holds an event and returns its type, leaving it at
// the head for read_event (quit_seen once the quit message came).
std::int32_t wait_next_event();
// A typed key: a character, Shift+Insert's paste request, F1 to F10 or a
// cursor key.
bool is_key_event(std::int32_t type);
// Takes the cancelled events at the head of the ring out without waiting, so
// that a poller that saw a cancelled head need not block in read_event.
void skip_cancelled_events();
// Runs the window messages already waiting, whatever the ring holds, so that
// the button and key states are current (auto-repeat loops); false when the
// quit message came.
bool pump_waiting_messages();
void wait_first_expose(int number);
std::int32_t get_pointer_value(std::int32_t code);
std::int32_t get_button_state(std::int32_t code);
void clear_button_modifiers(int button);
void set_button_control(int button);
void set_button_shift(int button);
// The exit code of the quit message (0 when none was seen).
int quit_exit_code();

void window_noop_a();
void rectangle_noop(int, int, int, int);
void enable_event_type(std::int32_t type);
void startup_noop();

}  // namespace hf::platform::window
