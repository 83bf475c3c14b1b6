// Drawing, lasso membership editing, the one-step edit journal and the focus
// point drag of the point set.
#pragma once

#include <cstdint>

namespace hf::ui {

// The one step that Undo takes back (and a second Undo redoes).
struct edit_journal_record {
  int32_t operation = 0;  // 0 none, 1 membership, 2 pick appended, 3 point moved, 4 pick removed
  int32_t list_number = 0;
  float x = 0, y = 0, z = 0;
};

struct point_set_editing_state {
  edit_journal_record journal;
};

}  // namespace hf::ui
