// Surface triangulation core. Node numbering: 1-4 the corners of the
// enclosing box (never output), 5 to B the loop points loop after loop
// (without their closing copies), B + 1 on the nodes the core makes, each
// with a class: -1 outside the trimmed region, 0 inside, 2 on a loop.
// Triangles are made and removed only by the landed Delaunay insertion.
#include "part/trisf/surface_triangulation.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "geometry/trimmed/delaunay_insertion.h"
#include "geometry/trimmed/parameter_numerics.h"

namespace hf::part::trisf {

namespace gt = hf::geometry::trimmed;

double jitter_random::next() {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
}

triangle_measure measure_triangle(const std::array<float, 3>& p1, const std::array<float, 3>& p2,
                                  const std::array<float, 3>& p3) {
  const auto length = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    const float s = dx * dx + dy * dy + dz * dz;
    return s > 0 ? std::sqrt(s) : 0.0f;
  };
  triangle_measure m;
  const float a = length(p2, p1), b = length(p2, p3), c = length(p3, p1);
  m.sides = {a, b, c};
  const double s = (double{a} + b + c) / 2;
  const double h = s * (s - a) * (s - b) * (s - c);
  m.area = h > 0 ? static_cast<float>(std::sqrt(h)) : 0.0f;
  const double d = (double{a} + b - c) * (double{a} + c - b) * (double{b} + c - a);
  const double r = d > 0 ? double{a} * b * c / d : 0.0;
  m.aspect = m.area > 0 && d > 0 && r < flat_triangle_aspect ? static_cast<float>(r) : flat_triangle_aspect;
  return m;
}

