// Building the dialogue tables from a parsed and matched definition: the
// keyword line, the template text, the entries (breadth first over the
// items), the display lines (depth first), and the places of the values the
// command gave, so that the dialogue opens showing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialogue/definitions/definition_tree.h"

namespace hf::ui {

struct window_interface;

inline constexpr int32_t max_dialogue_items = 1'000;
// The line table keeps an entry number modulo 2500 beside the depth, so the
// highest entry number it can tell apart is 2499.
inline constexpr int32_t max_built_entries = max_dialogue_entries - 1;

// Status of the build.
inline constexpr int32_t build_ok = 0;
inline constexpr int32_t build_refused = 1;  // a limit would be passed; the open dialogue is kept

// A field value that goes to the dialogue record file once the tables are in place.
struct record_value {
  int32_t entry = 0;
  int32_t form = 0;  // -1 number list, -3 single number kept in records, -5 text
  std::string text;
};

// Lays the tree out into t (whose page-grid words are kept): header,
// template text, entries, lines, number slots and the load words of a
// freshly read dialogue. Values kept in records are listed in `records`
// with their locators left to fill. build_refused when the dialogue would
// pass 2499 entries, 2500 lines, the template store (text meeting the
// number slots), 1000 items, the 50-column keyword line, a 20-character
// number slot or record 9999; t is then partly written.
int32_t lay_out_dialogue_tables(dialogue_item_tables& t, definition_tree& tree, std::vector<record_value>& records);

// The whole build into the window interface's dialogue: the checkers are
// restarted, the tables laid out afresh (the open dialogue's stay untouched
// when that is refused), the record values written from record 1, and the
// first field loaded into the edit line. Returns build_ok, build_refused,
// or build_refused after a record write failure that the record file
// reported.
int32_t build_dialogue_tables(window_interface& wi, definition_tree& tree);

}  // namespace hf::ui
