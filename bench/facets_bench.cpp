// Facet surfaces: reading a binary STL file of a closed sphere into its facet
// block (read, vertex merge, bucket table, index, chains and edges), the same
// for a triangle soup without shared points, and projecting points near the
// sphere onto it. Rates are reported as facets or points per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "geometry/projection/facet_projection.h"
#include "geometry/projection/patch_projection.h"
#include "geometry/surfaces/stl_reader.h"
#include "merge/tolerance/bucket_grid.h"
#include "run/units/unit_files.h"
#include "run/work_space/work_space.h"

#include "facet_sphere_fixture.h"
#include "interleaved_rounds.h"
#include "projection_batch_timing.h"
#include "merge_cell_sizer.h"

namespace {

using hf::geometry::facet_mesh;

// A UV sphere of radius 1 with 2 nlon (nlat - 1) facets.
facet_mesh sphere(int32_t nlat, int32_t nlon) {
  return hf::geometry::fixture::uv_sphere(nlat, nlon, [] { return 1.0; }, false);
}

// Writes the mesh as binary STL; soup moves every facet apart so no point
// is shared. The tag tells files of the same size apart.
std::string write_binary(const facet_mesh& m, bool soup, const std::string& tag = "") {
  const std::string path =
      "/tmp/hf_facets_bench_" + std::to_string(m.facets.size()) + (soup ? "_soup" : "") + tag + ".stl";
  std::ofstream out(path, std::ios::binary);
  std::string header(80, ' ');
  out.write(header.data(), 80);
  const auto count = static_cast<uint32_t>(m.facets.size());
  out.write(reinterpret_cast<const char*>(&count), 4);
  for (std::size_t j = 0; j < m.facets.size(); ++j) {
    float w[12] = {};
    // The soup's facets lie 3 apart in a block of 100 x 100 x n / 10^4, whose
    // diagonal keeps the merge distance far below their edges.
    const auto at = [soup, j](std::size_t d) {
      static constexpr std::size_t row[3] = {1, 100, 10'000};
      return soup ? 3.0f * static_cast<float>(d < 2 ? j / row[d] % 100 : j / row[d]) : 0.0f;
    };
    for (int c = 0; c < 3; ++c) {
      const auto v = static_cast<std::size_t>(m.facets[j][static_cast<std::size_t>(c)] - 1);
      w[3 + 3 * c] = m.x[v] + at(0);
      w[4 + 3 * c] = m.y[v] + at(1);
      w[5 + 3 * c] = m.z[v] + at(2);
    }
    out.write(reinterpret_cast<const char*>(w), sizeof w);
    out.write("\0\0", 2);
  }
  return path;
}

// Writes the mesh as text STL (six lines a facet after the solid line).
std::string write_text(const facet_mesh& m) {
  const std::string path = "/tmp/hf_facets_bench_" + std::to_string(m.facets.size()) + ".txt.stl";
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return path;
  std::fputs("solid sphere\n", out);
  for (const auto& f : m.facets) {
    std::fputs("facet normal 0 0 1\n outer loop\n", out);
    for (int c = 0; c < 3; ++c) {
      const auto v = static_cast<std::size_t>(f[static_cast<std::size_t>(c)] - 1);
      std::fprintf(out, "  vertex %.9e %.9e %.9e\n", static_cast<double>(m.x[v]), static_cast<double>(m.y[v]),
                   static_cast<double>(m.z[v]));
    }
    std::fputs(" endloop\nendfacet\n", out);
  }
  std::fputs("endsolid sphere\n", out);
  std::fclose(out);
  return path;
}

// The process's anonymous memory on transparent huge pages, MB (from
// /proc/self/smaps_rollup; -1 where it cannot be read): whether the block
// a projection bench reads lies on huge pages changes its figures.
double huge_page_megabytes() {
  std::ifstream in("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("AnonHugePages:", 0) == 0) return std::stod(line.substr(14)) / 1024.0;
  }
  return -1.0;
}

// A 32-bit FNV hash of words, to see that a change left the results alone.
uint32_t words_hash(std::span<const int32_t> words) {
  uint32_t h = 2166136261u;
  for (const int32_t w : words) h = (h ^ static_cast<uint32_t>(w)) * 16777619u;
  return h;
}

bool read_into_block(const std::string& path, hf::run::work_space& ws, hf::geometry::facet_block_summary& s,
                     bool text = false) {
  hf::geometry::stl_vertices v;
  int64_t line = 0;
  hf::run::unit_files units;
  const hf::geometry::stl_read_status read =
      text ? hf::geometry::read_stl_text(units, path, v, line) : hf::geometry::read_stl_binary(units, path, v);
  if (read != hf::geometry::stl_read_status::done) return false;
  facet_mesh mesh;
  // The reader takes the merge distance over the box of the facets that are
  // not far, as a far facet would otherwise widen it past the facets.
  const std::vector<int32_t> map =
      hf::geometry::merge_stl_vertices(v, 1.0e-6f, mesh, hf::geometry::stl_merge_diagonal(v, 1.0e-6f));
  mesh.facets.reserve(map.size() / 3);
  for (std::size_t j = 0; j + 3 <= map.size(); j += 3) {
    if (map[j] != map[j + 1] && map[j] != map[j + 2] && map[j + 1] != map[j + 2]) {
      mesh.facets.push_back({map[j], map[j + 1], map[j + 2], map[j + 2]});
    }
  }
  int32_t largest = 0;
  return hf::geometry::append_facet_surface_block(ws, largest, merge_sizer(), mesh, -2.0f, s) ==
         hf::geometry::facet_build_status::done;
}

void read_stl(benchmark::State& state, bool soup, bool text) {
  const auto nlon = static_cast<int32_t>(state.range(0));
  const facet_mesh m = sphere(nlon / 4 + 1, nlon);
  const std::string path = text ? write_text(m) : write_binary(m, soup);
  for (auto _ : state) {
    hf::run::work_space ws;
    if (!ws.allocate(static_cast<int64_t>(m.facets.size()) * 60 + 1'000'000)) {
      state.SkipWithError("work space");
      break;
    }
    hf::geometry::facet_block_summary s;
    if (!read_into_block(path, ws, s, text)) {
      state.SkipWithError("read");
      break;
    }
    benchmark::DoNotOptimize(s.edges);
    state.SetLabel("block " + std::to_string(words_hash(ws.array(hf::run::ws_slot::surface_index))));
  }
  std::remove(path.c_str());
  state.counters["facets"] = static_cast<double>(m.facets.size());
  state.counters["facets_per_s"] =
      benchmark::Counter(static_cast<double>(m.facets.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BinaryStlSphere(benchmark::State& state) { read_stl(state, false, false); }
void BinaryStlSoup(benchmark::State& state) { read_stl(state, true, false); }
void TextStlSphere(benchmark::State& state) { read_stl(state, false, true); }

// Points at radius 1 - d to 1 + d (d in thousandths) near the sphere of
// 2 nlon (nlon / 4) facets, read into its facet block; 1000 feet are checked
// against the nearest facet found by trying every facet. The points come in
// random order, or in the order of the nodes of a part laid over the sphere:
// bands of latitude, each swept in longitude.
struct sphere_points {
  hf::run::work_space ws;
  hf::run::command_io io;
  std::vector<hf::geometry::point3> pts;
  int64_t facets = 0;
  double worst = 0.0;  // foot distance beyond the brute-force nearest
  std::string label;
  bool ready = false;

  // From the arguments (nlon, count, d, node order 1) of a benchmark.
  explicit sphere_points(const benchmark::State& state)
      : sphere_points(static_cast<int32_t>(state.range(0)), state.range(1), static_cast<float>(state.range(2)),
                      state.range(3) == 1) {}

  // stray adds one facet with corners 1e10 out on the axes, as a faulty
  // export leaves them.
  sphere_points(int32_t nlon, int64_t points, float band, bool node_order, bool stray = false) {
    facet_mesh m = sphere(nlon / 4 + 1, nlon);
    if (stray) {
      const auto first = static_cast<int32_t>(m.x.size()) + 1;
      for (int k = 0; k < 3; ++k) {
        m.x.push_back(k == 0 ? 1.0e10f : 0.0f);
        m.y.push_back(k == 1 ? 1.0e10f : 0.0f);
        m.z.push_back(k == 2 ? 1.0e10f : 0.0f);
      }
      m.facets.push_back({first, first + 1, first + 2, first + 2});
    }
    facets = static_cast<int64_t>(m.facets.size());
    const std::string path = write_binary(m, false, stray ? "_stray" : "");
    hf::geometry::facet_block_summary s;
    if (!ws.allocate(static_cast<int64_t>(m.facets.size()) * 60 + 1'000'000) ||
        !ws.resize_ws_array(hf::run::ws_slot::surface_table, 5) || !read_into_block(path, ws, s)) {
      return;
    }
    std::remove(path.c_str());
    ws.array(hf::run::ws_slot::surface_table)[2] = s.block_start;
    const hf::geometry::projection_context ctx{ws, io};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> radius((1000.0f - band) / 1000.0f, (1000.0f + band) / 1000.0f);
    pts.resize(static_cast<std::size_t>(points));
    for (auto& p : pts) {
      float x, y, z, l;
      do {
        x = unit(random), y = unit(random), z = unit(random);
        l = std::sqrt(x * x + y * y + z * z);
      } while (l < 0.1f || l > 1.0f);
      const float r = radius(random) / l;
      p = {x * r, y * r, z * r};
    }
    const auto corner = [&m](int32_t v) {
      const auto i = static_cast<std::size_t>(v - 1);
      return hf::geometry::patch_point{m.x[i], m.y[i], m.z[i]};
    };
    // Centre and radius (widened a little) of a sphere around each facet.
    std::vector<std::array<double, 4>> bound(m.facets.size());
    for (std::size_t j = 0; j < m.facets.size(); ++j) {
      const auto& f = m.facets[j];
      std::array<double, 4> b{};
      for (int c = 0; c < 3; ++c) {
        const auto v = corner(f[static_cast<std::size_t>(c)]);
        for (std::size_t k = 0; k < 3; ++k) b[k] += v[k] / 3.0;
      }
      for (int c = 0; c < 3; ++c) {
        const auto v = corner(f[static_cast<std::size_t>(c)]);
        b[3] = std::max(b[3], std::hypot(v[0] - b[0], v[1] - b[1], v[2] - b[2]));
      }
      b[3] = b[3] * 1.001 + 1e-6;
      bound[j] = b;
    }
    std::vector<int32_t> feet;
    for (std::size_t i = 0; i < 1000; ++i) {
      hf::geometry::point3 p = pts[i], n{};
      (void)hf::geometry::pjptply(ctx, p, n, 1, 3.16e18f, 30);
      for (std::size_t k = 0; k < 3; ++k) {
        feet.push_back(std::bit_cast<int32_t>(p[k]));
        feet.push_back(std::bit_cast<int32_t>(n[k]));
      }
      const auto& q = pts[i];
      const double got = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
      // Every facet is tried; one whose bounding sphere lies beyond the best
      // distance so far cannot be nearer and is passed over.
      double best = 1e30;
      for (std::size_t j = 0; j < m.facets.size(); ++j) {
        const double cx = q[0] - bound[j][0], cy = q[1] - bound[j][1], cz = q[2] - bound[j][2];
        const double reach = best + bound[j][3];
        if (cx * cx + cy * cy + cz * cz > reach * reach) continue;
        const auto& f = m.facets[j];
        const std::array<hf::geometry::patch_point, 3> c{corner(f[0]), corner(f[1]), corner(f[2])};
        const hf::geometry::triangle_foot t = hf::geometry::project_to_triangle(c, q);
        if (t.status != 0) continue;
        best = std::min<double>(best, std::hypot(t.point[0] - q[0], t.point[1] - q[1], t.point[2] - q[2]));
      }
      worst = std::max(worst, got - best);
    }
    label = "feet " + std::to_string(words_hash(feet));
    if (node_order) {
      const auto band_of = [](const hf::geometry::point3& q) {
        return static_cast<int32_t>(std::floor(q[2] * 100.0f));
      };
      std::sort(pts.begin(), pts.end(), [&](const hf::geometry::point3& a, const hf::geometry::point3& b) {
        if (band_of(a) != band_of(b)) return band_of(a) < band_of(b);
        return std::atan2(a[1], a[0]) < std::atan2(b[1], b[0]);
      });
    }
    ready = true;
  }
};

// The sphere points (nlon, count, d, node order 1) projected by the facet
// kernel one at a time.
void ProjectNearSphere(benchmark::State& state) {
  sphere_points s(state);
  if (!s.ready) {
    state.SkipWithError("setup");
    return;
  }
  const hf::geometry::projection_context ctx{s.ws, s.io};
  for (auto _ : state) {
    for (const auto& q : s.pts) {
      hf::geometry::point3 p = q, n{};
      benchmark::DoNotOptimize(hf::geometry::pjptply(ctx, p, n, 1, 3.16e18f, 30));
    }
  }
  state.counters["facets"] = static_cast<double>(s.facets);
  state.counters["huge_mb"] = huge_page_megabytes();
  state.counters["worst_excess"] = s.worst;
  state.SetLabel(s.label);
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(s.pts.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The same points as one batch of a region pass onto the sphere's surface
// (nlon, count, d, node order 1, W workers as the fifth argument), wall
// time: the batch projects the points in their order in space. Its first
// 1000 results are compared, bit for bit, with the kernel's one at a time
// ("differ" counts those that are not the same).
void ProjectNearSphereBatch(benchmark::State& state) {
  sphere_points s(state);
  if (!s.ready) {
    state.SkipWithError("setup");
    return;
  }
  const hf::geometry::projection_context ctx{s.ws, s.io};
  const hf::bench::batch_output out = hf::bench::time_projection_batch(
      state, ctx, hf::geometry::surface_type::polygon, s.pts, static_cast<int32_t>(state.range(4)));
  int64_t differ = 0;
  for (std::size_t i = 0; i < 1000 && i < s.pts.size(); ++i) {
    hf::geometry::point3 p = s.pts[i], n{};
    const int32_t r = hf::geometry::pjptply(ctx, p, n, 1, hf::geometry::undefined_value, 30);
    using bits = std::array<int32_t, 3>;
    const bool same = r == out.results[i] && std::bit_cast<bits>(p) == std::bit_cast<bits>(out.points[i]) &&
                      std::bit_cast<bits>(n) == std::bit_cast<bits>(out.normals[i]);
    if (!same) ++differ;
  }
  state.counters["facets"] = static_cast<double>(s.facets);
  state.counters["differ"] = static_cast<double>(differ);
  state.counters["huge_mb"] = huge_page_megabytes();
}

// The sphere points (nlon, count, d) projected one at a time onto the sphere
// with one stray facet far out (sphere_points) against the same points onto
// the sphere without it, rounds of each in turn on one thread; the medians
// of the CPU times and their ratio, near 1 when the stray facet costs little.
// "differ" counts the points whose foot, normal or result is not the same
// bit for bit on the two surfaces.
void ProjectNearSphereStray(benchmark::State& state) {
  const auto nlon = static_cast<int32_t>(state.range(0));
  const int64_t count = state.range(1);
  const auto band = static_cast<float>(state.range(2));
  sphere_points plain(nlon, count, band, false), stray(nlon, count, band, false, true);
  if (!plain.ready || !stray.ready) {
    state.SkipWithError("setup");
    return;
  }
  int64_t failed = 0;
  const auto project = [&failed](sphere_points& s, std::vector<int32_t>& out) {
    const hf::geometry::projection_context ctx{s.ws, s.io};
    out.clear();
    const double start = hf::bench_support::thread_cpu_ms();
    for (const auto& q : s.pts) {
      hf::geometry::point3 p = q, n{};
      out.push_back(hf::geometry::pjptply(ctx, p, n, 1, 3.16e18f, 30));
      if (out.back() > 0) ++failed;
      for (std::size_t k = 0; k < 3; ++k) {
        out.push_back(std::bit_cast<int32_t>(p[k]));
        out.push_back(std::bit_cast<int32_t>(n[k]));
      }
    }
    return hf::bench_support::thread_cpu_ms() - start;
  };
  std::vector<double> plain_ms, stray_ms;
  std::vector<int32_t> plain_out, stray_out;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      plain_ms.push_back(project(plain, plain_out));
      stray_ms.push_back(project(stray, stray_out));
    }
  }
  int64_t differ = 0;
  for (std::size_t i = 0; i + 7 <= plain_out.size() && i + 7 <= stray_out.size(); i += 7) {
    if (!std::equal(plain_out.begin() + static_cast<std::ptrdiff_t>(i),
                    plain_out.begin() + static_cast<std::ptrdiff_t>(i + 7),
                    stray_out.begin() + static_cast<std::ptrdiff_t>(i))) {
      ++differ;
    }
  }
  const double p = hf::bench_support::median_of(plain_ms), s = hf::bench_support::median_of(stray_ms);
  state.counters["facets"] = static_cast<double>(stray.facets);
  state.counters["plain_ms"] = p;
  state.counters["stray_ms"] = s;
  state.counters["ratio"] = p > 0.0 ? s / p : 0.0;
  state.counters["differ"] = static_cast<double>(differ);
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["threads"] = 1;
  state.counters["thp_always"] = hf::bench_support::transparent_huge_pages_always();
}

// The vertex merge alone, on the vertex list of the sphere's facets in their
// order (each point met six times, the repeats a band of facets apart); the
// least time of the iterations, per vertex.
void MergeSphereVertices(benchmark::State& state) {
  const auto nlon = static_cast<int32_t>(state.range(0));
  const facet_mesh m = sphere(nlon / 4 + 1, nlon);
  hf::geometry::stl_vertices v;
  for (const auto& f : m.facets) {
    for (std::size_t c = 0; c < 3; ++c) {
      const auto i = static_cast<std::size_t>(f[c] - 1);
      v.x.push_back(m.x[i]);
      v.y.push_back(m.y[i]);
      v.z.push_back(m.z[i]);
    }
  }
  double least = 1.0e30;
  for (auto _ : state) {
    facet_mesh merged;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(hf::geometry::merge_stl_vertices(v, 1.0e-6f, merged));
    least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["least_ns_per_vertex"] = least * 1.0e9 / static_cast<double>(v.x.size());
}


// n facets about one shared vertex: a fan over 300 degrees of a circle (its
// rim open, so that the rim is one chain from end to end), or over the whole
// circle (closed: the rim is one loop of n edges, which the tracer walks
// round once to find that it has no open end), or a strip of the same n
// facets, whose points have six facets at most: the floor that a read linear
// in the facets keeps to.
enum class fan_shape { open_fan, closed_fan, strip };

facet_mesh fan_or_strip(int32_t n, fan_shape shape) {
  facet_mesh m;
  if (shape != fan_shape::strip) {
    const bool closed = shape == fan_shape::closed_fan;
    m.x.push_back(0.0f);
    m.y.push_back(0.0f);
    m.z.push_back(0.0f);
    const int32_t rim = closed ? n : n + 1;
    for (int32_t k = 0; k < rim; ++k) {
      const double a = (closed ? 2.0 : 5.0 / 3.0) * M_PI * k / n;
      m.x.push_back(static_cast<float>(std::cos(a)));
      m.y.push_back(static_cast<float>(std::sin(a)));
      m.z.push_back(0.0f);
    }
    for (int32_t k = 1; k <= n; ++k) {
      const int32_t next = closed && k == n ? 2 : k + 2;
      m.facets.push_back({1, k + 1, next, next});
    }
    return m;
  }
  for (int32_t k = 0; k <= n / 2; ++k) {
    for (int32_t side = 0; side < 2; ++side) {
      m.x.push_back(static_cast<float>(k) / static_cast<float>(n));
      m.y.push_back(static_cast<float>(side));
      m.z.push_back(0.0f);
    }
    if (k == 0) continue;
    const int32_t a = 2 * k - 1;  // the lower point of column k - 1
    m.facets.push_back({a, a + 2, a + 3, a + 3});
    m.facets.push_back({a, a + 3, a + 1, a + 1});
  }
  return m;
}

// The read of a binary STL fan of n facets into its facet block (read,
// merge, bucket table, index, chains and edges), open or closed (the second
// argument 1), against the strip of the same facets, rounds of each in turn;
// the medians of the CPU times and their ratio, which stays near 1 when the
// fan's read grows as the strip's does.
void BinaryStlFan(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const bool closed = state.range(1) == 1;
  const std::string fan = write_binary(fan_or_strip(n, closed ? fan_shape::closed_fan : fan_shape::open_fan), false,
                                       closed ? "_closed_fan" : "_fan");
  const std::string strip = write_binary(fan_or_strip(n, fan_shape::strip), false, "_strip");
  std::vector<double> fan_ms, strip_ms;
  const auto read = [n](const std::string& path) {
    hf::run::work_space ws;
    if (!ws.allocate(int64_t{n} * 60 + 1'000'000)) return false;
    hf::geometry::facet_block_summary s;
    return read_into_block(path, ws, s);
  };
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      double start = hf::bench_support::thread_cpu_ms();
      const bool fan_read = read(fan);
      fan_ms.push_back(hf::bench_support::thread_cpu_ms() - start);
      start = hf::bench_support::thread_cpu_ms();
      const bool strip_read = read(strip);
      strip_ms.push_back(hf::bench_support::thread_cpu_ms() - start);
      if (!fan_read || !strip_read) state.SkipWithError("read");
    }
  }
  std::remove(fan.c_str());
  std::remove(strip.c_str());
  const double f = hf::bench_support::median_of(fan_ms), s = hf::bench_support::median_of(strip_ms);
  state.counters["facets"] = n;
  state.counters["fan_ms"] = f;
  state.counters["strip_ms"] = s;
  state.counters["ratio"] = s > 0.0 ? f / s : 0.0;
  state.counters["threads"] = 1;
  state.counters["thp_always"] = hf::bench_support::transparent_huge_pages_always();
}

}  // namespace

// 2 nlon (nlon / 4) facets: nlon 200 gives 20,000, 632 gives 199,712 and 2000 gives 2,000,000.
BENCHMARK(BinaryStlSphere)->Arg(632)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BinaryStlSoup)->Arg(632)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TextStlSphere)->Arg(632)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MergeSphereVertices)->Arg(632)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(7);
// d = 0.1 is about 30 facet edges at 2 M facets; d = 0.01 is nearer, as the
// nodes of a mesh laid on the surface would be.
BENCHMARK(ProjectNearSphere)->ArgsProduct({{200, 632, 2000}, {1'000'000}, {100, 10}, {0}})
    ->ArgsProduct({{200, 632, 2000}, {1'000'000}, {10}, {1}})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ProjectNearSphereBatch)->ArgsProduct({{200, 632, 2000}, {1'000'000}, {10}, {0, 1}, {1, 8}})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// nlon 452 gives 102,152 facets.
BENCHMARK(ProjectNearSphereStray)->Args({452, 100'000, 10})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BinaryStlFan)->ArgsProduct({{12'500, 50'000, 200'000, 800'000}, {0}})
    ->ArgsProduct({{20'000, 40'000, 80'000, 160'000}, {1}})->Unit(benchmark::kMillisecond)->Iterations(1);