namespace {

constexpr int8_t corner_class = 4;   // nodes 1-4
constexpr int8_t loop_class = 3;     // loop points
constexpr int8_t outside_class = -1;
constexpr int8_t inside_class = 0;
constexpr int8_t boundary_class = 2;

uint64_t edge_key(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

class core {
 public:
  core(const triangulation_input& in, jitter_random& random) : in_(in), loops_(*in.loops), random_(random) {}
  triangulation_result run();

 private:
  using code = triangulation_code;
  const triangulation_input& in_;
  const unit_loops& loops_;
  jitter_random& random_;

  std::vector<float> packed_;  // s then t of every loop point, for the loop tests
  gt::loop_columns columns_;
  std::vector<int32_t> loop_starts_;
  int32_t loop_nodes_ = 0;  // B
  double jitter_ = 0, near_d2_ = 0;
  double box_[4] = {0, 0, 0, 0};  // u low, u high, v low, v high (plane)
  int64_t max_nodes_ = 0;

  std::vector<double> pu_, pv_, ps_, pt_;
  std::vector<float> x_, y_, z_;
  std::vector<int8_t> class_;
  std::vector<int32_t> records_;
  std::vector<float> boxes_, lengths_, area_, ratio_;
  std::vector<double> cx_, cy_, r2_;
  std::vector<int32_t> vertex_triangle_;  // a live triangle at each node, for the walk's start
  gt::triangle_arrays tri_;
  std::vector<int32_t> cavity_, neighbours_, edges_;
  gt::insertion_lists lists_;
  int32_t ntri_ = 0, free_head_ = 0, tri_capacity_ = 0;
  // Measures by slot, valid while the slot holds the stamped vertices.
  std::vector<triangle_measure> measure_;
  std::vector<std::array<int32_t, 3>> stamp_;
  std::vector<std::vector<int32_t>> chains_;
  // Loop segments by cell of a grid over the loops' box, each listed in
  // every cell its box widened by the near-loop distance touches.
  double seg_lo_[2] = {0, 0}, seg_cell_ = 1;
  int32_t seg_cells_ = 0;
  std::vector<int32_t> seg_start_;
  // Per cell, its segments as loops of two points in the loop test's
  // columns (the s values, then the t values); the starts 1, 3, 5, ...
  std::vector<float> cell_points_;
  std::vector<int32_t> pair_starts_;
  void index_loop_segments();
  // The loop segments by band of t: segment e of band b (band_start_[b] <=
  // e < band_start_[b + 1]) starts at loop point band_segment_[e] of loop
  // band_loop_[e]; every band its t range touches lists it.
  double band_lo_ = 0, band_hi_ = -1, band_height_ = 1;
  int32_t bands_ = 0;
  std::vector<int32_t> band_start_, band_segment_, band_loop_;
  mutable std::vector<char> parity_;
  bool is_near_loops(double s, double t) const;
  std::vector<int32_t> loop_first_node_;

  int32_t node_count() const { return static_cast<int32_t>(pu_.size()); }
  std::array<float, 3> model(int32_t k) const {
    return {x_[static_cast<std::size_t>(k - 1)], y_[static_cast<std::size_t>(k - 1)], z_[static_cast<std::size_t>(k - 1)]};
  }
  int8_t node_class(int32_t k) const { return class_[static_cast<std::size_t>(k - 1)]; }
  bool excluded(int32_t k) const { return node_class(k) == corner_class || node_class(k) == outside_class; }
  double jitter() { return (random_.next() - 0.5) * jitter_; }
  void to_plane(double s, double t, double& u, double& v) const {
    u = 0, v = 0;
    gt::map_parameter_piecewise_linear(s, t, in_.grid_s, in_.grid_t, u, v);
  }
  void to_unit(double u, double v, double& s, double& t) const {
    s = 0, t = 0;
    gt::interpolate_table_at_index(u, v, in_.grid_s, in_.grid_t, s, t);
  }
  bool strictly_in_box(double u, double v) const {
    return u > box_[0] && u < box_[1] && v > box_[2] && v < box_[3];
  }
  // Points reach here only when they keep a quarter grid spacing from every
  // loop (refinement points) or are triangle centroids, so the parity of
  // the crossings of a ray in +s gives the winding test's answer cheaply.
  // Only the segments of the point's band in t can cross the ray.
  bool inside_loop(int32_t loop, double s, double t) const {
    bool inside = false;
    const int32_t b = band_of(t);
    if (b < 0) return false;
    for (int32_t e = band_start_[static_cast<std::size_t>(b)]; e < band_start_[static_cast<std::size_t>(b) + 1]; ++e) {
      if (band_loop_[static_cast<std::size_t>(e)] == loop && crosses_ray(band_segment_[static_cast<std::size_t>(e)], s, t)) {
        inside = !inside;
      }
    }
    return inside;
  }
  bool inside_region(double s, double t) const {
    const int32_t b = band_of(t);
    if (b < 0) return false;
    parity_.assign(static_cast<std::size_t>(loops_.loop_count()) + 1, 0);
    for (int32_t e = band_start_[static_cast<std::size_t>(b)]; e < band_start_[static_cast<std::size_t>(b) + 1]; ++e) {
      if (crosses_ray(band_segment_[static_cast<std::size_t>(e)], s, t)) {
        parity_[static_cast<std::size_t>(band_loop_[static_cast<std::size_t>(e)])] ^= 1;
      }
    }
    if (parity_[1] == 0) return false;
    for (std::size_t k = 2; k < parity_.size(); ++k) {
      if (parity_[k] != 0) return false;
    }
    return true;
  }
  // Whether the segment from loop point k to k + 1 crosses the ray in +s from (s, t).
  bool crosses_ray(int32_t k, double s, double t) const {
    const double as = loops_.s[static_cast<std::size_t>(k - 1)], at = loops_.t[static_cast<std::size_t>(k - 1)];
    const double bs = loops_.s[static_cast<std::size_t>(k)], bt = loops_.t[static_cast<std::size_t>(k)];
    if ((at > t) == (bt > t)) return false;
    return s < as + (t - at) * (bs - as) / (bt - at);
  }
  // The band of t, -1 outside the loops' range in t.
  int32_t band_of(double t) const {
    if (!(t >= band_lo_ && t <= band_hi_)) return -1;
    return std::clamp(static_cast<int32_t>((t - band_lo_) / band_height_), 0, bands_ - 1);
  }
  void index_loop_bands();

  int32_t add_node(double u, double v, double s, double t, int8_t cls) {
    pu_.push_back(u), pv_.push_back(v), ps_.push_back(s), pt_.push_back(t);
    x_.push_back(0), y_.push_back(0), z_.push_back(0);
    class_.push_back(cls);
    vertex_triangle_.push_back(0);
    tri_.vertex_triangle = vertex_triangle_;
    return node_count();
  }
  void evaluate(int32_t k) {
    const std::array<float, 3> p =
        in_.surface ? in_.surface(ps_[static_cast<std::size_t>(k - 1)], pt_[static_cast<std::size_t>(k - 1)])
                    : std::array<float, 3>{0, 0, 0};
    x_[static_cast<std::size_t>(k - 1)] = p[0], y_[static_cast<std::size_t>(k - 1)] = p[1],
                                    z_[static_cast<std::size_t>(k - 1)] = p[2];
  }
  // Inserts node k; the walk to its cavity starts at triangle `near` when
  // that is live.
  [[nodiscard]] code insert(int32_t k, int32_t near = 0);
  int32_t triangle_at(int32_t node) const { return vertex_triangle_[static_cast<std::size_t>(node - 1)]; }
  const triangle_measure& measure(int32_t t);
  bool is_candidate(int32_t t) const;
  float stage_value(int stage, int32_t t);
  [[nodiscard]] code refine();
  [[nodiscard]] code refine_triangle(int32_t t, bool& inserted, int64_t& made);
  [[nodiscard]] code recover_loops();
  void relax();
  triangulation_result extract();
  [[nodiscard]] bool set_up();
  [[nodiscard]] bool reserve_triangles(int64_t n);
  void grow_lists_for_cavities();
};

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

const triangle_measure& core::measure(int32_t t) {
  const auto k = static_cast<std::size_t>(t - 1);
  const std::array<int32_t, 3> v{tri_.word(t, 2), tri_.word(t, 3), tri_.word(t, 4)};
  if (stamp_[k] != v) {
    stamp_[k] = v;
    measure_[k] = excluded(v[0]) || excluded(v[1]) || excluded(v[2]) ? triangle_measure{}
                                                                      : measure_triangle(model(v[0]), model(v[1]), model(v[2]));
  }
  return measure_[k];
}

// Live triangles with no outside vertex, or one outside vertex and at most
// one boundary vertex, or two outside vertices and one inside.
bool core::is_candidate(int32_t t) const {
  int o = 0, b = 0, i = 0;
  for (int w = 2; w <= 4; ++w) {
    const int8_t c = node_class(tri_.word(t, w));
    if (c == corner_class || c == outside_class) ++o;
    else if (c == inside_class) ++i;
    else ++b;
  }
  return o == 0 || (o == 1 && b <= 1) || (o == 2 && i == 1);
}

float core::stage_value(int stage, int32_t t) {
  const triangle_measure& m = measure(t);
  if (stage == 0) return m.area;
  if (stage == 2) return m.aspect;
  // The longest side whose ends differ in kind, or are both inside.
  const auto kind = [&](int32_t n) {
    const int8_t c = node_class(n);
    return c == corner_class || c == outside_class ? 0 : c == inside_class ? 1 : 2;
  };
  float best = -2;
  const int32_t v[3] = {tri_.word(t, 2), tri_.word(t, 3), tri_.word(t, 4)};
  for (int e = 0; e < 3; ++e) {
    const int ka = kind(v[e]), kb = kind(v[(e + 1) % 3]);
    if (ka != kb || (ka == 1 && kb == 1)) best = std::max(best, m.sides[static_cast<std::size_t>(e)]);
  }
  return best;
}

void core::index_loop_bands() {
  const int32_t np = loops_.point_count();
  band_lo_ = 3e38, band_hi_ = -3e38;
  for (int32_t p = 0; p < np; ++p) {
    band_lo_ = std::min<double>(band_lo_, loops_.t[static_cast<std::size_t>(p)]);
    band_hi_ = std::max<double>(band_hi_, loops_.t[static_cast<std::size_t>(p)]);
  }
  bands_ = std::clamp(np / 2, 1, 1 << 16);
  band_height_ = std::max(band_hi_ - band_lo_, 1e-30) / bands_;
  const auto band = [&](double t) {
    return std::clamp(static_cast<int32_t>((t - band_lo_) / band_height_), 0, bands_ - 1);
  };
  band_start_.assign(static_cast<std::size_t>(bands_) + 1, 0);
  const auto each_segment = [&](const auto& take) {
    for (int32_t l = 1; l <= loops_.loop_count(); ++l) {
      for (int32_t k = loop_starts_[static_cast<std::size_t>(l - 1)]; k + 1 < loop_starts_[static_cast<std::size_t>(l)]; ++k) {
        const double at = loops_.t[static_cast<std::size_t>(k - 1)], bt = loops_.t[static_cast<std::size_t>(k)];
        for (int32_t b = band(std::min(at, bt)); b <= band(std::max(at, bt)); ++b) take(b, k, l);
      }
    }
  };
  each_segment([&](int32_t b, int32_t, int32_t) { ++band_start_[static_cast<std::size_t>(b) + 1]; });
  for (std::size_t b = 1; b < band_start_.size(); ++b) band_start_[b] += band_start_[b - 1];
  band_segment_.assign(static_cast<std::size_t>(band_start_.back()), 0);
  band_loop_.assign(band_segment_.size(), 0);
  std::vector<int32_t> fill(band_start_.begin(), band_start_.end() - 1);
  each_segment([&](int32_t b, int32_t k, int32_t l) {
    const auto e = static_cast<std::size_t>(fill[static_cast<std::size_t>(b)]++);
    band_segment_[e] = k, band_loop_[e] = l;
  });
}

void core::index_loop_segments() {
  const int32_t np = loops_.point_count();
  double lo[2] = {3e38, 3e38}, hi[2] = {-3e38, -3e38};
  for (int32_t p = 0; p < np; ++p) {
    lo[0] = std::min<double>(lo[0], loops_.s[static_cast<std::size_t>(p)]);
    hi[0] = std::max<double>(hi[0], loops_.s[static_cast<std::size_t>(p)]);
    lo[1] = std::min<double>(lo[1], loops_.t[static_cast<std::size_t>(p)]);
    hi[1] = std::max<double>(hi[1], loops_.t[static_cast<std::size_t>(p)]);
  }
  const double r = std::sqrt(near_d2_);
  seg_lo_[0] = lo[0] - r, seg_lo_[1] = lo[1] - r;
  // About sqrt(np) cells a side, none narrower than the near distance (a
  // segment is then listed in a few cells only).
  const double extent = std::max({hi[0] - lo[0] + 2 * r, hi[1] - lo[1] + 2 * r, 1e-30});
  seg_cells_ = std::clamp(static_cast<int32_t>(std::sqrt(static_cast<double>(np))), 1, 1024);
  if (r > 0) seg_cells_ = std::clamp(static_cast<int32_t>(extent / r), 1, seg_cells_);
  seg_cell_ = extent / seg_cells_;
  const auto cell = [&](double v, int axis) {
    return std::clamp(static_cast<int32_t>((v - seg_lo_[axis]) / seg_cell_), 0, seg_cells_ - 1);
  };
  std::vector<std::array<int32_t, 5>> entries;  // segment first point, cell box
  for (int32_t l = 1; l <= loops_.loop_count(); ++l) {
    for (int32_t p = loop_starts_[static_cast<std::size_t>(l - 1)]; p + 1 < loop_starts_[static_cast<std::size_t>(l)]; ++p) {
      const double a[2] = {loops_.s[static_cast<std::size_t>(p - 1)], loops_.t[static_cast<std::size_t>(p - 1)]};
      const double b[2] = {loops_.s[static_cast<std::size_t>(p)], loops_.t[static_cast<std::size_t>(p)]};
      entries.push_back({p, cell(std::min(a[0], b[0]) - r, 0), cell(std::max(a[0], b[0]) + r, 0),
                         cell(std::min(a[1], b[1]) - r, 1), cell(std::max(a[1], b[1]) + r, 1)});
    }
  }
  seg_start_.assign(static_cast<std::size_t>(seg_cells_) * seg_cells_ + 1, 0);
  for (const auto& e : entries) {
    for (int32_t j = e[3]; j <= e[4]; ++j) {
      for (int32_t i = e[1]; i <= e[2]; ++i) ++seg_start_[static_cast<std::size_t>(j * seg_cells_ + i) + 1];
    }
  }
  for (std::size_t k = 1; k < seg_start_.size(); ++k) seg_start_[k] += seg_start_[k - 1];
  cell_points_.assign(4 * static_cast<std::size_t>(seg_start_.back()), 0.0f);
  std::vector<int32_t> fill(seg_start_.size() - 1, 0);
  int32_t most = 0;
  for (const auto& e : entries) {
    const auto p = static_cast<std::size_t>(e[0]);
    for (int32_t j = e[3]; j <= e[4]; ++j) {
      for (int32_t i = e[1]; i <= e[2]; ++i) {
        const auto c = static_cast<std::size_t>(j * seg_cells_ + i);
        const int32_t n = seg_start_[c + 1] - seg_start_[c];
        const std::size_t at = 4 * static_cast<std::size_t>(seg_start_[c]), q = 2 * static_cast<std::size_t>(fill[c]++);
        cell_points_[at + q] = loops_.s[p - 1], cell_points_[at + q + 1] = loops_.s[p];
        cell_points_[at + q + 2 * static_cast<std::size_t>(n)] = loops_.t[p - 1];
        cell_points_[at + q + 1 + 2 * static_cast<std::size_t>(n)] = loops_.t[p];
        most = std::max(most, n);
      }
    }
  }
  pair_starts_.resize(static_cast<std::size_t>(most) + 1);
  for (int32_t k = 0; k <= most; ++k) pair_starts_[static_cast<std::size_t>(k)] = 2 * k + 1;
}

// The near-loop test of the loop segments in the point's cell, each given
// to the loop test as a loop of its two points.
bool core::is_near_loops(double s, double t) const {
  const double fi = (s - seg_lo_[0]) / seg_cell_, fj = (t - seg_lo_[1]) / seg_cell_;
  if (!(fi >= 0 && fj >= 0 && fi < seg_cells_ && fj < seg_cells_)) return false;
  const auto c = static_cast<std::size_t>(static_cast<int32_t>(fj) * seg_cells_ + static_cast<int32_t>(fi));
  const int32_t n = seg_start_[c + 1] - seg_start_[c];
  if (n == 0) return false;
  const gt::loop_columns segments{
      std::span<const float>(cell_points_).subspan(4 * static_cast<std::size_t>(seg_start_[c]), 4 * static_cast<std::size_t>(n)),
      2 * n};
  return gt::point_near_trim_loops(segments, pair_starts_, n, static_cast<float>(near_d2_), static_cast<float>(s),
                                   static_cast<float>(t)) == 0;
}

triangulation_code core::refine_triangle(int32_t t, bool& inserted, int64_t& made) {
  const triangle_measure m = measure(t);
  const int32_t v[3] = {tri_.word(t, 2), tri_.word(t, 3), tri_.word(t, 4)};
  int shortest = 0;
  for (int e = 1; e < 3; ++e) {
    if (m.sides[static_cast<std::size_t>(e)] < m.sides[static_cast<std::size_t>(shortest)]) shortest = e;
  }
  const auto at = [](const std::vector<double>& a, int32_t n) { return a[static_cast<std::size_t>(n - 1)]; };
  const int32_t a = v[shortest], b = v[(shortest + 1) % 3];
  double pu = 0.5 * (at(pu_, a) + at(pu_, b)), pv = 0.5 * (at(pv_, a) + at(pv_, b));
  const double gu = (at(pu_, v[0]) + at(pu_, v[1]) + at(pu_, v[2])) / 3 + jitter();
  const double gv = (at(pv_, v[0]) + at(pv_, v[1]) + at(pv_, v[2])) / 3 + jitter();
  bool midpoint = true;
  if (!strictly_in_box(pu, pv)) {
    if (!strictly_in_box(gu, gv)) return code::done;
    pu = gu, pv = gv, midpoint = false;
  }
  double qu = pu, qv = pv;
  const auto k = static_cast<std::size_t>(t - 1);
  gt::interpolate_on_segment(pu, pv, cx_[k], cy_[k], box_[0], box_[1], box_[2], box_[3], qu, qv);
  std::array<std::array<double, 2>, 3> candidates{{{qu, qv}, {0.5 * (pu + qu), 0.5 * (pv + qv)}, {gu, gv}}};
  const int count = midpoint ? 3 : 2;
  for (int c = 0; c < count; ++c) {
    const double u = candidates[static_cast<std::size_t>(c)][0], w = candidates[static_cast<std::size_t>(c)][1];
    if (!strictly_in_box(u, w)) continue;
    double s = 0, tt = 0;
    to_unit(u, w, s, tt);
    if (is_near_loops(s, tt)) continue;
    if (node_count() >= max_nodes_) return code::node_limit;
    ++made;
    const bool in_outer = inside_loop(1, s, tt);
    const bool in_region = in_outer && inside_region(s, tt);
    const int32_t n = add_node(u, w, s, tt, in_region ? inside_class : outside_class);
    if (in_outer && !in_region) return code::done;  // in a hole: counted, never inserted
    if (in_region) evaluate(n);
    const code r = insert(n, t);
    if (r != code::done) return r;
    inserted = true;
    return code::done;
  }
  return code::done;
}

triangulation_code core::refine() {
  const float limits[3] = {in_.settings.max_area, in_.settings.max_side, in_.settings.max_aspect};
  const int64_t budgets[3] = {1000, 1500, 2000};
  int64_t made = 0;  // nodes made since the refinement started
  for (int stage = 0; stage < 3; ++stage) {
    float top = -3.0e38f;
    for (int32_t t = 1; t <= ntri_; ++t) {
      if (tri_.is_live(t) && is_candidate(t)) top = std::max(top, stage_value(stage, t));
    }
    const float limit = limits[stage];
    if (!(top > limit)) continue;
    const double step = 0.1 * (double{top} - limit);
    double threshold = top - step;
    bool budget_spent = false;
    int passes = 0;
    for (int level = 0; level < 10 && !budget_spent && passes < 100; ++level) {
      bool any = true;
      while (any && passes < 100 && !budget_spent) {
        any = false;
        ++passes;
        const int32_t end = ntri_;
        for (int32_t t = 1; t <= end; ++t) {
          if (!tri_.is_live(t) || !is_candidate(t)) continue;
          if (!(stage_value(stage, t) > threshold)) continue;
          if (stage > 0 && measure(t).area < in_.settings.min_area) continue;
          bool inserted = false;
          const code r = refine_triangle(t, inserted, made);
          if (r != code::done) return r;
          any = any || inserted;
        }
        budget_spent = made >= budgets[stage];
      }
      threshold -= step;
    }
  }
  return code::done;
}

triangulation_code core::recover_loops() {
  for (;;) {
    std::unordered_set<uint64_t> edges;
    edges.reserve(static_cast<std::size_t>(3 * ntri_));
    for (int32_t t = 1; t <= ntri_; ++t) {
      if (!tri_.is_live(t)) continue;
      const int32_t a = tri_.word(t, 2), b = tri_.word(t, 3), c = tri_.word(t, 4);
      edges.insert(edge_key(a, b)), edges.insert(edge_key(b, c)), edges.insert(edge_key(a, c));
    }
    bool any = false;
    for (std::vector<int32_t>& chain : chains_) {
      std::vector<int32_t> next;
      next.reserve(chain.size() * 2);
      for (std::size_t i = 0; i < chain.size(); ++i) {
        const int32_t a = chain[i], b = chain[(i + 1) % chain.size()];
        next.push_back(a);
        if (edges.count(edge_key(a, b)) != 0) continue;
        const auto ia = static_cast<std::size_t>(a - 1), ib = static_cast<std::size_t>(b - 1);
        if (std::hypot(pu_[ia] - pu_[ib], pv_[ia] - pv_[ib]) <= jitter_) return code::piece_too_short;
        if (node_count() >= max_nodes_) return code::node_limit;
        // The point of the piece at equal plane distance from its ends.
        double lo = 0, hi = 1, tau = 0.5, s = 0, t = 0, u = 0, v = 0;
        for (int it = 0; it < 200; ++it) {
          s = ps_[ia] + tau * (ps_[ib] - ps_[ia]);
          t = pt_[ia] + tau * (pt_[ib] - pt_[ia]);
          to_plane(s, t, u, v);
          const double da = std::hypot(u - pu_[ia], v - pv_[ia]), db = std::hypot(u - pu_[ib], v - pv_[ib]);
          if (std::fabs(da - db) <= 0.001 * (da + db)) break;
          (da <= db ? lo : hi) = tau;
          tau = 0.5 * (lo + hi);
        }
        const int32_t n = add_node(u + jitter(), v + jitter(), s, t, boundary_class);
        evaluate(n);
        const code r = insert(n, triangle_at(a));
        if (r != code::done) return r;
        next.push_back(n);
        any = true;
      }
      chain.swap(next);
    }
    if (!any) return code::done;
  }
}

void core::relax() {
  const int32_t steps = in_.settings.relaxation_steps;
  if (steps <= 0) return;
  const int32_t n = node_count();
  std::vector<int32_t> start(static_cast<std::size_t>(n) + 2, 0), list;
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!tri_.is_live(t)) continue;
    for (int w = 2; w <= 4; ++w) ++start[static_cast<std::size_t>(tri_.word(t, w)) + 1];
  }
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  list.assign(static_cast<std::size_t>(start.back()), 0);
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!tri_.is_live(t)) continue;
    for (int w = 2; w <= 4; ++w) list[static_cast<std::size_t>(fill[static_cast<std::size_t>(tri_.word(t, w))]++)] = t;
  }
  const double omega = in_.settings.relaxation_step;
  for (int32_t sweep = 0; sweep < steps; ++sweep) {
    for (int32_t k = loop_nodes_ + 1; k <= n; ++k) {
      if (node_class(k) != inside_class) continue;
      double sa = 0, sx = 0, sy = 0, sz = 0;
      for (int32_t e = start[static_cast<std::size_t>(k)]; e < start[static_cast<std::size_t>(k) + 1]; ++e) {
        const int32_t t = list[static_cast<std::size_t>(e)];
        const int32_t a = tri_.word(t, 2), b = tri_.word(t, 3), c = tri_.word(t, 4);
        if (excluded(a) || excluded(b) || excluded(c)) continue;
        const std::array<float, 3> p1 = model(a), p2 = model(b), p3 = model(c);
        const double area = measure_triangle(p1, p2, p3).area;
        sa += area;
        sx += area * (double{p1[0]} + p2[0] + p3[0]);
        sy += area * (double{p1[1]} + p2[1] + p3[1]);
        sz += area * (double{p1[2]} + p2[2] + p3[2]);
      }
      if (!(sa > 0)) continue;  // every triangle flat: the node stays
      const auto i = static_cast<std::size_t>(k - 1);
      const double goal[3] = {omega * sx / (3 * sa) + (1 - omega) * x_[i], omega * sy / (3 * sa) + (1 - omega) * y_[i],
                              omega * sz / (3 * sa) + (1 - omega) * z_[i]};
      // Onto the surface: Gauss-Newton steps in (s, t) from the node's own
      // parameters, accepted only while the distance falls.
      double s = ps_[i], t = pt_[i];
      const auto distance2 = [&](const std::array<float, 3>& p) {
        const double dx = p[0] - goal[0], dy = p[1] - goal[1], dz = p[2] - goal[2];
        return dx * dx + dy * dy + dz * dz;
      };
      std::array<float, 3> p = in_.surface(s, t);
      double d2 = distance2(p);
      constexpr double h = 1.0e-4;
      for (int it = 0; it < 8 && d2 > 0; ++it) {
        const std::array<float, 3> ps = in_.surface(s + h, t), pt = in_.surface(s, t + h);
        double js[3], jt[3], r[3];
        for (int c = 0; c < 3; ++c) {
          js[c] = (ps[static_cast<std::size_t>(c)] - p[static_cast<std::size_t>(c)]) / h;
          jt[c] = (pt[static_cast<std::size_t>(c)] - p[static_cast<std::size_t>(c)]) / h;
          r[c] = goal[c] - p[static_cast<std::size_t>(c)];
        }
        const double a11 = js[0] * js[0] + js[1] * js[1] + js[2] * js[2];
        const double a12 = js[0] * jt[0] + js[1] * jt[1] + js[2] * jt[2];
        const double a22 = jt[0] * jt[0] + jt[1] * jt[1] + jt[2] * jt[2];
        const double b1 = js[0] * r[0] + js[1] * r[1] + js[2] * r[2];
        const double b2 = jt[0] * r[0] + jt[1] * r[1] + jt[2] * r[2];
        const double det = a11 * a22 - a12 * a12;
        if (!(std::fabs(det) > 1e-30 * (a11 * a22 + 1e-300))) break;
        const double ns = s + (b1 * a22 - b2 * a12) / det, nt = t + (a11 * b2 - a12 * b1) / det;
        const std::array<float, 3> q = in_.surface(ns, nt);
        const double e2 = distance2(q);
        if (!(e2 < d2)) break;
        s = ns, t = nt, p = q, d2 = e2;
      }
      ps_[i] = s, pt_[i] = t;
      x_[i] = p[0], y_[i] = p[1], z_[i] = p[2];
    }
  }
}

