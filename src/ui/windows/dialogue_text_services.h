// The field editor of the open dialogue box as the command window's paste
// reaches it: the dialogue boxes fill it, the clipboard code types through it.
#pragma once

#include <functional>

namespace hf::ui {

struct dialogue_text_services {
  // Types one character into the current field; false when the dialogue
  // has no current field that accepts typing.
  std::function<bool(char c)> type_into_field;
};

}  // namespace hf::ui
