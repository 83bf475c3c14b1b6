// The face pass of sf: the top face of block 1 n ; 1 n ; 1 2 (n = 251 and
// 1001, the first argument), read through the part loop with the record
// that "sf 1 1 2 2 2 2 sp 0 0 -4 6" stores, moved onto the sphere by the
// projection pass of region list 8, against a plain radial
// projection of the same nodes over the same arrays in the same run. The
// items counted are projected nodes; the counters give both costs a node
// (this thread's CPU time, which a loaded machine disturbs less than the
// wall time) and their ratio.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "part/completion/later_subsystem_passes.h"
#include "part/completion/part_remap.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/part_loop/block_part_setup.h"
#include "run/run_context.h"

namespace {

using namespace hf;

constexpr float sphere_z = -4.0f, sphere_radius = 6.0f;

// A run with the block part of n x n x 2 nodes read and laid out, its node
// arrays on the flat lattice over [-1, 1]^3.
struct face_part {
    explicit face_part(int32_t n) : rc(std::make_unique<run::run_context>()), st(std::make_unique<part::part_phase_state>()) {
        const std::string text = "1 " + std::to_string(n) + " ; 1 " + std::to_string(n) +
                                 " ; 1 2 ; -1 1 ; -1 1 ; -1 1 ;\nendpart\n";
        char path[] = "/tmp/hf_fitting_benchXXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) return;
        close(fd);
        { std::ofstream(path) << text; }
        const int64_t words = 40 * int64_t{n} * n + 4'000'000;
        ok = rc->ws.allocate(words);
        rc->ws.set_claim_limit(rc->ws.length());
        rc->state.set_up_for_run();
        rc->state.set_state_word(run::state_word::parts_started, 1);
        for (auto [slot, length] : {std::pair{run::ws_slot::part_ranges, 31}, {run::ws_slot::part_values, 25},
                                   {run::ws_slot::part_node_records, 1}, {run::ws_slot::boundary_face_nodes, 1},
                                   {run::ws_slot::block_interfaces, 1}, {run::ws_slot::part_history, 1}}) {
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
        ok = ok && part::set_up_block_part(ctx, "block") == part::part_loop_result::part_ended &&
             part::remap_part_index_space(*rc, *st) == part::remap_status::done;
        std::remove(path);
        if (!ok) return;
        part::mark_partition_attributes({rc->ws, st->lists, st->space}, st->sizes.attribute_sections, 0);
        add_sphere_record();
        const auto& c = st->sizes.full_index_counts;
        nodes = part::node_arrays_of(rc->ws, c[0], c[1], c[2]);
        pass = std::make_unique<part::end_of_part_pass_context>(
            part::end_of_part_pass_context{*rc, *st, nodes, {}, {}, {}, {}, {}, 2.0f / float(n - 1)});
        reset();
    }
    // The record "sf 1 1 2 2 2 2 sp 0 0 z r" stores in region list 8.
    void add_sphere_record() {
        st->lists.command_sequence_counter += 1;
        auto& f = st->space.current_region;
        std::fill(f.begin(), f.end(), 0);
        const std::array<int32_t, 6> face{1, 1, 2, 2, 2, 2};
        std::copy(face.begin(), face.end(), f.begin());
        f[6] = 5;  // sphere: centre, radius
        f[9] = std::bit_cast<int32_t>(sphere_z);
        f[10] = std::bit_cast<int32_t>(sphere_radius);
        ok = part::append_region_record({rc->ws, st->lists, st->space}, part::region_list::surface_projections, 27) ==
             part::region_list_status::ok;
    }
    void reset() {
        for (int32_t k = 1; k <= nodes.nk; ++k) {
            for (int32_t j = 1; j <= nodes.nj; ++j) {
                for (int32_t i = 1; i <= nodes.ni; ++i) {
                    const std::size_t at = nodes.node_position(i, j, k);
                    nodes.x.set(at, -1.0f + 2.0f * float(i - 1) / float(nodes.ni - 1));
                    nodes.y.set(at, -1.0f + 2.0f * float(j - 1) / float(nodes.nj - 1));
                    nodes.z.set(at, -1.0f + 2.0f * float(k - 1));
                    nodes.status[at] = 0;
                }
            }
        }
    }
    // The plain loop: every node of the top face moved radially onto the sphere.
    void radial() {
        const int32_t k = nodes.nk;
        for (int32_t j = 1; j <= nodes.nj; ++j) {
            for (int32_t i = 1; i <= nodes.ni; ++i) {
                const std::size_t at = nodes.node_position(i, j, k);
                const float x = nodes.x[at], y = nodes.y[at], z = nodes.z[at] - sphere_z;
                const float s = sphere_radius / std::sqrt(x * x + y * y + z * z);
                nodes.x.set(at, x * s);
                nodes.y.set(at, y * s);
                nodes.z.set(at, z * s + sphere_z);
            }
        }
    }

    std::unique_ptr<run::run_context> rc;
    std::unique_ptr<part::part_phase_state> st;
    part::part_node_arrays nodes;
    std::unique_ptr<part::end_of_part_pass_context> pass;
    bool ok = false;
};

// This thread's CPU time in seconds.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double wall_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The pass over an n^2 face on `threads` workers against the plain radial
// loop of the same run on one thread, both timed by `clock`.
void time_face_pass(benchmark::State& state, int32_t n, int32_t threads, double (*clock)()) {
    face_part part(n);
    if (!part.ok) {
        state.SkipWithError("the part was not read");
        return;
    }
    part.rc->thread_count = threads;
    const part::region_bound_block whole{1, 1, 1, part.nodes.ni, part.nodes.nj, part.nodes.nk};
    double pass_seconds = 0, radial_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        part.reset();
        state.ResumeTiming();
        const double t0 = clock();
        int32_t work = 0;
        part::project_edge_regions(*part.pass, whole, 0, work);
        const double t1 = clock();
        state.PauseTiming();
        part.reset();
        const double t2 = clock();
        part.radial();
        const double t3 = clock();
        benchmark::DoNotOptimize(part.nodes.x[part.nodes.node_position(n / 2, n / 2, 2)]);
        state.ResumeTiming();
        pass_seconds += t1 - t0;
        radial_seconds += t3 - t2;
    }
    const double nodes = double(n) * n * double(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(nodes));
    state.counters["pass_ns_a_node"] = pass_seconds * 1e9 / nodes;
    state.counters["radial_ns_a_node"] = radial_seconds * 1e9 / nodes;
    state.counters["pass_over_radial"] = radial_seconds > 0 ? pass_seconds / radial_seconds : 0;
}

void SphereFacePass(benchmark::State& state) {
    // The pass on this thread alone, whose CPU time is timed.
    time_face_pass(state, static_cast<int32_t>(state.range(0)), 1, thread_seconds);
}
BENCHMARK(SphereFacePass)->Arg(251)->Arg(1001)->Unit(benchmark::kMillisecond);

// The same pass at 1001^2 on the second argument's count of workers, in
// wall time (the workers' CPU time is not this thread's), with the plain
// radial loop of the same run on one thread, also in wall time.
void SphereFacePassWorkers(benchmark::State& state) {
    time_face_pass(state, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)), wall_seconds);
}
BENCHMARK(SphereFacePassWorkers)
    ->ArgsProduct({{1001}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
