// List choices of a dialogue box: selecting and deselecting a choice (the
// other choices of an exclusive list hidden or shown again, the choice's
// suboption lines shown or hidden) and the first expansion of a choice's
// suboption items from the definition file into the tables under it.
#pragma once

#include <cstdint>

namespace hf::ui {

struct dialogue_item_tables;
struct window_interface;

inline constexpr const char* dialogue_file_denied_message = " Hexforge: Error: Permission denied for dialogue file";

// The page rows that line l takes as the drawing lays it out (word wrap and
// field values included); 0 for a hidden line or a literal's line.
int32_t dialogue_line_rows(const dialogue_item_tables& t, int32_t bracket_display, int32_t l);

// A press on `choice` (its line `line`; first and last: the first and last
// entries of its list). action = (list kind mod 2) + 2 * selected: 0 and 1
// select, 2 and 3 deselect, 1 and 3 in an exclusive list. The text is drawn
// again with the pressed choice kept in place on the page. A choice's
// suboption items are read from the definition file once: the first time it
// is selected.
void toggle_list_choice(window_interface& wi, int32_t& choice, int32_t& line, int32_t& action, int32_t& first,
                        int32_t& last);

// Reads the suboption items named in the block at template position
// `position` (the first name, up to the block's closing "@") from the
// dialogue's definition file and inserts their lines after `line`, one level
// deeper. A definition file that cannot be had: the message above and a beep;
// the choice stays without its items.
void expand_choice_suboptions(window_interface& wi, int32_t& position, int32_t& line);

}  // namespace hf::ui
