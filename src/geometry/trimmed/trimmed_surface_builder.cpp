// The shared record building of the trimmed surfaces (see the header).
#include "geometry/trimmed/trimmed_surface_builder.h"

#include <algorithm>

#include "geometry/trimmed/trim_grid.h"
#include "geometry/trimmed/triangle_chains.h"

namespace hf::geometry::trimmed {
namespace {

// Turns a point grid and closed trimming loops into one surface record appended to the slot.
// build_trimmed_surface_record checks the request, resolves the loops against the parameter grid,
// places the extra vertices, links the triangles, cuts the boundary into piece lists and passes
// everything to append_trimmed_record. The append comes last, so a failure before it leaves no
// record behind. The status starts as no_room and changes only at a resolution failure or at full
// success.
std::size_t sz(int64_t n) { return static_cast<std::size_t>(std::max<int64_t>(n, 0)); }

// A rejected request ends as no_room, just like a full work space. Passing guarantees n1 x n2
// values in x, y and z, n2 in grid_u, n1 in grid_v, and loop starts that begin at 1 and never
// fall. u and v may be longer than the point count, since only that many values are copied.
bool request_is_whole(const trimmed_build_request& r) {
  if (!r.grid || !r.loops || !r.vertex_point || !r.sizer || !r.mark_grid_nodes || !r.random) return false;
  const trimmed_surface_grid& g = *r.grid;
  const trimmed_surface_loops& l = *r.loops;
  const int64_t np = int64_t{g.n1} * g.n2;
  if (g.n1 < 2 || g.n2 < 2 || static_cast<int64_t>(g.x.size()) != np || static_cast<int64_t>(g.y.size()) != np ||
      static_cast<int64_t>(g.z.size()) != np || static_cast<int32_t>(g.grid_u.size()) != g.n2 ||
      static_cast<int32_t>(g.grid_v.size()) != g.n1) {
    return false;
  }
  if (l.starts.size() < 2 || l.starts.front() != 1 || l.point_count() < 1 ||
      static_cast<int32_t>(l.u.size()) < l.point_count() || static_cast<int32_t>(l.v.size()) < l.point_count()) {
    return false;
  }
  return std::is_sorted(l.starts.begin(), l.starts.end());
}

}  // namespace

int64_t trimmed_scratch_words(int64_t base, int64_t loop_points, int32_t n1, int32_t n2) {
  // Two words per loop point, rounded up to an even count, then two words per parameter value.
  // With base 101, 10 points and a 5 x 4 grid, 121 becomes 122 and adding 18 gives 140.
  int64_t p0 = base + 2 * loop_points;
  p0 += p0 % 2;
  int64_t q0 = p0 + 2 * (int64_t{n1} + n2);
  return q0 + q0 % 2;
}

std::vector<int32_t> trimmed_piece_lists(std::span<const int32_t> boundary, std::span<const int32_t> loop_starts,
                                         std::span<const int32_t> piece_bounds) {
  std::vector<int32_t> out;
  std::size_t m = 2;  // the loop whose start ends the current one
  int64_t read = 1;
  const auto length = static_cast<int64_t>(boundary.size());
  for (std::size_t k = 0; k + 1 < piece_bounds.size(); ++k) {
    const int64_t n = int64_t{piece_bounds[k + 1]} - piece_bounds[k];
    // A bound equal to the next loop's start marks the step between loops, not a piece. Bounds 1 3
    // 5 6 8 10 with loop starts 1 6 11 give the pieces 1-3, 3-5, 6-8 and 8-10; the pair 5, 6 only
    // moves the read position from 5 to 6. Adjoining pieces share a vertex because each lists n +
    // 1 entries but advances by n.
    if (m <= loop_starts.size() && piece_bounds[k + 1] == loop_starts[m - 1]) {
      ++m;
    } else {
      if (n < 0 || read < 1 || read + n > length) break;
      out.push_back(static_cast<int32_t>(n + 1));
      for (int64_t w = 0; w <= n; ++w) out.push_back(boundary[sz(read - 1 + w)]);
    }
    read += n;
  }
  out.push_back(0);
  return out;
}

trimmed_build_result build_trimmed_surface_record(run::work_space& ws, const trimmed_build_request& r) {
  trimmed_build_result out;
  if (!request_is_whole(r)) return out;
  const trimmed_surface_grid& g = *r.grid;
  const trimmed_surface_loops& l = *r.loops;
  const int32_t nlp = l.point_count();
  const int64_t np = int64_t{g.n1} * g.n2;

  // The resolution runs along u first: nu = n2, so its cell (i', j') is the
  // record's cell (j', i') and its clean-cell mask is the record's mask.
  std::vector<double> bordered_u(sz((int64_t{g.n2} + 2) * (g.n1 + 2))), bordered_v(bordered_u.size());
  pad_parameter_grid(g.n2, g.n1, g.grid_u, g.grid_v, bordered_u, bordered_v);
  // All u values first, then all v values nlp places further on, which is the leading dimension
  // passed below.
  std::vector<float> columns(sz(2 * int64_t{nlp}));
  std::copy_n(l.u.begin(), nlp, columns.begin());
  std::copy_n(l.v.begin(), nlp, columns.begin() + nlp);

  trimmed_resolution_input in;
  in.loop_points = columns;
  in.leading = nlp;
  in.loop_starts = l.starts;
  in.nloops = l.loop_count();
  in.grid_u = g.grid_u;
  in.grid_v = g.grid_v;
  in.bordered_u = bordered_u;
  in.bordered_v = bordered_v;
  in.break_list = l.piece_bounds;
  in.grid_points = np;
  in.words_before = r.words_before;
  in.max_words = r.max_words;
  in.insertion_words = 20'000;
  in.mark_grid_nodes = r.mark_grid_nodes;
  in.random = r.random;
  const trimmed_resolution_result res = resolve_with_retries(trim_resolution_limits{}, in);
  // Copied out before the outcome is tested, so the caller gets the space figure and the call
  // count on a failure too.
  out.words_needed = res.words_needed;
  out.resolution_calls = res.calls;
  if (res.outcome == trimmed_resolution_outcome::not_enough_space) {
    out.status = trimmed_build_status::not_enough_space;
    return out;
  }
  if (res.outcome != trimmed_resolution_outcome::resolved) {
    out.status = trimmed_build_status::cannot_resolve;
    return out;
  }

  // The extra vertices on the surface, from their parameters in single
  // precision.
  const std::size_t nx = res.vertex_u.size();
  std::vector<float> vx(nx), vy(nx), vz(nx);
  for (std::size_t k = 0; k < nx; ++k) {
    const std::array<float, 3> p = r.vertex_point(static_cast<float>(res.vertex_u[k]), static_cast<float>(res.vertex_v[k]));
    vx[k] = p[0], vy[k] = p[1], vz[k] = p[2];
  }
  std::vector<int32_t> triangles;
  triangles.reserve(res.triangles.size() * 3);
  for (std::size_t t = 0; t + 2 < res.triangles.size(); t += 3) {
    triangles.insert(triangles.end(), res.triangles.begin() + static_cast<std::ptrdiff_t>(t),
                     res.triangles.begin() + static_cast<std::ptrdiff_t>(t + 3));
    // The six link words start at zero. The linking below has to run before the append, which
    // expects triangles and heads already linked.
    triangles.insert(triangles.end(), 6, 0);
  }
  std::vector<int32_t> heads(nx, 0);
  link_triangles_to_vertices(triangles, heads, static_cast<int32_t>(triangles.size() / stored_triangle_words),
                             static_cast<int32_t>(nx));
  const std::vector<int32_t> pieces = trimmed_piece_lists(res.boundary, res.loop_starts, res.break_list);
  // One bit per grid point, rounded up to whole words: 32 points take one word, 33 take two. A
  // shorter mask ends the build as no_room instead of being read past its end.
  const auto nw = static_cast<std::size_t>((np - 1) / 32 + 1);
  if (res.grid_marks.size() < nw) return out;
  const std::span<const int32_t> mask(res.grid_marks.data(), nw);

  trimmed_record_input record;
  record.n1 = g.n1;
  record.n2 = g.n2;
  record.x = g.x;
  record.y = g.y;
  record.z = g.z;
  record.cell_mask = mask;
  record.vx = vx;
  record.vy = vy;
  record.vz = vz;
  record.triangles = triangles;
  record.vertex_heads = heads;
  record.piece_lists = pieces;
  record.parameters = r.parameters;
  if (append_trimmed_record(ws, r.sizer, record, out.start) != trimmed_record_status::done) return out;
  out.vertices = np + static_cast<int64_t>(nx);
  out.status = trimmed_build_status::built;
  return out;
}

}  // namespace hf::geometry::trimmed
