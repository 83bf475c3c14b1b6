// Views over the node arrays of the current part (work-space slots part_x to part_boundary).
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {
namespace {

// The first `nodes` words of a slot; empty when the slot is shorter.
std::span<int32_t> node_slot(run::work_space& ws, run::ws_slot slot, int64_t nodes) {
    const std::span<int32_t> words = ws.array(slot);
    if (nodes <= 0 || static_cast<int64_t>(words.size()) < nodes) return {};
    return words.first(static_cast<std::size_t>(nodes));
}

}  // namespace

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
