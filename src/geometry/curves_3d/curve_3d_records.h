// 3D curve records: a typed view of the curve3d_record of each 3D curve in
// ws_slot::curve3d_records, read by the listings, the display selections and
// the point readers of the part and merge phases.
//
// curve3d_record: 13 words a 3D curve (integers unless noted).
//   WORD   CONTENT
//    1     IGES level of the source curve
//    2     IGES curve number the curve was made from
//    3     number of stored points (0 or less: the curve is not defined)
//    4     position in ws_slot::curve3d_points after which its points lie
//          (x, y, z reals a point)
//    5     display word: 1 shown, 0 hidden
//    6     number of segments
//    8-13  box: x min, x max, y min, y max, z min, z max (reals)
//
// Views are valid until the next call that may move work-space arrays.
#pragma once

#include <cstdint>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::geometry {

inline constexpr int curve3d_record_words = 13;

// Word is int32_t for a view that writes, const int32_t for one that reads.
template <class Word>
struct basic_curve3d_view {
  std::span<Word> words;  // curve3d_record_words words once bound
  int32_t iges_level() const { return words[0]; }
  int32_t iges_curve() const { return words[1]; }
  int32_t point_count() const { return words[2]; }
  bool is_defined() const { return words[2] > 0; }
  int32_t point_position() const { return words[3]; }
  int32_t display_flag() const { return words[4]; }
  void set_display_flag(int32_t flag) const { words[4] = flag; }
  int32_t segment_count() const { return words[5]; }
};

using curve3d_view = basic_curve3d_view<int32_t>;
using curve3d_reader = basic_curve3d_view<const int32_t>;

// The record of 3D curve n (from 1); false when it lies outside the table,
// whole or in part.
template <class Word>
[[nodiscard]] inline bool bind_curve3d(std::span<Word> table, int32_t n, basic_curve3d_view<Word>& view) {
  if (n < 1 || int64_t{n} * curve3d_record_words > static_cast<int64_t>(table.size())) return false;
  view.words = table.subspan(std::size_t(n - 1) * curve3d_record_words, curve3d_record_words);
  return true;
}
[[nodiscard]] inline bool curve3d_record_of(run::work_space& ws, int32_t n, curve3d_view& view) {
  return bind_curve3d(ws.array(run::ws_slot::curve3d_records), n, view);
}
[[nodiscard]] inline bool curve3d_record_of(const run::work_space& ws, int32_t n, curve3d_reader& view) {
  return bind_curve3d(ws.array(run::ws_slot::curve3d_records), n, view);
}

// 3D curves whose records the table holds whole.
[[nodiscard]] inline int32_t curve3d_table_count(const run::work_space& ws) {
  return static_cast<int32_t>(ws.get_ws_array_length(run::ws_slot::curve3d_records) / curve3d_record_words);
}

}  // namespace hf::geometry
