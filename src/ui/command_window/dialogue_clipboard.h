// Clipboard text and the dialogue boxes: pasted text typed into the current
// dialogue field, given text typed the same way, and the dialogue's selected
// text copied to the clipboard. The dialogue boxes supply the field editor
// and their selected texts through dialogue_text_services.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hf::ui {

struct window_interface;

struct dialogue_text_services {
  // Types one character into the current field; false when the dialogue
  // has no current field that accepts typing.
  std::function<bool(char c)> type_into_field;
  // The selected part of each item of the dialogue's selected range that
  // holds text, in order.
  std::function<std::vector<std::string>()> selected_item_texts;
};

// Types the pasted lines into the current field, a carriage return after
// each complete line; a field that stops accepting input ends the paste and
// the rest of the pasted text is dropped. Empty lines type nothing.
void paste_into_dialogue_field(window_interface& wi);
// Types the characters of text the same way, a line feed as a carriage return.
void insert_dialogue_text(window_interface& wi, std::string_view text);
// The selected texts joined by line feeds go to the clipboard (selection
// code 14) from the dialogue window.
void copy_dialogue_selection(window_interface& wi);

}  // namespace hf::ui
