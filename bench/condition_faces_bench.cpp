// The free faces of "la fraces" and the element faces of "co epb" on a block
// of 100 x 100 x 100 bricks whose face table holds every face of every brick
// (6 M records, each inner face twice) and whose boundary list names every
// brick, against a plain sort of the 6 M face keys in the same run. The
// counters give the best time of each over the iterations and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <limits>
#include <vector>

#include "merge/commands/display_state.h"
#include "merge/conditions/condition_element_faces.h"
#include "merge/face_tables/face_tables.h"
#include "merge/face_tables/free_boundaries.h"
#include "merge/merge_state.h"
#include "run/run_context.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::bench::condition_faces {

// Builds one block model in memory, then times three jobs on it in turn: sorting the face keys,
// finding the free faces and gathering the boundary items. The build writes every brick in three
// forms that must agree on its number: an element record, six face table records and one boundary
// record. The benchmark function takes the fastest time of each job and checks both face searches
// against the known size of the outer surface.
constexpr int32_t cells = 100;
constexpr int32_t side = cells + 1;

// Node numbers start at 1 and run fastest in i, then j, then k: (1,0,0) is 2, (0,1,0) is 102,
// (0,0,1) is 10,202 and the last corner is 1,030,301.
int32_t node_at(int32_t i, int32_t j, int32_t k) { return 1 + i + side * (j + side * k); }

struct brick_block {
  hf::run::run_context rc;
  hf::merge::merge_phase_state phase;
  hf::merge::merge_face_tables faces;
  hf::merge::merge_display_state display;
  hf::merge::merge_hooks hooks;
  // One key per face record, in table order, kept outside the work space as input for the
  // reference sort.
  std::vector<uint64_t> face_keys;

  hf::merge::merge_context ctx() { return {rc, phase, faces, display, hooks}; }

