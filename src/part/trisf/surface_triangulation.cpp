// Surface triangulation core: the set-up of an attempt (the loops, the
// plane of the grid's fractional indices and the lists), the Delaunay
// insertion of a node with room made for it, and the run of an attempt from
// the enclosing box through the loop points, the seed, refinement, loop
// recovery and relaxation to the extracted mesh.
#include "part/trisf/surface_triangulation.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "part/trisf/triangulation_core.h"

namespace hf::part::trisf {

double jitter_random::next() {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
}

namespace internal {

// Room for n triangle slots; the arrays grow by doubling up to the limit
// the node budget gives.
bool core::reserve_triangles(int64_t n) {
  if (n <= tri_capacity_) return true;
  const int64_t limit = std::min<int64_t>(2 * max_nodes_ + 16, 0x3fffffff);
  if (n > limit) return false;
  tri_capacity_ = static_cast<int32_t>(std::min<int64_t>(limit, std::max<int64_t>(n, 2 * int64_t{tri_capacity_})));
  const auto cap = static_cast<std::size_t>(tri_capacity_);
  records_.resize(cap * gt::triangle_record_words, 0);
  boxes_.resize(cap * 4, 0), lengths_.resize(cap * 3, 0), area_.resize(cap, 0), ratio_.resize(cap, 0);
  cx_.resize(cap, 0), cy_.resize(cap, 0), r2_.resize(cap, 0);
  measure_.resize(cap, triangle_measure{}), stamp_.resize(cap, {0, 0, 0});
  tri_ = gt::triangle_arrays{records_, boxes_, cx_, cy_, r2_, lengths_, area_, ratio_, vertex_triangle_};
  return true;
}

// A cavity holds at most every live triangle (at most ntri_), its
// neighbour list at most three a cavity triangle and its edge list three
// edges a cavity triangle: lists of 3 ntri_ + 8 never overflow. They grow
// by doubling; their length changes no list they hold.
void core::grow_lists_for_cavities() {
  const int64_t need = 3 * int64_t{ntri_} + 8;
  if (need <= lists_.capacity) return;
  const auto length = static_cast<std::size_t>(std::min<int64_t>(std::max<int64_t>(need, 2 * int64_t{lists_.capacity}), 0x1fffffff));
  cavity_.resize(length, 0), neighbours_.resize(length, 0), edges_.resize(4 * length, 0);
  lists_.cavity = cavity_, lists_.neighbours = neighbours_, lists_.edges = edges_;
  lists_.capacity = static_cast<int32_t>(length);
}

triangulation_code core::insert(int32_t k, int32_t near) {
  // A fan has two triangles more than its cavity, whose slots it reuses.
  if (!reserve_triangles(int64_t{ntri_} + 2)) return code::node_limit;
  if (in_.grow_lists) grow_lists_for_cavities();
  lists_.walk_start = near;
  const gt::insertion_status s = gt::insert_delaunay_point(false, tri_, ntri_, tri_capacity_, pu_, pv_, k, lists_, free_head_);
  switch (s) {
    case gt::insertion_status::inserted: return code::done;
    case gt::insertion_status::no_record: return code::node_limit;
    case gt::insertion_status::work_full: return code::list_full;
    case gt::insertion_status::collinear: break;
  }
  return code::retry;
}

bool core::set_up() {
  const int32_t nloops = loops_.loop_count();
  const int32_t np = loops_.point_count();
  if (nloops < 1 || np < 4 || loops_.s.size() < static_cast<std::size_t>(np) ||
      loops_.t.size() < static_cast<std::size_t>(np)) {
    return false;
  }
  for (int32_t k = 1; k <= nloops; ++k) {
    if (loops_.starts[static_cast<std::size_t>(k)] - loops_.starts[static_cast<std::size_t>(k - 1)] < 4) return false;
  }
  packed_.assign(loops_.s.begin(), loops_.s.begin() + np);
  packed_.insert(packed_.end(), loops_.t.begin(), loops_.t.begin() + np);
  columns_ = gt::loop_columns{packed_, np};
  loop_starts_ = loops_.starts;
  double dmin = 3.0e38;
  for (const std::vector<double>* g : {&in_.grid_s, &in_.grid_t}) {
    for (std::size_t k = 1; k < g->size(); ++k) dmin = std::min(dmin, (*g)[k] - (*g)[k - 1]);
  }
  if (!(dmin > 0) || dmin > 1.0e30) return false;
  near_d2_ = 0.0625 * dmin * dmin;
  double umin = 3e38, umax = -3e38, vmin = 3e38, vmax = -3e38;
  for (int32_t p = loop_starts_[0]; p < loop_starts_[1]; ++p) {
    double u = 0, v = 0;
    to_plane(loops_.s[static_cast<std::size_t>(p - 1)], loops_.t[static_cast<std::size_t>(p - 1)], u, v);
    umin = std::min(umin, u), umax = std::max(umax, u), vmin = std::min(vmin, v), vmax = std::max(vmax, v);
  }
  const double wu = umax - umin, wv = vmax - vmin;
  if (!(wu > 0) || !(wv > 0)) return false;
  jitter_ = (wu + wv) * 2.5e-8;
  box_[0] = umin - 2, box_[1] = umax + 2, box_[2] = vmin - 2, box_[3] = vmax + 2;
  index_loop_segments();
  index_loop_bands();

  max_nodes_ = in_.max_nodes > 0 ? in_.max_nodes : 4 * (int64_t{np} + 2000);
  if (!reserve_triangles(2 * int64_t{np} + 64)) return false;
  const auto lists = static_cast<std::size_t>(in_.list_capacity > 0 ? in_.list_capacity : default_list_capacity);
  cavity_.assign(lists, 0), neighbours_.assign(lists, 0), edges_.assign(4 * lists, 0);
  lists_ = gt::insertion_lists{cavity_, neighbours_, edges_, static_cast<int32_t>(lists), false};
  const std::size_t reserve = 2 * static_cast<std::size_t>(np) + 64;
  for (auto* a : {&pu_, &pv_, &ps_, &pt_}) a->reserve(reserve);
  return true;
}

triangulation_result core::run() {
  triangulation_result fail;
  if (in_.grid_s.size() < 2 || in_.grid_t.size() < 2) return fail;
  fail.code = code::bad_loops;
  if (!in_.loops || !set_up()) return fail;
  // The enclosing quadrilateral, slightly skewed so no four corners share a circle.
  const double wu = box_[1] - box_[0] - 4, wv = box_[3] - box_[2] - 4;
  (void)add_node(box_[0] - 0.01 * wu, box_[2] - 0.01 * wv, 0, 0, corner_class);
  (void)add_node(box_[0], box_[3], 0, 0, corner_class);
  (void)add_node(box_[1] + 0.01 * wu, box_[3] + 0.01 * wv, 0, 0, corner_class);
  (void)add_node(box_[1], box_[2], 0, 0, corner_class);
  const int32_t first[2][3] = {{1, 2, 3}, {1, 3, 4}};
  for (int32_t t = 1; t <= 2; ++t) {
    tri_.word(t, 1) = t;
    for (int w = 0; w < 3; ++w) tri_.word(t, 2 + w) = first[t - 1][w];
    tri_.word(t, 5) = 3 - t;
    (void)gt::set_triangle_circle(tri_, t, pu_, pv_);
  }
  vertex_triangle_ = {1, 1, 1, 2};
  tri_.vertex_triangle = vertex_triangle_;
  ntri_ = 2;
  fail.code = code::retry;
  // Loop points, loop after loop, each without its closing copy. They are
  // numbered in loop order but inserted in a shuffled order: points along
  // a line in order would give every insertion a cavity of all the
  // triangles before it. The mesh does not depend on the order.
  for (int32_t l = 1; l <= loops_.loop_count(); ++l) {
    std::vector<int32_t> chain;
    loop_first_node_.push_back(node_count() + 1);
    for (int32_t p = loop_starts_[static_cast<std::size_t>(l - 1)]; p < loop_starts_[static_cast<std::size_t>(l)] - 1; ++p) {
      const double s = loops_.s[static_cast<std::size_t>(p - 1)], t = loops_.t[static_cast<std::size_t>(p - 1)];
      double u = 0, v = 0;
      to_plane(s, t, u, v);
      const int32_t n = add_node(u + jitter(), v + jitter(), s, t, loop_class);
      evaluate(n);
      chain.push_back(n);
    }
    chains_.push_back(std::move(chain));
  }
  loop_nodes_ = node_count();
  std::vector<int32_t> order;
  for (int32_t n = 5; n <= loop_nodes_; ++n) order.push_back(n);
  jitter_random shuffle{0x9e3779b97f4a7c15ULL ^ static_cast<uint64_t>(loop_nodes_)};
  for (std::size_t k = order.size(); k > 1; --k) {
    std::swap(order[k - 1], order[static_cast<std::size_t>(shuffle.next() * static_cast<double>(k))]);
  }
  // Rounds of doubling size, each along a Hilbert curve over the box, so a
  // walk starts next to the point it looks for.
  {
    const auto hilbert = [&](int32_t n) {
      constexpr uint32_t side = 1u << 16;
      const double fu = (pu_[static_cast<std::size_t>(n - 1)] - box_[0]) / (box_[1] - box_[0]);
      const double fv = (pv_[static_cast<std::size_t>(n - 1)] - box_[2]) / (box_[3] - box_[2]);
      uint32_t x = static_cast<uint32_t>(std::clamp(fu, 0.0, 1.0) * (side - 1));
      uint32_t y = static_cast<uint32_t>(std::clamp(fv, 0.0, 1.0) * (side - 1));
      uint64_t d = 0;
      for (uint32_t q = side / 2; q > 0; q /= 2) {
        const uint32_t rx = (x & q) ? 1 : 0, ry = (y & q) ? 1 : 0;
        d += uint64_t{q} * q * ((3 * rx) ^ ry);
        if (ry == 0) {
          if (rx == 1) x = side - 1 - x, y = side - 1 - y;
          std::swap(x, y);
        }
      }
      return d;
    };
    std::vector<std::pair<uint64_t, int32_t>> keyed;
    for (std::size_t lo = 0, size = 1; lo < order.size(); lo += size, size *= 2) {
      const std::size_t hi = std::min(order.size(), lo + size);
      keyed.clear();
      for (std::size_t k = lo; k < hi; ++k) keyed.push_back({hilbert(order[k]), order[k]});
      std::sort(keyed.begin(), keyed.end());
      for (std::size_t k = lo; k < hi; ++k) order[k] = keyed[k - lo].second;
    }
  }
  int32_t previous = 1;
  for (const int32_t n : order) {
    const code r = insert(n, triangle_at(previous));
    if (r != code::done) return fail.code = r, fail;
    previous = n;
  }
  // The seed: the centroid of the outer loop's points unless a scan line finds better.
  float ss = 0, st = 0;
  {
    double as = 0, at = 0;
    const int32_t a = loop_starts_[0], b = loop_starts_[1] - 1;
    for (int32_t p = a; p < b; ++p) as += loops_.s[static_cast<std::size_t>(p - 1)], at += loops_.t[static_cast<std::size_t>(p - 1)];
    ss = static_cast<float>(as / (b - a)), st = static_cast<float>(at / (b - a));
  }
  gt::find_interior_seed_point(static_cast<float>(in_.grid_s.front()), static_cast<float>(in_.grid_s.back()),
                               static_cast<float>(in_.grid_t.front()), static_cast<float>(in_.grid_t.back()), columns_,
                               loop_starts_, loops_.loop_count(), ss, st);
  {
    double u = 0, v = 0;
    to_plane(ss, st, u, v);
    const int32_t n = add_node(u + jitter(), v + jitter(), ss, st, inside_class);
    evaluate(n);
    const code r = insert(n);
    if (r != code::done) return fail.code = r, fail;
  }
  if (const code r = refine(); r != code::done) return fail.code = r, fail;
  if (const code r = recover_loops(); r != code::done) return fail.code = r, fail;
  relax();
  return extract();
}

}  // namespace internal

triangulation_result triangulate_surface_grid(const triangulation_input& in, jitter_random& random) {
  internal::core c(in, random);
  return c.run();
}

}  // namespace hf::part::trisf
