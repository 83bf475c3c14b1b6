// Row-parallel loops: a range of independent rows (the k planes of a
// sub-block interior, the points of a projection batch) split into
// contiguous chunks, run on the process's worker pool. Each row is written by exactly one
// worker and the rows read only what no worker writes, so the result does
// not depend on the number of workers.
#pragma once

#include <cstdint>
#include <functional>

namespace hf::run {

// The workers of a loop: requested when above 0, else every core the
// process may use (its affinity mask and CPU quota; at least 1).
[[nodiscard]] int32_t resolve_thread_count(int32_t requested);

// Calls body(first, last) on chunks that cover rows 0 .. row_count - 1 in
// order, at most thread_count chunks [first, last) at once on the worker
// pool; the calling thread takes the first chunk and helps with the rest.
// Fewer chunks than threads when a chunk would hold less than
// min_rows_per_chunk rows, a single call on the calling thread when
// thread_count is 1 or the work is small. The chunk bounds depend only on
// the three counts, never on which thread runs a chunk. A call from inside
// a chunk runs its chunks inline; an exception of a chunk is rethrown here
// once every chunk is done (the lowest chunk's, when several throw).
void for_each_row_chunk(int32_t thread_count, int32_t row_count, int32_t min_rows_per_chunk,
                        const std::function<void(int32_t first, int32_t last)>& body);

}  // namespace hf::run