  bool build() {
    if (!rc.ws.allocate(60'000'000)) return false;
    rc.io.windows_enabled = 1;
    // An empty hook drops any console text, so none of it is printed between the timings.
    rc.io.hooks.append_console_text = [](hf::run::command_io&, std::string_view) {};
    for (auto [unit, bytes] : {std::pair{8, 68}, {9, 40}, {18, 40}}) {
      if (rc.io.units.open_scratch(unit, hf::run::unit_form::unformatted, hf::run::unit_access::direct, bytes) !=
          hf::run::io_ok) {
        return false;
      }
    }
    const int32_t n = side * side * side;
    const int64_t bricks = int64_t{cells} * cells * cells;
    rc.counts.node_count = n;
    rc.state.set_state_word(hf::run::state_word::parts_started, 1);
    // The nodes take 5 x 1,030,301 words and the face table 6 faces x 6 words x 1,000,000 bricks,
    // or 36,000,000 words. All four arrays get their size before any span into them is taken, so
    // no span is held across a resize.
    if (!rc.ws.resize_ws_array(hf::run::ws_slot::global_nodes, 5 * int64_t{n}) ||
        !rc.ws.resize_ws_array(hf::run::ws_slot::part_ranges, hf::run::part_range_words) ||
        !rc.ws.resize_ws_array(hf::run::ws_slot::material_headers, hf::run::material_header_words) ||
        !rc.ws.resize_ws_array(hf::run::ws_slot::merge_face_table, 6 * 6 * bricks)) {
      return false;
    }
    // Word positions are counted from 1, hence the subtraction before indexing.
    rc.ws.array(hf::run::ws_slot::part_ranges)[hf::run::part_display_word - 1] = 1;
    rc.ws.array(hf::run::ws_slot::material_headers)[hf::run::material_display_word - 1] = 1;
    std::span<int32_t> nodes = rc.ws.array(hf::run::ws_slot::global_nodes);
    for (int32_t k = 0; k < side; ++k)
      for (int32_t j = 0; j < side; ++j)
        for (int32_t i = 0; i < side; ++i) {
          // The node array is laid out by column, not by node: n x values, then n y values, n z
          // values and n node numbers. Coordinates are stored as float bit patterns in integer
          // words.
          const auto at = static_cast<std::size_t>(node_at(i, j, k) - 1);
          nodes[at] = std::bit_cast<int32_t>(0.01f * static_cast<float>(i));
          nodes[static_cast<std::size_t>(n) + at] = std::bit_cast<int32_t>(0.01f * static_cast<float>(j));
          nodes[2 * static_cast<std::size_t>(n) + at] = std::bit_cast<int32_t>(0.01f * static_cast<float>(k));
          nodes[3 * static_cast<std::size_t>(n) + at] = static_cast<int32_t>(at) + 1;
        }
    std::span<int32_t> table = rc.ws.array(hf::run::ws_slot::merge_face_table);
    const int32_t packed = hf::merge::pack_face_word(1, 1, 0, {});
    // Positions from 1 in the corner list c, whose first four corners lie at k and last four at k
    // + 1. Each row runs round its face so that the normal points out of the brick; a brick and
    // its neighbour therefore list their common face in opposite senses.
    constexpr std::array<std::array<int, 4>, 6> corner_rows{{
        {1, 4, 3, 2}, {5, 6, 7, 8}, {2, 3, 7, 6}, {1, 5, 8, 4}, {3, 4, 8, 7}, {1, 2, 6, 5}}};
    std::size_t record = 0;
    int32_t ordinal = 0;
    face_keys.reserve(static_cast<std::size_t>(6 * bricks));
    for (int32_t k = 0; k < cells; ++k)
      for (int32_t j = 0; j < cells; ++j)
        for (int32_t i = 0; i < cells; ++i) {
          const std::array<int32_t, 8> c{node_at(i, j, k),         node_at(i + 1, j, k),     node_at(i + 1, j + 1, k),
                                         node_at(i, j + 1, k),     node_at(i, j, k + 1),     node_at(i + 1, j, k + 1),
                                         node_at(i + 1, j + 1, k + 1), node_at(i, j + 1, k + 1)};
          hf::run::element_record e{};
          std::copy(c.begin(), c.end(), e.begin());
          e[8] = 1;
          if (rc.scratch.bricks.append(e) != hf::run::io_ok) return false;
          // Counted up after the append, so the face and boundary records below carry the number,
          // from 1, of the brick just written.
          ++ordinal;
          for (const auto& row : corner_rows) {
            std::array<int32_t, 4> f{};
            // For the first brick the row 1, 4, 3, 2 gives nodes 1, 102, 103, 2.
            for (std::size_t q = 0; q < 4; ++q) f[q] = c[static_cast<std::size_t>(row[q] - 1)];
            std::copy(f.begin(), f.end(), table.begin() + static_cast<std::ptrdiff_t>(6 * record));
            table[6 * record + 4] = packed;
            table[6 * record + 5] = ordinal;
            ++record;
            // Sorting only now leaves the table record in its winding order while both copies of
            // an inner face get the same key.
            std::sort(f.begin(), f.end());
            // Three node numbers of 21 bits fit in 63 bits, as 1,030,301 is below 2,097,152. The
            // largest corner can be left out because the other three already settle which face of
            // the block it is. The face 1, 102, 103, 2 is packed from 1, 2 and 102.
            face_keys.push_back((uint64_t(f[0]) << 42) | (uint64_t(f[1]) << 21) | uint64_t(f[2]));
          }
          hf::run::boundary_record b{};
          b[0] = ordinal;
          b[1] = 1;
          b[6] = hf::merge::epb_solid_kind;
          if (rc.scratch.boundary_records.append(b) != hf::run::io_ok) return false;
        }
    rc.counts.brick_count = ordinal;
    // Every record is a solid face, so all three totals are the same 6,000,000.
    faces.solid_face_count = static_cast<int32_t>(record);
    faces.face_record_count = static_cast<int32_t>(record);
    faces.line_record_count = static_cast<int32_t>(record);
    return true;
  }
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The model is built before the loop and stays out of the timings. Each job restarts the clock for
// itself, and its result check comes after the clock is read.
void ConditionFacesAgainstSort(benchmark::State& state) {
  brick_block m;
  if (!m.build()) {
    state.SkipWithError("model not built");
    return;
  }
  hf::merge::merge_context mc = m.ctx();
  // Six sides of 100 x 100 faces make 60,000, the count both searches must reach.
  constexpr int32_t outer_faces = 6 * cells * cells;
  double best_sort = std::numeric_limits<double>::max();
  double best_fraces = best_sort;
  double best_epb = best_sort;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // The sort works in place, so each iteration needs a fresh unsorted copy; the time of that
    // copy is part of the sort figure.
    std::vector<uint64_t> keys = m.face_keys;
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
    best_sort = std::min(best_sort, seconds_since(t0));

    // la fraces: count, grow the item list, store.
    t0 = std::chrono::steady_clock::now();
    int32_t count = 0;
    // With 0 this pass is for the count, which sets the size of the list; the pass with 1 comes
    // after the list is long enough.
    hf::merge::find_free_faces(mc, 0, count);
    // Four words per face, 240,000 in all. A list that is already long enough is left alone, so
    // the best time need not include the growth.
    if (m.rc.ws.get_ws_array_length(hf::run::ws_slot::picture_items) < 4 * count &&
        !m.rc.ws.resize_ws_array(hf::run::ws_slot::picture_items, 4 * count)) {
      state.SkipWithError("picture items not grown");
      return;
    }
    hf::merge::find_free_faces(mc, 1, count);
    best_fraces = std::min(best_fraces, seconds_since(t0));
    if (count != outer_faces) state.SkipWithError("wrong free face count");

    // co epb: every brick named by one record.
    t0 = std::chrono::steady_clock::now();
    std::array<int32_t, 3> kinds{};
    const hf::merge::condition_items_result r =
        hf::merge::gather_epb_items(mc, kinds, m.phase.conditions.element_items);
    best_epb = std::min(best_epb, seconds_since(t0));
    if (!r.read_ok || r.item_count != outer_faces) state.SkipWithError("wrong epb item count");
  }
  state.counters["sort_s"] = best_sort;
  state.counters["fraces_s"] = best_fraces;
  state.counters["epb_s"] = best_epb;
  state.counters["fraces_over_sort"] = best_fraces / best_sort;
  state.counters["epb_over_sort"] = best_epb / best_sort;
}
// The time the library reports covers all three jobs together; the counters hold the separate
// ones.
BENCHMARK(ConditionFacesAgainstSort)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace hf::bench::condition_faces
