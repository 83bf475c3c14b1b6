// The ruler selection as command text (a region of six bounds or three index
// progressions) and the counts of what it designates, for Control+A and the
// pick actions.
#include <algorithm>
#include <string>
#include <vector>

#include "ui/pick_services/index_rulers.h"
#include "ui/widgets/widget_host.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace ruler_text_detail {

// Turns the marks and runs on the three index rulers into region or progression command text, and
// counts the points, lines, faces and blocks they designate. A mark is a flagged position; a run
// is a stretch of flagged intervals, interval p joining positions p and p + 1. The text builder
// settles the form first, then either reduces each direction to one pair of bounds or lists its
// ranges. The selection is only read here; the window wrapper leaves its text in wi.index_rulers.
void append_number(std::string& text, int32_t v) {
  text += std::to_string(v);
  text += ' ';
}

// Region form: the bounds lo and hi of each direction, false when the
// selection does not make one region.
bool region_bounds(const ruler_selection& sel, const ruler_triple& n, ruler_triple& lo, ruler_triple& hi) {
  std::array<bool, 3> has_run{};
  for (std::size_t d = 0; d < 3; ++d) {
    const int dd = static_cast<int>(d);
    int32_t l = 0, h = 0;
    // With n = 5 and intervals 2 and 3 set, l becomes 2 and h becomes 4, the first position whose
    // interval is clear. A run that reaches the end leaves h at 0.
    for (int32_t p = 1; p < n[d]; ++p) {
      if (sel.interval(dd, p) == 1) {
        if (l == 0) l = p;
        else if (h != 0) return false;  // a second run
      } else if (l != 0 && h == 0) {
        h = p;
      }
    }
    has_run[d] = l != 0;
    // Without a run the direction spans 1 to n, so an untouched ruler means its full range.
    if (l == 0) l = 1;
    if (h == 0) h = n[d];
    for (int32_t p = 1; p <= n[d]; ++p) {
      if (sel.position(dd, p) != 1) continue;
      if (p < l || p > h) return false;  // outside the run, or a second mark
      // The first mark shrinks the bounds to itself, so a later mark fails the p > h test above.
      l = h = p;
    }
    lo[d] = l;
    hi[d] = h;
  }
  int32_t thick = 0;
  for (std::size_t d = 0; d < 3; ++d) thick += std::min(hi[d] - lo[d], 1);
  // At most one direction still has an extent, so the result is a line or a point. A run that a
  // mark has collapsed would then be lost from the text, so the selection is refused.
  if (thick <= 1) {
    for (std::size_t d = 0; d < 3; ++d)
      if (has_run[d] && lo[d] == hi[d]) return false;
  }
  return true;
}

// The progression list of one direction of n > 1 positions: numbers,
// negative for a marked position, 0 between disjoint ranges; no trailing 0.
std::vector<int32_t> progression_items(const ruler_selection& sel, int d, int32_t n) {
  const auto pos = [&](int32_t p) { return sel.position(d, p); };
  const auto run = [&](int32_t p) { return sel.interval(d, p); };
  // With n = 5, intervals 2 and 3 set and position 5 marked, the list is 2 4 0 -5: the run gives
  // its two ends, the 0 separates, and the lone mark is negative.
  std::vector<int32_t> items;
  auto signed_position = [&](int32_t p) { return pos(p) == 1 ? -p : p; };
  if (pos(1) == 1 || run(1) == 1) {
    items.push_back(signed_position(1));
    if (run(1) != 1) items.push_back(0);
  }
  for (int32_t p = 2; p < n; ++p) {
    const bool marked = pos(p) == 1, before = run(p - 1) == 1, after = run(p) == 1;
    if (!marked && !before && !after) continue;
    // A marked position inside a run is still listed, with its minus sign and no 0 after it.
    if (!marked && before && after) continue;  // inside a run
    items.push_back(signed_position(p));
    if (!after) items.push_back(0);
  }
  if (pos(n) == 1 || run(n - 1) == 1) items.push_back(signed_position(n));
  if (!items.empty() && items.back() == 0) items.pop_back();
  return items;
}

void build_progression_text(const ruler_selection& sel, const ruler_triple& n, std::string& text) {
  text = " ";
  for (std::size_t d = 0; d < 3; ++d) {
    if (n[d] == 1) {
      text += "-1; ";
      continue;
    }
    const std::vector<int32_t> items = progression_items(sel, static_cast<int>(d), n[d]);
    for (const int32_t v : items) append_number(text, v);
    if (d == 2) {
      // Overwrites the blank left by the last number, or by the previous list when this one is
      // empty. Only j marked at 3 gives " ; -3;;".
      text.back() = ';';  // ends the text
    } else if (d == 0 && items.empty()) {
      // An empty first list must not overwrite the leading blank, which the reader of progression
      // lines needs before the lists.
      text += "; ";
    } else {
      text.back() = ';';
      text += ' ';
    }
  }
}

bool progression_after(std::string_view line) {
  const std::size_t last = line.find_last_not_of(' ');
  return last == std::string_view::npos || line[last] == 'i' || line[last] == 'I';
}

}  // namespace ruler_text_detail

