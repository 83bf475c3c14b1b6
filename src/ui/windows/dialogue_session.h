// The dialogue box of the window interface: the one open dialogue's tables,
// its window geometry, the checkers of its fields, its record file, the
// stow and quit/label state, and the hooks through which it reaches the
// layers above (panels, graphics options, the part's index space).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/windows/bevelled_buttons.h"
#include "ui/windows/dialogue_checkers.h"
#include "ui/windows/dialogue_record_file.h"
#include "ui/windows/dialogue_stow_state.h"
#include "ui/windows/dialogue_tables.h"
#include "ui/windows/dialogue_window_state.h"

namespace hf::run {
struct command_io;
}

namespace hf::ui {

// The words of the dialogue text selection (dialogue_text_selection.h).
struct dialogue_selection_words {
  int32_t active = 0;  // non-zero while a stretch of dialogue text is selected
  // Where a press in the text started the selection: the start field, the
  // text position in it and the cell of its first character (from the first
  // row of the whole text); active holds the start field's line. The end
  // entry, its position (in the start field) and its line.
  int32_t start_entry = 0, start_position = 0, start_cell = 0;
  int32_t end_entry = 0, end_position = 0, end_line = 0;
};

// Actions of other layers; an unset hook does nothing (returns 0).
struct dialogue_services {
  // The point panels that four dialogue names open outside the control
  // phase: the point list mode (1 spline, 2 LP3, 3 TWSURF), the point list
  // panel and the point-set panel, each opened with an expose code.
  std::function<void(int32_t mode)> set_point_list_mode;
  std::function<void(int32_t expose_code)> run_point_list_panel;
  std::function<void(int32_t expose_code)> open_point_set_panel;
  // The selected member of the Graphics Environment panel group of code
  // (7: the display mode, 7 "poor", 8 "disp", 9 "tvv"), 0 none.
  std::function<int32_t(int32_t code)> query_graphics_option;
  // Not 0 while the panel's hardware graphics switch is on.
  std::function<int32_t()> hardware_graphics_word;
  // The text of part-history command `sequence` rebuilt in the command
  // language (the current part's lists); 0 when built, non-zero when the
  // command has no such text.
  std::function<int32_t(int32_t sequence, std::string& text)> rebuild_history_command;
};

struct dialogue_session {
  dialogue_item_tables tables;
  dialogue_window_state window;
  dialogue_checker_states checkers;
  dialogue_record_file records;
  dialogue_stow_state stow;
  dialogue_selection_words selection;
  dialogue_services services;
  int32_t exec_blocked = 0;  // 1 while the reader asks for a line in mode -1
  // The screen point (pixels) a button asked the pointer to go to; the
  // pointer itself is never moved.
  int32_t pointer_target_x = 0, pointer_target_y = 0;
  // Colours and font metrics of the dialogue's bevelled buttons.
  panel_style button_style;
  // The run's units and messages (record file, definition files, errors);
  // set by the start-up.
  run::command_io* io = nullptr;
};

}  // namespace hf::ui
