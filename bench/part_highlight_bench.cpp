// The part highlight on large parts. Recording: the display picture of a
// block of 100 x 100 x 100 elements whose three front faces fill a 2048 x
// 2048 raster (about 120,000 segments cut into visible runs), against a
// plain loop walking the same segments pixel by pixel through that raster.
// Update: a full highlight update after a 2 x 2 x 2-interval block moved by
// one index on a part of 101 reduced indices a direction, against replaying
// just the records of the items that changed colour.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "graphics/wireframe/display_recording.h"
#include "graphics/wireframe/highlight_pen.h"
#include "graphics/wireframe/part_highlight_driver.h"
#include "part/index_space/part_history.h"
#include "part/index_space/partition_regions.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"

namespace part_highlight_bench {

namespace hg = hf::graphics;
namespace hp = hf::part;

constexpr int32_t raster_side = 2048;

// A block part on maps `map` in every direction, one sub-block, every node
// plain, projected so that its three front faces cover the raster.
struct highlight_block {
  hf::run::work_space ws;
  hp::region_list_store lists;
  hp::part_index_space space;
  hp::attribute_section_table table;
  std::vector<int32_t> status;
  std::vector<float> u, v, w;
  std::vector<int32_t> face_bits = std::vector<int32_t>(3, 0), edge_bits;
  std::vector<int16_t> raster_depth = std::vector<int16_t>(std::size_t{raster_side} * raster_side, 0);
  std::vector<uint32_t> raster_mask = std::vector<uint32_t>(std::size_t{raster_side} * raster_side / 32, 0xffffffffu);
  int32_t n = 0;  // full nodes a direction

  explicit highlight_block(const std::vector<int32_t>& map) {
    (void)ws.allocate(40'000'000);
    hp::region_list_context ctx{ws, lists, space};
    hp::rewind_region_list(lists, 0);
    (void)ws.resize_ws_array(hf::run::ws_slot::part_history, 1);
    for (std::size_t d = 0; d < 3; ++d) {
      space.reduced_index_maps[d] = {};
      for (std::size_t r = 0; r < map.size(); ++r) space.reduced_index_maps[d][r] = map[r];
      space.reduced_index_counts[d] = static_cast<int32_t>(map.size());
    }
    n = map.back();
    hp::rewind_region_list(lists, -hp::list_number(hp::region_list::sub_blocks));
    (void)hp::rebuild_partition_regions(ctx);
    (void)ws.resize_ws_array(hf::run::ws_slot::index_attributes, hp::set_attribute_bases(space, table));
    hp::mark_partition_attributes(ctx, table, 0);
    status.assign(static_cast<std::size_t>(n) * n * n, static_cast<int32_t>(hp::node_status::plain));
    // An oblique view: the faces i = 1, j = 1 and k = 1 fill the picture.
    const float step = 0.98f / static_cast<float>(2 * (n - 1));
    for (int32_t k = 0; k < n; ++k)
      for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) {
          u.push_back(0.01f + step * static_cast<float>(i + k));
          v.push_back(0.01f + step * static_cast<float>(j + k) + 0.1f * step * static_cast<float>(i));
          w.push_back(0.5f - 0.001f * static_cast<float>(i + j + k) / static_cast<float>(n));
        }
    const auto r = space.reduced_index_counts;
    const int64_t edges = int64_t{r[0]} * r[1] * r[2];
    const auto words = static_cast<std::size_t>(edges / 32 + 1);
    edge_bits.assign(9 * words, 0);
    for (std::size_t s = 6 * words; s < 9 * words; ++s) edge_bits[s] = -1;
    face_bits.assign(3 * static_cast<std::size_t>(edges / 32 + 1), 0);
  }
  int32_t edge_words() const { return static_cast<int32_t>(edge_bits.size() / 9); }
  int32_t face_words() const { return static_cast<int32_t>(face_bits.size() / 3); }
  hp::attribute_reader reader() const { return hp::attribute_reader(ws, space, table); }
  hg::display_raster raster() { return {raster_depth, raster_mask, raster_side, raster_side, raster_side}; }
  void record(hg::stored_part_picture& store) {
    const hp::attribute_reader a = reader();
    const hg::part_picture pic{v, u, w, {status, n, n, n, space}, a, face_bits, face_words(), edge_bits, edge_words(), 1.5f};
    store.capacity = 4'000'000;
    hg::display_raster r = raster();
    hg::store_physical_mesh_segments(pic, 1, {r, 0.0f, 100.0f, {0, 0, raster_side, raster_side, 0}, 32762, 32762},
                                    store);
  }
};

