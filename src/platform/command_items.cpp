// Command items: the item that begins at a column of a command line.
#include "platform/command_items.h"

namespace hf::platform {

command_item command_item_at(std::string_view text, std::size_t column, std::size_t columns, char escape_character,
                             word_ends ends) {
  // Letters as the line reader folds them: a typed line is judged before it
  // is folded, so "C" and "ESCAPE" are the comment mark and the word too.
  const auto at = [text](std::size_t c) {
    const char ch = c >= 1 && c <= text.size() ? text[c - 1] : ' ';
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  };
  const auto reads = [&](std::size_t c, std::string_view word) {
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (c + k > text.size() || at(c + k) != word[k]) return false;
    }
    return true;
  };
  const auto ends_word = [&](char c) {
    return c == ' ' || c == escape_character || (ends == word_ends::at_separators ? is_item_separator(c) : c == ';');
  };
  command_item item{command_item_kind::word, column, column, true};
  const char ch = at(column);
  if (ends == word_ends::at_separators && is_item_separator(ch)) {
    item.kind = command_item_kind::separator;
  } else if (ch == escape_character) {
    item.kind = command_item_kind::escape;
  } else if (column < 76 && reads(column, "escape")) {
    // What follows the six letters is not looked at: "escaped" cancels too.
    item.kind = command_item_kind::escape_word;
    item.last = column + 5;
  } else if ((ch == 'c' || ch == '$') && at(column + 1) == ' ') {
    item.kind = command_item_kind::comment;
  } else if (ch == '{' || ch == '"') {
    item.kind = ch == '{' ? command_item_kind::brace_comment : command_item_kind::quoted;
    const char closing = ch == '{' ? '}' : '"';
    std::size_t p = column + 1;
    while (p <= columns && at(p) != closing) ++p;
    item.closed = p <= columns;
    item.last = item.closed ? p : columns;
  } else {
    while (item.last < columns && !ends_word(at(item.last + 1))) ++item.last;
  }
  return item;
}

}  // namespace hf::platform
