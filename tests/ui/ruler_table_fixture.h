// The table the index rulers show in tests: a highlight table standing for
// the current part's, handed to the rulers (and the region texts, the
// dialogue's index picks and the picks) through wi.index_highlight as the
// program does. Positions are 1-based as on the rulers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "part/highlight/highlight_marks.h"
#include "part/part_loop/part_loop.h"
#include "ui/windows/window_interface.h"

namespace hf::ui::test_support {

// Hands marks to wi's rulers as the current part's table; counts are the
// reduced index counts the view reports.
inline void give_rulers_table(window_interface& wi, part::highlight_marks& marks,
                              std::array<int32_t, 3> counts = {part::highlight_index_flags,
                                                              part::highlight_index_flags,
                                                              part::highlight_index_flags}) {
  wi.index_highlight.current_part_flags = [&marks, counts](index_highlight_view& v) {
    for (std::size_t d = 0; d < 3; ++d) {
      v.node[d] = marks.index[d];
      v.interval[d] = marks.interval[d];
    }
    v.counts = counts;
    return true;
  };
}

// Hands the part's highlight table to wi's rulers, as the program does.
inline void give_rulers_part_table(window_interface& wi, part::part_phase_state& part) {
  wi.index_highlight.current_part_flags = [&part](index_highlight_view& v) {
    for (std::size_t d = 0; d < 3; ++d) {
      v.node[d] = part.grid_highlight.index[d];
      v.interval[d] = part.grid_highlight.interval[d];
    }
    v.counts = part.space.reduced_index_counts;
    return true;
  };
}

// A table of its own with the operations the ruler tests use.
struct ruler_table {
  part::highlight_marks marks;

  void attach(window_interface& wi) { give_rulers_table(wi, marks); }
  void mark(int d, int32_t p) { marks.index[static_cast<std::size_t>(d)][static_cast<std::size_t>(p - 1)] = 1; }
  void mark_interval(int d, int32_t p) {
    marks.interval[static_cast<std::size_t>(d)][static_cast<std::size_t>(p - 1)] = 1;
  }
  int32_t position(int d, int32_t p) const {
    return marks.index[static_cast<std::size_t>(d)][static_cast<std::size_t>(p - 1)];
  }
  int32_t interval(int d, int32_t p) const {
    return marks.interval[static_cast<std::size_t>(d)][static_cast<std::size_t>(p - 1)];
  }
  void clear() { marks = part::highlight_marks{}; }
  // The rulers' view of the table.
  ruler_selection selection() {
    ruler_selection s;
    for (std::size_t d = 0; d < 3; ++d) {
      s.flags.node[d] = marks.index[d];
      s.flags.interval[d] = marks.interval[d];
    }
    s.present = true;
    return s;
  }
};

}  // namespace hf::ui::test_support