void BM_RecordDisplayPicture(benchmark::State& state) {
  highlight_block b({1, 101});
  hg::stored_part_picture store;
  for (auto _ : state) {
    b.record(store);
    benchmark::DoNotOptimize(store.segments.records.data());
  }
  state.counters["segments"] = store.record_count();
}
BENCHMARK(BM_RecordDisplayPicture)->Unit(benchmark::kMillisecond);

// The floor: every element side of the six faces walked pixel by pixel (one step a pixel along the longer axis) with a depth compare
// against the raster.
void BM_PlainSegmentPixelWalk(benchmark::State& state) {
  highlight_block b({1, 101});
  const int32_t n = b.n;
  const auto at = [n](int32_t i, int32_t j, int32_t k) { return static_cast<std::size_t>(i + n * (j + n * k)); };
  for (auto _ : state) {
    int64_t seen = 0, segments = 0;
    const auto walk = [&](std::size_t a, std::size_t c) {
      ++segments;
      const float x0 = b.u[a] * raster_side, y0 = b.v[a] * raster_side;
      const float x1 = b.u[c] * raster_side, y1 = b.v[c] * raster_side;
      const float z0 = b.w[a] * 100.0f, z1 = b.w[c] * 100.0f;
      const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
      for (int s = 0; s <= steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        const int x = static_cast<int>(x0 + t * (x1 - x0)), y = static_cast<int>(y0 + t * (y1 - y0));
        if (x < 0 || y < 0 || x >= raster_side || y >= raster_side) continue;
        const std::size_t px = static_cast<std::size_t>(raster_side - 1 - y) * raster_side + static_cast<std::size_t>(x);
        const bool masked = (b.raster_mask[px / 32] >> (31 - px % 32)) & 1u;
        if (masked && z0 + t * (z1 - z0) + 1.0f >= b.raster_depth[px]) ++seen;
      }
    };
    // The six faces, both families of lines, as the recording takes them.
    for (const int32_t f : {0, n - 1}) {
      for (int32_t a = 0; a < n; ++a) {
        for (int32_t c = 0; c + 1 < n; ++c) {
          walk(at(f, a, c), at(f, a, c + 1));
          walk(at(f, c, a), at(f, c + 1, a));
          walk(at(a, f, c), at(a, f, c + 1));
          walk(at(c, f, a), at(c + 1, f, a));
          walk(at(a, c, f), at(a, c + 1, f));
          walk(at(c, a, f), at(c + 1, a, f));
        }
      }
    }
    benchmark::DoNotOptimize(seen);
    state.counters["segments"] = static_cast<double>(segments);
  }
}
BENCHMARK(BM_PlainSegmentPixelWalk)->Unit(benchmark::kMillisecond);

