// The surface triangulation's working state, shared by the files of the
// core: surface_triangulation.cpp (set-up, insertion and the run of an
// attempt), trimming_loop_index.cpp (the loop indexes for the in-loop and
// near-loop tests), triangle_refinement.cpp (refinement and the recovery of
// the loops as edges) and trimmed_mesh_extraction.cpp (relaxation and the
// cut to the trimmed region). Internal to part/trisf.
//
// Node numbering: 1-4 the corners of the enclosing box (never output), 5 to
// B the loop points loop after loop (without their closing copies), B + 1 on
// the nodes the core makes, each with a class: -1 outside the trimmed
// region, 0 inside, 2 on a loop. Triangles are made and removed only by the
// landed Delaunay insertion.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "geometry/trimmed/delaunay_insertion.h"
#include "geometry/trimmed/parameter_numerics.h"
#include "part/trisf/surface_triangulation.h"

namespace hf::part::trisf::internal {

namespace gt = hf::geometry::trimmed;

inline constexpr int8_t corner_class = 4;   // nodes 1-4
inline constexpr int8_t loop_class = 3;     // loop points
inline constexpr int8_t outside_class = -1;
inline constexpr int8_t inside_class = 0;
inline constexpr int8_t boundary_class = 2;

inline uint64_t edge_key(int32_t a, int32_t b) {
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

}  // namespace hf::part::trisf::internal
