// Index-space picks into dialogue fields: the positions and intervals marked
// on the index rulers of the computational window become a region (item
// "2") or three index lists (item "1").
#include "ui/dialogue/index_picks.h"

#include <algorithm>
#include <array>
#include <string>

#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/widgets/widget_host.h"
#include "ui/windows/index_selection.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace index_picks_detail {

// The marks of one direction: index k marked (1 .. n), interval k to k + 1
// marked (1 .. n - 1).
struct direction_marks {
  const ruler_selection* selection = nullptr;
  int d = 0;
  int32_t n = 1;
  bool M(int32_t k) const { return k >= 1 && k <= n && selection->position(d, k) != 0; }
  bool I(int32_t k) const { return k >= 1 && k < n && selection->interval(d, k) != 0; }
};

struct picked_direction_bounds {
  int32_t lo = 0, hi = 0;
  bool has_intervals = false;
};

// The bounds of one direction; false when the marks give no region (two
// runs of intervals, a marked index outside the run or a second one).
bool direction_region(const direction_marks& d, picked_direction_bounds& b) {
  b = {};
  for (int32_t k = 1; k <= d.n - 1; ++k) {
    if (d.I(k)) {
      if (b.lo == 0)
        b.lo = k;
      else if (b.hi != 0)
        return false;
    } else if (b.lo != 0 && b.hi == 0) {
      b.hi = k;
    }
  }
  b.has_intervals = b.lo != 0;
  if (b.lo == 0) b.lo = 1;
  if (b.hi == 0) b.hi = d.n;
  for (int32_t k = 1; k <= d.n; ++k) {
    if (!d.M(k)) continue;
    if (k < b.lo || k > b.hi) return false;
    b.lo = k;
    b.hi = k;
  }
  return true;
}

// The index list of one direction: the ends of each run of marked
// intervals, "0" where an interval is not marked, marked indices negative.
std::string direction_list(const direction_marks& d) {
  if (d.n <= 1) return " ";
  std::string text;
  for (int32_t k = 1; k <= d.n; ++k) {
    bool written = false;
    if (k == 1)
      written = d.M(1) || d.I(1);
    else if (k == d.n)
      written = d.M(k) || d.I(k - 1);
    else
      written = (d.M(k) || d.I(k - 1) || d.I(k)) && (d.M(k) || !d.I(k - 1) || !d.I(k));
    if (!written) continue;
    text += std::to_string(d.M(k) ? -k : k);
    text += ' ';
    if (k < d.n && !d.I(k)) text += "0 ";
  }
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "0 ") == 0 &&
      (text.size() == 2 || text[text.size() - 3] == ' '))
    text.erase(text.size() - 2);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace index_picks_detail

using namespace index_picks_detail;

int32_t fill_fields_from_pick(window_interface& wi) {
  dialogue_item_tables& t = wi.dialogue_box.tables;
  const int32_t phase = wi.interface_phase_word;
  if ((t.marker_one_entry == 0 && t.marker_two_entry == 0) || phase == 2 || phase == 4) {
    beep(wi);
    return 1;
  }
  // The marks are the current part's highlight; without a part there is
  // nothing to pick.
  const ruler_selection selection = current_ruler_selection(wi);
  if (!selection.present) {
    beep(wi);
    return 1;
  }
  const ruler_triple counts = ruler_position_counts(wi);
  std::array<direction_marks, 3> dirs;
  for (std::size_t d = 0; d < 3; ++d)
    dirs[d] = {&selection, static_cast<int>(d), std::clamp(counts[d], 1, max_ruler_positions)};

  std::array<std::string, 6> texts;
  int32_t first_field = 0;
  int32_t field_count = 0;
  if (t.marker_two_entry > 0) {
    std::array<picked_direction_bounds, 3> b;
    int32_t extent = 0;
    bool narrowed_run = false;
    for (std::size_t d = 0; d < 3; ++d) {
      if (!direction_region(dirs[d], b[d])) {
        beep(wi);
        return 1;
      }
      extent += std::min(b[d].hi - b[d].lo, 1);
      if (b[d].has_intervals && b[d].lo == b[d].hi) narrowed_run = true;
    }
    if (extent < 2 && narrowed_run) {
      beep(wi);
      return 1;
    }
    for (std::size_t d = 0; d < 3; ++d) {
      texts[d] = std::to_string(b[d].lo);
      texts[d + 3] = std::to_string(b[d].hi);
    }
    first_field = t.marker_two_entry;
    field_count = 6;
  } else {
    for (std::size_t d = 0; d < 3; ++d) texts[d] = direction_list(dirs[d]);
    first_field = t.marker_one_entry;
    field_count = 3;
  }
  if (first_field + field_count - 1 > max_dialogue_entries) {
    beep(wi);
    return 1;
  }
  int32_t status = 0;
  for (int32_t k = 0; k < field_count; ++k)
    if (set_field_text(wi, texts[static_cast<std::size_t>(k)], first_field + k) == 1) status = 1;
  draw_dialogue_text(wi, 1, 1);
  return status;
}

}  // namespace hf::ui
