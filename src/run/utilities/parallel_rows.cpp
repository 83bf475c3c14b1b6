// Row-parallel loops: contiguous chunks of rows on the process's worker pool.
#include "run/utilities/parallel_rows.h"

#include <algorithm>

#include "platform/usable_cores.h"
#include "run/utilities/worker_pool.h"

namespace hf::run {

int32_t resolve_thread_count(int32_t requested) {
    if (requested > 0) return requested;
    return platform::usable_core_count();
}

void for_each_row_chunk(int32_t thread_count, int32_t row_count, int32_t min_rows_per_chunk,
                        const std::function<void(int32_t first, int32_t last)>& body) {
    if (row_count <= 0) return;
    const int64_t per_chunk = std::max(min_rows_per_chunk, 1);
    // In 64 bits: the rounding up must not overflow near the largest row count.
    const auto chunks = static_cast<int32_t>(
        std::clamp<int64_t>((row_count + per_chunk - 1) / per_chunk, 1, std::max(thread_count, 1)));
    if (chunks == 1) {
        body(0, row_count);
        return;
    }
    // Chunk c covers rows [c * row_count / chunks, (c + 1) * row_count / chunks).
    const auto bound = [row_count, chunks](int32_t c) {
        return static_cast<int32_t>(int64_t{c} * row_count / chunks);
    };
    run_on_workers(chunks, [&](int32_t c) { body(bound(c), bound(c + 1)); });
}

}  // namespace hf::run
