// Index boxes: run forming and the merge pass. A box can only be continued
// by the box whose lower corner lies one beyond it along a direction, so the
// merge pass finds its partners through a table of lower corners instead of
// testing every pair; the partner taken is the first in list order after the
// last one joined, as in a scan of the whole list.
#include "io/tasclib/index_boxes.h"

#include <unordered_map>

namespace hf::io::tasclib {

std::array<int32_t, 3> box_corner(int64_t linear, const std::array<int32_t, 3>& e) {
  const int64_t p = linear - 1;
  const int64_t plane = int64_t{e[0]} * e[1];
  return {static_cast<int32_t>(p % e[0] + 1), static_cast<int32_t>((p % plane) / e[0] + 1),
          static_cast<int32_t>(p / plane + 1)};
}

void form_boxes(std::span<const int32_t> flags, const std::array<int32_t, 3>& e,
                std::vector<index_box_entry>& boxes) {
  const int64_t ni = e[0];
  const int64_t lines = int64_t{e[1]} * e[2];
  for (int64_t line = 0; line < lines; ++line) {
    const int64_t base = line * ni;
    int64_t i = 0;
    while (i < ni) {
      const int32_t v = flags[static_cast<std::size_t>(base + i)];
      if (v < 0) {
        ++i;
        continue;
      }
      int64_t end = i;
      while (end + 1 < ni && flags[static_cast<std::size_t>(base + end + 1)] == v) ++end;
      boxes.push_back({v, base + i + 1, base + end + 1});
      i = end + 1;
    }
  }
}

void merge_boxes(std::vector<index_box_entry>& boxes, const std::array<int32_t, 3>& e) {
  const std::size_t n = boxes.size();
  std::vector<bool> alive(n, true);
  std::unordered_map<int64_t, std::size_t> by_first;
  by_first.reserve(n);
  for (std::size_t b = 0; b < n; ++b) by_first.emplace(boxes[b].first, b);
  auto linear = [&](const std::array<int32_t, 3>& c) {
    return c[0] + int64_t{e[0]} * (c[1] - 1) + int64_t{e[0]} * e[1] * (c[2] - 1);
  };
  for (std::size_t a = 0; a < n; ++a) {
    if (!alive[a]) continue;
    std::size_t after = 0;  // partners must come after the last one joined (list position + 1)
    bool any_after = false;
    for (;;) {
      const std::array<int32_t, 3> lo = box_corner(boxes[a].first, e);
      const std::array<int32_t, 3> hi = box_corner(boxes[a].last, e);
      std::size_t pick = n;
      for (std::size_t d = 0; d < 3; ++d) {
        if (hi[d] + 1 > e[d]) continue;
        std::array<int32_t, 3> start = lo;
        start[d] = hi[d] + 1;
        const auto it = by_first.find(linear(start));
        if (it == by_first.end()) continue;
        const std::size_t b = it->second;
        if (b == a || !alive[b] || (any_after && b <= after) || boxes[b].value != boxes[a].value) continue;
        const std::array<int32_t, 3> bhi = box_corner(boxes[b].last, e);
        bool same_section = true;
        for (std::size_t o = 0; o < 3; ++o) {
          if (o != d && bhi[o] != hi[o]) same_section = false;
        }
        if (same_section && b < pick) pick = b;
      }
      if (pick == n) break;
      boxes[a].last = boxes[pick].last;
      alive[pick] = false;
      by_first.erase(boxes[pick].first);
      after = pick;
      any_after = true;
    }
  }
  std::size_t out = 0;
  for (std::size_t b = 0; b < n; ++b) {
    if (alive[b]) boxes[out++] = boxes[b];
  }
  boxes.resize(out);
}

}  // namespace hf::io::tasclib
