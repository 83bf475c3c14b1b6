// The 3D curve table: curd, the common storing steps of the piece commands,
// rmseg and delcd. Pieces join at the nearer end of the current curve; one
// put in front moves the curve's points up, which works in place because the
// current curve's data are the last of their slots.
#include "geometry/curves_3d/curve_3d_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "geometry/curves_3d/curve_3d_records.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::squared_distance;

// An empty box is inverted, low limit above high limit, so that the first point replaces both
// through min and max.
constexpr float empty_low = 3.16e18f;
constexpr float empty_high = -3.16e18f;

using point3 = std::array<float, 3>;

// Reals and integers share the same 32-bit words. The bit pattern is carried over unchanged; a
// numeric conversion would lose the fraction.
float real_at(std::span<const int32_t> words, int64_t i) { return std::bit_cast<float>(words[std::size_t(i)]); }
void set_real_at(std::span<int32_t> words, int64_t i, float v) { words[std::size_t(i)] = std::bit_cast<int32_t>(v); }

// Point p (from 1) of the curve whose points start after word position start.
point3 point_at(std::span<const int32_t> points, int64_t start, int64_t p) {
  // start is the number of words before the curve, which is also the index of its first real: with
  // start 30, point 2 occupies words 33 to 35.
  const int64_t at = start + 3 * (p - 1);
  return {real_at(points, at), real_at(points, at + 1), real_at(points, at + 2)};
}

// Sets both wanted lengths before the single call that carries them out; negative counts shrink
// the slots. Spans and views taken earlier must be taken again afterwards, since the arrays may
// have moved.
bool grow_by(run::work_space& ws, int64_t point_words, int64_t piece_words) {
  return ws.set_ws_array_length(run::ws_slot::curve3d_points,
                                ws.get_ws_array_length(run::ws_slot::curve3d_points) + point_words) &&
         ws.set_ws_array_length(run::ws_slot::curve3d_segments,
                                ws.get_ws_array_length(run::ws_slot::curve3d_segments) + piece_words) &&
         ws.grow_ws_arrays();
}

// Fixes the curve's positions at the present ends of the point and piece slots. This is what makes
// its data the last of both slots, which the later storing and removing depend on.
void start_record(std::span<int32_t> r, const run::work_space& ws) {
  std::fill(r.begin(), r.end(), 0);
  r[3] = ws.get_ws_array_length(run::ws_slot::curve3d_points);
  r[6] = ws.get_ws_array_length(run::ws_slot::curve3d_segments);
  for (int w = 7; w < 13; w += 2) {
    set_real_at(r, w, empty_low);
    set_real_at(r, w + 1, empty_high);
  }
}

}  // namespace

int32_t curve3d_count(const run::work_space& ws) { return curve3d_table_count(ws); }

open_curve_status open_3d_curve(run::work_space& ws, curve_3d_state& st, int32_t n) {
  if (n < 1) return open_curve_status::not_positive;
  const int32_t count = curve3d_count(ws);
  // A number already inside the table skips the growth and only has its record restarted; the
  // words of its former points stay in the slot.
  if (n > count) {
    // The product is formed in 64 bits because it can exceed the 32-bit range: curve 200000000
    // would need 2600000000 words and is refused before any resizing.
    const int64_t words = int64_t{n} * curve3d_record_words;
    const int64_t added = words - ws.get_ws_array_length(run::ws_slot::curve3d_records);
    const int64_t limit = std::max(ws.length(), ws.reserved_length()) - ws.ws_used_end();
    if (words > std::numeric_limits<int32_t>::max() || added > limit) return open_curve_status::too_large;
    if (!ws.resize_ws_array(run::ws_slot::curve3d_records, words)) return open_curve_status::no_words;
    std::span<int32_t> table = ws.array(run::ws_slot::curve3d_records);
    // Clears the numbers skipped over as well, so they read as undefined. With 2 curves in the
    // table and n = 5, records 3 to 5 are zeroed from word 26 on.
    std::fill(table.begin() + std::ptrdiff_t(count) * curve3d_record_words, table.end(), 0);
  }
  std::span<int32_t> table = ws.array(run::ws_slot::curve3d_records);
  start_record(table.subspan(std::size_t(n - 1) * curve3d_record_words, curve3d_record_words), ws);
  st.current_3d_curve = n;
  return open_curve_status::opened;
}