int32_t build_picked_region_text(const ruler_selection& selection, const ruler_triple& counts,
                                 std::string_view current_line, int32_t mode, std::string& text) {
  using namespace ruler_text_detail;
  ruler_triple n = counts;
  // Keeps the loops within the ruler capacity and gives every direction at least one position.
  for (int32_t& c : n) c = std::clamp(c, 1, max_ruler_positions);
  // Cleared before any early return, so a result of 0 goes with an empty text.
  text.clear();
  if (!selection.present) return 0;
  text.reserve(picked_region_capacity);
  if (mode == 0) mode = progression_after(current_line) ? 2 : 1;
  if (mode == 2) {
    build_progression_text(selection, n, text);
    return static_cast<int32_t>(text.size());
  }
  if (mode != 1) return 0;
  ruler_triple lo{}, hi{};
  if (!region_bounds(selection, n, lo, hi)) return 0;
  text = " ";
  // All three lower bounds come before the upper ones: i 2 to 4, j 1 to 5 and k 3 give " 2 1 3 4 5
  // 3 ".
  for (const int32_t v : lo) append_number(text, v);
  for (const int32_t v : hi) append_number(text, v);
  return static_cast<int32_t>(text.size());
}

int32_t write_picked_region_text(window_interface& wi, int32_t mode) {
  const console_text_ring& ring = wi.console;
  std::string line;
  for (int32_t p = console_line_start(ring) + open_line_prompt_length(ring); p < ring.console_fill; ++p)
    line.push_back(ring_char_at(ring, p));
  const int32_t length = build_picked_region_text(current_ruler_selection(wi), ruler_position_counts(wi), line, mode,
                                                  wi.index_rulers.picked_region_text);
  // A length of 0 also comes from an absent part or an unknown mode, so those beep too.
  if (length == 0) beep(wi);
  return length;
}

ruler_triple first_marked_positions(const window_interface& wi) {
  const ruler_selection sel = current_ruler_selection(wi);
  const ruler_triple n = ruler_position_counts(wi);
  ruler_triple first{1, 1, 1};
  for (std::size_t d = 0; d < 3; ++d) {
    for (int32_t p = 1; p <= n[d]; ++p) {
      if (sel.position(static_cast<int>(d), p) == 1) {
        first[d] = p;
        break;
      }
    }
  }
  return first;
}

void count_ruler_runs(const ruler_selection& selection, int d, int32_t n, int32_t& marked, int32_t& runs,
                      int32_t& unmarked_runs) {
  marked = runs = unmarked_runs = 0;
  auto position = [&](int32_t p) { return selection.position(d, p) == 1; };
  auto interval = [&](int32_t p) { return selection.interval(d, p) == 1; };
  int state = 0;  // 0 outside a run, 1 in a run without a mark, -1 in a run with one
  for (int32_t p = 1; p < n; ++p) {
    // The interval is tested before the mark, so a mark on the first position of a run belongs to
    // that run.
    if (interval(p)) {
      if (state == 0) {
        ++runs;
        state = 1;
      }
    } else if (state != 0) {
      // Position p is the run's last one here, so a mark on it still counts as inside. Intervals 2
      // and 3 with a mark at 4 give one run, one mark and no unmarked run.
      if (state == 1 && !position(p)) ++unmarked_runs;
      state = 0;
    }
    if (position(p)) {
      ++marked;
      if (state == 1) state = -1;
    }
  }
  if (state == 1 && !position(n)) ++unmarked_runs;
  if (position(n)) ++marked;
  // An untouched ruler stands for its whole range: a single mark when it has one position,
  // otherwise one unmarked run.
  if (runs == 0 && marked == 0) {
    if (n == 1) marked = 1;
    else runs = unmarked_runs = 1;
  }
}

void count_selection_items(const window_interface& wi, int32_t& points, int32_t& lines, int32_t& faces,
                           int32_t& blocks) {
  lines = faces = blocks = 0;
  const ruler_selection sel = current_ruler_selection(wi);
  if (!sel.present) {
    points = 0;
    return;
  }
  const ruler_triple n = ruler_position_counts(wi);
  ruler_triple m{}, r{}, u{};
  for (std::size_t d = 0; d < 3; ++d) count_ruler_runs(sel, static_cast<int>(d), n[d], m[d], r[d], u[d]);
  if (r[0] + r[1] + r[2] == 0) {
    points = m[0] * m[1] * m[2];
    if (points != 0) return;
  }
  bool runs_and_marks = false;
  for (std::size_t d = 0; d < 3; ++d) runs_and_marks = runs_and_marks || (r[d] > 0 && m[d] > 0);
  if (!runs_and_marks) {
    // A line needs marks in two directions and a run in the third: 2 marks in i, 1 in j and 3 runs
    // in k give 6 lines.
    lines = m[0] * m[1] * r[2] + m[0] * r[1] * m[2] + r[0] * m[1] * m[2];
    if (lines != 0) return;
  }
  faces = m[0] * r[1] * r[2] + r[0] * m[1] * r[2] + r[0] * r[1] * m[2];
  // A direction with marks only has no unmarked run and makes this 0. With nothing selected on
  // three long rulers the product is 1, the whole part.
  blocks = u[0] * u[1] * u[2];
}

}  // namespace hf::ui
