// Free faces of the merged solids: the faces with at least three distinct
// merged corners are bucketed by their smallest corner, and a shown solid
// face is free when no other face of its bucket has the same corners.
#include <algorithm>
#include <array>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "merge/face_tables/free_boundaries.h"
#include "merge/face_tables/node_face_index.h"
#include "merge/merge_state.h"

namespace hf::merge {
namespace {

// The sorted merged corners of face f when it has at least three distinct
// corners (fewer than two cyclically neighbouring pairs are equal).
bool matchable_corners(const indexed_face_table& faces, int32_t f, const free_boundary_input& in,
                       std::array<int32_t, 4>& sorted, std::array<int32_t, 4>& own) {
  if (!mapped_face_corners(faces, f, in.merged, in.merged_limit, own)) return false;
  const int equal = (own[0] == own[1]) + (own[1] == own[2]) + (own[2] == own[3]) + (own[3] == own[0]);
  if (4 - equal <= 2) return false;
  sorted = own;
  sort_four_integers(sorted[0], sorted[1], sorted[2], sorted[3]);
  return true;
}

// A bucketed face: its record and its sorted corners 2 to 4.
struct bucketed_face {
  int32_t record;
  std::array<int32_t, 3> upper;
};

}  // namespace

void sort_four_integers(int32_t& a, int32_t& b, int32_t& c, int32_t& d) {
  std::array<int32_t, 4> v{a, b, c, d};
  const auto [low, high] = std::minmax_element(v.begin(), v.end());
  const int32_t smallest = *low;
  const int32_t largest = *high;
  // The two values left once one copy of each extreme is taken out.
  std::array<int32_t, 2> middle{};
  int taken = 0;
  bool low_taken = false;
  bool high_taken = false;
  for (const int32_t x : v) {
    if (!low_taken && x == smallest) {
      low_taken = true;
    } else if (!high_taken && x == largest) {
      high_taken = true;
    } else {
      middle[static_cast<std::size_t>(taken++)] = x;
    }
  }
  a = smallest;
  b = std::min(middle[0], middle[1]);
  c = std::max(middle[0], middle[1]);
  d = largest;
}

std::vector<int32_t> free_face_records(const free_boundary_input& in) {
  std::vector<int32_t> free;
  const int32_t held = static_cast<int32_t>(in.face_table.size() / face_record_words);
  const int32_t record_count = std::clamp(in.face_record_count, 0, held);
  const int32_t solid_count = std::clamp(in.solid_face_count, 0, record_count);
  if (solid_count == 0 || in.merged_limit <= 0) return free;
  const indexed_face_table faces = linear_faces(in.face_table, record_count);

  // Buckets by the smallest merged corner: start(m) .. start(m + 1) - 1,
  // records in table order.
  std::vector<int32_t> start(static_cast<std::size_t>(in.merged_limit) + 2, 0);
  std::array<int32_t, 4> sorted{};
  std::array<int32_t, 4> own{};
  for (int32_t f = 1; f <= record_count; ++f) {
    if (matchable_corners(faces, f, in, sorted, own)) ++start[static_cast<std::size_t>(sorted[0]) + 1];
  }
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<bucketed_face> bucketed(static_cast<std::size_t>(start.back()));
  std::vector<int32_t> next(start.begin(), start.end());
  for (int32_t f = 1; f <= record_count; ++f) {
    if (!matchable_corners(faces, f, in, sorted, own)) continue;
    bucketed[static_cast<std::size_t>(next[static_cast<std::size_t>(sorted[0])]++)] =
        bucketed_face{f, {sorted[1], sorted[2], sorted[3]}};
  }

  for (int32_t i = 1; i <= solid_count; ++i) {
    const std::size_t base = static_cast<std::size_t>(i - 1) * face_record_words;
    if (!in.flags.is_shown(in.face_table[base + 4])) continue;
    if (!matchable_corners(faces, i, in, sorted, own)) continue;
    const auto first = static_cast<std::size_t>(start[static_cast<std::size_t>(sorted[0])]);
    const auto end = static_cast<std::size_t>(start[static_cast<std::size_t>(sorted[0]) + 1]);
    const std::array<int32_t, 3> upper{sorted[1], sorted[2], sorted[3]};
    bool matched = false;
    for (std::size_t e = first; e < end && !matched; ++e) {
      matched = bucketed[e].record != i && bucketed[e].upper == upper;
    }
    if (!matched) free.push_back(i);
  }
  return free;
}

void find_free_faces(merge_context& mc, int mode, int32_t& free_face_count) {
  free_face_scratch& scratch = mc.phase.conditions.free_faces;
  if (mode == 0 || !scratch.current) {
    scratch.free_records = free_face_records(merged_free_boundary_input(mc));
    scratch.current = true;
  }
  free_face_count = static_cast<int32_t>(scratch.free_records.size());
  if (mode == 0) return;
  // Filling: the faces found go to ws_slot::picture_items, which the caller has grown.
  scratch.current = false;
  const free_boundary_input in = merged_free_boundary_input(mc);
  const std::span<int32_t> items = mc.rc.ws.array(run::ws_slot::picture_items);
  const std::size_t fits = items.size() / 4;
  const indexed_face_table faces = linear_faces(in.face_table, in.face_record_count);
  std::size_t stored = 0;
  std::array<int32_t, 4> own{};
  for (const int32_t f : scratch.free_records) {
    if (stored == fits) break;
    if (!mapped_face_corners(faces, f, in.merged, in.merged_limit, own)) continue;
    std::ranges::copy(own, items.begin() + static_cast<std::ptrdiff_t>(4 * stored));
    ++stored;
  }
  free_face_count = static_cast<int32_t>(stored);
  std::vector<int32_t>().swap(scratch.free_records);
}

}  // namespace hf::merge
