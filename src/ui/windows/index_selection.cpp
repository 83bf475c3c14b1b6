// The index selection of the current part: the rulers' view of the index
// highlight flags, and the counts of the current part's reduced indices.
#include "ui/windows/index_selection.h"

#include <algorithm>
#include <cstddef>

#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace {

// The flag of 1-based element p of a direction's list, null outside it.
int32_t* ruler_flag_at(std::span<int32_t> list, int32_t p) {
  return p >= 1 && static_cast<std::size_t>(p) <= list.size() ? &list[static_cast<std::size_t>(p - 1)] : nullptr;
}

}  // namespace

int32_t ruler_selection::position(int d, int32_t p) const {
  if (d < 0 || d > 2) return 0;
  const int32_t* f = ruler_flag_at(flags.node[static_cast<std::size_t>(d)], p);
  return f ? *f : 0;
}
int32_t ruler_selection::interval(int d, int32_t p) const {
  if (d < 0 || d > 2) return 0;
  const int32_t* f = ruler_flag_at(flags.interval[static_cast<std::size_t>(d)], p);
  return f ? *f : 0;
}
void ruler_selection::set_position(int d, int32_t p, int32_t flag) const {
  if (d < 0 || d > 2) return;
  if (int32_t* f = ruler_flag_at(flags.node[static_cast<std::size_t>(d)], p)) *f = flag;
}
void ruler_selection::set_interval(int d, int32_t p, int32_t flag) const {
  if (d < 0 || d > 2) return;
  if (int32_t* f = ruler_flag_at(flags.interval[static_cast<std::size_t>(d)], p)) *f = flag;
}
void ruler_selection::clear() const {
  for (std::size_t d = 0; d < 3; ++d) {
    std::fill(flags.node[d].begin(), flags.node[d].end(), 0);
    std::fill(flags.interval[d].begin(), flags.interval[d].end(), 0);
  }
}

ruler_selection current_ruler_selection(const window_interface& wi) {
  ruler_selection s;
  if (wi.index_highlight.current_part_flags && wi.index_highlight.current_part_flags(s.flags)) {
    s.present = true;
  } else {
    s = ruler_selection{};
  }
  return s;
}

ruler_triple ruler_position_counts(const window_interface& wi) {
  ruler_triple n{1, 1, 1};
  if (wi.mouse_actions.part_index_counts) n = wi.mouse_actions.part_index_counts();
  for (int32_t& c : n) c = std::clamp(c, 1, max_ruler_positions);
  return n;
}

}  // namespace hf::ui
