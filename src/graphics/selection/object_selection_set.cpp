// The object selection set: its bits, queries and clearing.
#include "graphics/selection/object_selection_set.h"

#include <algorithm>
#include <bit>

#include "graphics/selection/selection_geometry.h"

namespace hf::graphics {

namespace selection_set_detail {
// Keeps object numbers as single bits in a vector of 32-bit words, with number 0 as the in-use
// flag. Access by number works whether or not the flag is set, while counting, scanning, the kind
// test and clearing look at bit 0 first and treat a set without it as empty. Whoever sets object
// bits therefore also has to set bit 0 before these see them.
uint32_t mask_of(int64_t n) { return 0x8000'0000u >> (n % 32); }
}  // namespace selection_set_detail

int64_t selection_bit_capacity(const object_selection& s) { return static_cast<int64_t>(s.bits.size()) * 32; }

bool selection_bit(const object_selection& s, int64_t n) {
  if (n < 0 || n >= selection_bit_capacity(s)) return false;
  return (static_cast<uint32_t>(s.bits[static_cast<std::size_t>(n / 32)]) & selection_set_detail::mask_of(n)) != 0;
}

void set_selection_bit(object_selection& s, int64_t n, bool on) {
  if (n < 0) return;
  if (n >= selection_bit_capacity(s)) {
    // A number beyond the words already reads 0, so clearing it needs no room; only setting grows
    // the vector, and 65536 on 2048 words makes 2049.
    if (!on) return;
    s.bits.resize(static_cast<std::size_t>(n / 32 + 1), 0);
  }
  auto& w = s.bits[static_cast<std::size_t>(n / 32)];
  const uint32_t m = selection_set_detail::mask_of(n);
  w = static_cast<int32_t>(on ? static_cast<uint32_t>(w) | m : static_cast<uint32_t>(w) & ~m);
}

void zero_selection_bits(object_selection& s) { std::fill(s.bits.begin(), s.bits.end(), 0); }

void reset_object_selection(object_selection& s) {
  zero_selection_bits(s);
  s.kind = 1;
}

int32_t get_object_selection_kind(const object_selection& s) { return s.kind; }

int32_t object_selection_has_kind(const object_selection& s, int32_t k) {
  return s.kind == k && selection_bit(s, 0) ? 1 : 0;
}

int64_t count_selected_objects(const object_selection& s) {
  if (!selection_bit(s, 0)) return 0;
  int64_t n = 0;
  for (const int32_t w : s.bits) n += std::popcount(static_cast<uint32_t>(w));
  return n - 1;  // the in-use flag is no object
}

int64_t next_selected_object(object_selection& s, int64_t after) {
  if (!selection_bit(s, 0)) return 0;
  // A nonzero after is not used as a position: the scan goes on from scan_cursor, so a set carries
  // one scan at a time.
  if (after == 0) s.scan_cursor = 0;
  const int64_t end = selection_bit_capacity(s);
  for (int64_t n = s.scan_cursor + 1; n < end;) {
    const auto w = static_cast<uint32_t>(s.bits[static_cast<std::size_t>(n / 32)]);
    // With the cursor at 33 the scan resumes at 34, and the mask 0x3FFFFFFF hides 32 and 33 in
    // word 1.
    const uint32_t rest = w & (0xFFFF'FFFFu >> (n % 32));  // positions n mod 32 and later
    if (rest != 0) {
      s.scan_cursor = (n / 32) * 32 + std::countl_zero(rest);
      return s.scan_cursor;
    }
    n = (n / 32 + 1) * 32;
  }
  s.scan_cursor = end;
  return 0;
}

void clear_object_selection(object_selection& s, const std::function<void()>& erase_highlight) {
  if (!selection_bit(s, 0)) return;
  // The callback runs while the bits are still set, so it can read what was selected.
  if (erase_highlight) erase_highlight();
  zero_selection_bits(s);
}

int32_t count_list_groups(std::span<const int32_t> list) {
  int32_t groups = 0;
  (void)for_each_list_group(list, [&](int32_t, std::span<const int32_t>) { ++groups; });
  return groups;
}

}  // namespace hf::graphics
