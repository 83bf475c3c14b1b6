// The retry loop around the trimmed-surface resolution: layout, space check
// against the trimming-space limit, and growth on every retry status.
#include "geometry/trimmed/resolution_retries.h"

#include <algorithm>
#include <limits>
#include <string>

#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::geometry::trimmed {
namespace {

// Runs the resolution with growing work areas until it resolves, fails for good or would exceed
// the word limit. Each round prices the sizes before allocating, fills new buffers from the input
// and binds them into the arrays. The resolution reports a shortage by one of the four statuses
// tested here and writes the enlarged capacities into those arrays, from which the next round
// takes its sizes. The loops, starts and breaks are copied anew, so a failed call leaves no trace
// in them, but the random state is shared by pointer and carries on from call to call.
bool is_retry(resolution_status s) {
  return s == resolution_status::trim_work_small || s == resolution_status::triangles_small ||
         s == resolution_status::vertices_small || s == resolution_status::insertion_work_small;
}

// Clamps negative counts to 0, since the cast would turn them into enormous sizes.
std::size_t sz(int64_t n) { return static_cast<std::size_t>(std::max<int64_t>(n, 0)); }

}  // namespace

trimmed_resolution_sizes first_resolution_sizes(int64_t grid_points, int32_t nu, int32_t nv, int64_t loop_points,
                                                int64_t insertion_words) {
  trimmed_resolution_sizes s;
  // The second term leaves room for the bordered grid copied into the vertex arrays. With 100 grid
  // points, nu = nv = 10 and 20 loop points, vertices is max(146, 149) = 149, triangles 200 + 300
  // = 500 and trim work 149 + 300 + 1500 = 1949.
  s.vertices = std::max(grid_points + 2 * loop_points + 6, static_cast<int64_t>(nu + 2) * (nv + 2) + 5);
  s.triangles = 10 * loop_points + 15 * static_cast<int64_t>(nu + nv);
  s.trim_work = s.vertices + 15 * loop_points + 3 * s.triangles;
  s.insertion_work = insertion_words;
  return s;
}

int64_t resolution_words(const trimmed_resolution_sizes& s, int32_t nu, int32_t nv) {
  // A double counts as two words. With 149 vertices, 500 triangles, trim work 1949 and insertion
  // work 20000, the total is 596 + 11000 + 1949 + 20000 + 4 = 33549 plus twice mask_words.
  const int64_t mask_words = grid_mark_words(nu, nv);
  // Padded grids (doubles), triangle records, circle boxes, centres and
  // radii (doubles), edge lengths, areas and ratios, the grid marks, the
  // trim work and the insertion work; four words for even alignment.
  return 4 * s.vertices + 7 * s.triangles + 4 * s.triangles + 6 * s.triangles + 3 * s.triangles + 2 * s.triangles +
         2 * mask_words + s.trim_work + s.insertion_work + 4;
}

trim_resolution_arrays bind_resolution_arrays(const trimmed_resolution_input& in, trimmed_resolution_buffers& b,
                                              const trimmed_resolution_sizes& sizes) {
  trim_resolution_arrays a;
  a.loop_points = b.points;
  a.leading = in.leading;
  // The saved starts view the caller's data, while loop_starts views the copy that the call may
  // rewrite.
  a.saved_loop_starts = in.loop_starts;
  a.loop_starts = b.starts;
  a.nloops = in.nloops;
  a.grid_u = in.grid_u;
  a.grid_v = in.grid_v;
  a.vertex_u = b.vu;
  a.vertex_v = b.vv;
  // The narrowing casts hold because resolve_with_retries refuses any size above the int32_t
  // maximum before it binds.
  a.vertex_capacity = static_cast<int32_t>(sizes.vertices);
  a.insertion_work = b.insertion;
  a.insertion_work_size = static_cast<int32_t>(sizes.insertion_work);
  // The empty last member is the per-vertex triangle hint; resolve_trimmed_surface supplies its
  // own when it finds none.
  a.triangles = {b.records, b.boxes, b.cx, b.cy, b.r2, b.lengths, b.area, b.ratio, {}};
  a.triangle_capacity = static_cast<int32_t>(sizes.triangles);
  a.break_list = b.breaks;
  a.grid_marks = b.marks;
  a.trim_work = b.work;
  a.trim_work_size = static_cast<int32_t>(sizes.trim_work);
  a.mark_grid_nodes = in.mark_grid_nodes;
  a.random = in.random;
  return a;
}

