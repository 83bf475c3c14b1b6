// Sweeps of the smoothing kernels against a plain Jacobi floor: relax and tme
// on a face of 101 x 101 and 201 x 201 nodes and in a block of 51 and 101
// nodes a side (the first argument), one sweep and 101 sweeps (the second)
// between the two coordinate copies, beside a plain 8- (face) or
// 26-neighbour (block) average over the same arrays. The items counted are
// node sweeps, so the rates read as nodes swept a second.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <vector>

#include "part/smoothing/elliptic_block_kernels.h"
#include "part/smoothing/elliptic_face_kernels.h"
#include "part/smoothing/relaxation_kernels.h"

namespace {

using hf::part::coordinate_copy;
using hf::part::part_node_arrays;
using hf::part::real_words;
using hf::part::region_bound_block;

// Node arrays of ni x nj x nk on a curved lattice, every node placed (-4),
// with a second copy of the coordinates.
struct sweep_part {
    // Coordinates live in int32_t arrays and are written and read as floats through real_words.
    // The constructor sizes every array to the node count, fills the lattice, then makes the
    // second copy equal to the first.
    sweep_part(int32_t ni, int32_t nj, int32_t nk)
        : count(static_cast<std::size_t>(ni) * nj * nk), x(count), y(count), z(count), status(count, -4),
          boundary(count), cx(count), cy(count), cz(count) {
        nodes = {real_words(x), real_words(y), real_words(z), status, boundary, ni, nj, nk};
        for (int32_t k = 1; k <= nk; ++k) {
            for (int32_t j = 1; j <= nj; ++j) {
                for (int32_t i = 1; i <= ni; ++i) {
                    // The in-plane divisors need at least two nodes in i and in j. Only k is
                    // guarded: a single layer gets t = 0 instead of a division by zero.
                    const float s = float(i - 1) / float(ni - 1), r = float(j - 1) / float(nj - 1);
                    const float t = nk > 1 ? float(k - 1) / float(nk - 1) : 0.0F;
                    const std::size_t n = nodes.node_position(i, j, k);
                    // The sine terms bend the lattice lines by up to 0.05 and z gains up to 0.1 at
                    // the far corner, so the neighbour averages work on uneven spacing.
                    nodes.x.set(n, s + 0.05F * std::sin(6.0F * r));
                    nodes.y.set(n, r + 0.05F * std::sin(5.0F * s));
                    nodes.z.set(n, t + 0.1F * s * r);
                }
            }
        }
        own = {nodes.x, nodes.y, nodes.z};
        copy = {real_words(cx), real_words(cy), real_words(cz)};
        // Both copies must start equal. The floor sweeps write interior nodes only, so the edge
        // values that a later sweep reads from the second copy are the ones put there now. The
        // words are copied as they are, with no conversion.
        for (std::size_t n = 0; n < count; ++n) {
            cx[n] = x[n];
            cy[n] = y[n];
            cz[n] = z[n];
        }
    }
    // Runs `sweeps` sweeps, alternating source and destination.
    template <class Sweep>
    void run(int32_t sweeps, Sweep sweep) {
        // Even sweeps read own and write copy, odd ones go back. One sweep leaves own untouched,
        // so each iteration repeats the same work. With 101 sweeps the last (s = 100) writes copy,
        // and own holds the result of 100 sweeps, from which the next iteration starts.
        for (int32_t s = 0; s < sweeps; ++s) {
            if (s % 2 == 0) {
                sweep(own, copy);
            } else {
                sweep(copy, own);
            }
        }
    }
    // Must stay ahead of the vectors: members are initialised in declaration order, and their
    // sizes are taken from count.
    std::size_t count;
    std::vector<int32_t> x, y, z, status, boundary, cx, cy, cz;
    part_node_arrays nodes;
    coordinate_copy own, copy;
};


// Takes the nodes updated in one sweep, not the nodes stored. A 101 x 101 face with 101 sweeps
// counts 9,801 * 101 = 989,901 items an iteration.
void count_node_sweeps(benchmark::State& state, int64_t nodes, int32_t sweeps) {
    state.SetItemsProcessed(state.iterations() * nodes * sweeps);
}

// The floor: the plain average of the eight in-plane neighbours of a k face.
void jacobi_face(const part_node_arrays& n, const region_bound_block& b, const coordinate_copy& src,
                 const coordinate_copy& dst) {
    // b holds the low i, j, k in words 0 to 2 and the high ones in 3 to 5. Staying one node
    // inside, 2 to 100 for bounds 1 to 101, keeps every neighbour within the face.
    for (int32_t j = b[1] + 1; j <= b[4] - 1; ++j) {
        for (int32_t i = b[0] + 1; i <= b[3] - 1; ++i) {
            float sx = 0, sy = 0, sz = 0;
            for (int32_t dj = -1; dj <= 1; ++dj) {
                for (int32_t di = -1; di <= 1; ++di) {
                    // Leaving out the node itself makes eight terms, which the weight 0.125 below
                    // turns into an average.
                    if (di == 0 && dj == 0) continue;
                    const std::size_t m = n.node_position(i + di, j + dj, b[2]);
                    sx += src.x[m];
                    sy += src.y[m];
                    sz += src.z[m];
                }
            }
            const std::size_t c = n.node_position(i, j, b[2]);
            // Results go to the other copy, so neighbours visited later still see the values from
            // before this sweep and the visiting order does not matter.
            dst.x.set(c, 0.125F * sx);
            dst.y.set(c, 0.125F * sy);
            dst.z.set(c, 0.125F * sz);
        }
    }
}

// The floor of a block: the plain average of the 26 neighbours.
void jacobi_block(const part_node_arrays& n, const region_bound_block& b, const coordinate_copy& src,
                  const coordinate_copy& dst) {
    // The one-node margin applies in k as well, since the stencil reaches the layers k - 1 and k +
    // 1.
    for (int32_t k = b[2] + 1; k <= b[5] - 1; ++k) {
        for (int32_t j = b[1] + 1; j <= b[4] - 1; ++j) {
            for (int32_t i = b[0] + 1; i <= b[3] - 1; ++i) {
                float sx = 0, sy = 0, sz = 0;
                for (int32_t dk = -1; dk <= 1; ++dk) {
                    for (int32_t dj = -1; dj <= 1; ++dj) {
                        for (int32_t di = -1; di <= 1; ++di) {
                            // The 3 x 3 x 3 stencil without its centre has 27 - 1 = 26 terms,
                            // hence the divisor below.
                            if (di == 0 && dj == 0 && dk == 0) continue;
                            const std::size_t m = n.node_position(i + di, j + dj, k + dk);
                            sx += src.x[m];
                            sy += src.y[m];
                            sz += src.z[m];
                        }
                    }
                }
                const std::size_t c = n.node_position(i, j, k);
                dst.x.set(c, sx / 26.0F);
                dst.y.set(c, sy / 26.0F);
                dst.z.set(c, sz / 26.0F);
            }
        }
    }
}

void FaceJacobiFloor(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const auto sweeps = static_cast<int32_t>(state.range(1));
    // Two layers are stored but only one is swept: the bounds below have k = 1 at both ends.
    sweep_part part(size, size, 2);
    const region_bound_block b{1, 1, 1, size, size, 1};
    for (auto _ : state) {
        part.run(sweeps, [&](const coordinate_copy& s, const coordinate_copy& d) { jacobi_face(part.nodes, b, s, d); });
        benchmark::DoNotOptimize(part.x.data());
    }
    // Interior nodes only: 99 * 99 = 9,801 for size 101 and 199 * 199 = 39,601 for size 201.
    count_node_sweeps(state, int64_t{size - 2} * (size - 2), sweeps);
}
BENCHMARK(FaceJacobiFloor)->ArgsProduct({{101, 201}, {1, 101}})->Unit(benchmark::kMillisecond);

// Same part, bounds and item count as FaceJacobiFloor, so the two rates can be compared directly
// for equal arguments.
void FaceRelax(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const auto sweeps = static_cast<int32_t>(state.range(1));
    sweep_part part(size, size, 2);
    const region_bound_block b{1, 1, 1, size, size, 1};
    for (auto _ : state) {
        part.run(sweeps, [&](const coordinate_copy& s, const coordinate_copy& d) {
            hf::part::relax_face_equipotential(part.nodes, b, s, d, 1.0F, 1);
        });
        benchmark::DoNotOptimize(part.x.data());
    }
    count_node_sweeps(state, int64_t{size - 2} * (size - 2), sweeps);
}
BENCHMARK(FaceRelax)->ArgsProduct({{101, 201}, {1, 101}})->Unit(benchmark::kMillisecond);

// tme of a face: the control functions once, then the sweeps.
void FaceElliptic(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const auto sweeps = static_cast<int32_t>(state.range(1));
    sweep_part part(size, size, 2);
    const region_bound_block b{1, 1, 1, size, size, 1};
    const hf::part::elliptic_face face = hf::part::elliptic_face_of(b);
    // One float per face node in each array. q takes its size from p, so p has to be declared
    // first.
    std::vector<float> p(static_cast<std::size_t>(size) * size), q(p.size());
    const hf::part::face_controls controls{p, q, size, size};
    for (auto _ : state) {
        // Runs inside the timed loop but is not counted as items. With one sweep its whole cost
        // falls on that sweep; with 101 it is spread over all of them. It comes before the sweeps
        // because they take these controls.
        hf::part::elliptic_face_controls({}, part.nodes, face, controls, 0.005F, 1);
        part.run(sweeps, [&](const coordinate_copy& s, const coordinate_copy& d) {
            hf::part::elliptic_face_sweep({}, part.nodes, face, s, d, controls, 1.0F, 0.005F, 1);
        });
        benchmark::DoNotOptimize(part.x.data());
    }
    count_node_sweeps(state, int64_t{size - 2} * (size - 2), sweeps);
}
BENCHMARK(FaceElliptic)->ArgsProduct({{101, 201}, {1, 101}})->Unit(benchmark::kMillisecond);

void BlockJacobiFloor(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const auto sweeps = static_cast<int32_t>(state.range(1));
    // All three directions get the full size, so the largest case stores 101 * 101 * 101 =
    // 1,030,301 nodes in each array.
    sweep_part part(size, size, size);
    const region_bound_block b{1, 1, 1, size, size, size};
    for (auto _ : state) {
        part.run(sweeps,
                 [&](const coordinate_copy& s, const coordinate_copy& d) { jacobi_block(part.nodes, b, s, d); });
        benchmark::DoNotOptimize(part.x.data());
    }
    // The interior is 49 cubed = 117,649 nodes for size 51 and 99 cubed = 970,299 for 101. The
    // product is formed in 64 bits: at 101 sweeps the larger case adds 98,000,199 items an
    // iteration, which would pass the int32_t range within 22 iterations.
    count_node_sweeps(state, int64_t{size - 2} * (size - 2) * (size - 2), sweeps);
}
BENCHMARK(BlockJacobiFloor)->ArgsProduct({{51, 101}, {1, 101}})->Unit(benchmark::kMillisecond);

// Differs from BlockJacobiFloor only in the kernel handed to run, so any gap between their rates
// comes from the kernel.
void BlockRelax(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const auto sweeps = static_cast<int32_t>(state.range(1));
    sweep_part part(size, size, size);
    const region_bound_block b{1, 1, 1, size, size, size};
    for (auto _ : state) {
        part.run(sweeps, [&](const coordinate_copy& s, const coordinate_copy& d) {
            hf::part::relax_block_equipotential(part.nodes, b, s, d, 1.0F, 1, 1);
        });
        benchmark::DoNotOptimize(part.x.data());
    }
    count_node_sweeps(state, int64_t{size - 2} * (size - 2) * (size - 2), sweeps);
}
BENCHMARK(BlockRelax)->ArgsProduct({{51, 101}, {1, 101}})->Unit(benchmark::kMillisecond);

void BlockElliptic(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const auto sweeps = static_cast<int32_t>(state.range(1));
    sweep_part part(size, size, size);
    const region_bound_block b{1, 1, 1, size, size, size};
    // Declared outside the loop, so one object serves every iteration; it is passed for refilling
    // before each run of sweeps.
    hf::part::block_controls controls;
    for (auto _ : state) {
        // Works from part.nodes, the same arrays as own. After a run of 101 sweeps those have
        // moved, so the next iteration derives its controls from the smoothed coordinates; after a
        // single sweep they are unchanged.
        hf::part::elliptic_block_controls({}, part.nodes, b, controls, 0.01F, 1);
        part.run(sweeps, [&](const coordinate_copy& s, const coordinate_copy& d) {
            hf::part::elliptic_block_sweep({}, part.nodes, b, controls, s, d, 1.0F, 1, 1);
        });
        benchmark::DoNotOptimize(part.x.data());
    }
    count_node_sweeps(state, int64_t{size - 2} * (size - 2) * (size - 2), sweeps);
}
BENCHMARK(BlockElliptic)->ArgsProduct({{51, 101}, {1, 101}})->Unit(benchmark::kMillisecond);

}  // namespace
