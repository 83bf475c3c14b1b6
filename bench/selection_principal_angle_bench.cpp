// The principal direction of a selection of 1 M nodes (a 100 x 100 x 100-node
// block, one selected region, every corner present) seen from a pointer,
// against a plain loop projecting the same nodes through the same view. Both
// run in the same process; the ratio is the cost of the status and corner
// tests and the moment sums over the projection they cannot avoid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/view/view_projection.h"
#include "ui/pick_services/selection_principal_angle.h"

namespace selection_angle_bench {

namespace hg = hf::graphics;

// Nodes along each edge of the block: 100 a side gives the 1,000,000 nodes that both benches
// report as items per iteration.
constexpr int32_t side = 100;

// The input shared by both benches: coordinates, status and corner codes stored with i running
// fastest, and a view whose matrix is already built.
struct selected_block {
    std::vector<float> x, y, z;
    std::vector<int32_t> status;
    std::vector<int32_t> map;
    std::vector<uint8_t> corner_codes;  // one code a reduced corner
    hg::physical_view_state view;
    hg::physical_view_matrix matrix;

    selected_block() {
        // Starting from std::size_t keeps the whole product in that type instead of int32_t.
        const std::size_t n = std::size_t{side} * side * side;
        x.resize(n), y.resize(n), z.resize(n);
        status.assign(n, 0);
        corner_codes.assign(n, 1);
        // An identity map, 1 to 100, handed over for all three directions by nodes(), so the
        // reduced indices equal the full ones.
        for (int32_t r = 1; r <= side; ++r) map.push_back(r);
        for (int32_t k = 0; k < side; ++k) {
            for (int32_t j = 0; j < side; ++j) {
                for (int32_t i = 0; i < side; ++i) {
                    // Zero-based position with i fastest: i = 1, j = 2, k = 3 gives 1 + 100 * (2 +
                    // 300) = 30201. The corner lookup in the bench relies on the same order.
                    const std::size_t e = static_cast<std::size_t>(i + side * (j + side * k));
                    // Dividing by side - 1 = 99 makes the parameters reach both 0 and 1 exactly,
                    // at index 0 and index 99.
                    const float u = static_cast<float>(i) / (side - 1), v = static_cast<float>(j) / (side - 1),
                                w = static_cast<float>(k) / (side - 1);
                    // The shear, the sine and the tilt keep the block from being an axis-aligned
                    // cube; x, for example, runs to 1.2 at u = v = 1.
                    x[e] = u + 0.2f * v;
                    y[e] = v + 0.05f * std::sin(3.0f * u);
                    z[e] = w - 0.1f * u;
                }
            }
        }
        view.perspective_angle = 0.3f;
        view.model_to_view_scale = 0.7f;
        view.rotation_centre = {0.5f, 0.5f, 0.5f};
        hg::rotate_view_about_axis(view.view_rotation, 1, 20.0f);
        hg::rotate_view_about_axis(view.view_rotation, 2, 15.0f);
        // Comes last because the matrix is derived from the view: a rotation or scale changed
        // after this call would not be in it.
        hg::rebuild_view_matrix(view, view.axis_scales, matrix);
    }
    hf::ui::selection_nodes nodes() const { return {x, y, z, status, false, {map, map, map}, side, side}; }
};

// Built on the first call and kept for the life of the process, so both benches read the same
// nodes through the same view. Neither bench writes to it.
selected_block& block() {
    static selected_block b;
    return b;
}

void SelectionPrincipalAngle(benchmark::State& state) {
    selected_block& b = block();
    const hg::screen_projector project(b.view, b.matrix, b.view.perspective_angle, b.view.zoom_factor);
    const auto screen = [&project](float x, float y, float z) {
        const hg::screen_point p = project(x, y, z);
        return hf::ui::screen_position{p.u, p.v};
    };
    // Takes one-based corner indices and subtracts 1 from each: (1, 1, 1) reads code 0 and (100,
    // 100, 100) reads code 999,999, the last one.
    const auto corner = [&b](int32_t i, int32_t j, int32_t k) {
        return int32_t{b.corner_codes[static_cast<std::size_t>((i - 1) + side * ((j - 1) + side * (k - 1)))]};
    };
    const hf::ui::selection_region regions[] = {{1, 1, 1, side, side, side}};
    const hf::ui::selection_nodes nodes = b.nodes();
    for (auto _ : state) {
        float angle = 0;
        if (hf::ui::selection_principal_angle(nodes, regions, corner, screen, 0.1f, 0.2f, angle) != 1) {
            state.SkipWithError("a node had no coordinates");
        }
        benchmark::DoNotOptimize(angle);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{side} * side * side);
}
BENCHMARK(SelectionPrincipalAngle)->Unit(benchmark::kMillisecond);

// Builds its projector from the same arguments as the selection bench, so the two timings differ
// by the work done around the projection.
void SelectionProjectionLoop(benchmark::State& state) {
    selected_block& b = block();
    const hg::screen_projector project(b.view, b.matrix, b.view.perspective_angle, b.view.zoom_factor);
    for (auto _ : state) {
        float sum = 0;
        for (std::size_t e = 0; e < b.x.size(); ++e) {
            const hg::screen_point p = project(b.x[e], b.y[e], b.z[e]);
            // Adding both screen coordinates into a sum that is then consumed keeps the compiler
            // from dropping either half of the projection.
            sum += p.u + p.v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{side} * side * side);
}
BENCHMARK(SelectionProjectionLoop)->Unit(benchmark::kMillisecond);

}  // namespace selection_angle_bench
