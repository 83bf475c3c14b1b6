// Index highlight from a picked listing line. A progression list, read from
// left to right, is a run of reduced indices that does not decrease: the
// intervals between neighbours are highlighted, an index written with a minus
// sign or twice in a row is highlighted as a single index, a 0 ends a run
// (the gap to the next index stays clear) and everything outside the runs is
// cleared. The lists are read from their right end, as the flags are written.
#include "ui/pick_services/index_highlight.h"

#include <cstdlib>
#include <vector>

#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace index_highlight_detail {

// Beyond every index count: a longer number only needs to stay out of range.
constexpr int64_t number_cap = 1'000'000'000;

bool holds_direction(const index_highlight_view& f, int d) {
  const int32_t c = f.counts[static_cast<std::size_t>(d)];
  return c >= 1 && static_cast<std::size_t>(c) <= f.node[static_cast<std::size_t>(d)].size() &&
         static_cast<std::size_t>(c - 1) <= f.interval[static_cast<std::size_t>(d)].size();
}

struct direction_flags {
  std::span<int32_t> node, interval;
  int32_t count;
  void set_node(int32_t m, int32_t v) { node[static_cast<std::size_t>(m - 1)] = v; }
  void set_interval(int32_t m, int32_t v) { interval[static_cast<std::size_t>(m - 1)] = v; }
  void clear() {
    for (int32_t m = 1; m <= count; ++m) set_node(m, 0);
    for (int32_t m = 1; m < count; ++m) set_interval(m, 0);
  }
};

