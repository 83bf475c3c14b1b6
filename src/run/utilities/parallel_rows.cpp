// Row-parallel loops: contiguous chunks of rows on std::thread workers.
#include "run/utilities/parallel_rows.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/usable_cores.h"

namespace hf::run {

int32_t resolve_thread_count(int32_t requested) {
    if (requested > 0) return requested;
    return platform::usable_core_count();
}

void for_each_row_chunk(int32_t thread_count, int32_t row_count, int32_t min_rows_per_chunk,
                        const std::function<void(int32_t first, int32_t last)>& body) {
    if (row_count <= 0) return;
    const int32_t per_chunk = std::max(min_rows_per_chunk, 1);
    const int32_t chunks = std::clamp((row_count + per_chunk - 1) / per_chunk, 1, std::max(thread_count, 1));
    if (chunks == 1) {
        body(0, row_count);
        return;
    }
    // Chunk c covers rows [c * row_count / chunks, (c + 1) * row_count / chunks).
    const auto bound = [row_count, chunks](int32_t c) {
        return static_cast<int32_t>(int64_t{c} * row_count / chunks);
    };
    std::vector<std::thread> workers;
    std::vector<int32_t> left_over;
    workers.reserve(static_cast<std::size_t>(chunks - 1));
    for (int32_t c = 1; c < chunks; ++c) {
        try {
            workers.emplace_back(body, bound(c), bound(c + 1));
        } catch (const std::system_error&) {
            left_over.push_back(c);
        }
    }
    body(bound(0), bound(1));
    for (int32_t c : left_over) body(bound(c), bound(c + 1));
    for (std::thread& w : workers) w.join();
}

}  // namespace hf::run
