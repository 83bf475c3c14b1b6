// Matching a command already given against its dialogue definition: the
// command text is read word by word against the items of the parsed tree,
// in order, with a depth-first search that backtracks over the choices of
// lists. Field values found are stored with their prompts, and the choices
// whose command words were found are marked chosen, so that the dialogue
// can be shown with them (EDIT).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/dialogue/definition_files.h"
#include "ui/dialogue/definitions/definition_tree.h"

namespace hf::ui {

inline constexpr int32_t max_match_stack_pairs = 15'000;
inline constexpr int32_t max_command_text_chars = 10'000;

// Scans one token of kind 'n' (number: a bracketed expression, or digits,
// ".", "+", "-", e, d), 'l' (number list up to its ";", which is passed
// over), 'o' (a word, lower-cased; ";" or "=" alone) or 's' (a string,
// unchanged) from offset `from` of text (which ends at its end or a NUL).
// Returns the offset just after the token and writes it to out; -1 when
// there is no token of that kind.
int32_t scan_command_token(char kind, std::string_view text, int32_t from, std::string& out);

// The offset of text just after the template's words when they are text's
// next words from `from` (case and the number of blanks ignored; `from`
// when the template has none); -1 when they are not.
int32_t match_template_text(std::string_view template_text, std::string_view text, int32_t from);

// Parses the definition of the command's first word from the file open in
// `reader` and matches the command against it. Status: 0 matched (prompts
// hold their values, chosen choices a non-zero state); 101 the command has
// no word; 102 it does not fit (also when the stack of 15,000 pairs, the
// tree or its text buffer would overflow, or the search grows past its step
// bound); otherwise the parser's status.
int32_t match_command_to_definition(definition_reader& reader, std::string_view command, definition_tree& tree,
                                    definition_indexes& indexes);

}  // namespace hf::ui
