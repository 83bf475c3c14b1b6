// Projection onto facet surfaces: the kernel pjptply over the stored block.
#include "geometry/projection/facet_projection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "geometry/projection/candidate_search.h"
#include "geometry/projection/patch_projection.h"
#include "geometry/surfaces/facet_surface_block.h"
#include "run/messages/end_of_run.h"

namespace hf::geometry {
namespace {

// Both bands are fractions of a triangle weight or a quad parameter, not lengths. Within edge_band
// a foot counts as near an edge, within edge_exact as lying on it.
constexpr float edge_band = 0.005f;
constexpr float edge_exact = 0.0001f;
constexpr std::size_t max_edge_records = 20;

// The stored block of a facet surface, read in place.
struct facet_block {
  std::span<const int32_t> slot;
  // Header words are counted from 1 after b. Four words per facet start at b + 26, followed by the
  // index starts P(0) to P(np) and the index entries: with nf = 2 and np = 4 the starts fill words
  // b + 34 to b + 38 and the entries begin at b + 39. The point base l counts from the start of
  // the slot instead, not from b.
  int64_t b = 0;  // words before the header
  int64_t nf = 0, np = 0, l = 0;
  int64_t word(int64_t k) const { return slot[static_cast<std::size_t>(b + k - 1)]; }
  float real(int64_t k) const { return std::bit_cast<float>(slot[static_cast<std::size_t>(b + k - 1)]); }
  const int32_t* record_address(int32_t j) const { return slot.data() + b + 26 + 4 * (int64_t{j} - 1); }
  facet_record facet(int32_t j) const {
    const auto at = static_cast<std::size_t>(b + 26 + 4 * (int64_t{j} - 1));
    return {slot[at], slot[at + 1], slot[at + 2], slot[at + 3]};
  }
  // The coordinates are stored as three runs of np words, all x, then all y, then all z, so one
  // point's values lie np words apart.
  patch_point point(int32_t v) const {
    const auto at = static_cast<std::size_t>(l + v - 1);
    const auto n = static_cast<std::size_t>(np);
    return {std::bit_cast<float>(slot[at]), std::bit_cast<float>(slot[at + n]), std::bit_cast<float>(slot[at + 2 * n])};
  }
  int32_t index_start(int32_t v) const { return slot[static_cast<std::size_t>(b + 26 + 4 * nf + v)]; }  // P(v)
  int32_t index_entry(int32_t pos) const { return slot[static_cast<std::size_t>(b + 27 + 4 * nf + np + pos)]; }
  // The far facets kept out of the bucket table (the word after the index
  // holds their count, the next the word of their list).
  std::span<const int32_t> far_facets() const {
    const auto at = static_cast<std::size_t>(b + 27 + 4 * nf + np + index_start(static_cast<int32_t>(np)));
    if (at + 1 >= slot.size()) return {};
    const int64_t count = slot[at], from = slot[at + 1];
    // A count or position that does not fit the slot is treated as no far facets, so the search
    // goes on with the table alone.
    if (count <= 0 || from <= 0 || b + from - 1 + count > static_cast<int64_t>(slot.size())) return {};
    return slot.subspan(static_cast<std::size_t>(b + from - 1), static_cast<std::size_t>(count));
  }
  std::span<const int32_t> chains() const {
    const auto at = static_cast<std::size_t>(b + 31 + 4 * nf + np + index_start(static_cast<int32_t>(np)) - 1);
    // The span runs to the end of the slot, past the chains themselves; readers have to stop at
    // the closing word of 0 or less.
    return slot.subspan(at);
  }
};

// Fills blk with a view into the work space and copies no facet data. The facet and point counts
// are stored as real numbers in the header, the point base as an integer. On false, blk may be
// partly filled and must not be used.
bool read_block(const run::work_space& ws, int32_t surface, facet_block& blk) {
  const std::span<const int32_t> headers = ws.array(run::ws_slot::surface_table);
  if (surface < 1 || int64_t{surface} * surface_header_words > static_cast<int64_t>(headers.size())) return false;
  const int32_t position = headers[static_cast<std::size_t>(surface - 1) * surface_header_words + 2];
  blk.slot = ws.array(run::ws_slot::surface_index);
  if (position < 0 || position + int64_t{facet_header_word::header_words} > static_cast<int64_t>(blk.slot.size())) {
    return false;
  }
  blk.b = position;
  blk.nf = whole_number(blk.real(facet_header_word::facet_count));
  blk.np = whole_number(blk.real(facet_header_word::point_count));
  blk.l = blk.word(facet_header_word::point_base);
  return blk.nf > 0 && blk.np > 0 && blk.l >= 0;
}

// The corners and edges whose facets have joined the candidates. A second
// walk over the facets of one adds none, and a corner or edge that many
// facets share (a facet repeated many times) would otherwise be walked once
// for each of them, which grows with the square of their count.
class walked_places {
 public:
  // True the first time a corner (a == b) or an edge (either order) is met.
  bool first_walk(int32_t a, int32_t b) {
    const auto low = static_cast<uint32_t>(std::min(a, b)), high = static_cast<uint32_t>(std::max(a, b));
    // The smaller number goes in the upper half, so edges (7, 3) and (3, 7) share one key, while a
    // corner (v, v) can never match an edge between two different points.
    const uint64_t key = (uint64_t{low} << 32) | high;
    // Up to 16 keys are kept in the array and searched in turn. The 17th distinct key moves them
    // all to the hash set, which answers every later call.
    if (hashed_.empty()) {
      if (std::find(few_.begin(), few_.begin() + static_cast<std::ptrdiff_t>(held_), key) !=
          few_.begin() + static_cast<std::ptrdiff_t>(held_)) {
        return false;
      }
      if (held_ < few_.size()) {
        few_[held_++] = key;
        return true;
      }
      hashed_.insert(few_.begin(), few_.end());
    }
    return hashed_.insert(key).second;
  }

