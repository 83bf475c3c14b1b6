// Window table operations: claim a slot, set up the main window's record,
// create a graphics window on the screen, change its title, size, position,
// limits and stacking, apply its coordinate mapping and destroy it. Most act
// on the current window.
#pragma once

#include <string_view>

#include "platform/window/window_record.h"

namespace hf::platform::window {

void init_main_window_record();
// rgb nullptr: no background given.
void init_window_record(display::window_handle handle, const rgb_triple* background,
                        int show_command, float palette_gamma);
int claim_window_record(std::string_view name);
void select_window(int number);
void destroy_window(int number);
void set_window_title(std::string_view title);
void set_window_label(std::string_view label);
void get_window_size(int& width, int& height);
void get_window_origin(int& x, int& y);
void set_max_client_size(int width, int height);
void set_min_client_size(int width, int height);
void set_window_aspect(int ax, int ay);
void set_window_corners(int x1, int x2, int y1, int y2);
void set_window_size(int width, int height);
void open_window();
void create_graphics_window();
void move_resize_window(int x1, int y1, int x2, int y2);
void hide_window();
void show_window();
void raise_window();
void lower_window();
void reset_window_mapping();
void set_window_mapping(window_record& record);

}  // namespace hf::platform::window
