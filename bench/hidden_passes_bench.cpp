// The display picture's hidden-line passes (fill_face_depth, then
// draw_face_edges_hidden) over the 6 n^2 outer faces of an n^3 cube at 512
// and 1024 pixels, against a plain z-buffer fill of the same quads plus a
// plain walk of their edges; HiddenPassesAcrossSizes runs the same pairs in
// interleaved rounds and prints each size's ratio and how it grows.
#include <benchmark/benchmark.h>


#include <array>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/hidden/element_edges.h"
#include "graphics/hidden/face_depth_passes.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/display_depth.h"
#include "interleaved_rounds.h"
#include "merge/face_tables/face_tables.h"
#include "plain_zbuffer_fill.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::bench::hidden_passes {

namespace zb = plain_zbuffer;

// The outer faces of an n^3 cube under a skewed parallel view (u, v in 0..1).
struct cube_skin {
  int32_t n = 0;
  // One entry per node of the full (n + 1)^3 lattice, interior nodes included although no face
  // names them; n = 50 gives 132,651 entries.
  std::vector<float> u, v, w;
  std::vector<int32_t> faces, node_map;
  // Zeroed storage for two records; the constructor then sets the display word of the first one
  // only. The word constants count from one, hence the - 1 where they index.
  std::vector<int32_t> materials = std::vector<int32_t>(2 * run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(2 * run::part_range_words, 0);
  explicit cube_skin(int32_t cells) : n(cells) {
    materials[run::material_display_word - 1] = 1;
    parts[run::part_display_word - 1] = 1;
    const int32_t s = n + 1;
    // Angles of 30 and 20 degrees in radians: the cube is turned by a in the x-z plane, then by b
    // in the y-z plane.
    const float a = 0.5235988f, b = 0.3490659f;
    for (int32_t k = 0; k < s; ++k)
      for (int32_t j = 0; j < s; ++j)
        for (int32_t i = 0; i < s; ++i) {
          const float x = static_cast<float>(i) / n - 0.5f, y = static_cast<float>(j) / n - 0.5f,
                      z = static_cast<float>(k) / n - 0.5f;
          const float x1 = std::cos(a) * x + std::sin(a) * z, z1 = -std::sin(a) * x + std::cos(a) * z;
          const float y2 = std::cos(b) * y - std::sin(b) * z1, z2 = std::sin(b) * y + std::cos(b) * z1;
          // Halving about 0.5 keeps the turned cube inside the picture: x1 reaches at most 0.5 *
          // (cos a + sin a) = 0.683, so u stays within about 0.16 to 0.84, and v within about 0.15
          // to 0.85.
          u.push_back(0.5f + 0.5f * x1);
          v.push_back(0.5f + 0.5f * y2);
          w.push_back(0.5f * z2);
          // The size after the push is the one-based number of the node just added, so the map is
          // the identity.
          node_map.push_back(static_cast<int32_t>(u.size()));
        }
    const int32_t packed = merge::pack_face_word(1, 1, 0, {0, 0, 0, 0});
    // One-based node number with i running fastest, which has to match the push order of the loops
    // above. For n = 50, s is 51: node(0, 0, 0) is 1, node(0, 1, 0) is 52 and node(0, 0, 1) is
    // 2602.
    const auto node = [s](int i, int j, int k) { return 1 + i + s * (j + s * k); };
    // A face record is six words: four corner nodes, the packed word, and a zero. The plain loops
    // step through faces by merge::face_record_words and read only the first four words, so the
    // two layouts must agree.
    const auto add = [&](int p, int q, int r, int t) { faces.insert(faces.end(), {p, q, r, t, packed, 0}); };
    for (int32_t c = 0; c < n; ++c)
      for (int32_t e = 0; e < n; ++e) {
        // Each (c, e) cell adds one quad to each of the six sides. The corner order differs
        // between opposite sides so that every quad winds counter-clockwise seen from outside the
        // cube; keep that when changing a line.
        add(node(e, c, 0), node(e, c + 1, 0), node(e + 1, c + 1, 0), node(e + 1, c, 0));
        add(node(e, c, n), node(e + 1, c, n), node(e + 1, c + 1, n), node(e, c + 1, n));
        add(node(e, 0, c), node(e + 1, 0, c), node(e + 1, 0, c + 1), node(e, 0, c + 1));
        add(node(e, n, c), node(e, n, c + 1), node(e + 1, n, c + 1), node(e + 1, n, c));
        add(node(0, e, c), node(0, e, c + 1), node(0, e + 1, c + 1), node(0, e + 1, c));
        add(node(n, e, c), node(n, e + 1, c), node(n, e + 1, c + 1), node(n, e, c + 1));
      }
  }
  int32_t face_count() const { return 6 * n * n; }
  graphics::mesh_line_tables tables() const {
    graphics::mesh_line_tables t;
    t.u = u, t.v = v, t.w = w;
    t.faces = faces;
    t.n3d = t.n2d = t.n1d = face_count();
    t.node_map = node_map;
    t.material_headers = materials;
    t.part_ranges = parts;
    return t;
  }
};

const cube_skin& skin(int32_t n) {
  // All three cubes are built on the first call, whichever size is asked for, and live until the
  // program ends, so references to them can be kept. Any n other than 50 or 100 gets the 200 cube.
  static const cube_skin s50(50), s100(100), s200(200);
  return n == 50 ? s50 : n == 100 ? s100 : s200;
}

void DisplayFacePasses(benchmark::State& state) {
  const cube_skin& c = skin(static_cast<int32_t>(state.range(0)));
  const auto px = static_cast<int32_t>(state.range(1));
  std::vector<int16_t> depth(static_cast<std::size_t>(px) * px);
  std::vector<uint32_t> mask(static_cast<std::size_t>(graphics::raster_mask_words(px, px)));
  graphics::display_raster d{depth, mask, px, px, px};
  const auto [lo, hi] = std::minmax_element(c.w.begin(), c.w.end());
  const graphics::raster_depth_scaling s = graphics::scale_depth_range(*lo, *hi);
  const graphics::mesh_line_tables t = c.tables();
  int64_t lines = 0;
  graphics::display_edge_pen pen;
  // The pen only counts, which leaves the cost of real line output out of the timing. The copy
  // made for clipped adds to the same counter.
  pen.pen.line = [&lines](float, float, float, float) { ++lines; };
  pen.pen.clipped = pen.pen.line;
  for (auto _ : state) {
    // The buffers are reused, so each iteration clears them first; the fill then has to come
    // before the edge pass, which is tested against the depths it leaves.
    graphics::clear_raster_buffers(d);
    graphics::fill_face_depth(t, d, s, 0);
    graphics::draw_face_edges_hidden(pen, t, {}, 0, d, s, 0);
  }
  benchmark::DoNotOptimize(lines);
  // The count runs on over all iterations, so dividing by them gives the stretches of one picture.
  state.counters["stretches"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
  state.counters["faces"] = c.face_count();
  // The rate flag multiplies by the iterations and divides by the time, and kInvert turns the
  // result over, which leaves nanoseconds a face. With 60,000 faces and 6 ms an iteration: 0.006 /
  // (60,000 * 1e-9) = 100.
  state.counters["ns_per_face"] =
      benchmark::Counter(static_cast<double>(c.face_count()) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(DisplayFacePasses)->ArgNames({"n", "px"})->ArgsProduct({{50, 100, 200}, {512, 1024}})
    ->Unit(benchmark::kMillisecond);

void PlainQuadFillAndEdgeWalk(benchmark::State& state) {
  const cube_skin& c = skin(static_cast<int32_t>(state.range(0)));
  const auto px = static_cast<int32_t>(state.range(1));
  zb::zbuffer b(px, px);
  const auto [lo, hi] = std::minmax_element(c.w.begin(), c.w.end());
  // Maps the cube's w range onto 0 to 32000, which fits a signed 16-bit depth. The divisor is
  // never zero because the turned cube has depth.
  const float scale = 32000.0f / (*hi - *lo);
  std::vector<zb::vertex> placed;
  // Vertices are placed once, outside the timed loop. Rows count downwards while v points up,
  // hence 1 - v: at 512 pixels v = 0.75 lands on row 128.
  for (std::size_t k = 0; k < c.u.size(); ++k)
    placed.push_back({c.u[k] * px, (1.0f - c.v[k]) * px, (c.w[k] - *lo) * scale});
  int64_t seen = 0;
  for (auto _ : state) {
    b.clear();
    // The whole skin is filled before any edge is walked, so the walk meets finished depths. Face
    // words hold one-based nodes, hence the - 1.
    for (std::size_t f = 0; f < c.faces.size(); f += merge::face_record_words) {
      const auto& p = placed;
      zb::fill_quad(b, p[c.faces[f] - 1], p[c.faces[f + 1] - 1], p[c.faces[f + 2] - 1], p[c.faces[f + 3] - 1], 1);
    }
    // The % 4 closes the quad with edge 3-0. Neighbouring faces share their edges, so each is
    // walked twice, once from either face.
    for (std::size_t f = 0; f < c.faces.size(); f += merge::face_record_words)
      for (std::size_t e = 0; e < 4; ++e)
        seen += zb::walk_segment(b, placed[c.faces[f + e] - 1], placed[c.faces[f + (e + 1) % 4] - 1]);
  }
  benchmark::DoNotOptimize(seen);
  state.counters["ns_per_face"] =
      benchmark::Counter(static_cast<double>(c.face_count()) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(PlainQuadFillAndEdgeWalk)->ArgNames({"n", "px"})->ArgsProduct({{50, 100, 200}, {512, 1024}})
    ->Unit(benchmark::kMillisecond);

}  // namespace hf::bench::hidden_passes

namespace hf::bench::hidden_passes {

// The floor of the disp and view pictures of a 100^3-brick block: its 60,000
// outer faces filled into a 512 x 512 16-bit buffer (bench/run_block_pictures.sh
// adds PlainMoveLineLoop for disp).
void PlainBlockFaceFill(benchmark::State& state) {
  const cube_skin& c = skin(100);
  constexpr int32_t px = 512;
  zb::zbuffer b(px, px);
  const auto [lo, hi] = std::minmax_element(c.w.begin(), c.w.end());
  const float scale = 32000.0f / (*hi - *lo);
  std::vector<zb::vertex> p;
  for (std::size_t k = 0; k < c.u.size(); ++k) p.push_back({c.u[k] * px, (1.0f - c.v[k]) * px, (c.w[k] - *lo) * scale});
  for (auto _ : state) {
    b.clear();
    for (std::size_t f = 0; f < c.faces.size(); f += merge::face_record_words)
      zb::fill_quad(b, p[c.faces[f] - 1], p[c.faces[f + 1] - 1], p[c.faces[f + 2] - 1], p[c.faces[f + 3] - 1], 1);
    // Nothing else reads the buffer, so this keeps the compiler from dropping the fills.
    benchmark::DoNotOptimize(b.depth.data());
  }
}
BENCHMARK(PlainBlockFaceFill)->Unit(benchmark::kMillisecond);

}  // namespace hf::bench::hidden_passes

namespace hf::bench::hidden_passes {

using bench_support::median_of;
using bench_support::thread_cpu_ms;

// The display passes and their floor for one cube, set up once so that a
// round runs each on its own.
struct passes_and_floor {
  // Held by reference: the cube must outlive this object, as the static ones from skin() do.
  const cube_skin& c;
  int32_t px;
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  // Members are initialised in declaration order, and d is built from depth, mask and px, so it
  // must stay declared after them.
  graphics::display_raster d;
  graphics::raster_depth_scaling s;
  graphics::mesh_line_tables t;
  graphics::display_edge_pen pen;
  int64_t lines = 0, seen = 0;
  zb::zbuffer b;
  std::vector<zb::vertex> placed;

  passes_and_floor(const cube_skin& skin, int32_t pixels)
      : c(skin), px(pixels), depth(static_cast<std::size_t>(px) * px),
        mask(static_cast<std::size_t>(graphics::raster_mask_words(px, px))), d{depth, mask, px, px, px},
        t(c.tables()), b(px, px) {
    const auto [lo, hi] = std::minmax_element(c.w.begin(), c.w.end());
    s = graphics::scale_depth_range(*lo, *hi);
    // The callback captures this, so the object must stay at its address once built; the caller
    // holds each one through a unique_ptr for that.
    pen.pen.line = [this](float, float, float, float) { ++lines; };
    pen.pen.clipped = pen.pen.line;
    const float scale = 32000.0f / (*hi - *lo);
    placed.reserve(c.u.size());
    for (std::size_t k = 0; k < c.u.size(); ++k)
      placed.push_back({c.u[k] * px, (1.0f - c.v[k]) * px, (c.w[k] - *lo) * scale});
  }
  void passes() {
    graphics::clear_raster_buffers(d);
    graphics::fill_face_depth(t, d, s, 0);
    graphics::draw_face_edges_hidden(pen, t, {}, 0, d, s, 0);
  }
  // Clearing is part of the measured work here just as in passes(), so the two times cover like
  // steps.
  void floor() {
    b.clear();
    const std::vector<int32_t>& f = c.faces;
    for (std::size_t r = 0; r < f.size(); r += merge::face_record_words)
      zb::fill_quad(b, placed[f[r] - 1], placed[f[r + 1] - 1], placed[f[r + 2] - 1], placed[f[r + 3] - 1], 1);
    for (std::size_t r = 0; r < f.size(); r += merge::face_record_words)
      for (std::size_t e = 0; e < 4; ++e) seen += zb::walk_segment(b, placed[f[r + e] - 1], placed[f[r + (e + 1) % 4] - 1]);
  }
};

// Both display passes over the cubes of n = 50, 100 and 200 against their
// floor, in interleaved rounds: each round runs every size's passes and
// floor (the order turned from round to round), a size repeated (200 / n)^2
// times so that every sample covers the same number of faces. Counters: the
// median CPU time a face of each, the ratio a size, and `growth`, the ratio
// at n = 200 over that at n = 50 (aim at most 1).
void HiddenPassesAcrossSizes(benchmark::State& state) {
  const auto px = static_cast<int32_t>(state.range(0));
  constexpr int rounds = 9;
  constexpr std::array<int32_t, 3> sizes{50, 100, 200};
  std::vector<std::unique_ptr<passes_and_floor>> cases;
  // Setup of all sizes happens before the timed loop, so samples contain only passes and floors.
  for (const int32_t n : sizes) cases.push_back(std::make_unique<passes_and_floor>(skin(n), px));
  std::array<std::vector<double>, 3> pass_ns, floor_ns;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      for (std::size_t q = 0; q < sizes.size(); ++q) {
        // Round 0 runs the sizes in the order 0, 1, 2, round 1 in 1, 2, 0 and round 2 in 2, 0, 1;
        // over nine rounds each size takes each place three times.
        const std::size_t k = (q + static_cast<std::size_t>(r)) % sizes.size();
        passes_and_floor& pf = *cases[k];
        // Gives 16, 4 and 1 repeats, so each sample covers 240,000 faces: 15,000 * 16, 60,000 * 4
        // and 240,000 * 1.
        const int32_t repeat = (200 / sizes[k]) * (200 / sizes[k]);
        const double faces = static_cast<double>(pf.c.face_count()) * repeat;
        const auto time = [&](auto&& f) {
          const double start = thread_cpu_ms();
          for (int32_t i = 0; i < repeat; ++i) f();
          // Milliseconds times 1e6 are nanoseconds: a sample of 24 ms over 240,000 faces is 100 ns
          // a face.
          return (thread_cpu_ms() - start) * 1e6 / faces;
        };
        // Swapping which of the pair goes first keeps a warm cache or a drifting clock speed from
        // favouring one side throughout.
        if (r % 2 == 0) {
          pass_ns[k].push_back(time([&] { pf.passes(); }));
          floor_ns[k].push_back(time([&] { pf.floor(); }));
        } else {
          floor_ns[k].push_back(time([&] { pf.floor(); }));
          pass_ns[k].push_back(time([&] { pf.passes(); }));
        }
      }
    }
  }
  std::array<double, 3> ratio{};
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const std::string n = std::to_string(sizes[k]);
    const double p = median_of(pass_ns[k]), f = median_of(floor_ns[k]);
    // A ratio of two medians, not a median of per-round ratios, so one disturbed round barely
    // moves it.
    ratio[k] = p / f;
    state.counters["ns_face_n" + n] = p;
    state.counters["floor_ns_n" + n] = f;
    state.counters["ratio_n" + n] = ratio[k];
    benchmark::DoNotOptimize(cases[k]->lines);
    benchmark::DoNotOptimize(cases[k]->seen);
  }
  // Compares the largest cube with the smallest: ratios of 3.0 at n = 200 and 2.5 at n = 50 give
  // 1.2, meaning the passes lose ground to the floor as faces shrink.
  state.counters["growth"] = ratio[2] / ratio[0];
  state.counters["rounds"] = rounds;
}
// One iteration is enough because the body runs its own nine rounds; the reported time is their
// total, and the counters carry the result.
BENCHMARK(HiddenPassesAcrossSizes)->ArgNames({"px"})->Arg(512)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace hf::bench::hidden_passes
