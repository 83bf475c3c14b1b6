// The object selection set of the physical window: which shown 3-D curves,
// surfaces, surface edges or parts the analyst has selected, one kind at a
// time. The numbering of surface edges is in surface_edge_numbering.h.
//
// Bit numbering: bit n lives in word n/32 (from 0) at position 31 - n mod 32,
// the most significant bit of a word holding its lowest number, as
// run::get_packed_bit numbers bits. Bit 0 is the in-use flag: every query
// treats the set as empty while it is clear. The set starts with 2048 words
// (objects 1 to 65535) and grows to hold the largest object number selected.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>


namespace hf::graphics {

inline constexpr int32_t selection_start_words = 2048;

enum class selection_kind : int32_t { curves = 1, surfaces = 2, surface_edges = 3, parts = 4 };

struct object_selection {
  std::vector<int32_t> bits = std::vector<int32_t>(selection_start_words, 0);
  int32_t kind = 0;
  int64_t scan_cursor = 0;  // the number next_selected_object returned last
};

// Bit access; a number below 0 reads 0 and sets nothing. Setting a bit
// beyond the set grows it.
bool selection_bit(const object_selection& s, int64_t n);
void set_selection_bit(object_selection& s, int64_t n, bool on);
int64_t selection_bit_capacity(const object_selection& s);
// Zeroes every word, the in-use flag included; the kind is kept.
void zero_selection_bits(object_selection& s);

// Zeroes the set and makes the kind 1; erases nothing.
void reset_object_selection(object_selection& s);
int32_t get_object_selection_kind(const object_selection& s);
// 1 when the kind is k and the in-use flag is set.
int32_t object_selection_has_kind(const object_selection& s, int32_t k);
// The set bits from 1 up, 0 while the in-use flag is clear.
int64_t count_selected_objects(const object_selection& s);
// The next selected number after the cursor (after 0: a new scan from the
// start), 0 when none is left; the cursor then stands past the set.
int64_t next_selected_object(object_selection& s, int64_t after);
// With the in-use flag set: erase_highlight() (the caller's erase and
// flush), then zero the set; the kind stays. Otherwise nothing.
void clear_object_selection(object_selection& s, const std::function<void()>& erase_highlight);

// Groups of a count n and n values, ending at the first count of 0 or less
// (or at the end of the list): the number of groups.
int32_t count_list_groups(std::span<const int32_t> list);

}  // namespace hf::graphics
