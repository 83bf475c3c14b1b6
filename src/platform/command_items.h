// Command items: the one rule by which a command line splits into items,
// shared by the item scanner, the word reader and the cut of a typed line
// into pieces. Items are separated by blanks or stand as one of the
// characters ";", ":", "[", "," and "="; a lone "c" or "$" starts a comment
// to the end of the line, "{" a comment to the next "}", a double quote a
// quoted item to the next double quote; the escape character, and an item
// that begins with "escape", cancel the command and drop the rest of the
// line.
#pragma once

#include <cstddef>
#include <string_view>

namespace hf::platform {

// The characters that stand as items of their own.
[[nodiscard]] constexpr bool is_item_separator(char c) {
  return c == ';' || c == ':' || c == '[' || c == ',' || c == '=';
}

// What ends a word: a separator (the item scanner), or of the separators
// only ";" (the word reader, for which a file name such as "C:\dir,x=1" is
// one word, and a ";" begins a word as any other character does).
enum class word_ends : int { at_separators, at_semicolon };

enum class command_item_kind : int {
  separator,      // one of the separators, as the item scanner reads them
  escape,         // the escape character: the rest of the line is dropped
  escape_word,    // an item that begins with "escape": the rest of the line is dropped
  comment,        // a lone "c" or "$": the rest of the line is comment
  brace_comment,  // "{" to the next "}" (closed) or to the last column
  quoted,         // a double quote to the next one (closed) or to the last column
  word,
};

// An item found at a column: its kind and its columns (from 1). A brace
// comment or a quoted item not closed within the columns runs to the last.
struct command_item {
  command_item_kind kind = command_item_kind::word;
  std::size_t first = 0, last = 0;
  bool closed = true;
};

// The item that begins at column (from 1; its character is not a blank) of
// the first `columns` characters of text, a missing character counted as a
// blank.
[[nodiscard]] command_item command_item_at(std::string_view text, std::size_t column, std::size_t columns,
                                           char escape_character, word_ends ends);

// Whether the item drops the rest of its line: a comment mark, the escape
// character or the word "escape".
[[nodiscard]] constexpr bool ends_the_line(command_item_kind kind) {
  return kind == command_item_kind::comment || kind == command_item_kind::escape ||
         kind == command_item_kind::escape_word;
}

}  // namespace hf::platform