triangulation_result core::extract() {
  triangulation_result out;
  // Removal of the triangles at the corners and at outside nodes.
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!tri_.is_live(t)) continue;
    const int32_t v[3] = {tri_.word(t, 2), tri_.word(t, 3), tri_.word(t, 4)};
    if (excluded(v[0]) || excluded(v[1]) || excluded(v[2])) tri_.word(t, 1) = 0;
  }
  std::unordered_set<uint64_t> loop_edges;
  for (const std::vector<int32_t>& chain : chains_) {
    for (std::size_t i = 0; i < chain.size(); ++i) loop_edges.insert(edge_key(chain[i], chain[(i + 1) % chain.size()]));
  }
  const int32_t outer_last = loop_starts_[1] - loop_starts_[0] - 1 + 4;  // the outer loop's nodes are 5 .. outer_last
  const auto seeds_fill = [&](int32_t n) {
    const int8_t c = node_class(n);
    return (n >= 5 && n <= outer_last) || (n > loop_nodes_ && (c == inside_class || c == boundary_class));
  };
  std::vector<char> marked(static_cast<std::size_t>(ntri_) + 1, 0);
  std::vector<int32_t> stack;
  for (int32_t seed = 1; seed <= ntri_; ++seed) {
    if (!tri_.is_live(seed) || marked[static_cast<std::size_t>(seed)]) continue;
    const int32_t v[3] = {tri_.word(seed, 2), tri_.word(seed, 3), tri_.word(seed, 4)};
    if (!seeds_fill(v[0]) && !seeds_fill(v[1]) && !seeds_fill(v[2])) continue;
    // A seed must lie in the trimmed region, also where the outer loop is concave.
    double s = 0, t = 0;
    to_unit((pu_[static_cast<std::size_t>(v[0] - 1)] + pu_[static_cast<std::size_t>(v[1] - 1)] +
             pu_[static_cast<std::size_t>(v[2] - 1)]) / 3,
            (pv_[static_cast<std::size_t>(v[0] - 1)] + pv_[static_cast<std::size_t>(v[1] - 1)] +
             pv_[static_cast<std::size_t>(v[2] - 1)]) / 3,
            s, t);
    if (!inside_region(s, t)) continue;
    marked[static_cast<std::size_t>(seed)] = 1;
    stack.push_back(seed);
    while (!stack.empty()) {
      const int32_t tr = stack.back();
      stack.pop_back();
      for (int w = 5; w <= 7; ++w) {
        const int32_t nb = tri_.word(tr, w);
        if (nb <= 0 || !tri_.is_live(nb) || marked[static_cast<std::size_t>(nb)]) continue;
        int32_t shared[2] = {0, 0}, ns = 0;
        for (int p = 2; p <= 4; ++p) {
          for (int q = 2; q <= 4; ++q) {
            if (tri_.word(tr, p) == tri_.word(nb, q) && ns < 2) shared[ns++] = tri_.word(tr, p);
          }
        }
        if (ns != 2 || loop_edges.count(edge_key(shared[0], shared[1])) != 0) continue;
        marked[static_cast<std::size_t>(nb)] = 1;
        stack.push_back(nb);
      }
    }
  }
  const int32_t n = node_count();
  std::vector<int32_t> renumber(static_cast<std::size_t>(n) + 1, 0);
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!marked[static_cast<std::size_t>(t)] || !tri_.is_live(t)) continue;
    for (int w = 2; w <= 4; ++w) renumber[static_cast<std::size_t>(tri_.word(t, w))] = 1;
  }
  for (const std::vector<int32_t>& chain : chains_) {
    for (const int32_t k : chain) renumber[static_cast<std::size_t>(k)] = 1;
  }
  int32_t kept = 0;
  for (int32_t k = 1; k <= n; ++k) {
    if (renumber[static_cast<std::size_t>(k)] == 0) continue;
    renumber[static_cast<std::size_t>(k)] = ++kept;
    out.x.push_back(x_[static_cast<std::size_t>(k - 1)]);
    out.y.push_back(y_[static_cast<std::size_t>(k - 1)]);
    out.z.push_back(z_[static_cast<std::size_t>(k - 1)]);
  }
  for (int32_t t = 1; t <= ntri_; ++t) {
    if (!marked[static_cast<std::size_t>(t)] || !tri_.is_live(t)) continue;
    out.triangles.push_back({renumber[static_cast<std::size_t>(tri_.word(t, 2))],
                             renumber[static_cast<std::size_t>(tri_.word(t, 3))],
                             renumber[static_cast<std::size_t>(tri_.word(t, 4))]});
  }
  // Boundary lists and the pieces of each loop as positions in them.
  for (std::size_t l = 0; l < chains_.size(); ++l) {
    std::vector<int32_t> list;
    std::vector<int32_t> position_of_point;  // loop point offset -> list position
    const int32_t first_node = loop_first_node_[l];
    const int32_t points = loop_starts_[l + 1] - loop_starts_[l] - 1;
    position_of_point.assign(static_cast<std::size_t>(points) + 1, 0);
    for (const int32_t k : chains_[l]) {
      if (k >= first_node && k < first_node + points) {
        position_of_point[static_cast<std::size_t>(k - first_node)] = static_cast<int32_t>(list.size());
      }
      list.push_back(renumber[static_cast<std::size_t>(k)]);
    }
    position_of_point[static_cast<std::size_t>(points)] = static_cast<int32_t>(list.size());
    list.push_back(list.front());
    out.boundary.push_back(std::move(list));
  }
  std::size_t cursor = 0;
  for (int32_t l = 1; l <= loops_.loop_count(); ++l) {
    const int32_t first_point = loop_starts_[static_cast<std::size_t>(l - 1)];
    const int32_t last_point = loop_starts_[static_cast<std::size_t>(l)] - 1;  // the closing copy
    const std::vector<int32_t>& list = out.boundary[static_cast<std::size_t>(l - 1)];
    int32_t previous = -1;
    for (; cursor < loops_.piece_bounds.size(); ++cursor) {
      const int32_t bound = loops_.piece_bounds[cursor];
      if (bound < first_point) continue;
      if (bound > last_point) break;
      int32_t position = static_cast<int32_t>(list.size()) - 1;
      if (bound < last_point) {
        const int32_t want = renumber[static_cast<std::size_t>(loop_first_node_[static_cast<std::size_t>(l - 1)] +
                                                               bound - first_point)];
        position = static_cast<int32_t>(std::find(list.begin(), list.end() - 1, want) - list.begin());
      }
      if (previous >= 0 && position > previous) out.segments.push_back({l, previous, position});
      previous = position;
      if (bound == last_point) {
        ++cursor;
        break;
      }
    }
  }
  out.code = code::done;
  return out;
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

}  // namespace

triangulation_result triangulate_surface_grid(const triangulation_input& in, jitter_random& random) {
  core c(in, random);
  return c.run();
}

}  // namespace hf::part::trisf
