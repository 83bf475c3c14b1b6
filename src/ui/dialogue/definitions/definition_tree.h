// The parsed form of one dialogue definition: item, prompt and choice nodes
// in a word array, the texts they name in a character buffer, and the two
// indexes of item names the parser keeps while it reads the file. A command
// already given is matched against this tree before its dialogue is shown.
//
// Nodes lie one after another from word 1; a node is known by the index of
// its first word.
//   item_node (6 words)   prompt_node (3 words)   choice_node (5 words)
//    1 name (text pos)     1 prompt text           1 state (non-zero: chosen)
//    2 level               2 matched value (0)     2 command words (text pos)
//    3 item_kind (-1 und.) 3 next prompt           3 description (text pos)
//    4 title (or literal)                          4 next choice
//    5 next item                                   5 first suboption item
//    6 first prompt/choice
//
// definition_text_buffer: NUL-terminated texts written upward from position
// 1; the keyword (upper case, NUL-terminated) stands just below 80000, at
// 80000 - length - 1, and the texts must stay below it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/windows/dialogue_tables.h"

namespace hf::ui {

inline constexpr int32_t definition_tree_words = 100'000;
inline constexpr int32_t definition_node_words_limit = 99'996;  // nodes end below word 99997
inline constexpr int32_t definition_text_chars = 80'000;
inline constexpr int32_t item_node_words = 6;
inline constexpr int32_t prompt_node_words = 3;
inline constexpr int32_t choice_node_words = 5;
inline constexpr int32_t max_name_tree_nodes = 3'000;
inline constexpr int32_t max_pending_names = 10'000;
inline constexpr int32_t definition_scratch_words = 10'000;
inline constexpr int32_t max_definition_name_chars = 19;

// Status of parse_dialogue_definition and match_command_to_definition.
namespace definition_status {
inline constexpr int32_t no_dialogue = -1;        // no keyword line before the end of the file
inline constexpr int32_t ok = 0;
inline constexpr int32_t title_unclosed = 1;      // a title's ")" is missing
inline constexpr int32_t prompt_unclosed = 2;     // a prompt without its "|"
inline constexpr int32_t list_without_choice = 3; // a list's text ends after marker and title
inline constexpr int32_t list_bad_start = 4;      // a list does not go on with "["
inline constexpr int32_t choice_unclosed = 5;     // a choice's "]" is missing
inline constexpr int32_t literal_unclosed = 6;    // a literal's line does not end with "!"
inline constexpr int32_t no_such_choice = 7;      // a suboption line names a choice the list lacks
inline constexpr int32_t no_suboption_names = 8;  // a suboption line without names
inline constexpr int32_t undefined_name = 9;      // a referenced name never defined
inline constexpr int32_t over_capacity = 10;      // tree, texts, names or indexes would overflow
inline constexpr int32_t no_command_word = 101;   // the command text has no first word
inline constexpr int32_t mismatch = 102;          // the command does not fit its definition
}  // namespace definition_status

struct definition_tree {
  std::vector<int32_t> w = std::vector<int32_t>(definition_tree_words + 1, 0);  // W(1) .. W(100000)
  std::vector<char> text = std::vector<char>(definition_text_chars + 1, '\0');  // positions 1 .. 80000
  int32_t keyword_length = 0;  // W(99997)
  int32_t next_text = 1;       // W(99998)
  int32_t next_node = 1;       // W(99999) on success
  int32_t failure_place = 0;   // W(99999) on failure: the line number, or the name's text position
  int32_t status = 0;          // W(100000)

  // item_node words.
  int32_t& item_name(int32_t n) { return w[idx(n)]; }
  int32_t& item_level(int32_t n) { return w[idx(n + 1)]; }
  int32_t& item_kind_word(int32_t n) { return w[idx(n + 2)]; }
  int32_t& item_title(int32_t n) { return w[idx(n + 3)]; }
  int32_t& item_next(int32_t n) { return w[idx(n + 4)]; }
  int32_t& item_child(int32_t n) { return w[idx(n + 5)]; }
  item_kind kind_of(int32_t n) const { return static_cast<item_kind>(w[idx(n + 2)]); }
  // prompt_node words.
  int32_t& prompt_text(int32_t n) { return w[idx(n)]; }
  int32_t& prompt_value(int32_t n) { return w[idx(n + 1)]; }
  int32_t& prompt_next(int32_t n) { return w[idx(n + 2)]; }
  // choice_node words.
  int32_t& choice_state(int32_t n) { return w[idx(n)]; }
  int32_t& choice_words(int32_t n) { return w[idx(n + 1)]; }
  int32_t& choice_description(int32_t n) { return w[idx(n + 2)]; }
  int32_t& choice_next(int32_t n) { return w[idx(n + 3)]; }
  int32_t& choice_suboptions(int32_t n) { return w[idx(n + 4)]; }

  // The NUL-terminated text at position pos (empty for 0).
  std::string_view text_at(int32_t pos) const;
  // The keyword's text position: 80000 - keyword_length - 1.
  int32_t keyword_position() const { return definition_text_chars - keyword_length - 1; }
  std::string_view keyword() const { return text_at(keyword_position()); }
  // The first position the texts may not reach (the keyword's).
  int32_t text_limit() const { return keyword_length > 0 ? keyword_position() : definition_text_chars; }

  // A new node of the given size at next_node, its words 0; 0 when the
  // nodes would pass definition_node_words_limit (nothing taken).
  int32_t allocate_node(int32_t words);
  // Appends text and its NUL at next_text; 0 (nothing written) when it
  // would reach the keyword; else the text's position.
  int32_t append_text(std::string_view s);
  // Appends one character; false when the buffer is full.
  bool put_char(char c);

  static bool is_list(item_kind k) { return k >= item_kind::exclusive_optional; }
  static bool is_field(item_kind k) { return k >= item_kind::number && k <= item_kind::string; }

 private:
  static std::size_t idx(int32_t i) { return static_cast<std::size_t>(i); }
};

// name_tree: a search tree of item names in byte order; each node records
// the first item node created with its name.
struct name_tree_node {
  int32_t item = 0, lower = 0, higher = 0;
};

// pending_name_index: the item nodes still waiting for a definition, in
// creation order, with their ranks in name order (equal names in creation
// order) for a halving search. Pass flag: 0 new, 1 carried over a pass, -1
// settled by a copy.
struct pending_name_entry {
  int32_t item = 0;
  int32_t pass_flag = 0;
};

struct definition_indexes {
  std::vector<name_tree_node> names;          // node k at names[k - 1]
  std::vector<pending_name_entry> pending;    // creation order
  std::vector<int32_t> pending_by_name;       // indexes into pending, by name then creation
  void clear() {
    names.clear();
    pending.clear();
    pending_by_name.clear();
  }
};

}  // namespace hf::ui
