// The recording passes of the part's display pictures: faces, then edges,
// direction by direction with k outermost and i innermost, so that the
// records of one face or edge are contiguous; then the node marks.
#include "graphics/wireframe/display_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/wireframe/visible_segment_runs.h"

namespace hf::graphics {

namespace {

using index3 = std::array<int32_t, 3>;

void begin_recording(stored_part_picture& store, int64_t n, bool faces) {
  const auto pairs = static_cast<std::size_t>(std::max<int64_t>(n, 0)) * 2;
  if (faces && store.face_ranges.size() != 3 * pairs) store.face_ranges.assign(3 * pairs, 0);
  if (store.edge_ranges.size() != 3 * pairs) store.edge_ranges.assign(3 * pairs, 0);
  if (store.node_ranges.size() != pairs) store.node_ranges.assign(pairs, 0);
  store.segments.records.clear();
  store.segments.draw_count = store.segments.rescale_count = 0;
  store.status = 0;
}

// Word of the pair of node entry `node` in direction d (1 to 3).
std::size_t range_word(int64_t n, int d, int64_t node) { return static_cast<std::size_t>(2 * ((d - 1) * n + node)); }

// The projected full-index nodes of the physical picture in raster terms.
struct physical_points {
  const part_picture& p;
  const recording_raster& r;
  float w = static_cast<float>(r.raster.width), h = static_cast<float>(r.raster.height);

