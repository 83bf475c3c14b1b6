// Boundary fit driver: the fit input, the four boundary curves (with their
// work estimate doubled until it suffices, within what the work space can
// give), the first surface merged from opposite curves and blended inside,
// and the tail of the point set that stores both.
#include "geometry/fitting/boundary_fit_driver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "geometry/curves_3d/bspline_polyline_numerics.h"
#include "geometry/fitting/boundary_blending.h"
#include "geometry/fitting/fit_input.h"
#include "geometry/fitting/fit_sizes.h"
#include "geometry/fitting/fit_surface_record.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

namespace boundary_fit_detail {

// Two knots this close count as the same one in make_compatible, which then leaves both values as
// they are, so paired knots may still differ by up to this amount.
constexpr float merged_knot_distance = 1.0e-7f;
constexpr int32_t initial_curve_knots = 40;
constexpr int32_t least_surface_grid_points = 2500;

// Grows the slot to at least `words` words; false when the work space
// cannot give them.
bool ensure_slot_length(run::work_space& ws, run::ws_slot s, int64_t words) {
  // This cap also ends the doubling of the work estimate in fit_boundary, because an estimate that
  // has outgrown the work space is refused here.
  if (words > run::max_work_space_words) return false;
  if (ws.get_ws_array_length(s) >= words) return true;
  return ws.resize_ws_array(s, words);
}

// The knots mirrored (t -> 1 - t, order reversed) and the polygon reversed.
void mirror_curve(std::vector<float>& knots, std::vector<float>& control) {
  // Reversing alone would leave the knots descending, and 1 - t restores the ascending order: 0,
  // 0, 0.3, 1, 1 becomes 0, 0, 0.7, 1, 1.
  std::reverse(knots.begin(), knots.end());
  for (float& t : knots) t = 1.0f - t;
  const size_t m = control.size() / 3;
  // Whole points change places, so x, y, z keep their order within each, and the middle point of
  // an odd count stays where it is.
  for (size_t i = 0; i < m / 2; ++i)
    for (size_t a = 0; a < 3; ++a) std::swap(control[3 * i + a], control[3 * (m - 1 - i) + a]);
}

// Makes two curves of degree k on [0, 1] compatible: every interior knot of
// either ends up in both; knots within merged_knot_distance are one.
bool make_compatible(std::vector<float>& ka, std::vector<float>& pa, std::vector<float>& kb, std::vector<float>& pb,
                     int32_t k) {
  // The interior knots are copied first because the insertions below change ka and kb. Each vector
  // needs at least 2(k + 1) knots; with exactly that many the interior is empty.
  const std::vector<float> ia(ka.begin() + k + 1, ka.end() - k - 1), ib(kb.begin() + k + 1, kb.end() - k - 1);
  size_t i = 0, j = 0;
  while (i < ia.size() || j < ib.size()) {
    // A list that has run out stands at 1, the end of the range, so the knots left in the other
    // one compare smaller and get inserted.
    const float ta = i < ia.size() ? ia[i] : 1.0f;
    const float tb = j < ib.size() ? ib[j] : 1.0f;
    // A match uses up one knot from each side, which preserves multiplicity: 0.5, 0.5 against a
    // single 0.5 pairs once, then inserts a second 0.5 into the other curve.
    if (std::fabs(ta - tb) <= merged_knot_distance) {
      if (i < ia.size()) ++i;
      if (j < ib.size()) ++j;
    } else if (ta < tb) {
      if (!insert_knot_curve(kb, pb, 3, ta)) return false;
      ++i;
    } else {
      if (!insert_knot_curve(ka, pa, 3, tb)) return false;
      ++j;
    }
  }
  // The counts can still differ when an interior knot lies within the merge distance of 1 and the
  // other list has run out: it is skipped without an insertion.
  return ka.size() == kb.size();
}

}  // namespace boundary_fit_detail