// Everything that can refuse the piece comes before the first change to the record: the point
// count, the single-point rule and the growth. Only then is an end chosen, room made in front if
// needed, and the points and counts written.
bool store_curve_piece(run::work_space& ws, const curve_3d_state& st, std::vector<float> pts,
                       const curve_piece_source& from) {
  curve3d_view rec;
  if (!curve3d_record_of(ws, st.current_3d_curve, rec)) return false;
  int64_t npts = int64_t(pts.size() / 3);
  if (npts < 1) return false;
  std::array<float, 6> box{empty_low, empty_high, empty_low, empty_high, empty_low, empty_high};
  for (int64_t p = 0; p < npts; ++p) {
    for (int d = 0; d < 3; ++d) {
      const float v = pts[std::size_t(3 * p + d)];
      box[std::size_t(2 * d)] = std::min(box[std::size_t(2 * d)], v);
      box[std::size_t(2 * d + 1)] = std::max(box[std::size_t(2 * d + 1)], v);
    }
  }
  const int64_t start = rec.words[3];
  const int64_t held = rec.words[2];
  {
    std::span<const int32_t> points = ws.array(run::ws_slot::curve3d_points);
    if (npts == 1 && held >= 1 && from.kind == piece_kind_stored) {
      const point3 p{pts[0], pts[1], pts[2]};
      const point3 a = point_at(points, start, 1);
      const point3 b = point_at(points, start, held);
      float diagonal = 0;
      for (int d = 0; d < 3; ++d) {
        const float e = real_at(rec.words, 8 + 2 * d) - real_at(rec.words, 7 + 2 * d);
        diagonal += e * e;
      }
      // Both sides are squared lengths, so the tolerance is about 3.2e-7 of the box diagonal: for
      // a diagonal of 100 it is 1e-9, or a distance of about 3.2e-5. A curve with a single point
      // has a box of zero size, so only an exact match counts.
      const float tolerance = 1e-13f * diagonal;
      const bool at_first = squared_distance(p, a) <= tolerance;
      const bool at_last = squared_distance(p, b) <= tolerance;
      // The curve is already closed, or consists of this one point.
      if (at_first && at_last) return false;
      // A point lying on one end becomes a two-point piece running to the opposite end. The
      // joining rule below then appends it so that the curve finishes on its first point again.
      const point3 other = at_last ? a : b;
      if (at_first || at_last) {
        pts.insert(pts.end(), other.begin(), other.end());
        npts = 2;
      }
    }
  }
  const int64_t piece_slot_end = ws.get_ws_array_length(run::ws_slot::curve3d_segments);
  if (!grow_by(ws, 3 * npts, curve3d_piece_words)) return false;
  // The growth may have moved the arrays, so the record is bound again and the spans are taken
  // only now.
  if (!curve3d_record_of(ws, st.current_3d_curve, rec)) return false;
  std::span<int32_t> points = ws.array(run::ws_slot::curve3d_points);
  std::span<int32_t> pieces = ws.array(run::ws_slot::curve3d_segments);
  std::span<int32_t> piece = pieces.subspan(std::size_t(piece_slot_end), curve3d_piece_words);
  std::fill(piece.begin(), piece.end(), 0);
  piece[2] = from.kind;
  piece[3] = from.source;
  piece[4] = from.edge;
  if (from.kind == piece_kind_stored) rec.words[1] = -1;

  int64_t target = start;
  bool reversed = false;
  if (held == 0) {
    rec.words[0] = 0;
    piece[0] = 1;
    piece[1] = int32_t(npts);
  } else {
    const point3 a = point_at(points, start, 1);
    const point3 b = point_at(points, start, held);
    const point3 f{pts[0], pts[1], pts[2]};
    const std::size_t l0 = std::size_t(3 * (npts - 1));
    const point3 l{pts[l0], pts[l0 + 1], pts[l0 + 2]};
    const float d1 = squared_distance(b, f), d2 = squared_distance(b, l);
    const float d3 = squared_distance(a, f), d4 = squared_distance(a, l);
    const float m = std::min({d1, d2, d3, d4});
    // m is one of the four values, so exact comparison works; a tie goes to the end of the curve.
    // For a curve from x = 0 to 10 and a piece from 20 to 11, d1 = 100 and d2 = 1, so the piece is
    // appended reversed and 11 follows 10.
    if (m == d1 || m == d2) {
      // Ranges count points from 1 and include both ends: 4 held points and 3 new ones give 5 to
      // 7. A joint point shared by curve and piece is kept twice.
      piece[0] = int32_t(held + 1);
      piece[1] = int32_t(held + npts);
      target = start + 3 * held;
      reversed = d2 <= d1;
    } else {
      // Runs from the top down because the target overlaps the source from above; going upwards
      // would overwrite words not yet moved.
      for (int64_t w = start + 3 * held - 1; w >= start; --w) points[std::size_t(w + 3 * npts)] = points[std::size_t(w)];
      piece[0] = 1;
      piece[1] = int32_t(npts);
      const int64_t first_piece = rec.words[6];
      // Earlier pieces keep their records but their points have moved: with 2 new points, a range
      // 1 to 4 becomes 3 to 6. The segment count does not yet include the new piece, whose own
      // range was set above.
      for (int32_t j = 0; j < rec.words[5]; ++j) {
        pieces[std::size_t(first_piece + 10 * j)] += int32_t(npts);
        pieces[std::size_t(first_piece + 10 * j + 1)] += int32_t(npts);
      }
      // In front, the piece must finish next to the curve's first point, so it is turned round
      // when its own first point is the nearer one.
      reversed = d3 <= d4;
    }
  }
  for (int d = 0; d < 6; d += 2) {
    set_real_at(rec.words, 7 + d, std::min(real_at(rec.words, 7 + d), box[std::size_t(d)]));
    set_real_at(rec.words, 8 + d, std::max(real_at(rec.words, 8 + d), box[std::size_t(d + 1)]));
  }
  for (int64_t p = 0; p < npts; ++p) {
    const int64_t from = reversed ? npts - 1 - p : p;
    for (int d = 0; d < 3; ++d) set_real_at(points, target + 3 * p + d, pts[std::size_t(3 * from + d)]);
  }
  rec.words[2] = int32_t(held + npts);
  rec.words[5] += 1;
  return true;
}

