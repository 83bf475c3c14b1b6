// The parser of dialogue definition files: reads the definition of one
// keyword into a definition_tree, resolving every item name the keyword
// line and the suboption lines refer to, over as many passes through the
// file as the references need.
//
// File form (only the first 50 columns are read; a blank line ends a pass):
//   KEYWORD a b c            the keyword line: the dialogue's items in order
//   a #(Title)first|second|  an item line: name, blanks, description
//     more|                  a continuation (columns 1 and 2 blank)
//   c $(Kind)[x]X axis[y]Y   a list of choices "[command words]description"
//   c.2 d e                  the items that choice 2 of c brings with it
// Markers: "%%" "%" "$$" "$" lists, "##" number list, "#%" string, "#"
// number, "!" literal.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/dialogue/definition_files.h"
#include "ui/dialogue/definitions/definition_tree.h"

namespace hf::ui {

inline constexpr int32_t parser_line_columns = 52;

// A line as the parser holds it: columns 1 to 52 (index 0 unused), 51 and 52
// always blank, and room for the NUL that terminate_text puts after the text.
using parser_line = std::array<char, parser_line_columns + 2>;

// Reads the definition of `keyword` (any case; upper-cased) from the file
// open in `reader`, which is rewound first. Returns the status (also left in
// tree.status): 0, or a definition_status code with tree.failure_place set
// (the line number for codes 1 to 8 and 10, the name's text position for
// 9). A capacity that would be passed (nodes, texts, 3000 names, 10,000
// pending names, the copy's scratch) stops the parse with over_capacity;
// nothing is written past it. A failed parse leaves the tree partly built.
int32_t parse_dialogue_definition(definition_reader& reader, std::string_view keyword, definition_tree& tree,
                                  definition_indexes& indexes);

// The next line in the parser's form: 0 at the end of the file or for an
// all-blank line, -1 on a read error, else the length without trailing
// blanks. Adds 1 to line_count for every line read.
int32_t read_definition_line(definition_reader& reader, int32_t& line_count, parser_line& line);

// True when the line's columns hold name (at most 19 characters) and then a blank.
bool line_starts_with_name(std::string_view name, const parser_line& line);

// The name_tree's item node for name, 0 when the name is not in it.
int32_t find_name_node(const definition_tree& tree, const definition_indexes& ix, std::string_view name);

}  // namespace hf::ui
