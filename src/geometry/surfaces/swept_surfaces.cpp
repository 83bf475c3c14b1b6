// The swept surface: 2D cross sections placed at relative arc-length
// positions along a 2D path in the local x-y plane, blended linearly between
// consecutive sections; a section's first coordinate runs along the path's
// normal, its second along local z.
#include <algorithm>
#include <cmath>

#include "geometry/surfaces/curve_built_surfaces.h"
#include "geometry/surfaces/sweep_path.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/input/keyword_reader.h"

namespace hf::geometry {
namespace {

// Reads the definition of a swept surface and, when call.mode is 1, builds its point grid. The
// input gives a path, a side and pairs of section and position; the record is filled before the
// mode is looked at. For the grid, two lists of relative arc lengths are made, one along the path
// and one across the sections, and the first is refined by how far neighbouring sections differ.
// Each position along the path then gets a section, given or blended, set up on the path's normal.
// The given positions must pass through the lists unchanged, since they are recognised later by
// exact comparison.
constexpr std::size_t max_sections = 300;
constexpr float snap_share = 1.0e-4f;       // of a curve's length: a vertex is met
// Vertices nearer to a point than this are passed over when the path's direction is formed there,
// as so short a difference would be mostly rounding.
constexpr float path_tangent_reach = 5.0e-5f;    // of the path's length

// Curves with fewer than two points have length 0.
float length_of(const curve_traversal& c) {
  double l = 0.0;  // summed in double, rounded once
  for (int64_t k = 2; k <= c.size(); ++k) l += std::hypot(c.at(k).x - c.at(k - 1).x, c.at(k).z - c.at(k - 1).z);
  return static_cast<float>(l);
}

// sections[i] belongs at positions[i]; the blending indexes both lists with the same number.
struct swept_input {
  int32_t path = 0;
  float side = 1.0f;  // -1 left, +1 right
  std::vector<int32_t> sections;  // signed: negative taken from the last point
  std::vector<float> positions;
};

bool read_swept_input(surface_reader_context& ctx, surface_reader_call& call, swept_input& in) {
  if (!run::read_integer_value(ctx.io, " sweeping 2D curve definition number:", in.path)) return false;
  // Unlike a section, the path cannot be taken backwards by a negative number: anything below 1 is
  // passed on as 0.
  if (!check_2d_curve_number(ctx, call, in.path < 1 ? 0 : in.path)) return false;
  std::string side;
  if (run::read_keyword(ctx.io, " normal orientation (Left or Right):", side) != 0) return false;
  if (run::keyword_is(side, "l") || run::keyword_is(side, "left")) {
    in.side = -1.0f;
  } else if (run::keyword_is(side, "r") || run::keyword_is(side, "right")) {
    in.side = 1.0f;
  } else {
    refuse_surface(ctx, call, " error - illegal normal orientation", reader_status::type_failure);
    return false;
  }
  const curve_2d_store store(ctx.ws, ctx.curves);
  const std::vector<point_2d> path = store.points(in.path);
  // The length is a divisor for the positions and the target spacing later, so a path without
  // extent is refused here.
  if (!(length_of({path}) > 0.0f)) {
    refuse_surface(ctx, call, " error - arc length of first curve is zero", static_cast<reader_status>(5));
    return false;
  }
  constexpr position_list_words words{
      .position_prompt = " relative arc length position:",
      .outside_range = " error - parameter must be between 0 and 1",
      .next_prompt = " next 2D curve number to be swept or ; :",
      .bad_option = " error - illegal swept surface option",
      .max_pairs = max_sections,
      .too_many = " error - too many curves to be swept (301)",
      .too_few = " error - there musyt be at least 2 swept curves",
      .zero_range = " error - zero arc length range in swept curves",
  };
  return read_position_list(ctx, call, words, [&] {
    int32_t c = 0;
    if (!run::read_integer_value(ctx.io, " next 2D curve definition number to be swept:", c)) return false;
    if (!check_2d_curve_number(ctx, call, c)) return false;
    in.sections.push_back(c);
    return true;
  }, in.positions);
}

// Returns true once it has refused the surface, so that the caller only has to return.
bool too_long(surface_reader_context& ctx, surface_reader_call& call, std::size_t n) {
  if (n <= max_swept_list_values) return false;
  refuse_surface(ctx, call, " error - too many points along or across the swept surface", reader_status::out_of_range);
  return true;
}

}  // namespace

void read_sd_swept(surface_reader_context& ctx, surface_reader_call& call) {
  // Set in advance, so that an early return which sets no status of its own reports ended input.
  call.status = reader_status::input_ended;
  swept_input in;
  if (!read_swept_input(ctx, call, in)) return;
  for (int w = 1; w <= 20; ++w) ctx.current.word(w) = 0.0f;
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  for (int w = 1; w <= 3; ++w) ctx.current.word(w) = t[static_cast<std::size_t>(w - 1)];
  ctx.current.set_type(surface_type::swept);
  // Other modes need only the record, so the curves are not loaded for them.
  if (call.mode != 1) {
    call.status = reader_status::complete;
    return;
  }
  const curve_2d_store store(ctx.ws, ctx.curves);
  const std::vector<point_2d> path_points = store.points(in.path);
  const curve_traversal path{path_points};
  const float length = length_of(path);
  std::vector<std::vector<point_2d>> section_points;
  std::vector<curve_traversal> sections;
  std::vector<float> section_lengths;
  section_points.reserve(in.sections.size());
  for (const int32_t c : in.sections) section_points.push_back(store.points(c < 0 ? -c : c));
  for (std::size_t k = 0; k < in.sections.size(); ++k) {
    // The sign of the section number ends up here as the direction. The traversal only views the
    // points, so section_points must stay alive and unchanged as long as sections is used.
    sections.push_back({section_points[k], in.sections[k] < 0});
    section_lengths.push_back(length_of(sections.back()));
  }
  const float s_first = in.positions.front(), s_last = in.positions.back();

  // Along: the given positions with the path's characteristic vertices.
  std::vector<float> along(in.positions.begin(), in.positions.end());
  // The merge takes its list to start at 0 and end at 1, so the missing ends are added for it and
  // cut off again below.
  if (s_first > 0.0f) along.insert(along.begin(), 0.0f);
  if (s_last < 1.0f) along.push_back(1.0f);
  // Marks fall where a fifth of the path has been walked since the last one, or where it has
  // turned by about 1.8 degrees.
  merge_curve_break_parameters_2d(along, mark_curve_breaks_2d(path, 0.2f * length, 0.9995f), path, length);
  {
    // Back to the given range: with positions 0.2 and 0.8 the list 0, 0.2, ..., 0.8, 1 loses its
    // first and last value.
    const auto first = std::find_if(along.begin(), along.end(), [&](float v) { return v >= s_first; });
    const auto last = std::find_if(first, along.end(), [&](float v) { return v >= s_last; });
    along = std::vector<float>(first, last == along.end() ? last : last + 1);
  }
  // Across: the characteristic vertices of every section.
  std::vector<float> across{0.0f, 1.0f};
  // All sections feed one list, since every row of the grid needs the same number of points. A
  // vertex within the merge tolerance of a position already there, perhaps from an earlier
  // section, adds none.
  for (std::size_t k = 0; k < sections.size(); ++k) {
    merge_curve_break_parameters_2d(across, mark_curve_breaks_2d(sections[k], 0.02f * section_lengths[k], 0.9995f),
                                    sections[k], section_lengths[k]);
    if (too_long(ctx, call, across.size())) return;
  }
  if (too_long(ctx, call, along.size())) return;

  // Along intervals longer than 1.5 times the target spacing are divided.
  float change = 0.0f;
  for (std::size_t k = 1; k < sections.size(); ++k) {
    change = std::max(change, max_curve_separation_2d(sections[k - 1], section_lengths[k - 1], sections[k],
                                                      section_lengths[k], across, snap_share * section_lengths[k - 1],
                                                      snap_share * section_lengths[k]));
  }
  // The target spacing as a relative arc length: a range of 1, a largest separation of 2 and a
  // path of length 10 give 0.2. A gap of 0.6 is then cut into 3 parts, while one of 0.28 stays
  // whole. Identical sections give 0 and no refinement.
  const float delta = (s_last - s_first) * change / length;
  if (delta > 0.0f) {
    std::vector<float> refined{along.front()};
    for (std::size_t i = 1; i < along.size(); ++i) {
      const float gap = along[i] - along[i - 1];
      if (gap > 1.5f * delta) {
        const float parts = std::nearbyint(gap / delta);
        // Tested while still a float, because a tiny delta can give a quotient too large for
        // int32_t; the negated form also stops NaN.
        if (!(parts <= static_cast<float>(max_swept_list_values))) {
          (void)too_long(ctx, call, max_swept_list_values + 1);
          return;
        }
        const int32_t m = std::max(1, static_cast<int32_t>(parts));
        for (int32_t p = 1; p < m; ++p) refined.push_back(along[i - 1] + gap * static_cast<float>(p) / static_cast<float>(m));
      }
      // The old value is copied and not recomputed, so a given position keeps its exact bits for
      // the comparison in the grid loop.
      refined.push_back(along[i]);
      if (too_long(ctx, call, refined.size())) return;
    }
    along = std::move(refined);
  }
  const int32_t nt = static_cast<int32_t>(along.size()), nu = static_cast<int32_t>(across.size());

  // Every along position gets one section: a position equal to the next
  // given one is that section itself (equal positions make a step), the
  // others blend the two sections around them.
  surface_grid_points grid;
  grid.resize(nt, nu);
  const float path_snap = snap_share * length;
  std::size_t passed = 0;
  for (int32_t i = 0; i < nt; ++i) {
    const float ti = along[static_cast<std::size_t>(i)];
    std::size_t lo = 0, hi = 0;
    float w = 0.0f;
    // passed counts the given positions already met. With positions 0, 0.5, 0.5, 1 the first 0.5
    // takes section 1 and the second takes section 2, counted from 0, which makes the step.
    if (passed < in.positions.size() && ti == in.positions[passed]) {
      ++passed;
      lo = hi = passed - 1;
    } else {
      // hi is the next given position not yet met and lo the one before it: at ti = 0.75 between
      // 0.5 and 1, w is 0.5.
      hi = std::min(passed, in.positions.size() - 1);
      lo = hi == 0 ? 0 : hi - 1;
      const float span = in.positions[hi] - in.positions[lo];
      w = span > 0.0f ? (ti - in.positions[lo]) / span : 1.0f;
    }
    // The point on the path and the normal from its neighbouring vertices.
    const float x = ti * length;
    const point_2d p = point_at_arc_length_2d(path, x, path_snap);
    float tx = 0.0f, tz = 0.0f;
    double walked = 0.0;
    std::size_t segment = 1;  // the segment that holds p, from point segment - 1
    for (int64_t j = 2; j <= path.size(); ++j) {
      segment = static_cast<std::size_t>(j);
      const float l = std::hypot(path.at(j).x - path.at(j - 1).x, path.at(j).z - path.at(j - 1).z);
      // Uses the same snap as the lookup of p, so a point snapped to a vertex is assigned the
      // segment that ends there.
      if (walked + l >= x - path_snap) break;
      walked += l;
    }
    // Searches back for the first vertex far enough from p, and the next loop searches ahead.
    // Their differences add up to the chord between the two vertices: at the corner (2, 0) between
    // (0, 0) and (2, 1) the direction is (2, 1). At an end of the path only one side contributes.
    for (int64_t k = static_cast<int64_t>(segment) - 1; k >= 1; --k) {
      if (std::hypot(p.x - path.at(k).x, p.z - path.at(k).z) >= path_tangent_reach * length) {
        tx += p.x - path.at(k).x, tz += p.z - path.at(k).z;
        break;
      }
    }
    for (int64_t k = static_cast<int64_t>(segment); k <= path.size(); ++k) {
      if (std::hypot(path.at(k).x - p.x, path.at(k).z - p.z) >= path_tangent_reach * length) {
        tx += path.at(k).x - p.x, tz += path.at(k).z - p.z;
        break;
      }
    }
    const float tl = std::hypot(tx, tz);
    // The two sides cancel where the path runs back to the vertex it came from, which leaves no
    // direction for a normal.
    if (!(tl > 0.0f)) {
      refuse_surface(ctx, call, " error - cannot orient cross section of swept surface", reader_status::type_failure);
      return;
    }
    // The direction turned by a quarter: a path heading along +x gets (0, -1) on the right and (0,
    // 1) on the left.
    const float nx = in.side * tz / tl, ny = -in.side * tx / tl;
    for (int32_t j = 0; j < nu; ++j) {
      const float u = across[static_cast<std::size_t>(j)];
      const point_2d qa = point_at_arc_length_2d(sections[lo], u * section_lengths[lo], snap_share * section_lengths[lo]);
      const point_2d qb = point_at_arc_length_2d(sections[hi], u * section_lengths[hi], snap_share * section_lengths[hi]);
      const float a = (1.0f - w) * qa.x + w * qb.x, b = (1.0f - w) * qa.z + w * qb.z;
      // The index along the path runs fastest, nt points for each position across.
      const std::size_t at = static_cast<std::size_t>(j) * static_cast<std::size_t>(nt) + static_cast<std::size_t>(i);
      grid.x[at] = p.x + a * nx;
      // A 2D point keeps its second coordinate in z, which for the path is local y; only the
      // section's second coordinate becomes the grid's z.
      grid.y[at] = p.z + a * ny;
      grid.z[at] = b;
    }
  }
  // The grid is still in local coordinates here, so the transformation is handed over with it.
  finish_unplaced_surface(ctx, call, grid, t, static_cast<std::size_t>(3 + nt + nu));
}

}  // namespace hf::geometry
