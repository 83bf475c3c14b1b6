// Field entry set-up and the check before leaving: before the next key after
// a cursor move or a deletion, the item under the cursor is found and its
// characters before the cursor are replayed through the number or the
// expression checker; before a field is left, the rest of that item is
// checked and the position of the first error returned.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;
struct dialogue_session;

// Sets entry_mode, item start and the checker state for the current field
// and cursor. A failed record read is reported and ends the run.
void set_field_entry_mode(dialogue_session& s);
void set_field_entry_mode(window_interface& wi);

// error: 0 when the current field may be left, else the text position of the
// first error. A failed record read is reported, ends the run and gives 0.
void check_field_before_leaving(dialogue_session& s, int32_t& error);
void check_field_before_leaving(window_interface& wi, int32_t& error);

}  // namespace hf::ui
