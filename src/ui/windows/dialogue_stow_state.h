// The stow directory of the phase's stow file and the quit and label
// actions of a dialogue box, as the dialogue session keeps them; the stow
// file's layout and its reading and writing are dialogue/dialogue_stow.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hf::ui {

inline constexpr int32_t max_stow_entries = 20;
inline constexpr int32_t stow_label_chars = 10;
inline constexpr int32_t stow_record_chars = 58;
inline constexpr int32_t first_stow_entry_record = 8;

using stow_label = std::array<char, stow_label_chars>;

inline stow_label blank_stow_label() {
  stow_label l{};
  l.fill(' ');
  return l;
}

struct dialogue_stow_state {
  // The stow folder with its final "/"; empty: $HOME/.hexforge/stow/ at first use.
  std::string folder;
  int32_t phase_digit = 1;  // of the stow file open_stow_file chose

  // The directory (mirror of records 1 to 7): emptied when the dialogue
  // files are prepared, extended by each stow.
  int32_t stow_count = 0;
  int32_t next_stow_record = 1;  // the last record in use; 1 while empty
  std::array<int32_t, max_stow_entries> first_record{};
  std::array<stow_label, max_stow_entries> labels = blank_labels();

  // The label prompt: characters typed so far and the label. The action
  // state itself is dialogue_window_state::quit_state (0 none, 1 the quit
  // box is shown, 2 the label prompt is active).
  int32_t quit_button_hover = 0;  // 0 none, 1 YES, 2 NO
  int32_t label_length = 0;
  stow_label label = blank_stow_label();

  // The command line that EXEC built, for the command-line reader (a line
  // feed between lines).
  std::string command_text;

  static std::array<stow_label, max_stow_entries> blank_labels() {
    std::array<stow_label, max_stow_entries> a{};
    for (stow_label& l : a) l.fill(' ');
    return a;
  }
};

}  // namespace hf::ui