 private:
  std::array<uint64_t, 16> few_{};
  std::size_t held_ = 0;
  std::unordered_set<uint64_t> hashed_;  // all of them, once few_ is full
};

void add_vertex_facets(const facet_block& blk, candidate_set& set, walked_places& walked, int32_t v) {
  if (!walked.first_walk(v, v)) return;
  // The index entries of corner v run from P(v - 1) up to, but not including, P(v).
  for (int32_t pos = blk.index_start(v - 1); pos < blk.index_start(v); ++pos) set.add(blk.index_entry(pos));
}

// The facets of corner b that have corner a too, in the order b's index
// lists them.
void add_edge_facets(const facet_block& blk, candidate_set& set, walked_places& walked, int32_t a, int32_t b) {
  if (!walked.first_walk(a, b)) return;
  for (int32_t pos = blk.index_start(b - 1); pos < blk.index_start(b); ++pos) {
    const int32_t f = blk.index_entry(pos);
    const facet_record r = blk.facet(f);
    // A triangle repeats its third corner in the fourth place, so only three places are compared.
    const int corners = r[2] == r[3] ? 3 : 4;
    if (std::find(r.begin(), r.begin() + corners, a) != r.begin() + corners) set.add(f);
  }
}

// One facet whose foot lies on an edge or corner, with a == b for a corner. The normal is stored
// as it was added to the sum, already weighted and turned.
struct edge_record {
  patch_point normal{};
  int32_t facet = 0;
  int32_t a = 0, b = 0;
};

float dot3(const patch_point& a, const patch_point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The neighbour of corner b in facet f's cycle that is not a.
int32_t other_neighbour(const facet_record& f, int32_t a, int32_t b) {
  const int n = f[2] == f[3] ? 3 : 4;
  for (int k = 0; k < n; ++k) {
    if (f[static_cast<std::size_t>(k)] != b) continue;
    const int32_t prev = f[static_cast<std::size_t>((k + n - 1) % n)], next = f[static_cast<std::size_t>((k + 1) % n)];
    return prev == a ? next : prev;
  }
  return b;
}

}  // namespace

// With chains {3, 4, 5, 6, 2, 9, 4, 0}, edge (6, 5) is found in the first record, but (6, 9) is
// not, since records are not joined. Nor is (6, 4): the last point is not linked back to the
// first, so a closed chain has to repeat its first point.
bool is_on_edge_chain(int32_t a, int32_t b, std::span<const int32_t> chains) {
  std::size_t at = 0;
  while (at < chains.size() && chains[at] > 0) {
    const auto m = static_cast<std::size_t>(chains[at]);
    if (at + 1 + m > chains.size()) return false;
    const std::span<const int32_t> c = chains.subspan(at + 1, m);
    for (std::size_t i = 0; i < m; ++i) {
      if (a == b ? c[i] == a : (i + 1 < m && ((c[i] == a && c[i + 1] == b) || (c[i] == b && c[i + 1] == a)))) {
        return true;
      }
    }
    at += 1 + m;
  }
  return false;
}

namespace {

// Works in three stages: the ring search and the far facets supply candidates, the loop projects
// them and adds more across the edges it lands on, and the end settles boundary status and normal.
// The state is 1 before any foot is accepted, 0 inside a facet, -1 near an edge and -2 on one. p
// and n are written only at the very end, so each return of 1 leaves them alone.
int32_t facet_search(const projection_context& ctx, point3& p, point3& n, int32_t surface, float reach,
                     int32_t linear_limit, bool prune) {
  facet_block blk;
  if (!read_block(ctx.ws, surface, blk)) return 1;
  search_table t;
  for (std::size_t k = 0; k < 3; ++k) {
    t.low[k] = blk.real(facet_header_word::box + 2 * static_cast<int64_t>(k));
    t.high[k] = blk.real(facet_header_word::box + 1 + 2 * static_cast<int64_t>(k));
    t.cells[k] = std::max(1, whole_number(blk.real(facet_header_word::cell_counts + static_cast<int64_t>(k))));
  }
  t.h = blk.real(facet_header_word::cell_edge);
  // The search works in the local frame of the table's box (about its
  // centre when it lies far out, scaled when it is far from unit size).
  const local_frame frame(t.low, t.high, {p[0], p[1], p[2]});
  localise(t, frame);
  reach = frame.length(reach);
  const auto corner = [&blk, &frame](int32_t k) { return frame.local(blk.point(k)); };
  const int64_t cells = int64_t{t.cells[0]} * t.cells[1] * t.cells[2];
  // The bucket table follows the 3 * np coordinate words. Its last word is the entry count plus 1,
  // which gives the length of the entry list behind it.
  const auto table_at = static_cast<std::size_t>(blk.l + 3 * blk.np);
  t.table = blk.slot.subspan(table_at, static_cast<std::size_t>(cells + 2));
  t.entries = blk.slot.subspan(table_at + static_cast<std::size_t>(cells + 2),
                               static_cast<std::size_t>(t.table.back() - 1));
  const float w = frame.length(blk.real(facet_header_word::longest_edge));
  const ring_parameters rp{.w = w, .cap_tol_by_h = false, .growth = 1.1f, .extra_inc_factor = 0.75f,
                           .extra_inc_is_max = false, .reach = reach};
  best_points best(8);
  candidate_set set(linear_limit);
  const patch_point q = frame.local({p[0], p[1], p[2]});
  // Points met in the rings compete for the nearest places, while facets met there become
  // candidates at once. The worst distance still held is handed to the search as its bound.
  const ring_result found = ring_search(
      q, t, rp,
      [&](int32_t k) {
        const patch_point x = corner(k);
        const float dx = x[0] - q[0], dy = x[1] - q[1], dz = x[2] - q[2];
        return best.offer(dx * dx + dy * dy + dz * dz, k);
      },
      [&](int32_t facet) {
        set.add(facet);
        return true;
      },
      [&best] { return best.worst(); });
  // The far facets may lie within reach of a point beyond reach of the
  // table's box: they are candidates of every point.
  const std::span<const int32_t> far = blk.far_facets();
  if (found == ring_result::out_of_reach && far.empty()) return 1;
  if (found == ring_result::exhausted) {
    run::write_message(ctx.io, " internal error in routine pjptply");
    run::report_input_error(ctx.io);
    // The run is ended here only if reporting the error has not done so already.
    if (!ctx.io.run_ended) run::end_run(ctx.io, run::end_error);
    return 1;
  }
  walked_places walked;
  // A facet has no entry in the cells of its own corners, so one that lies entirely within them
  // can be reached only through its corner points.
  if (found == ring_result::found) {
    for (const int32_t v : best.points()) {
      if (v > 0) add_vertex_facets(blk, set, walked, v);
    }
  }
  for (const int32_t facet : far) set.add(facet);

  // Starting from the squared reach keeps feet farther away from being accepted. The nearness test
  // lets one slightly beyond it through, which the strict comparison after the loop turns down.
  double best_d2 = static_cast<double>(reach) * reach;
  tied_feet feet(best_d2, std::max({std::fabs(q[0]), std::fabs(q[1]), std::fabs(q[2])}));
  patch_point sum{};
  int32_t state = 1;
  std::vector<edge_record> records;
  // The count is read again on each round because the walks below append candidates while the loop
  // runs, letting the search spread from facet to facet across shared edges and corners.
  for (int64_t i = 0; i < set.count(); ++i) {
    const int32_t facet = set.member(i);
    // The records of the candidates lie apart: the next one is fetched
    // while this one is projected.
    if (i + 1 < set.count()) __builtin_prefetch(blk.record_address(set.member(i + 1)));
    const facet_record f = blk.facet(facet);
    patch_point x{}, normal{};
    std::array<float, 3> wgt{};
    float u = 0.0f, v = 0.0f;
    const bool triangle = f[2] == f[3];
    if (triangle) {
      const std::array<patch_point, 3> c{corner(f[0]), corner(f[1]), corner(f[2])};
      // The foot lies in the corners' box up to rounding, so d2 >= lb^2,
      // which fails the nearness test below.
      if (prune) {
        const double lb = corner_box_lower_bound(c, q);
        // The margin of 1.001 is wider than the 1.0001 of the nearness test. With best_d2 = 4 a
        // facet is passed over only when lb^2 exceeds 4.004 plus the slack, whereas a foot would
        // need d2 below 4.0004 to count.
        if (lb > 0.0 && lb * lb > 1.001 * best_d2 + feet.least_slack()) continue;
      }
      const triangle_foot foot = project_to_triangle(c, q);
      if (foot.status != 0) continue;
      x = foot.point;
      normal = foot.normal;
      wgt = foot.weight;
    } else {
      const std::array<patch_point, 4> c{corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3])};
      const quad_foot foot = project_to_bilinear_quad(c, q);
      u = foot.u;
      v = foot.v;
      normal = foot.normal;
      x = bilinear_point(c, u, v);
    }
    double d2 = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
      const double d = static_cast<double>(x[k]) - q[k];
      d2 += d * d;
    }
    // Offered before the nearness test, so feet that fail that test are offered as well.
    feet.offer(d2, facet, x);
    // Written as a negated comparison so that a d2 that is not a number is passed over too.
    if (!(d2 - best_d2 < 0.0001 * best_d2)) continue;
    // The foot is among the nearest: the facets across the edge or corner it
    // lands on become candidates too.
    if (triangle) {
      // Weight k does not belong to corner k: weight 0 goes with f[2], weight 1 with f[0] and
      // weight 2 with f[1]. Weights (0.001, 0.001, 0.998) therefore put the foot at f[1], and a
      // small weight 0 alone puts it on the edge f[0]-f[1] opposite f[2].
      const auto small = [&wgt](int k) { return wgt[static_cast<std::size_t>(k)] < edge_band; };
      if (small(0) && small(1)) add_vertex_facets(blk, set, walked, f[1]);
      else if (small(2) && small(1)) add_vertex_facets(blk, set, walked, f[2]);
      else if (small(2) && small(0)) add_vertex_facets(blk, set, walked, f[0]);
      else if (small(0)) add_edge_facets(blk, set, walked, f[0], f[1]);
      else if (small(1)) add_edge_facets(blk, set, walked, f[1], f[2]);
      else if (small(2)) add_edge_facets(blk, set, walked, f[2], f[0]);
    } else if (u <= edge_band) {
      if (v <= edge_band) add_vertex_facets(blk, set, walked, f[0]);
      else if (v >= 1.0f - edge_band) add_vertex_facets(blk, set, walked, f[3]);
      else add_edge_facets(blk, set, walked, f[0], f[3]);
    } else if (u >= 1.0f - edge_band) {
      if (v <= edge_band) add_vertex_facets(blk, set, walked, f[1]);
      else if (v >= 1.0f - edge_band) add_vertex_facets(blk, set, walked, f[2]);
      else add_edge_facets(blk, set, walked, f[1], f[2]);
    } else if (v <= edge_band) {
      add_edge_facets(blk, set, walked, f[0], f[1]);
    } else if (v >= 1.0f - edge_band) {
      add_edge_facets(blk, set, walked, f[3], f[2]);
    }
    const float len = std::sqrt(dot3(normal, normal));
    if (len > 0.0f) {
      for (float& c : normal) c /= len;
    }
    // Near an edge a normal counts for less, falling steadily from 1 at the band's border to 0.5
    // on the edge: a least weight of 0.002 gives 0.7. Two facets meeting at an edge thus share the
    // sum evenly there, without a jump at the band. At a quad's corner both factors apply, giving
    // 0.25.
    float factor = 1.0f;
    if (triangle) {
      const float m = std::min({wgt[0], wgt[1], wgt[2]});
      if (m < edge_band) factor = 100.0f * m + 0.5f;
    } else {
      const float wu = std::min(u, 1.0f - u), wv = std::min(v, 1.0f - v);
      if (wu < edge_band) factor *= 100.0f * wu + 0.5f;
      if (wv < edge_band) factor *= 100.0f * wv + 0.5f;
    }
    for (float& c : normal) c *= factor;
    // Equally near feet add up their normals, each turned to the side of the sum so that opposite
    // windings do not cancel. A clearly nearer foot, or any accepted one after a foot inside a
    // facet, starts the sum and the records anew.
    if (std::fabs(d2 - best_d2) < 0.0001 * best_d2 && state != 0) {
      if (dot3(sum, normal) < 0.0f) {
        for (float& c : normal) c = -c;
      }
      for (std::size_t k = 0; k < 3; ++k) sum[k] += normal[k];
    } else {
      sum = normal;
      state = 1;
      records.clear();
    }
    // Lowered only after the tie test, which has to compare with the previous best.
    if (d2 < best_d2) best_d2 = d2;
    if (state == 0) continue;
    const auto record = [&](int32_t a, int32_t b) {
      // The state becomes -2 even when the list is full; only the extra record is dropped.
      state = -2;
      if (records.size() < max_edge_records) records.push_back({normal, facet, a, b});
    };
    if (triangle) {
      const float m = std::min({wgt[0], wgt[1], wgt[2]});
      // Once a tied foot has set the state to -1, a later one exactly on an edge cannot raise it
      // to -2; the state stays -1.
      if (m <= edge_exact && state != -1) {
        const auto tiny = [&wgt](int k) { return wgt[static_cast<std::size_t>(k)] <= edge_exact; };
        if (tiny(0) && tiny(1)) record(f[1], f[1]);
        else if (tiny(0) && tiny(2)) record(f[0], f[0]);
        else if (tiny(1) && tiny(2)) record(f[2], f[2]);
        else if (tiny(0)) record(f[0], f[1]);
        else if (tiny(1)) record(f[1], f[2]);
        else record(f[0], f[2]);
      } else {
        state = m < edge_band ? -1 : 0;
      }
    } else if (u >= edge_band && u <= 1.0f - edge_band && v >= edge_band && v <= 1.0f - edge_band) {
      state = 0;
    } else {
      // A corner when v is at an end of the edge, else the edge itself.
      const auto side = [&](int32_t low_corner, int32_t high_corner) {
        if (v >= 1.0f - edge_exact) record(high_corner, high_corner);
        else if (v <= edge_exact) record(low_corner, low_corner);
        else record(low_corner, high_corner);
      };
      if (u < edge_band) {
        if (u <= edge_exact && state != -1) side(f[0], f[3]);
        else state = -1;
      } else if (u > 1.0f - edge_band) {
        if (u >= 1.0f - edge_exact && state != -1) side(f[1], f[2]);
        else state = -1;
      }
      // If the u side has already recorded an edge or corner, v is not examined, so a facet leaves
      // at most one record.
      if (state != -2) {
        if (v < edge_band) {
          if (v <= edge_exact && state != -1) record(f[0], f[1]);
          else state = -1;
        } else if (v > 1.0f - edge_band) {
          if (v >= 1.0f - edge_exact && state != -1) record(f[3], f[2]);
          else state = -1;
        }
      }
    }
  }
  if (!(static_cast<double>(reach) * reach > best_d2) || !feet.found()) return 1;
  int32_t status = state == 1 ? 0 : state;
  if (state == -2 && !records.empty()) {
    // An edge on no chain is not part of the boundary, so its foot counts as inside. On a chain
    // the status stays -2 and the summed normal is used as it stands.
    if (!is_on_edge_chain(records[0].a, records[0].b, blk.chains())) {
      status = 0;
      for (edge_record& r : records) {
        // Two facets may run along their shared edge in opposite directions, so (8, 5) and (5, 8)
        // are brought to the same order before they are compared.
        if (r.a > r.b) std::swap(r.a, r.b);
      }
      const bool corner = std::any_of(records.begin(), records.end(), [](const edge_record& r) { return r.a == r.b; });
      // For exactly two facets on one edge the sum is rebuilt from their geometry. Turning normals
      // by the sign of their dot product goes wrong when the fold is sharper than a right angle,
      // as matching normals then point against each other.
      if (!corner && records.size() == 2 && records[0].a == records[1].a && records[0].b == records[1].b) {
        const int32_t a = records[0].a, b = records[0].b;
        sum = {0.0f, 0.0f, 0.0f};
        for (std::size_t k = 0; k < 2; ++k) {
          const int32_t other = other_neighbour(blk.facet(records[k].facet), a, b);
          // The edges' cross product only orients: in absolute coordinates,
          // unless the frame is scaled (edges beyond about 1e19 or below
          // 1e-19 would overflow or vanish).
          const auto at = [&](int32_t v) { return frame.scale() == 1.0f ? blk.point(v) : frame.local(blk.point(v)); };
          const patch_point pb = at(b), pt = at(other), pa = at(a);
          const patch_point e1{pt[0] - pb[0], pt[1] - pb[1], pt[2] - pb[2]}, e2{pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]};
          const patch_point c{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
          patch_point rn = records[k].normal;
          const float cn = dot3(c, rn);
          // The third points lie on opposite sides of the edge, so the cross products of a flat
          // pair are opposite. With a = (0,0,0), b = (0,1,0) and third points (1,0,0) and (-1,0,0)
          // they point along -z and +z. The first normal is turned with its product and the second
          // against it, so both end up along -z.
          if (k == 0 ? !(cn > 0.0f) : !(cn <= 0.0f)) {
            for (float& v : rn) v = -v;
          }
          for (std::size_t d = 0; d < 3; ++d) sum[d] += rn[d];
        }
      }
    }
  }
  const float len = std::sqrt(dot3(sum, sum));
  // A sum of zero length has no direction, so n then keeps the value it came with. The frame only
  // shifts and scales evenly, so the direction needs no conversion, unlike the foot.
  if (len > 0.0f) n = {sum[0] / len, sum[1] / len, sum[2] / len};
  const patch_point foot = frame.global(feet.point());
  p = {foot[0], foot[1], foot[2]};
  return status;
}

}  // namespace

int32_t pjptply(const projection_context& ctx, point3& p, point3& n, int32_t surface, float reach,
                int32_t linear_limit) {
  return facet_search(ctx, p, n, surface, reach, linear_limit, true);
}

int32_t pjptply_every_candidate(const projection_context& ctx, point3& p, point3& n, int32_t surface, float reach,
                                int32_t linear_limit) {
  return facet_search(ctx, p, n, surface, reach, linear_limit, false);
}

}  // namespace hf::geometry