direction_flags flags_of(index_highlight_view& f, int d) {
  const auto k = static_cast<std::size_t>(d);
  return {f.node[k], f.interval[k], f.counts[k]};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One progression list: positions first (its separator) to last of line.
int32_t read_progression_list(direction_flags f, std::string_view line, std::size_t first, std::size_t last) {
  const int32_t c = f.count;
  int64_t number = 0, place = 1;
  bool negative = false, digits = false, chained = false;
  int32_t p = c;
  f.set_node(c, 0);
  for (std::size_t pos = last + 1; pos-- > first;) {
    const char ch = line[pos];
    if (pos != first && is_digit(ch)) {
      if (negative) return listing_status::malformed;
      number = std::min(number + (ch - '0') * place, number_cap);
      place = std::min<int64_t>(place * 10, number_cap);
      digits = true;
      continue;
    }
    if (pos != first && ch == '-') {
      if (!digits || negative) return listing_status::malformed;
      negative = true;
      continue;
    }
    if (pos != first && ch != ' ') return listing_status::malformed;
    if (!digits) continue;
    const int64_t n = number;
    number = 0;
    place = 1;
    digits = false;
    const bool single = negative;
    negative = false;
    if (n == 0) {
      chained = false;
      continue;
    }
    bool as_single = single;
    if (chained) {
      if (n > p) return listing_status::malformed;
      if (n == p) as_single = true;
      for (int32_t m = p - 1; m >= n; --m) {
        f.set_interval(m, 1);
        f.set_node(m, 0);
      }
    } else {
      if ((n >= p && p < c) || n > c) return listing_status::malformed;
      for (int32_t m = p - 1; m >= n; --m) {
        f.set_interval(m, 0);
        f.set_node(m, 0);
      }
    }
    const auto index = static_cast<int32_t>(n);
    f.set_node(index, as_single ? 1 : 0);
    chained = true;
    p = index;
  }
  for (int32_t m = p - 1; m >= 1; --m) {
    f.set_node(m, 0);
    f.set_interval(m, 0);
  }
  return listing_status::taken;
}

int32_t apply_progression_line(index_highlight_view& flags, std::string_view line, bool& drawn) {
  const std::size_t b = line.find(' ');
  std::vector<std::size_t> ends;
  for (std::size_t pos = 0; pos < line.size() && ends.size() < 3; ++pos)
    if (line[pos] == ';') ends.push_back(pos);
  if (b == std::string_view::npos || ends.size() < 3) return listing_status::refused;
  const std::array<std::size_t, 3> starts{b, ends[0], ends[1]};
  for (int d = 0; d < 3; ++d)
    if (!holds_direction(flags, d)) return listing_status::refused;
  for (int d = 0; d < 3; ++d) {
    const std::size_t first = starts[static_cast<std::size_t>(d)];
    const std::size_t end = ends[static_cast<std::size_t>(d)];
    direction_flags f = flags_of(flags, d);
    if (first + 1 >= end) {  // an empty list clears its direction
      f.clear();
      continue;
    }
    if (const int32_t s = read_progression_list(f, line, first, end - 1); s != listing_status::taken) return s;
  }
  drawn = true;
  return listing_status::taken;
}

// A region bound: its digits, or -1 for a word that is not a number, -2 for
// one with a minus sign.
int64_t read_region_word(std::string_view word) {
  int64_t number = 0, place = 1;
  for (std::size_t k = word.size(); k-- > 0;) {
    const char ch = word[k];
    if (ch == '-') return -2;
    if (!is_digit(ch)) return -1;
    number = std::min(number + (ch - '0') * place, number_cap);
    place = std::min<int64_t>(place * 10, number_cap);
  }
  return number;
}

int32_t apply_region_line(index_highlight_view& flags, std::string_view line, bool& drawn) {
  std::array<std::string_view, 7> words;
  std::size_t count = 0, pos = 0;
  while (count < words.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) break;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    words[count++] = line.substr(start, pos - start);
  }
  if (count < words.size()) return listing_status::refused;
  std::array<int64_t, 6> bound{};
  for (std::size_t k = 0; k < bound.size(); ++k) {
    bound[k] = read_region_word(words[k + 1]);
    if (bound[k] == -2) return listing_status::refused;
    if (bound[k] == -1) return listing_status::taken;  // not a number: ignored
  }
  for (int d = 0; d < 3; ++d)
    if (!holds_direction(flags, d)) return listing_status::refused;
  for (int d = 0; d < 3; ++d) {
    direction_flags f = flags_of(flags, d);
    for (int32_t m = 1; m <= f.count; ++m) f.set_node(m, 0);
  }
  for (int d = 0; d < 3; ++d) {
    direction_flags f = flags_of(flags, d);
    const int64_t lo = bound[static_cast<std::size_t>(d)] == 0 ? 1 : bound[static_cast<std::size_t>(d)];
    const int64_t hi = bound[static_cast<std::size_t>(d) + 3] == 0 ? f.count : bound[static_cast<std::size_t>(d) + 3];
    if (hi > f.count || hi < lo) return listing_status::refused;
    const auto l = static_cast<int32_t>(lo), h = static_cast<int32_t>(hi);
    if (l == h) f.set_node(l, 1);
    for (int32_t m = 1; m < f.count; ++m) f.set_interval(m, m >= l && m < h ? 1 : 0);
  }
  drawn = true;
  return listing_status::taken;
}

}  // namespace index_highlight_detail

int32_t apply_listing_line(index_highlight_view& flags, std::string_view line, bool& drawn) {
  drawn = false;
  if (line.empty()) return listing_status::refused;
  if (line[0] == 'p') return index_highlight_detail::apply_progression_line(flags, line, drawn);
  if (line[0] == 'r') return index_highlight_detail::apply_region_line(flags, line, drawn);
  return listing_status::refused;
}

void highlight_from_listing_line(window_interface& wi, std::string_view line, int32_t& status) {
  index_highlight_view flags;
  if (!wi.index_highlight.current_part_flags || !wi.index_highlight.current_part_flags(flags)) {
    status = listing_status::refused;
    return;
  }
  bool drawn = false;
  status = apply_listing_line(flags, line, drawn);
  if (drawn && wi.mouse_actions.draw_current_part) wi.mouse_actions.draw_current_part(0, 0, 0);
}

}  // namespace hf::ui