trimmed_resolution_result resolve_with_retries(const trim_resolution_limits& limits, const trimmed_resolution_input& in) {
  trimmed_resolution_result out;
  const auto nu = static_cast<int32_t>(in.grid_u.size()), nv = static_cast<int32_t>(in.grid_v.size());
  // The last start is one past the final loop point, counted from 1: starts 1, 6, 10 mean 9
  // points.
  const int64_t loop_points = in.loop_starts.empty() ? 0 : in.loop_starts.back() - 1;
  trimmed_resolution_sizes sizes = first_resolution_sizes(in.grid_points, nu, nv, loop_points, in.insertion_words);
  constexpr int64_t largest = std::numeric_limits<int32_t>::max();
  for (;;) {
    // Recorded before the limit check, so a refusal still reports the sizes and words it would
    // have needed.
    out.sizes = sizes;
    out.words_needed = in.words_before + resolution_words(sizes, nu, nv);
    if (out.words_needed > in.max_words || std::max({sizes.vertices, sizes.triangles, sizes.trim_work,
                                                     sizes.insertion_work}) > largest) {
      out.outcome = trimmed_resolution_outcome::not_enough_space;
      return out;
    }
    const int64_t NV = sizes.vertices, NT = sizes.triangles;
    trimmed_resolution_buffers b;
    b.vu.resize(sz(NV)), b.vv.resize(sz(NV)), b.cx.resize(sz(NT)), b.cy.resize(sz(NT)), b.r2.resize(sz(NT));
    b.records.resize(sz(7 * NT)), b.insertion.resize(sz(sizes.insertion_work)), b.work.resize(sz(sizes.trim_work));
    b.boxes.resize(sz(4 * NT)), b.lengths.resize(sz(3 * NT)), b.area.resize(sz(NT)), b.ratio.resize(sz(NT));
    b.marks.resize(sz(2 * grid_mark_words(nu, nv)));
    b.points.assign(in.loop_points.begin(), in.loop_points.end());
    b.starts.assign(in.loop_starts.begin(), in.loop_starts.end());
    b.breaks.assign(in.break_list.begin(), in.break_list.end());
    // The bordered grid goes into the front of the vertex arrays, where the node marking reads it
    // before the set-up overwrites it. It must therefore be copied again for every round.
    const std::size_t bordered = std::min({in.bordered_u.size(), in.bordered_v.size(), b.vu.size()});
    std::copy_n(in.bordered_u.begin(), bordered, b.vu.begin());
    std::copy_n(in.bordered_v.begin(), bordered, b.vv.begin());
    trim_resolution_arrays a = bind_resolution_arrays(in, b, sizes);

    ++out.calls;
    out.last_status = resolve_trimmed_surface(limits, a);
    if (out.last_status == resolution_status::resolved) {
      out.outcome = trimmed_resolution_outcome::resolved;
      b.vu.resize(sz(a.vertex_count));
      b.vv.resize(sz(a.vertex_count));
      out.vertex_u = std::move(b.vu);
      out.vertex_v = std::move(b.vv);
      out.triangles.resize(3 * sz(a.triangle_count));
      // After a resolved call the vertex numbers are taken from words 1 to 3; during the work they
      // sit in words 2 to 4.
      for (int32_t t = 1; t <= a.triangle_count; ++t)
        for (int32_t w = 1; w <= 3; ++w) out.triangles[3 * sz(t - 1) + sz(w - 1)] = a.triangles.word(t, w);
      out.grid_marks = std::move(b.marks);
      // The length comes from the starts as the call rewrote them, so this must run before they
      // are moved out below.
      out.boundary.assign(b.work.begin(), b.work.begin() + (b.starts.back() - 1));
      out.loop_starts = std::move(b.starts);
      out.break_list = std::move(b.breaks);
      return out;
    }
    if (!is_retry(out.last_status)) {
      out.outcome = trimmed_resolution_outcome::cannot_resolve;
      return out;
    }
    // The sizes the status asked for; a status that asks for nothing more
    // could only repeat itself, so the surface is given up.
    const trimmed_resolution_sizes grown{std::max<int64_t>(a.vertex_capacity, NV),
                                         std::max<int64_t>(a.triangle_capacity, NT),
                                         std::max<int64_t>(a.trim_work_size, sizes.trim_work),
                                         std::max<int64_t>(a.insertion_work_size, sizes.insertion_work)};
    if (grown.vertices == NV && grown.triangles == NT && grown.trim_work == sizes.trim_work &&
        grown.insertion_work == sizes.insertion_work) {
      out.outcome = trimmed_resolution_outcome::cannot_resolve;
      return out;
    }
    // No size shrinks and at least one has grown, so words_needed rises every round and the loop
    // ends at the limit at the latest.
    sizes = grown;
  }
}

std::array<std::string, 3> work_space_warning(int64_t max_words) {
  return {" warning - not enough work space to trim surface.",
          "           try increasing the work space from " + run::format_integer(max_words, 8),
          "           by using the ltrim command."};
}

void report_unresolved_surface(run::command_io& io, trimmed_resolution_outcome outcome, int64_t max_words) {
  // A resolved outcome writes no message.
  if (outcome == trimmed_resolution_outcome::cannot_resolve) {
    run::write_message(io, " warning - cannot resolve trimmed surface");
  } else if (outcome == trimmed_resolution_outcome::not_enough_space) {
    for (const std::string& line : work_space_warning(max_words)) run::write_message(io, line);
  }
}

}  // namespace hf::geometry::trimmed