  int64_t entry(const index3& f) const {
    const auto& l = p.live;
    if (f[0] < 1 || f[1] < 1 || f[2] < 1 || f[0] > l.ni || f[1] > l.nj || f[2] > l.nk) return -1;
    const int64_t e = (f[0] - 1) + int64_t{l.ni} * ((f[1] - 1) + int64_t{l.nj} * (f[2] - 1));
    if (static_cast<std::size_t>(e) >= p.u.size() || static_cast<std::size_t>(e) >= p.v.size() ||
        static_cast<std::size_t>(e) >= p.w.size()) {
      return -1;
    }
    return e;
  }
  run_endpoint end(int64_t e) const {
    const float u = p.u[static_cast<std::size_t>(e)], v = p.v[static_cast<std::size_t>(e)];
    return {u * w, (1.0f - v) * h, (p.w[static_cast<std::size_t>(e)] - r.depth_lowest) * r.depth_scale, u, v};
  }
};

bool in_pixel_box(std::span<const run_endpoint> ends, float w, float h) {
  float xmin = ends[0].px, xmax = xmin, ymin = ends[0].py, ymax = ymin;
  for (const run_endpoint& e : ends) {
    xmin = std::min(xmin, e.px), xmax = std::max(xmax, e.px);
    ymin = std::min(ymin, e.py), ymax = std::max(ymax, e.py);
  }
  return xmax > 1 && xmin < w && ymax > 1 && ymin < h;
}

int32_t reduced_full(const part::part_index_space& s, int d, int32_t r) {
  if (r < 1 || r > s.reduced_index_counts[static_cast<std::size_t>(d - 1)] || r > part::max_indices_per_direction) return 0;
  return std::abs(s.reduced_index_maps[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(r - 1)]);
}

bool edge_bit_set(const part_picture& p, int d, const index3& at, const std::array<int32_t, 3>& counts) {
  const auto skip = static_cast<std::size_t>(std::max(p.edge_words, 0)) * 6;
  if (p.edge_bits.size() < skip) return false;
  return part_picture_bit(p.edge_bits.subspan(skip), p.edge_words, d, part_edge_bit(d, at[0], at[1], at[2], counts)) != 0;
}

bool item_live(const part_picture& p, bool face, int d, const index3& at) {
  const auto& l = p.live;
  const int32_t i = at[0], j = at[1], k = at[2];
  if (face) {
    return (d == 1 ? part::i_face_is_live(l, i, j, k, j + 1, k + 1)
            : d == 2 ? part::j_face_is_live(l, j, i, k, i + 1, k + 1)
                     : part::k_face_is_live(l, k, i, j, i + 1, j + 1)) != 0;
  }
  return (d == 1 ? part::i_edge_is_live(l, i, i + 1, j, k)
          : d == 2 ? part::j_edge_is_live(l, i, j, j + 1, k)
                   : part::k_edge_is_live(l, i, j, k, k + 1)) != 0;
}

// One segment between two full nodes to the run finder; false when the
// store is full.
bool record_full_segment(const physical_points& pts, int64_t ea, int64_t eb, stored_part_picture& store,
                         run_record_sink& sink) {
  const run_endpoint a = pts.end(ea), b = pts.end(eb);
  store.status = store_visible_segment_runs(pts.r.raster, a, b, sink, 1);
  return store.status == 0;
}

}  // namespace

float node_stub_fraction(float screen_length) {
  if (!(screen_length > 0)) return 0;
  return std::max(std::min(0.01f / screen_length, 0.2f), 0.025f);
}

void store_physical_mesh_segments(const part_picture& p, int32_t element_order, const recording_raster& r,
                                  stored_part_picture& store) {
  const part::part_index_space& space = p.live.space;
  const std::array<int32_t, 3> counts = space.reduced_index_counts;
  const int64_t n = int64_t{counts[0]} * counts[1] * counts[2];
  begin_recording(store, n, true);
  const physical_points pts{p, r};
  run_record_sink sink{store.segments.records, store.capacity, r.frame};
  const int32_t step = element_order == 2 ? 2 : 1;
  const auto node_of = [&](const index3& at) {
    return (at[0] - 1) + int64_t{counts[0]} * ((at[1] - 1) + int64_t{counts[1]} * (at[2] - 1));
  };
  const auto depth_ok = [&](int64_t e) { return pts.end(e).z < r.front_clip; };

  // Faces: interior lines only; their borders come with the edges.
  for (int d = 1; d <= 3; ++d) {
    const auto [e1, e2] = other_directions(d);
    const index3 top{d == 1 ? counts[0] : counts[0] - 1, d == 2 ? counts[1] : counts[1] - 1,
                     d == 3 ? counts[2] : counts[2] - 1};
    for (int32_t k = 1; k <= top[2]; ++k) {
      for (int32_t j = 1; j <= top[1]; ++j) {
        for (int32_t i = 1; i <= top[0]; ++i) {
          const index3 at{i, j, k};
          const std::size_t word = range_word(n, d, node_of(at));
          store.face_ranges[word] = store.record_count() + 1;
          const int32_t fixed = reduced_full(space, d, at[static_cast<std::size_t>(d - 1)]);
          const int32_t lo1 = reduced_full(space, e1, at[static_cast<std::size_t>(e1 - 1)]);
          const int32_t up1 = reduced_full(space, e1, at[static_cast<std::size_t>(e1 - 1)] + 1);
          const int32_t lo2 = reduced_full(space, e2, at[static_cast<std::size_t>(e2 - 1)]);
          const int32_t up2 = reduced_full(space, e2, at[static_cast<std::size_t>(e2 - 1)] + 1);
          int32_t code = 0;
          const bool shown = fixed != 0 && lo1 != 0 && up1 != 0 && lo2 != 0 && up2 != 0 &&
                             p.attributes.face_attribute_code(d, i, j, k, code) != 0 && code != 0 &&
                             item_live(p, true, d, at) &&
                             part_picture_bit(p.face_bits, p.face_words, d, part_face_bit(d, i, j, k, counts)) == 0;
          if (shown) {
            for (int32_t c2 = lo2; c2 <= up2 - step; c2 += step) {
              for (int32_t c1 = lo1; c1 <= up1 - step; c1 += step) {
                // The directions are copied in: clang 14 cannot capture structured bindings.
                const auto full = [&, e1 = e1, e2 = e2](int32_t s1, int32_t s2) {
                  index3 f{};
                  f[static_cast<std::size_t>(d - 1)] = fixed;
                  f[static_cast<std::size_t>(e1 - 1)] = c1 + s1;
                  f[static_cast<std::size_t>(e2 - 1)] = c2 + s2;
                  return pts.entry(f);
                };
                // Line A along e1 (ends c, +1, +step), line B along e2.
                const std::array<int64_t, 3> line_a{full(0, 0), full(1, 0), full(step, 0)};
                const std::array<int64_t, 3> line_b{full(0, 0), full(0, 1), full(0, step)};
                if (line_a[0] < 0 || line_a[2] < 0 || line_b[2] < 0 || line_a[1] < 0 || line_b[1] < 0) continue;
                const std::array<run_endpoint, 5> ends{pts.end(line_a[0]), pts.end(line_a[1]), pts.end(line_a[2]),
                                                       pts.end(line_b[1]), pts.end(line_b[2])};
                const std::array<run_endpoint, 3> linear_cell{ends[0], ends[1], ends[3]};
                const std::span<const run_endpoint> cell =
                    step == 1 ? std::span<const run_endpoint>(linear_cell) : std::span<const run_endpoint>(ends);
                if (!in_pixel_box(cell, pts.w, pts.h)) continue;
                const auto record_line = [&](const std::array<int64_t, 3>& line) {
                  const bool near = step == 1 ? depth_ok(line[0]) && depth_ok(line[1])
                                              : depth_ok(line[0]) && depth_ok(line[1]) && depth_ok(line[2]);
                  if (!near) return true;
                  if (!record_full_segment(pts, line[0], line[1], store, sink)) return false;
                  return step == 1 || record_full_segment(pts, line[1], line[2], store, sink);
                };
                if (c2 != lo2 && !record_line(line_a)) return;
                if (c1 != lo1 && !record_line(line_b)) return;
              }
            }
          }
          store.face_ranges[word + 1] = store.record_count();
        }
      }
    }
  }
  // Edges: every node step.
  for (int d = 1; d <= 3; ++d) {
    const auto [e1, e2] = other_directions(d);
    const index3 top{d == 1 ? counts[0] - 1 : counts[0], d == 2 ? counts[1] - 1 : counts[1],
                     d == 3 ? counts[2] - 1 : counts[2]};
    for (int32_t k = 1; k <= top[2]; ++k) {
      for (int32_t j = 1; j <= top[1]; ++j) {
        for (int32_t i = 1; i <= top[0]; ++i) {
          const index3 at{i, j, k};
          const std::size_t word = range_word(n, d, node_of(at));
          store.edge_ranges[word] = store.record_count() + 1;
          const int32_t lo = reduced_full(space, d, at[static_cast<std::size_t>(d - 1)]);
          const int32_t up = reduced_full(space, d, at[static_cast<std::size_t>(d - 1)] + 1);
          const int32_t f1 = reduced_full(space, e1, at[static_cast<std::size_t>(e1 - 1)]);
          const int32_t f2 = reduced_full(space, e2, at[static_cast<std::size_t>(e2 - 1)]);
          int32_t code = 0;
          const bool shown = lo != 0 && up != 0 && f1 != 0 && f2 != 0 &&
                             p.attributes.edge_attribute_set(d, i, j, k, code) != 0 && item_live(p, false, d, at) &&
                             edge_bit_set(p, d, at, counts);
          if (shown) {
            for (int32_t c = lo; c < up; ++c) {
              index3 fa{}, fb{};
              fa[static_cast<std::size_t>(d - 1)] = c;
              fb[static_cast<std::size_t>(d - 1)] = c + 1;
              fa[static_cast<std::size_t>(e1 - 1)] = fb[static_cast<std::size_t>(e1 - 1)] = f1;
              fa[static_cast<std::size_t>(e2 - 1)] = fb[static_cast<std::size_t>(e2 - 1)] = f2;
              const int64_t ea = pts.entry(fa), eb = pts.entry(fb);
              if (ea < 0 || eb < 0) continue;
              const std::array<run_endpoint, 2> ends{pts.end(ea), pts.end(eb)};
              if (!in_pixel_box(ends, pts.w, pts.h) || !depth_ok(ea) || !depth_ok(eb)) continue;
              if (!record_full_segment(pts, ea, eb, store, sink)) return;
            }
          }
          store.edge_ranges[word + 1] = store.record_count();
        }
      }
    }
  }
  if (n > 0) store.edge_ranges[range_word(n, 3, n - 1) + 1] = store.record_count();
  store.segments.draw_count = store.segments.rescale_count = store.record_count();
}

void store_index_mesh_segments(const highlight_space& s, std::span<const float> v, std::span<const float> u,
                               std::span<const float> w, const recording_raster& r, stored_part_picture& store) {
  const std::array<int32_t, 3> counts = s.counts;
  const int64_t n = s.node_count();
  begin_recording(store, n, false);
  run_record_sink sink{store.segments.records, store.capacity, r.frame};
  const float width = static_cast<float>(r.raster.width), height = static_cast<float>(r.raster.height);
  const auto end = [&](int64_t e) {
    const auto x = static_cast<std::size_t>(e);
    return run_endpoint{u[x] * width, (1.0f - v[x]) * height, (w[x] - r.depth_lowest) * r.depth_scale, u[x], v[x]};
  };
  const bool fits = u.size() >= static_cast<std::size_t>(n) && v.size() >= static_cast<std::size_t>(n) &&
                    w.size() >= static_cast<std::size_t>(n);
  for (int d = 1; d <= 3 && fits; ++d) {
    const index3 top{d == 1 ? counts[0] - 1 : counts[0], d == 2 ? counts[1] - 1 : counts[1],
                     d == 3 ? counts[2] - 1 : counts[2]};
    for (int32_t k = 1; k <= top[2]; ++k) {
      for (int32_t j = 1; j <= top[1]; ++j) {
        for (int32_t i = 1; i <= top[0]; ++i) {
          const std::size_t word = range_word(n, d, s.node(i, j, k));
          store.edge_ranges[word] = store.record_count() + 1;
          index3 next{i, j, k};
          ++next[static_cast<std::size_t>(d - 1)];
          if (s.edge_attributed(d, i, j, k) && s.edge_marked(d, i, j, k)) {
            const std::array<run_endpoint, 2> ends{end(s.node(i, j, k)), end(s.node(next[0], next[1], next[2]))};
            if (in_pixel_box(ends, width, height)) {
              store.status = store_visible_segment_runs(r.raster, ends[0], ends[1], sink, 1);
              if (store.status != 0) return;
            }
          }
          store.edge_ranges[word + 1] = store.record_count();
        }
      }
    }
  }
  if (n > 0) store.edge_ranges[range_word(n, 3, n - 1) + 1] = store.record_count();
  store.segments.draw_count = store.segments.rescale_count = store.record_count();
}

namespace {

// One stub from raster point a toward b, the fraction of the way that the
// screen length asks for, the end's depth raised by `lift`.
bool record_stub(const recording_raster& r, run_endpoint a, const run_endpoint& b, float depth_a, float depth_b,
                 float lift, bool eye_test, stored_part_picture& store, run_record_sink& sink) {
  const float dh = b.u - a.u, dv = b.v - a.v;
  const float t = node_stub_fraction(std::sqrt(dh * dh + dv * dv));
  if (t == 0) return true;
  const float width = static_cast<float>(r.raster.width), height = static_cast<float>(r.raster.height);
  run_endpoint e{};
  e.u = a.u + t * dh;
  e.v = a.v + t * dv;
  e.px = e.u * width;
  e.py = (1.0f - e.v) * height;
  a.z = (depth_a - r.depth_lowest) * r.depth_scale;
  e.z = (depth_a + t * (depth_b - depth_a) - r.depth_lowest) * r.depth_scale + lift;
  if ((a.px < 2 && e.px < 2) || (a.px > width - 2 && e.px > width - 2) || (a.py < 2 && e.py < 2) ||
      (a.py > height - 2 && e.py > height - 2)) {
    return true;
  }
  if (eye_test && !(a.z < r.eye_limit && e.z < r.eye_limit)) return true;
  store.status = store_visible_segment_runs(r.raster, a, e, sink, 1);
  return store.status == 0;
}

}  // namespace

void store_physical_node_marks(const part_picture& p, const recording_raster& r, stored_part_picture& store) {
  const part::part_index_space& space = p.live.space;
  const std::array<int32_t, 3> counts = space.reduced_index_counts;
  const int64_t n = int64_t{counts[0]} * counts[1] * counts[2];
  if (store.node_ranges.size() != static_cast<std::size_t>(2 * std::max<int64_t>(n, 0))) {
    store.node_ranges.assign(static_cast<std::size_t>(2 * std::max<int64_t>(n, 0)), 0);
  }
  store.status = 0;
  const physical_points pts{p, r};
  run_record_sink sink{store.segments.records, store.capacity, r.frame};
  for (int32_t k = 1; k <= counts[2]; ++k) {
    for (int32_t j = 1; j <= counts[1]; ++j) {
      for (int32_t i = 1; i <= counts[0]; ++i) {
        const index3 at{i, j, k};
        const auto word = static_cast<std::size_t>(2 * ((i - 1) + int64_t{counts[0]} * ((j - 1) + int64_t{counts[1]} * (k - 1))));
        store.node_ranges[word] = store.record_count() + 1;
        const index3 full{reduced_full(space, 1, i), reduced_full(space, 2, j), reduced_full(space, 3, k)};
        const int64_t e0 = pts.entry(full);
        if (e0 >= 0 && part::node_is_live(p.live, i, j, k) != 0) {
          for (int d = 1; d <= 3; ++d) {
            for (int side : {-1, 1}) {
              index3 lower = at;
              if (side < 0) --lower[static_cast<std::size_t>(d - 1)];
              if (lower[static_cast<std::size_t>(d - 1)] < 1 ||
                  lower[static_cast<std::size_t>(d - 1)] >= counts[static_cast<std::size_t>(d - 1)]) {
                continue;
              }
              if (!item_live(p, false, d, lower) || !edge_bit_set(p, d, lower, counts)) continue;
              index3 next = full;
              next[static_cast<std::size_t>(d - 1)] += side;
              const int64_t e1 = pts.entry(next);
              if (e1 < 0) continue;
              const run_endpoint a = pts.end(e0), b = pts.end(e1);
              if (!record_stub(r, a, b, p.w[static_cast<std::size_t>(e0)], p.w[static_cast<std::size_t>(e1)], 2.0f,
                               true, store, sink)) {
                return;
              }
            }
          }
        }
        store.node_ranges[word + 1] = store.record_count();
      }
    }
  }
  store.segments.rescale_count = store.record_count();
}

void store_index_node_marks(const highlight_space& s, std::span<const float> v, std::span<const float> u,
                            std::span<const float> w, const recording_raster& r, stored_part_picture& store) {
  const std::array<int32_t, 3> counts = s.counts;
  const int64_t n = s.node_count();
  if (store.node_ranges.size() != static_cast<std::size_t>(2 * std::max<int64_t>(n, 0))) {
    store.node_ranges.assign(static_cast<std::size_t>(2 * std::max<int64_t>(n, 0)), 0);
  }
  store.status = 0;
  if (u.size() < static_cast<std::size_t>(n) || v.size() < static_cast<std::size_t>(n) ||
      w.size() < static_cast<std::size_t>(n)) {
    return;
  }
  run_record_sink sink{store.segments.records, store.capacity, r.frame};
  const float width = static_cast<float>(r.raster.width), height = static_cast<float>(r.raster.height);
  const auto end = [&](int64_t e) {
    const auto x = static_cast<std::size_t>(e);
    return run_endpoint{u[x] * width, (1.0f - v[x]) * height, 0.0f, u[x], v[x]};
  };
  for (int32_t k = 1; k <= counts[2]; ++k) {
    for (int32_t j = 1; j <= counts[1]; ++j) {
      for (int32_t i = 1; i <= counts[0]; ++i) {
        const index3 at{i, j, k};
        const int64_t node = s.node(i, j, k);
        const auto word = static_cast<std::size_t>(2 * node);
        store.node_ranges[word] = store.record_count() + 1;
        for (int d = 1; d <= 3; ++d) {
          for (int side : {-1, 1}) {
            index3 lower = at;
            if (side < 0) --lower[static_cast<std::size_t>(d - 1)];
            if (lower[static_cast<std::size_t>(d - 1)] < 1 ||
                lower[static_cast<std::size_t>(d - 1)] >= counts[static_cast<std::size_t>(d - 1)]) {
              continue;
            }
            if (!s.edge_marked(d, lower[0], lower[1], lower[2])) continue;
            index3 next = at;
            next[static_cast<std::size_t>(d - 1)] += side;
            const int64_t other = s.node(next[0], next[1], next[2]);
            if (!record_stub(r, end(node), end(other), w[static_cast<std::size_t>(node)],
                             w[static_cast<std::size_t>(other)], 1.0f, false, store, sink)) {
              return;
            }
          }
        }
        store.node_ranges[word + 1] = store.record_count();
      }
    }
  }
  store.segments.rescale_count = store.record_count();
}

}  // namespace hf::graphics