// A part of 101 reduced indices a direction and its recorded picture.
struct highlight_update {
  highlight_block b{[] {
    std::vector<int32_t> map;
    for (int32_t r = 1; r <= 101; ++r) map.push_back(r);
    return map;
  }()};
  hg::stored_part_picture store;
  std::vector<int32_t> codes;
  hg::graphics_state gs;
  hf::run::common_settings settings;
  hg::highlight_state_tables tables;
  hp::highlight_marks marks;
  highlight_update() {
    b.record(store);
    const auto r = b.space.reduced_index_counts;
    codes.assign(static_cast<std::size_t>(hg::highlight_code_words_per_node * r[0] * r[1] * r[2]), 0);
  }
  // The block of intervals lo .. lo + 1 in every direction.
  void mark_block(int32_t lo) {
    marks = {};
    for (std::size_t d = 0; d < 3; ++d) {
      for (int32_t m = lo; m <= lo + 1; ++m) marks.interval[d][static_cast<std::size_t>(m - 1)] = 1;
    }
  }
  int64_t update() {
    const hp::attribute_reader a = b.reader();
    const hg::highlight_space s{b.space.reduced_index_counts, a, b.face_bits, b.face_words(), b.edge_bits,
                               b.edge_words()};
    hg::part_highlight_context c{gs, settings, tables, marks, s, {codes, s.node_count()}, {}, {}, 1, 0};
    c.physical.kind = 4;
    c.physical.store = &store;
    (void)hg::draw_current_part(c, 0, 0, 0);
    return c.polylines_drawn;
  }
};

void BM_HighlightUpdateAfterMove(benchmark::State& state) {
  highlight_update h;
  int32_t lo = 40;
  h.mark_block(lo);
  h.update();
  int64_t drawn = 0;
  for (auto _ : state) {
    lo = lo == 40 ? 41 : 40;
    h.mark_block(lo);
    drawn = h.update();
  }
  state.counters["records"] = static_cast<double>(drawn);
}
BENCHMARK(BM_HighlightUpdateAfterMove)->Unit(benchmark::kMicrosecond);

// The floor: the face and edge ranges whose colour differs between the two
// block positions (found before the timing), replayed through the pen.
void BM_ReplayChangedRecords(benchmark::State& state) {
  highlight_update h;
  const hp::attribute_reader a = h.b.reader();
  const hg::highlight_space s{h.b.space.reduced_index_counts, a, h.b.face_bits, h.b.face_words(), h.b.edge_bits,
                             h.b.edge_words()};
  hg::highlight_buffer before, after;
  h.mark_block(40);
  hg::fill_highlight_buffer(h.marks, s.counts, before);
  h.mark_block(41);
  hg::fill_highlight_buffer(h.marks, s.counts, after);
  const int64_t n = s.node_count();
  std::vector<std::pair<hg::record_range, int32_t>> changed;
  // Only items within the box 38 .. 45 can change.
  for (int d = 1; d <= 3; ++d) {
    for (int32_t x = 38; x <= 45; ++x)
      for (int32_t c = 38; c <= 45; ++c)
        for (int32_t b2 = 38; b2 <= 45; ++b2) {
          const auto at = hg::place_indices(d, x, b2, c);
          const int64_t node = s.node(at[0], at[1], at[2]);
          const int32_t face = hg::face_colour(after, s, d, x, b2, c);
          if (face != hg::face_colour(before, s, d, x, b2, c)) {
            changed.emplace_back(hg::stored_range(h.store.face_ranges, n, d, node, h.store), face);
          }
          const int32_t edge = hg::edge_colour(after, s, d, x, b2, c);
          if (edge != hg::edge_colour(before, s, d, x, b2, c)) {
            changed.emplace_back(hg::stored_range(h.store.edge_ranges, n, d, node, h.store), edge);
          }
        }
  }
  int64_t drawn = 0;
  for (auto _ : state) {
    hg::highlight_pen pen{h.gs, h.settings};
    for (const auto& [range, colour] : changed) {
      if (range.empty()) continue;
      pen.colour(colour == 0 ? 1 : colour);
      hg::draw_record_range(pen, h.store, range);
    }
    drawn = pen.polylines;
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["records"] = static_cast<double>(drawn);
}
BENCHMARK(BM_ReplayChangedRecords)->Unit(benchmark::kMicrosecond);

}  // namespace part_highlight_bench