void place_boundary_net(int32_t m1, int32_t m2, std::span<const float> p1, std::span<const float> p2,
                        std::span<const float> p3, std::span<const float> p4, std::span<float> net) {
  std::fill(net.begin(), net.end(), 0.0f);
  // Takes indices counted from 1. With m1 = 4, point (2, 3) starts at 3 * (2 * 4 + 1) = 27.
  auto put = [&](int32_t i, int32_t j, std::span<const float> from, int32_t q) {
    for (size_t a = 0; a < 3; ++a)
      net[3 * (static_cast<size_t>(j - 1) * static_cast<size_t>(m1) + static_cast<size_t>(i - 1)) + a] =
          from[3 * static_cast<size_t>(q - 1) + a];
  };
  for (int32_t i = 1; i <= m1; ++i) {
    put(i, 1, p1, i);
    put(i, m2, p3, m1 + 1 - i);
  }
  // The columns are written after the rows, so the four corners end up with the end points of
  // curves 4 and 2.
  for (int32_t j = 1; j <= m2; ++j) {
    put(1, j, p4, m2 + 1 - j);
    put(m1, j, p2, j);
  }
}

bool merge_opposite_curves(const boundary_curve_record& curves, int32_t k, std::vector<int32_t>& surface) {
  if (k < 1 || curves.words.size() < 4) return false;
  // Checked before make_compatible cuts k + 1 knots from each end, which needs at least that many
  // at both.
  for (int b = 1; b <= 4; ++b)
    if (curves.knot_count(b) < 2 * (k + 1)) return false;
  if (static_cast<int64_t>(curves.words.size()) < curves.used_words(k)) return false;
  std::array<std::vector<float>, 4> knots, control;
  for (int b = 1; b <= 4; ++b) {
    knots[static_cast<size_t>(b - 1)] = curves.knots(b);
    control[static_cast<size_t>(b - 1)] = curves.control_polygon(b, k);
  }
  // Curves 3 and 4 run against curves 1 and 2, so their knots can be compared only after
  // mirroring.
  boundary_fit_detail::mirror_curve(knots[2], control[2]);
  boundary_fit_detail::mirror_curve(knots[3], control[3]);
  if (!boundary_fit_detail::make_compatible(knots[0], control[0], knots[2], control[2], k) ||
      !boundary_fit_detail::make_compatible(knots[1], control[1], knots[3], control[3], k))
    return false;
  // Back to the curves' own directions for the net.
  boundary_fit_detail::mirror_curve(knots[2], control[2]);
  boundary_fit_detail::mirror_curve(knots[3], control[3]);
  const auto n1 = static_cast<int32_t>(knots[0].size()), n2 = static_cast<int32_t>(knots[1].size());
  // Opposite curves now have equal knot counts, so m1 fits polygons 1 and 3 and m2 fits polygons 2
  // and 4.
  const int32_t m1 = n1 - k - 1, m2 = n2 - k - 1;
  // Four header words, both knot vectors and three words a point: k = 3 with 8 knots each way
  // gives 4 + 16 + 3 * 16 = 68.
  surface.assign(static_cast<size_t>(4 + n1 + n2 + 3 * int64_t{m1} * m2), 0);
  fit_surface_record s{surface};
  s.set_counts(n1, n2, k, k);
  s.set_knot_vector(1, knots[0]);
  s.set_knot_vector(2, knots[1]);
  std::vector<float> net(3 * static_cast<size_t>(m1) * static_cast<size_t>(m2));
  place_boundary_net(m1, m2, control[0], control[1], control[2], control[3], net);
  s.set_net(net);
  return true;
}

