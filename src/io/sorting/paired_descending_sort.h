// Paired descending sort: a Shell sort with halving gaps that orders integer
// keys from the largest down and moves each companion word with its key.
#pragma once

#include <cstdint>
#include <span>

namespace hf::io {

// Sorts keys into descending order, applying the same exchanges to
// companions (at least as long as keys). Equal keys are never exchanged with
// each other directly, but their order is not kept in general.
void sort_pairs_descending(std::span<int32_t> keys, std::span<int32_t> companions);

}  // namespace hf::io
