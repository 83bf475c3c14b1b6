// The preview of a plate part (plate 1 n ; 1 n ; 0 1 ; 0 1 ;, n = 1000: 1 M
// nodes), read through the two-dimensional part loop: the rebuild of its node
// arrays and the preview passes that complete them, against a plain bilinear
// fill of the same node arrays from the part's four corners in the same run.
// The items counted are nodes; the counters give both costs a node (this
// thread's CPU time) and their ratio.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "part/node_arrays/part_node_arrays.h"
#include "part/plate_parts/plate_parts.h"
#include "run/run_context.h"

namespace {

using namespace hf;

// A run with the plate part of n x n nodes read through its part loop.
struct preview_plate {
    explicit preview_plate(int32_t n)
        : rc(std::make_unique<run::run_context>()), st(std::make_unique<part::part_phase_state>()) {
        const std::string text = "1 " + std::to_string(n) + " ; 1 " + std::to_string(n) + " ; 0 1 ; 0 1 ;\nendpart\n";
        char path[] = "/tmp/hf_plate_benchXXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) return;
        close(fd);
        { std::ofstream(path) << text; }
        ok = rc->ws.allocate(40 * int64_t{n} * n + 4'000'000);
        rc->ws.set_claim_limit(rc->ws.length());
        rc->state.set_up_for_run();
        rc->state.set_state_word(run::state_word::parts_started, 1);
        for (auto [slot, length] : {std::pair{run::ws_slot::part_ranges, 31}, {run::ws_slot::part_values, 25},
                                   {run::ws_slot::part_node_records, 1}, {run::ws_slot::boundary_face_nodes, 1},
                                   {run::ws_slot::part_history, 1}}) {
            ok = ok && rc->ws.resize_ws_array(slot, length);
        }
        part::rewind_region_list(st->lists, 0);
        ok = ok && rc->io.units.open_named(12, path, run::open_status::old_file, "case.hf") == run::io_ok;
        rc->io.input_unit = 12;
        rc->io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
            line = "end";
            return 0;
        };
        part::part_loop_context ctx{*rc, *st, 0, {}, {}};
        ok = ok && part::set_up_plate_part(ctx, "plate") == part::part_loop_result::part_ended;
        std::remove(path);
    }
    part::part_node_arrays nodes() {
        const auto& c = st->sizes.full_index_counts;
        return part::node_arrays_of(rc->ws, c[0], c[1], 1);
    }
    // The plain fill: every node the bilinear map of the four corners.
    void bilinear() {
        part::part_node_arrays a = nodes();
        const float x0 = 0.0F, x1 = 1.0F, y0 = 0.0F, y1 = 1.0F;
        const float di = 1.0F / float(a.ni - 1), dj = 1.0F / float(a.nj - 1);
        for (int32_t j = 1; j <= a.nj; ++j) {
            const float v = float(j - 1) * dj;
            for (int32_t i = 1; i <= a.ni; ++i) {
                const float u = float(i - 1) * di;
                const std::size_t at = a.node_position(i, j, 1);
                a.x.set(at, (1 - v) * ((1 - u) * x0 + u * x1) + v * ((1 - u) * x0 + u * x1));
                a.y.set(at, (1 - u) * ((1 - v) * y0 + v * y1) + u * ((1 - v) * y0 + v * y1));
                a.status[at] = part::node_status::interpolated;
            }
        }
    }

    std::unique_ptr<run::run_context> rc;
    std::unique_ptr<part::part_phase_state> st;
    bool ok = false;
};

double plate_thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void PlatePreview(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    preview_plate plate(n);
    if (!plate.ok) {
        state.SkipWithError("the plate part was not read");
        return;
    }
    const part::plate_preview_request request;
    double preview_seconds = 0, fill_seconds = 0;
    for (auto _ : state) {
        const double t0 = plate_thread_seconds();
        part::rebuild_2d_part_arrays(*plate.rc, *plate.st);
        part::run_plate_preview_passes(*plate.rc, *plate.st, request);
        const double t1 = plate_thread_seconds();
        state.PauseTiming();
        const part::part_node_arrays a = plate.nodes();
        if (a.status[a.node_position(n / 2, n / 2, 1)] != part::node_status::interpolated) {
            state.SkipWithError("the preview left the middle node unplaced");
            return;
        }
        const double t2 = plate_thread_seconds();
        plate.bilinear();
        const double t3 = plate_thread_seconds();
        benchmark::DoNotOptimize(a.x[a.node_position(n / 2, n / 2, 1)]);
        state.ResumeTiming();
        preview_seconds += t1 - t0;
        fill_seconds += t3 - t2;
    }
    const double nodes = double(n) * n * double(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(nodes));
    state.counters["preview_ns_a_node"] = preview_seconds * 1e9 / nodes;
    state.counters["bilinear_ns_a_node"] = fill_seconds * 1e9 / nodes;
    state.counters["preview_over_bilinear"] = fill_seconds > 0 ? preview_seconds / fill_seconds : 0;
}
BENCHMARK(PlatePreview)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
