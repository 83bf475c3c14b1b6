// Demonstration step panel: between the steps of a demonstration command file
// a small panel shows the file's commentary lines ("echo") and its buttons
// ("dopts", labels separated by "|"), optionally counting down "dtime"
// seconds, while the command line keeps taking typed commands at "demo>".
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/command_window/pending_input.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

// value -1 reads the state into value; any other value is stored.
void demo_panel_state_access(demo_panel& p, int32_t& value);
// At most 20 lines are kept, each cut to 80 characters.
void add_demo_text_line(demo_panel& p, std::string_view text, int32_t length);
void set_demo_delay(demo_panel& p, int32_t seconds);
void set_demo_buttons(demo_panel& p, std::string_view text, int32_t length);
void set_demo_pause_flag(demo_panel& p, int32_t value);
// 0 before anything was set up in the run, else the last choice.
int32_t get_demo_choice(const demo_panel& p);
int32_t get_demo_panel_kind(const demo_panel& p);

// Lays the panel out: button places, panel width and height (tests).
void layout_demo_panel(window_interface& wi);

// The wait of the panel (event_loop/demo_panel_wait.h) uses these: the
// prompt it shows and its pause while nothing is waiting; the clock in whole
// seconds (the seconds service, else a steady clock); cell i of the
// countdown drawn elapsed or not; whether the panel counts down; the panel
// window made current (false without one); and the panel window opened, or
// the open one brought back within the screen.
inline constexpr std::string_view demo_prompt = "demo>";
inline constexpr int idle_wait_microseconds = 5'000;
int64_t demo_clock_seconds(window_interface& wi);
void draw_demo_countdown_cell(window_interface& wi, int32_t i, bool elapsed);
bool is_demo_counting_down(const demo_panel& p);
bool make_demo_panel_current(window_interface& wi);
void open_demo_panel_window(window_interface& wi);

// True when the event belongs to the panel window (and was handled).
bool handle_demo_panel_event(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y);
void draw_demo_panel(window_interface& wi);
// Destroys the panel window at the close of the window interface.
void close_demo_panel(window_interface& wi);

}  // namespace hf::ui