// The last record is the latest piece stored, wherever its points lie. They are either at the very
// front or at the very end of the curve, so one test of the range start decides whether the rest
// must move.
void remove_last_curve_piece(run::work_space& ws, const curve_3d_state& st) {
  curve3d_view rec;
  if (!curve3d_record_of(ws, st.current_3d_curve, rec) || rec.words[5] < 1) return;
  std::span<int32_t> points = ws.array(run::ws_slot::curve3d_points);
  std::span<int32_t> pieces = ws.array(run::ws_slot::curve3d_segments);
  const int64_t first_piece = rec.words[6];
  const int64_t last = first_piece + 10 * int64_t(rec.words[5] - 1);
  // The range includes both ends: 5 to 7 is 3 points.
  const int64_t n = int64_t{pieces[std::size_t(last + 1)]} - pieces[std::size_t(last)] + 1;
  const int64_t k = rec.words[2] - n;
  if (pieces[std::size_t(last)] == 1) {
    const int64_t start = rec.words[3];
    // Here the data move down, so the copy runs upwards; k is the number of points that remain.
    for (int64_t w = 0; w < 3 * k; ++w) points[std::size_t(start + w)] = points[std::size_t(start + 3 * n + w)];
    for (int32_t j = 0; j < rec.words[5]; ++j) {
      pieces[std::size_t(first_piece + 10 * j)] -= int32_t(n);
      pieces[std::size_t(first_piece + 10 * j + 1)] -= int32_t(n);
    }
  }
  rec.words[2] -= int32_t(n);
  rec.words[5] -= 1;
  (void)grow_by(ws, -3 * n, -curve3d_piece_words);
}

// Only the record is cleared. The points and pieces stay where they are, so the positions held by
// other records remain valid.
void delete_3d_curve(run::work_space& ws, curve_3d_state& st, int32_t n) {
  curve3d_view rec;
  if (!curve3d_record_of(ws, n, rec)) return;
  if (st.current_3d_curve == n) st.current_3d_curve = 0;
  std::fill(rec.words.begin(), rec.words.end(), 0);
}

bool curve3d_point(const run::work_space& ws, int32_t n, int32_t p, float& x, float& y, float& z) {
  curve3d_reader rec;
  // On false the caller's x, y and z are left untouched.
  if (!curve3d_record_of(ws, n, rec) || p < 1 || p > rec.point_count()) return false;
  const point3 q = point_at(ws.array(run::ws_slot::curve3d_points), rec.point_position(), p);
  x = q[0];
  y = q[1];
  z = q[2];
  return true;
}

std::vector<float> curve3d_points_of(const run::work_space& ws, int32_t n) {
  curve3d_reader rec;
  if (!curve3d_record_of(ws, n, rec) || rec.point_count() < 1) return {};
  std::span<const int32_t> points = ws.array(run::ws_slot::curve3d_points);
  std::vector<float> out(std::size_t(3 * rec.point_count()));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = real_at(points, rec.point_position() + int64_t(i));
  return out;
}

}  // namespace hf::geometry
