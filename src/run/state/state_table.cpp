// State table: the stores and the start-of-run values of the state words.
#include "run/state/state_table.h"

#include <cassert>

namespace hf::run {

// The assertion stops a debug build at the faulty call. The test after it repeats the check for
// builds where assertions are compiled out, so a bad number never reaches the array.
void state_table::set_state_word(int k, int32_t value) {
  assert(is_word_number(k) && "state word number outside 1 to 31");
  if (!is_word_number(k)) return;
  // Numbers start at 1 and the array at 0, so word 31 lands in the last element, 30.
  words_[index(k)] = value;
}

void state_table::set_up_for_run() {
  constexpr state_word cleared[] = {
      state_word::output_format,          state_word::node_count,
      state_word::last_point_record,      state_word::local_transform_count,
      state_word::global_transform_count, state_word::replication_level_count,
      state_word::active_node_count,      state_word::numbering_rule,
      state_word::no_plot,                state_word::parts_started,
      state_word::catia_option,           state_word::tepro_used,
      state_word::unigraf_option,
  };
  // A word missing from this list and from the four stores below carries over into the next run.
  for (state_word w : cleared) set_state_word(w, 0);
  // The starting order is the identity: x first, y second, z third.
  set_state_word(state_word::first_axis, 1);
  set_state_word(state_word::second_axis, 2);
  set_state_word(state_word::third_axis, 3);
  set_state_word(state_word::max_trimming_space, 1'000'000);
}

}  // namespace hf::run
