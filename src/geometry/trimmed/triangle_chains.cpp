// Vertex chains and neighbours of a stored triangle table, built in two
// passes over the table and one walk per edge along a vertex's chain.
#include "geometry/trimmed/triangle_chains.h"

namespace hf::geometry::trimmed {

void link_triangles_to_vertices(std::span<int32_t> triangles, std::span<int32_t> vertex_heads, int32_t ntri,
                                int32_t nverts) {
  // word(t, w): word w (from 1) of triangle t (from 1).
  const auto word = [&](int32_t t, int32_t w) -> int32_t& {
    return triangles[static_cast<std::size_t>(t - 1) * stored_triangle_words + static_cast<std::size_t>(w - 1)];
  };
  const auto head = [&](int32_t v) -> int32_t& { return vertex_heads[static_cast<std::size_t>(v - 1)]; };
  for (int32_t v = 1; v <= nverts; ++v) head(v) = 0;
  for (int32_t t = ntri; t >= 1; --t) {
    for (int32_t p = 1; p <= 3; ++p) {
      word(t, 6 + p) = t;
      word(t, 3 + p) = head(word(t, p));
      head(word(t, p)) = t;
    }
  }
  for (int32_t t = 1; t <= ntri; ++t)
    for (int32_t p = 1; p <= 3; ++p)
      if (word(t, 3 + p) == 0) word(t, 3 + p) = head(word(t, p));
  constexpr int32_t after[4] = {0, 2, 3, 1}, before[4] = {0, 3, 1, 2};
  for (int32_t t = 1; t <= ntri; ++t) {
    for (int32_t p = 1; p <= 3; ++p) {
      if (word(t, 6 + p) != t) continue;
      const int32_t a = word(t, p), b = word(t, after[p]);
      int32_t m = word(t, 3 + p);
      while (m != t) {
        int32_t pa = 1;
        while (pa < 3 && word(m, pa) != a) ++pa;
        if (word(m, before[pa]) == b) {
          word(m, 6 + before[pa]) = t;
          word(t, 6 + p) = m;
          break;
        }
        if (word(m, after[pa]) == b) {
          word(m, 6 + pa) = t;
          word(t, 6 + p) = m;
          break;
        }
        m = word(m, 3 + pa);
      }
    }
  }
}

}  // namespace hf::geometry::trimmed
