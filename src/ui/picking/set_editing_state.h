// The set-editing panel's own state (its window kind, widgets and origin),
// the save of an "nset" command between its chunks, and the lasso
// recorder's state between the events of one lasso.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/picking/lasso_outline.h"

namespace hf::ui {

// The panel's widgets in creation order; index 0 is the panel itself.
namespace set_panel_widget {
inline constexpr int panel = 0;
inline constexpr int load_field = 1;
inline constexpr int load_apply = 2;
inline constexpr int save_field = 3;
inline constexpr int save_apply = 4;
inline constexpr int options_title = 5;
inline constexpr int add = 6;
inline constexpr int remove = 7;
inline constexpr int toggle = 8;
inline constexpr int clear = 9;
inline constexpr int selection_title = 10;
inline constexpr int nodes = 11;
inline constexpr int faces = 12;
inline constexpr int solids = 13;
inline constexpr int count_title = 14;
inline constexpr int count_1 = 15;  // "1" .. "8" are count_1 .. count_1 + 7
inline constexpr int count = 23;
}  // namespace set_panel_widget

// The "nset" text being written, one chunk a refresh pass.
struct nset_save_state {
  int32_t in_progress = 0;  // length of the run fetched last; 0 when idle
  int32_t run_first = 0;
  int32_t run_last = 0;
};

// The lasso being drawn: its outline in window pixels (relative to the
// window origin), the recorder's switch and the window it draws in. The
// outline and the mask live in arrays of their own, which grow with the
// drag, rather than in the set-editing record's scratch words.
using lasso_recorder_state = lasso_outline;

struct set_editing_state {
  int32_t panel_window_kind = 0;  // 0 while the panel is closed
  int32_t panel_built = 0;        // 1 once the widgets exist (for the run of the program)
  bool record_made = false;       // words 1-4 of the set-editing record were initialised
  std::array<int32_t, set_panel_widget::count> widgets{};
  int32_t panel_width = 0, panel_height = 0;
  int32_t panel_origin_x = 0, panel_origin_y = 0;
  std::string set_name_buffer = std::string(32, ' ');
  int32_t member_run_cursor = 1;  // next_member_run's cursor
  nset_save_state save;
  lasso_recorder_state lasso;
};

}  // namespace hf::ui
