// Grid-line highlight: the commands strghl, strghli and clrghl mark index
// lines and intervals of the part in highlight_marks; the history listing
// shows only the commands whose region or progression meets the marked
// region. A mark set is decomposed into boxes of reduced indices (runs of
// marks in each direction, and the lines or faces that node marks pick out
// of them); two mark sets meet when one box of each does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "part/highlight/highlight_marks.h"
#include "part/index_space/part_index_space.h"
#include "run/command_io.h"

namespace hf::part {

// A box of reduced indices: imin, imax, jmin, jmax, kmin, kmax.
using index_box = std::array<int32_t, 6>;

// Clears every flag.
void clear_highlight_marks(highlight_marks& marks);

// strghl  region | strghli  progression | clrghl
//
// Clears the marks, then marks the region (an interval run where its
// minimum is below its maximum, else the line of its minimum) or the
// progression (the intervals between consecutive entries that grow, the
// line of every negative entry); clrghl only clears. The part is drawn
// again through redraw after a successful form; a failed read (reported
// by the reader) leaves the marks cleared and draws nothing. False on a
// failed read.
[[nodiscard]] bool set_grid_highlight(highlight_marks& marks, run::command_io& io, part_index_space& space,
                                      const std::string& keyword, const std::function<void()>& redraw);

// The marks of an index progression given as three signed lists (a kind-1
// history region passes (min, max) in each): the nodes and intervals it
// covers, within the reduced counts.
[[nodiscard]] highlight_marks mark_progression_indices(std::span<const int32_t> i, std::span<const int32_t> j,
                                                       std::span<const int32_t> k,
                                                       const std::array<int32_t, 3>& counts);

// True when one box of the record's marks meets the box.
[[nodiscard]] bool box_meets_marks(const highlight_marks& record, const std::array<int32_t, 3>& counts,
                                   const index_box& box);

// True when one box of the highlighted marks meets one of the record's.
// Neither set is changed: a direction without marks stands for its whole range.
[[nodiscard]] bool regions_intersect(const highlight_marks& highlighted, const highlight_marks& record,
                                     const std::array<int32_t, 3>& counts);

}  // namespace hf::part
