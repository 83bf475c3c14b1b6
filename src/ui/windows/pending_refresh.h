// Deferred redraw requests: code that cannot redraw where it finishes (a
// panel's event handling, a pick) sets a bit of the pending refresh word;
// the command-line reader, before it reads its next input, has
// service_pending_refreshes carry out and clear each request in a fixed
// order. The actions belong to other layers and arrive through hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace hf::ui {

struct window_interface;

// Request bits of the pending refresh word, in the order they are served.
namespace refresh_request {
inline constexpr int32_t edit_picked_points = 2;
inline constexpr int32_t point_list = 4;
inline constexpr int32_t node_set = 8;
inline constexpr int32_t point_set_points = 16;
inline constexpr int32_t fitted_curve = 32;
inline constexpr int32_t fitted_surface = 64;
inline constexpr int32_t window_highlight = 128;
inline constexpr int32_t slice_window = 256;
inline constexpr int32_t reopen_child_windows = 512;
inline constexpr int32_t child_window_shift = 10;  // bits 10 to 17: a mask of child picture windows
inline constexpr int32_t child_window_field = 255 << child_window_shift;
inline constexpr int32_t set_command = INT32_MIN;  // bit 31
}  // namespace refresh_request

// The actions of the requests, filled by the layers that own them; an unset
// hook does nothing (set_current_list_point answers -1: no panel).
struct pending_refresh_hooks {
  std::function<void(int32_t a, std::string_view b, int32_t c, int32_t d)> edit_picked_points;
  std::function<void()> run_point_list_request;
  std::function<void(int32_t mode)> redraw_node_set;
  std::function<void(int32_t a, int32_t b, int32_t c)> draw_point_set_points;
  std::function<int32_t(int32_t index)> set_current_list_point;
  std::function<void(int32_t index)> move_list_point_highlight;
  std::function<void(int32_t mode)> fitted_curve_request;
  std::function<void(int32_t mode)> fitted_surface_request;
  std::function<void()> draw_window_highlight;
  std::function<void(int32_t mode)> redraw_slice_window;
  std::function<void()> reopen_child_windows;
  std::function<void(int32_t mask)> redraw_child_windows;
  std::function<void(std::string_view text)> issue_set_command;
};

struct pending_refresh_state {
  // The word itself. A layer below the interface that keeps its own request
  // word (the slice window's) is pointed at here, so that there is one word:
  // while shared_word is set it is the pending refresh word, else own_word.
  int32_t own_word = 0;
  int32_t* shared_word = nullptr;
  pending_refresh_hooks hooks;
};

// The one pending refresh word.
int32_t& pending_refresh_word(window_interface& wi);
// Sets request bits (a bitwise OR); only service_pending_refreshes clears them.
void request_refresh(window_interface& wi, int32_t bits);

// Mode 0 serves the requests in the order of refresh_request: request 2 runs
// its action and then clears its bit; every other request clears its bit
// (the child-window field after taking its value) and then runs. The word is
// read again for each request, so an action that sets a later request has
// it served in the same call. Other modes do nothing.
void service_pending_refreshes(window_interface& wi, int32_t mode, int32_t x, int32_t y);

}  // namespace hf::ui
