// The index selection of the current part: its index highlight flags, one
// table shared with the part loop and the pictures, and the view of them
// that the index rulers, the dialogue's index picks and the region texts
// read and write; with the rulers' hover and picked-region text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace hf::ui {

struct window_interface;

// The part's index highlight flags, one table shared with the part loop and
// the pictures: per direction d (0 i, 1 j, 2 k) node[d][m - 1] for reduced
// index m (1 to C) and interval[d][m - 1] for the interval from m to m + 1
// (1 to C - 1); counts[d] is C. A direction whose C is below 1 or beyond
// its flags cannot be highlighted.
struct index_highlight_view {
  std::array<std::span<int32_t>, 3> node;
  std::array<std::span<int32_t>, 3> interval;
  std::array<int32_t, 3> counts{};
};

struct index_highlight_hooks {
  // Fills the view with the current part's flags; false when no part is open.
  std::function<bool(index_highlight_view& flags)> current_part_flags;
};

// A part has up to 103 reduced indices a direction; the rulers keep them all.
inline constexpr int32_t max_ruler_positions = 103;

using ruler_triple = std::array<int32_t, 3>;  // i, j, k

// The selection the rulers show and change is the current part's index
// highlight (wi.index_highlight): the one table the picks, the region texts
// and the part pictures read. Positions and intervals are 1-based as on the
// rulers, direction d 0 (i), 1 (j), 2 (k):
//   position(d, p)  p 1 to 103: position p of the ruler is marked
//   interval(d, p)  p 1 to 102: the interval from position p to p + 1 is selected
// A flag is 1 selected, 0 not; p beyond the table's flags reads 0 and is
// not written. Without a part the table is empty: nothing reads as selected
// and writes are ignored.
struct ruler_selection {
  index_highlight_view flags;
  bool present = false;

  int32_t position(int d, int32_t p) const;
  int32_t interval(int d, int32_t p) const;
  void set_position(int d, int32_t p, int32_t flag) const;
  void set_interval(int d, int32_t p, int32_t flag) const;
  void clear() const;
};

// The current part's selection through wi.index_highlight.
[[nodiscard]] ruler_selection current_ruler_selection(const window_interface& wi);

// At most one of hovered (i, j, k) is non-zero: the ruler element under the
// pointer at the last hover. drag: where the press started, following the
// pointer during a drag. shown: the position marked in the physical picture.
struct index_ruler_hover {
  ruler_triple hovered{}, drag{}, shown{};
};

struct index_ruler_state {
  index_ruler_hover hover;
  std::string picked_region_text;
};

// The counts the rulers use: the current part's reduced index counts
// (part_index_counts of the mouse actions; unset: 1), each within 1 to 103.
ruler_triple ruler_position_counts(const window_interface& wi);

}  // namespace hf::ui