void fit_boundary(fit_context& fc, int32_t k, float& tolerance, int32_t& status) {
  run::work_space& ws = fc.ws;
  const auto store = run::ws_slot::surface_store;
  const auto sets = run::ws_slot::point_sets;
  status = 0;
  fit_boundaries b;
  check_fit_boundaries(point_set_record{ws.array(sets)}, fc.picks, b, status);
  if (status != 0) {
    if (fc.beep) fc.beep();
    return;
  }
  const int64_t input_words = fit_input_words(b);
  if (!boundary_fit_detail::ensure_slot_length(ws, store, input_words + fit_input_scratch_words(b))) {
    status = boundary_fit_no_room;
    return;
  }
  build_fit_input(point_set_record{ws.array(sets)}, fc.picks, fc.snap_spacing, b, ws.array(store), status);
  if (status != 0) return;
  const int64_t input_length = fit_input{ws.array(store)}.length();
  // The adjusted tolerance goes back to the caller at once, so it stays changed even if a later
  // step fails.
  const float tol = apply_fit_tolerance_rule(tolerance, boundary_radius(fit_input{ws.array(store)}));
  tolerance = tol;

  // The curves, with an estimate of their work that doubles until it holds.
  const std::array<int32_t, 4> first_knots{
      boundary_fit_detail::initial_curve_knots, boundary_fit_detail::initial_curve_knots,
      boundary_fit_detail::initial_curve_knots, boundary_fit_detail::initial_curve_knots};
  int64_t estimate = boundary_fit_work_words(std::span<const int32_t>(ws.array(store)).first(4), first_knots, k);
  // Each retry reads the fit input again from the front of the slot, so growing the slot has to
  // keep those words. Only curve_fit_no_room leads to another round; any other failure ends the
  // fit.
  for (;;) {
    if (!boundary_fit_detail::ensure_slot_length(ws, store, input_length + estimate)) {
      status = boundary_fit_no_room;
      return;
    }
    const auto area = ws.array(store);
    int32_t st = 0;
    fit_boundary_curves(fit_input{area.first(static_cast<size_t>(input_length))}, tol, k,
                        area.subspan(static_cast<size_t>(input_length), static_cast<size_t>(estimate)), estimate, st);
    if (st == 0) break;
    if (st != curve_fit_no_room) {
      status = boundary_fit_not_converged;
      return;
    }
    estimate *= 2;
  }

  // The first surface, built apart so that a failure leaves the tail alone.
  const auto curve_area = ws.array(store).subspan(static_cast<size_t>(input_length));
  const boundary_curve_record curves{curve_area};
  const int64_t r = boundary_curves_words(curve_area.first(4), k);
  const int64_t used = curves.used_words(k);
  std::vector<int32_t> curve_words(curve_area.begin(), curve_area.begin() + used);
  // Zero padding up to r puts the surface record at the offset that follows from the knot counts
  // and the degree.
  curve_words.resize(static_cast<size_t>(std::max(r, used)), 0);
  std::vector<int32_t> surface;
  if (!merge_opposite_curves(boundary_curve_record{curve_words}, k, surface)) {
    status = boundary_fit_not_converged;
    return;
  }
  fit_surface_record s{surface};
  std::vector<float> scratch(static_cast<size_t>(blend_net_work_words(s)));
  blend_interior_net(s, scratch);
  const int64_t surface_words = count_fit_work_words(s);

  const int64_t set_words = point_set_words(point_set_record{ws.array(sets)}.point_count());
  const int64_t tail_words = 1 + static_cast<int64_t>(curve_words.size()) + surface_words;
  // The capacity never shrinks, and at three words a point the least grid takes 7500 words.
  const int64_t grid = std::max<int64_t>(fc.surface_grid_capacity, boundary_fit_detail::least_surface_grid_points);
  // Both slots grow before anything is written to the tail, so running out of room leaves the old
  // one intact. The larger of the actual tail and the merged surface bound is reserved.
  if (!boundary_fit_detail::ensure_slot_length(
          ws, sets, set_words + std::max(tail_words, 1 + r + merged_surface_words(curve_area.first(4), k))) ||
      !boundary_fit_detail::ensure_slot_length(ws, run::ws_slot::display_points, 3 * grid)) {
    status = boundary_fit_no_room;
    return;
  }
  fc.surface_grid_capacity = static_cast<int32_t>(grid);
  // The span is taken only after the slot has grown, so that it covers the new length.
  const auto words = ws.array(sets);
  point_set_record set{words};
  const auto pos = static_cast<size_t>(set.tail_start());
  words[pos] = k;
  std::copy(curve_words.begin(), curve_words.end(), words.begin() + static_cast<std::ptrdiff_t>(pos + 1));
  std::copy(surface.begin(), surface.end(), words.begin() + static_cast<std::ptrdiff_t>(pos + 1 + curve_words.size()));
  // The length is set last, when the degree, curves and surface are all in place.
  set.set_tail_length(tail_words);
}

}  // namespace hf::geometry
