// Worker pool: the process's threads for parallel loops, started once, on
// the first call that needs them, and kept until the process ends, so that
// a run of many short parallel passes pays for thread starts only once.
#pragma once

#include <cstdint>
#include <functional>

namespace hf::run {

// The most threads the pool keeps; a call of more chunks shares them.
inline constexpr int32_t max_pool_workers = 256;

// Calls task(c) once for every chunk c in 0 .. chunk_count - 1 and returns
// when all are done. The calling thread runs chunk 0 and then takes
// unclaimed chunks beside the pool's workers, so a call finishes even when
// no worker can be started or every worker is busy. A call made inside a
// chunk (from a worker or from a calling thread running its own chunks)
// runs its chunks inline, in order. Every chunk runs even when one throws;
// the exception of the lowest chunk that threw is then rethrown.
// Calls from several threads at once are served in turn.
void run_on_workers(int32_t chunk_count, const std::function<void(int32_t chunk)>& task);

// The threads the pool has started so far.
[[nodiscard]] int32_t pool_worker_count();

}  // namespace hf::run
