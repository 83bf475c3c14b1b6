// The point on a list of surfaces: distinct definitions, the solve by the
// number of them, two passes when the point moved far toward the origin, and
// the distances.
#include "geometry/projection/surface_list_point.h"

#include <bit>
#include <cmath>

namespace hf::geometry {
namespace {

// Past the solvers' limit of ten warnings, so that they write none.
constexpr int32_t silenced_warnings = 10000;
constexpr int32_t two_surface_budget = 90;
constexpr int32_t three_surface_budget = 15;

// A length in proportion to the coordinates: (30,-40,30) gives 1.0e-4 * 100 = 0.01, and the origin
// gives 0.
float scale_of(const point3& p) { return 1.0e-4f * (std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2])); }

// The whole words of the entries compared, as stored (so -0 and 0 differ).
bool same_definition(const surface_entry& a, const surface_entry& b) {
  if (a.type != b.type) return false;
  for (std::size_t w = 0; w < a.params.size(); ++w) {
    if (std::bit_cast<int32_t>(a.params[w]) != std::bit_cast<int32_t>(b.params[w])) return false;
  }
  return true;
}

// Picks the solver by the number of distinct records and moves p in place; with no records p stays
// as it is.
void solve(const intersection_context& ctx, point3& p, std::span<const surface_entry> records, float scale) {
  int32_t warnings = silenced_warnings;
  const auto n = static_cast<int32_t>(records.size());
  if (n == 1) {
    (void)project_to_surfaces_averaged(ctx.projection, p, 1, records);
  } else if (n == 2) {
    int32_t at_edge = 0;
    project_to_two_surfaces(ctx, p, records[0], records[1], two_surface_budget, scale, point_projection, warnings,
                            at_edge);
  } else if (n == 3) {
    project_to_three_surfaces(ctx, p, records[0], records[1], records[2], three_surface_budget, scale,
                              point_projection, warnings);
  } else if (n > 3) {
    // 56 is the number of triples that eight records allow, the longest list accepted.
    std::array<std::array<int32_t, 3>, 56> triples{};
    // Each triple starts from the point the one before left in p, so their order affects the
    // result and the last triple has the final say.
    for (const std::array<int32_t, 3>& t : surface_triples(n, triples)) {
      // From the triple whose first record is the third last on, messages are written.
      if (t[0] == n - 2) ctx.projection.io.messages.quiet_flag = 0;
      project_to_three_surfaces(ctx, p, records[std::size_t(t[0] - 1)], records[std::size_t(t[1] - 1)],
                                records[std::size_t(t[2] - 1)], three_surface_budget, scale, point_projection,
                                warnings);
    }
  }
}

}  // namespace

// The returned span views out, which must outlive it. The limit on distinct keeps the writes
// inside the array. Four records give (1,2,3), (1,2,4), (1,3,4), (2,3,4).
std::span<const std::array<int32_t, 3>> surface_triples(int32_t distinct, std::array<std::array<int32_t, 3>, 56>& out) {
  if (distinct < 4 || distinct > max_listed_surfaces) return {};
  std::size_t n = 0;
  for (int32_t a = 1; a <= distinct - 2; ++a) {
    for (int32_t b = a + 1; b <= distinct - 1; ++b) {
      for (int32_t c = b + 1; c <= distinct; ++c) out[n++] = {a, b, c};
    }
  }
  return std::span<const std::array<int32_t, 3>>(out.data(), n);
}

void project_to_surface_list(const intersection_context& ctx, point3& p, std::span<const int32_t> surfaces,
                             std::span<float> distances) {
  // Leaves distances unwritten as well as p, so a caller can't rely on their values after such a
  // count.
  if (surfaces.empty() || surfaces.size() > max_listed_surfaces) return;
  std::array<surface_entry, max_listed_surfaces> records{};
  std::array<int32_t, max_listed_surfaces> record_of{};  // 0: undefined surface
  int32_t distinct = 0;
  for (std::size_t k = 0; k < surfaces.size(); ++k) {
    surface_entry candidate;
    if (!surface_entry_of(ctx.projection.ws, surfaces[k], candidate)) continue;
    int32_t match = 0;
    // Each definition is kept once, because the number of records selects the solver: a list 5, 9,
    // 5 with two different definitions gives record_of 1, 2, 1 and goes to the two-surface solve.
    for (int32_t r = 0; r < distinct && match == 0; ++r) {
      if (same_definition(records[static_cast<std::size_t>(r)], candidate)) match = r + 1;
    }
    if (match == 0) {
      records[static_cast<std::size_t>(distinct)] = candidate;
      match = ++distinct;
    }
    record_of[k] = match;
  }
  const std::span<const surface_entry> solved(records.data(), static_cast<std::size_t>(distinct));
  float scale = scale_of(p);
  // The scale comes from the starting point, so a point that ends much nearer the origin was
  // solved with too large a one; the second pass starts from the moved point with its own scale.
  for (int pass = 1; pass <= 2 && distinct > 0; ++pass) {
    solve(ctx, p, solved, scale);
    const float moved_scale = scale_of(p);
    // From a scale of 0.01 the solve repeats only if the new one is below 0.001. Written as a
    // negation so that a NaN also ends the loop.
    if (!(0.1f * scale > moved_scale)) break;
    scale = moved_scale;
  }
  for (std::size_t k = 0; k < distances.size() && k < surfaces.size(); ++k) {
    // Set beforehand, so that both skips below leave the undefined value in place.
    distances[k] = undefined_value;
    if (record_of[k] == 0) continue;
    // The projection moves its argument, so it works on a copy and every distance is measured from
    // the same final p.
    point3 foot = p;
    const surface_entry& entry = records[static_cast<std::size_t>(record_of[k] - 1)];
    if (!project_to_surfaces_averaged(ctx.projection, foot, 1, std::span<const surface_entry>(&entry, 1))) continue;
    const float dx = p[0] - foot[0], dy = p[1] - foot[1], dz = p[2] - foot[2];
    const float d2 = dx * dx + dy * dy + dz * dz;
    distances[k] = d2 > 0 ? std::sqrt(d2) : 0.0f;
  }
}

}  // namespace hf::geometry
