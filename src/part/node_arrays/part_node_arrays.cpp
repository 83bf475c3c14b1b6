// Views over the node arrays of the current part (work-space slots part_x to part_boundary).
#include "part/node_arrays/part_node_arrays.h"

#include <algorithm>
#include <atomic>

#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace {

// The first `nodes` words of a slot; empty when the slot is shorter.
std::span<int32_t> node_slot(run::work_space& ws, run::ws_slot slot, int64_t nodes) {
    const std::span<int32_t> words = ws.array(slot);
    if (nodes <= 0 || static_cast<int64_t>(words.size()) < nodes) return {};
    return words.first(static_cast<std::size_t>(nodes));
}

// Words a page holds at the least; a slab shorter than this many nodes is
// not worth a worker.
constexpr std::size_t page_words = 1024;
constexpr int64_t min_nodes_a_slab = 64 * 1024;

// Writes every page of words[first, last) once, leaving each word as it is.
void take_pages(std::span<int32_t> words, std::size_t first, std::size_t last) {
    last = std::min(last, words.size());
    for (std::size_t w = first; w < last; w += page_words) std::atomic_ref<int32_t>(words[w]).fetch_or(0, std::memory_order_relaxed);
    if (first < last) std::atomic_ref<int32_t>(words[last - 1]).fetch_or(0, std::memory_order_relaxed);
}

}  // namespace

void reset_status_on_workers(part_node_arrays& nodes, int32_t threads) {
    if (nodes.ni < 1 || nodes.nj < 1 || nodes.nk < 1) return;
    const int64_t plane = int64_t{nodes.ni} * nodes.nj;
    const auto count = static_cast<std::size_t>(std::min<int64_t>(plane * nodes.nk, std::ssize(nodes.status)));
    const auto slab_planes = static_cast<int32_t>(std::max<int64_t>(1, min_nodes_a_slab / plane));
    run::for_each_row_chunk(run::resolve_thread_count(threads), nodes.nk, slab_planes, [&](int32_t first, int32_t last) {
        const auto from = std::min(static_cast<std::size_t>(first * plane), count);
        const auto to = std::min(static_cast<std::size_t>(last * plane), count);
        std::fill(nodes.status.begin() + static_cast<std::ptrdiff_t>(from), nodes.status.begin() + static_cast<std::ptrdiff_t>(to),
                  node_status::plain);
        for (const real_words& a : {nodes.x, nodes.y, nodes.z}) take_pages(a.words(), from, to);
    });
}

void take_pages_on_workers(std::span<int32_t> words, int32_t threads) {
    const auto count = static_cast<int64_t>(words.size());
    const auto stretches = static_cast<int32_t>(std::min<int64_t>((count + min_nodes_a_slab - 1) / min_nodes_a_slab, 4096));
    run::for_each_row_chunk(run::resolve_thread_count(threads), stretches, 1, [&](int32_t first, int32_t last) {
        take_pages(words, static_cast<std::size_t>(first * count / stretches), static_cast<std::size_t>(last * count / stretches));
    });
}

part_node_arrays node_arrays_of(run::work_space& ws, int32_t ni, int32_t nj, int32_t nk) {
    part_node_arrays nodes;
    nodes.ni = ni;
    nodes.nj = nj;
    nodes.nk = nk;
    if (ni < 1 || nj < 1 || nk < 1) return nodes;
    const int64_t count = int64_t{ni} * nj * nk;
    nodes.x = real_words(node_slot(ws, run::ws_slot::part_x, count));
    nodes.y = real_words(node_slot(ws, run::ws_slot::part_y, count));
    nodes.z = real_words(node_slot(ws, run::ws_slot::part_z, count));
    nodes.status = node_slot(ws, run::ws_slot::part_status, count);
    nodes.boundary = node_slot(ws, run::ws_slot::part_boundary, count);
    return nodes;
}

}  // namespace hf::part
