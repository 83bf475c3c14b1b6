// Interpolation kernels on large regions: the lin kernel filling a block of
// 100 x 100 x 100 nodes and a face of 1000 x 1000, the transfinite face
// steps on a curved face of 1000 x 1000 with chord-length parameters, and
// the block interpolation of a graded 100 x 100 x 100 sub-block. Each costs
// time linear in the nodes it fills.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <vector>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "part/interpolation/block_interpolation.h"
#include "part/interpolation/linear_interpolation.h"
#include "part/interpolation/transfinite_face.h"
#include "run/work_space/work_space.h"

namespace {

using hf::part::part_node_arrays;
using hf::part::real_words;

// Node arrays of ni x nj x nk held in vectors, the boundary nodes on a
// curved map and the interior nodes at the origin.
struct bench_part {
    // Every node, interior ones included, gets its coordinates from the map below. Statuses start
    // at zero from the vector's own initialisation. The views in nodes are built over this
    // object's vectors, so the object has to stay in place and the vectors must not be resized
    // while nodes is in use.
    bench_part(int32_t ni, int32_t nj, int32_t nk)
        : count(static_cast<std::size_t>(ni) * nj * nk), x(count), y(count), z(count), status(count) {
        nodes.ni = ni;
        nodes.nj = nj;
        nodes.nk = nk;
        nodes.x = real_words(x);
        nodes.y = real_words(y);
        nodes.z = real_words(z);
        nodes.status = status;
        for (int32_t k = 1; k <= nk; ++k) {
            for (int32_t j = 1; j <= nj; ++j) {
                for (int32_t i = 1; i <= ni; ++i) {
                    // A direction with a single node divides by 1, giving 0 / 1 = 0 instead of 0 /
                    // 0, which would put a NaN in the coordinates. With ni = 100, i = 1 gives 0
                    // and i = 100 gives 99 / 99 = 1.
                    const float s = float(i - 1) / float(ni > 1 ? ni - 1 : 1);
                    const float r = float(j - 1) / float(nj > 1 ? nj - 1 : 1);
                    const float t = float(k - 1) / float(nk > 1 ? nk - 1 : 1);
                    const std::size_t n = nodes.node_position(i, j, k);
                    // Squaring s crowds nodes towards i = 1: the node at s = 0.5 lies a quarter of
                    // the way along. The sine bends the i edges, so the faces are not flat grids.
                    nodes.x.set(n, s * s + 0.1F * std::sin(3.0F * r));
                    nodes.y.set(n, r + 0.2F * s * t);
                    nodes.z.set(n, t + 0.05F * std::cos(2.0F * s));
                }
            }
        }
    }
    // Must stay declared ahead of the vectors: members are initialised in declaration order, and
    // each vector takes its size from count.
    std::size_t count;
    std::vector<int32_t> x, y, z, status;
    part_node_arrays nodes;
};

// One reduced interval a direction: reduced index 1 maps to node 1 and reduced index 2 to node n.
// With nk = 1, as in the face benchmark, both reduced k indices map to node 1 and the count is
// still 2.
hf::part::part_index_space two_index_space(int32_t ni, int32_t nj, int32_t nk) {
    hf::part::part_index_space space;
    const int32_t n[3] = {ni, nj, nk};
    for (std::size_t d = 0; d < 3; ++d) {
        space.reduced_index_maps[d][0] = 1;
        space.reduced_index_maps[d][1] = n[d];
        space.reduced_index_counts[d] = 2;
    }
    return space;
}

void LinBlock(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    bench_part part(n, n, n);
    const hf::part::part_index_space space = two_index_space(n, n, n);
    // Allocated once, ahead of the timed loop, so that no round pays for it. The three directions
    // share one ratio array.
    std::vector<float> wi(n), wj(n), wk(n), ratios(8);
    for (auto _ : state) {
        hf::part::lin_interpolate_region({space, {1, 0}}, part.nodes, {1, 1, 1, n, n, n}, 3, {wi, wj, wk},
                                         {ratios, ratios, ratios, 2, 2, 2});
        benchmark::DoNotOptimize(part.x.data());
    }
    // Items are the interior nodes: n = 100 gives 98 x 98 x 98 = 941,192 a round.
    state.SetItemsProcessed(state.iterations() * int64_t{n - 2} * (n - 2) * (n - 2));
}
BENCHMARK(LinBlock)->Arg(100)->Unit(benchmark::kMillisecond);

void LinFace(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    bench_part part(n, n, 1);
    const hf::part::part_index_space space = two_index_space(n, n, 1);
    // The k range holds one index, so one k weight is enough.
    std::vector<float> wi(n), wj(n), wk(1), ratios(8);
    for (auto _ : state) {
        hf::part::lin_interpolate_region({space, {1, 0}}, part.nodes, {1, 1, 1, n, n, 1}, 2, {wi, wj, wk},
                                         {ratios, ratios, ratios, 2, 2, 2});
        benchmark::DoNotOptimize(part.x.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{n - 2} * (n - 2));
}
BENCHMARK(LinFace)->Arg(1000)->Unit(benchmark::kMillisecond);

void TransfiniteFace(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    bench_part part(n, n, 1);
    hf::run::work_space ws;
    // Skipping with an error does not return: the setup below still runs, and the timed loop then
    // makes no rounds.
    if (!ws.allocate(100'000)) state.SkipWithError("no memory");
    ws.set_claim_limit(ws.length());
    hf::part::region_list_store lists;
    hf::part::rewind_region_list(lists, 0);
    // Three reduced intervals each way: chord-length parameters.
    hf::part::part_index_space space;
    for (std::size_t d = 0; d < 2; ++d) {
        // Integer division sets the breaks: n = 1000 gives 1, 333, 666, 1000 and n = 250 gives 1,
        // 83, 166, 250.
        space.reduced_index_maps[d] = {1, n / 3, 2 * n / 3, n};
        space.reduced_index_counts[d] = 4;
    }
    space.reduced_index_maps[2][0] = 1;
    space.reduced_index_counts[2] = 1;
    std::vector<int32_t> u(part.count), v(part.count);
    std::vector<float> ratios(16);
    const hf::part::tf_face_bounds full{1, 1, n, 1, n};
    // The same face in reduced indices; its upper bound 4 must match the reduced counts above, and
    // reduced index 4 maps to node n.
    const hf::part::tf_face_bounds reduced{1, 1, 4, 1, 4};
    const hf::part::tf_face_parameters params{real_words(u), real_words(v)};
    const hf::part::coordinate_frame frame{hf::part::part_coordinate_kind::cartesian, 0.017453292F};
    for (auto _ : state) {
        // The three steps share u and v through params and must keep this order: edge parameters,
        // then the interior parameters that build on them, then the blended coordinates.
        hf::part::tf_face_edge_parameters_k({ws, lists, space}, frame, part.nodes, full, reduced, params,
                                            {ratios, ratios, ratios, 4, 4, 1}, 1, 1, 1);
        hf::part::tf_face_interior_parameters_k(part.nodes, full, params, 1, 1);
        hf::part::tf_face_blend_k(part.nodes, full, params, 1, 1);
        benchmark::DoNotOptimize(part.x.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{n - 2} * (n - 2));
}
// Side 1000 has 16 times the nodes of side 250, so linear cost shows as about 16 times the time.
BENCHMARK(TransfiniteFace)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// The block interpolation of one sub-block of n x n x n nodes whose edges
// grow by 1.02 an element: the edge, face and interior passes in turn, from
// the eight corners (every other node is set back to unplaced, untimed,
// before each round).
void BlockMeshGraded(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    bench_part part(n, n, n);
    hf::run::work_space ws;
    if (!ws.allocate(100'000)) state.SkipWithError("no memory");
    ws.set_claim_limit(ws.length());
    hf::part::region_list_store lists;
    hf::part::rewind_region_list(lists, 0);
    hf::part::part_index_space space = two_index_space(n, n, n);
    hf::part::region_list_context regions{ws, lists, space};
    // Reduced indices 1 to 2 each way cover the whole block. This has to be set before the append,
    // which records the region held in the space.
    space.current_region = {1, 1, 1, 2, 2, 2};
    if (hf::part::append_region_record(regions, hf::part::region_list::sub_blocks, 7) != hf::part::region_list_status::ok) {
        state.SkipWithError("no sub-block");
    }
    // At 1.02 an element, the last of 99 elements on an edge is about 7 times the first (1.02 to
    // the power 98).
    std::vector<float> wi(n), wj(n), wk(n), ratios(8, 1.02F);
    const hf::part::block_mesh_context ctx{regions, 1};
    const hf::part::lin_weight_vectors weights{wi, wj, wk};
    const hf::part::edge_ratio_arrays edge_ratios{ratios, ratios, ratios, 2, 2, 2};
    for (auto _ : state) {
        // Without this reset, later rounds would start from the statuses left by the round before.
        // Only statuses are reset; the corners keep their constructed coordinates.
        state.PauseTiming();
        for (int32_t k = 1; k <= n; ++k) {
            for (int32_t j = 1; j <= n; ++j) {
                for (int32_t i = 1; i <= n; ++i) {
                    // All three indices must be at an end: (1, n, 1) is a corner, while (1, 50, 1)
                    // lies on an edge and is reset to 0.
                    const bool corner = (i == 1 || i == n) && (j == 1 || j == n) && (k == 1 || k == n);
                    part.status[part.nodes.node_position(i, j, k)] = corner ? -1 : 0;
                }
            }
        }
        state.ResumeTiming();
        // The order matters: faces are filled between finished edges, and the interior between
        // finished faces.
        for (const auto pass : {hf::part::block_pass::edges, hf::part::block_pass::faces,
                                hf::part::block_pass::interiors}) {
            hf::part::interpolate_block_mesh(ctx, part.nodes, pass, weights, edge_ratios);
        }
        benchmark::DoNotOptimize(part.x.data());
    }
    // Counts all n x n x n nodes, 1,000,000 for n = 100, because edges and faces are filled here
    // too; the eight given corners are included.
    state.SetItemsProcessed(state.iterations() * int64_t{n} * n * n);
}
BENCHMARK(BlockMeshGraded)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
