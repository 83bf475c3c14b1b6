// The dialogue box of the window interface: the one open dialogue's tables,
// its window geometry, the checkers of its fields, its record file, the
// stow and quit/label state, and the hooks through which it reaches the
// layers above (panels, graphics options, the part's index space).
#pragma once

#include <cstdint>
#include <functional>

#include "ui/dialogue/dialogue_checkers.h"
#include "ui/dialogue/dialogue_record_file.h"
#include "ui/dialogue/dialogue_stow.h"
#include "ui/dialogue/dialogue_tables.h"
#include "ui/dialogue/dialogue_window_state.h"

namespace hf::run {
struct command_io;
}

namespace hf::ui {

// The words of the dialogue text selection that the run reads.
struct dialogue_selection_words {
  int32_t active = 0;  // non-zero while a stretch of dialogue text is selected
};

// Actions of other layers; an unset hook does nothing (returns 0).
struct dialogue_services {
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
  // The run's units and messages (record file, definition files, errors);
  // set by the start-up.
  run::command_io* io = nullptr;
};

}  // namespace hf::ui
