// The pick buffer's pure operations: counts, fields, dropping and
// snapshotting picks, the flush into the point set of ws_slot::point_sets, and
// the corner check and boundary split that the fit input reads.
#include "geometry/fitting/pick_buffer.h"

#include <algorithm>
#include <cmath>

#include "run/utilities/bit_fields.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

// Arrays and picks count from 1 while the storage and the packed-bit call count from 0, hence both
// subtractions; the caller keeps a in 1..6 and i within the capacity.
bool pick_buffer::bit(int32_t a, int32_t i) const {
  return run::get_packed_bit(bits[static_cast<size_t>(a - 1)], i - 1) != 0;
}

void pick_buffer::set_bit(int32_t a, int32_t i, bool on) {
  run::set_packed_bit(bits[static_cast<size_t>(a - 1)], i - 1, on ? 1 : 0);
}

float snap_to_grid(float x, float spacing) {
  // The negated test also catches a NaN spacing, which would pass a plain spacing <= 0.
  if (!(spacing > 0)) return x;
  // With spacing 5, 7.5 gives 1.5, rounded to 2, so 10; -7.5 gives -10.
  return std::round(x / spacing) * spacing;
}

namespace pick_buffer_detail {

// The picks held, whatever the count word says.
int32_t picks_held(const pick_buffer& b) { return std::clamp(b.pick_count, 0, pick_buffer_capacity); }

}  // namespace pick_buffer_detail

int32_t count_picks(const pick_buffer& b, int32_t k) {
  const int32_t n = pick_buffer_detail::picks_held(b);
  if (k < 0) return n;
  // Object 5 would map to array 7, past the six stored.
  if (k > 4) return 0;
  const int32_t a = object_bit_array(k);
  int32_t count = 0;
  // Bits of dropped picks can still be set beyond n, so the loop stops at the held count.
  for (int32_t i = 1; i <= n; ++i) count += b.bit(a, i) ? 1 : 0;
  return count;
}

float pick_field(const pick_buffer& b, int32_t i, std::string_view c) {
  if (i < 1 || i > pick_buffer_detail::picks_held(b) || c.size() != 1) return 0.0f;
  const auto at = static_cast<size_t>(i - 1);
  switch (c[0]) {
    case 'x': return b.x[at];
    case 'y': return b.y[at];
    case 'z': return b.z[at];
    default: break;
  }
  if (c[0] < '1' || c[0] > '6') return 0.0f;
  return b.bit(c[0] - '0', i) ? 1.0f : 0.0f;
}

void drop_last_picks(pick_buffer& b, int32_t k) {
  if (k <= 0) return;
  // Only the count falls; coordinates and bits of the dropped picks stay in the arrays. With 3
  // held and k = 5 the result is 0.
  b.pick_count = std::max(0, pick_buffer_detail::picks_held(b) - k);
}

void snapshot_pick_object(pick_buffer& b, int32_t k) {
  const int32_t n = pick_buffer_detail::picks_held(b);
  if (n == 0 || k < 0 || k > 4) return;
  const auto& from = b.bits[static_cast<size_t>(object_bit_array(k) - 1)];
  auto& to = b.bits[static_cast<size_t>(point_bits::undo_snapshot - 1)];
  // Whole words are copied: 33 picks take two words, and later snapshot words keep their old
  // content.
  std::copy_n(from.begin(), point_bit_words(n), to.begin());
}

bool flush_picks_to_set(pick_buffer& b, run::work_space& ws) {
  const int32_t c = pick_buffer_detail::picks_held(b);
  if (c == 0) return true;
  const run::ws_slot slot = run::ws_slot::point_sets;
  const int64_t n = ws.get_ws_array_length(slot) < 2 ? 0 : std::max(0, ws.array(slot)[1]);
  // Room comes first because resize_point_set leaves a slot that is too short unchanged; the view
  // is taken afterwards since growth can move the words.
  if (!make_point_set_room(ws, n + c)) return false;
  point_set_record rec{ws.array(slot)};
  // The count must rise before the writes, as the record's offsets derive from it: with n = 10 and
  // c = 3, y of pick 1 goes to index 2 + 13 + 10 = 25.
  resize_point_set(rec, c);
  for (int32_t i = 1; i <= c; ++i) {
    const auto at = static_cast<size_t>(i - 1);
    rec.set_coordinate(0, n + i, b.x[at]);
    rec.set_coordinate(1, n + i, b.y[at]);
    rec.set_coordinate(2, n + i, b.z[at]);
    for (int32_t a = 1; a <= 6; ++a) rec.set_bit(a, n + i, b.bit(a, i));
  }
  b.pick_count = 0;
  return true;
}

void check_pick_corners(const pick_buffer& b, std::array<int32_t, 5>& counts, std::array<int32_t, 4>& corners,
                        int32_t& status) {
  status = 0;
  const int32_t n = pick_buffer_detail::picks_held(b);
  for (int32_t i = 1; i <= n; ++i) {
    if (!b.bit(point_bits::in_surface, i)) continue;
    std::array<int32_t, 4> on{};
    for (int32_t k = 0; k < 4; ++k) on[static_cast<size_t>(k)] = b.bit(point_bits::on_boundary_1 + k, i) ? 1 : 0;
    const int32_t s = on[0] + on[1] + on[2] + on[3];
    if (s == 0) ++counts[4];
    // Returning here or at a doubled corner leaves counts and corners partly filled from the
    // earlier picks.
    if (s > 3) {
      status = 5;
      return;
    }
    // Corner 1 joins boundaries 4 and 1, corner c boundaries c-1 and c.
    for (int32_t corner = 1; corner <= 4; ++corner) {
      const int32_t first = corner == 1 ? 3 : corner - 2;
      const int32_t second = corner - 1;
      // A pick on boundaries 1, 2 and 3 takes corners 2 and 3; one on opposite boundaries 1 and 3
      // takes none.
      if (on[static_cast<size_t>(first)] + on[static_cast<size_t>(second)] != 2) continue;
      int32_t& mark = corners[static_cast<size_t>(corner - 1)];
      // Pick numbers start at 1, so 0 means the corner is still free.
      if (mark != 0) {
        status = corner;
        return;
      }
      mark = i;
    }
    // A corner pick adds to both its boundaries, so the sum of counts can exceed the number of
    // picks.
    for (size_t k = 0; k < 4; ++k) counts[k] += on[k];
  }
}

void split_picks_by_boundary(const pick_buffer& b, float snap_spacing, std::array<std::vector<float>, 5>& lists) {
  for (auto& l : lists) l.clear();
  const int32_t n = pick_buffer_detail::picks_held(b);
  for (int32_t i = 1; i <= n; ++i) {
    if (!b.bit(point_bits::in_surface, i)) continue;
    int32_t on_count = 0, last = 0;
    for (int32_t k = 1; k <= 4; ++k) {
      if (b.bit(point_bits::on_boundary_1 + k - 1, i)) {
        ++on_count;
        last = k;
      }
    }
    if (on_count > 1) continue;
    // Here on_count is 0 or 1, so last names the single boundary: boundary 3 goes to lists[2].
    std::vector<float>& to = lists[static_cast<size_t>(on_count == 0 ? 4 : last - 1)];
    const auto at = static_cast<size_t>(i - 1);
    to.push_back(snap_to_grid(b.x[at], snap_spacing));
    to.push_back(snap_to_grid(b.y[at], snap_spacing));
    to.push_back(snap_to_grid(b.z[at], snap_spacing));
  }
}

}  // namespace hf::geometry
