// The state of the part highlight: two buffers of index and interval flags
// (one being built, one on the screen), the colour codes and node marks of
// each buffer, and the colour rules that both the display pictures and the
// line pictures of the current part apply to them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "part/highlight/highlight_marks.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::graphics {

// One buffer: the marks copied in, an interval flag -1 where a run of marked
// intervals touches a marked index of its direction; the presence words of
// the index and interval flags by direction and of the node marks.
struct highlight_buffer {
  part::highlight_marks flags;
  std::array<int32_t, 3> index_present{}, interval_present{};
  int32_t node_present = 0;

  int32_t index(int d, int32_t r) const;     // d 1 to 3; 0 outside the table
  int32_t interval(int d, int32_t m) const;  // interval m of direction d
};

// Both buffers, which of them is built and which shown (always 1 and 2 in
// some order), and the reduced planes highlighted in the physical and the
// computational window (i, j, k; 0 none).
struct highlight_state_tables {
  std::array<highlight_buffer, 2> buffers;
  int32_t building = 1, shown = 2;
  std::array<int32_t, 3> physical_planes{}, index_planes{};

  highlight_buffer& building_buffer() { return buffers[static_cast<std::size_t>(building - 1)]; }
  highlight_buffer& shown_buffer() { return buffers[static_cast<std::size_t>(shown - 1)]; }
  void exchange() { std::swap(building, shown); }
};

// The reduced index space that the highlight reads: counts, attribute
// sections, and the picture bit sets (face bits, three sections of
// face_words: a set bit keeps a face out; edge bits, nine sections of
// edge_words, sections 7 to 9 the edges the pictures draw).
struct highlight_space {
  std::array<int32_t, 3> counts{1, 1, 1};
  const part::attribute_reader& attributes;
  std::span<const int32_t> face_bits;
  int32_t face_words = 0;
  std::span<const int32_t> edge_bits;
  int32_t edge_words = 0;

  int64_t node_count() const { return int64_t{counts[0]} * counts[1] * counts[2]; }
  // Entry of reduced node (i, j, k), i fastest.
  int64_t node(int32_t i, int32_t j, int32_t k) const {
    return (i - 1) + int64_t{counts[0]} * ((j - 1) + int64_t{counts[1]} * (k - 1));
  }
  bool face_shown(int d, int32_t i, int32_t j, int32_t k) const;  // attributed, bit clear
  bool face_masked(int d, int32_t i, int32_t j, int32_t k) const;
  bool edge_marked(int d, int32_t i, int32_t j, int32_t k) const;  // bit set in section 6 + d
  bool edge_attributed(int d, int32_t i, int32_t j, int32_t k) const;
  bool block_set(int32_t i, int32_t j, int32_t k) const;
};

// The colour codes of both buffers over N reduced nodes, 14 N words: face
// codes of buffer 1 and 2 (3 N each, one N array a direction), edge codes
// of buffer 1 and 2, node flags of buffer 1 and 2.
struct highlight_codes {
  std::span<int32_t> words;
  int64_t n = 0;
  int32_t& face(int32_t buffer, int d, int64_t node) const { return at(3 * (buffer - 1) + d - 1, node); }
  int32_t& edge(int32_t buffer, int d, int64_t node) const { return at(6 + 3 * (buffer - 1) + d - 1, node); }
  int32_t& mark(int32_t buffer, int64_t node) const { return at(12 + buffer - 1, node); }
  std::span<const int32_t> marks(int32_t buffer) const {
    return words.subspan(static_cast<std::size_t>((12 + buffer - 1) * n), static_cast<std::size_t>(n));
  }
  // Whether the words hold the codes of every one of `nodes` reduced nodes.
  bool fits(int64_t nodes) const {
    return nodes >= 0 && n >= nodes && static_cast<int64_t>(words.size()) >= 14 * n;
  }

 private:
  int32_t& at(int64_t column, int64_t node) const { return words[static_cast<std::size_t>(column * n + node)]; }
};
inline constexpr int64_t highlight_code_words_per_node = 14;

// Copies the marks into buffer b, sets its presence words, turns interval
// runs touching a marked index into -1 and, when anything is marked, fills
// a direction with nothing marked as wholly marked.
void fill_highlight_buffer(const part::highlight_marks& marks, const std::array<int32_t, 3>& counts,
                           highlight_buffer& b);
// The face and edge codes and node marks of buffer number `buffer` from its
// flags; its node_present word. Codes 4 line, 5 block face beside a set
// sub-block, 6 block face, 7 plane face; 0 none. Only the codes of the
// region are written: the buffer's codes must hold nothing else (fresh, or
// withdrawn with its previous flags).
void compute_highlight_codes(const highlight_space& s, const highlight_codes& codes, int32_t buffer,
                             highlight_buffer& b);
// Zeroes the codes that buffer b's present flags wrote (all it can have
// written, whatever the items are now); the flags stay. Costs the size of
// its region, not of the part.
void withdraw_highlight_codes(const highlight_space& s, const highlight_codes& codes, int32_t buffer,
                              highlight_buffer& b);
// Clears a buffer's flags and words and all its codes and node marks.
void clear_highlight_buffer(const highlight_space& s, const highlight_codes& codes, int32_t buffer,
                            highlight_buffer& b);

// The colour rules of the display pictures on one buffer (pen indices).
// Plane status of index p of direction d: 2 marked, 1 beside a marked
// interval, 0.
int32_t plane_status(const highlight_buffer& b, const highlight_space& s, int d, int32_t p);
// Face of plane p of direction d over cell (a, b) of the two other
// directions in the order i, j, k.
int32_t face_colour(const highlight_buffer& b, const highlight_space& s, int d, int32_t p, int32_t a, int32_t c);
// Interval status along direction d: 2 for 1, 1 for -1, else 0.
int32_t interval_status(const highlight_buffer& b, int d, int32_t m);
// Node status of index q of direction e: 2 or 1 from the intervals beside
// it, -1 a marked index with no interval of e present, else 0.
int32_t node_status(const highlight_buffer& b, const highlight_space& s, int e, int32_t q);
// Edge along interval m of direction d at nodes q1, q2 of the two others.
int32_t edge_colour(const highlight_buffer& b, const highlight_space& s, int d, int32_t m, int32_t q1, int32_t q2);

// The two directions other than d (1 to 3), in the order i, j, k.
inline std::array<int, 2> other_directions(int d) {
  return d == 1 ? std::array<int, 2>{2, 3} : d == 2 ? std::array<int, 2>{1, 3} : std::array<int, 2>{1, 2};
}
// Reduced indices (i, j, k) with index x on direction d and a, c on the others.
inline std::array<int32_t, 3> place_indices(int d, int32_t x, int32_t a, int32_t c) {
  return d == 1 ? std::array<int32_t, 3>{x, a, c} : d == 2 ? std::array<int32_t, 3>{a, x, c}
                                                           : std::array<int32_t, 3>{a, c, x};
}

}  // namespace hf::graphics
