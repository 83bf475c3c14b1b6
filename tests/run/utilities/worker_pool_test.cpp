// Tests of the worker pool and the row-parallel loops on it: the chunks and
// their bounds for any worker count, nested calls, callers on many threads
// at once, and exceptions thrown from a chunk.
#include "run/utilities/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "run/utilities/parallel_rows.h"

namespace hf::run {
namespace {

using chunk_bounds = std::vector<std::pair<int32_t, int32_t>>;

// The chunks a loop hands out, sorted, after checking that every row is in
// exactly one of them.
chunk_bounds chunks_of(int32_t threads, int32_t rows, int32_t min_rows) {
    std::vector<std::atomic<int32_t>> seen(static_cast<std::size_t>(std::max(rows, 0)));
    std::mutex m;
    chunk_bounds chunks;
    for_each_row_chunk(threads, rows, min_rows, [&](int32_t first, int32_t last) {
        for (int32_t r = first; r < last; ++r) seen[static_cast<std::size_t>(r)].fetch_add(1);
        std::lock_guard lock(m);
        chunks.emplace_back(first, last);
    });
    for (int32_t r = 0; r < rows; ++r) EXPECT_EQ(seen[static_cast<std::size_t>(r)].load(), 1) << "row " << r;
    std::sort(chunks.begin(), chunks.end());
    return chunks;
}

TEST(ParallelRows, ChunksCoverEveryRowOnceWithTheSameBoundsOnEveryRun) {
    struct loop_case {
        int32_t threads, rows, min_rows;
        chunk_bounds want;
    };
    const loop_case cases[] = {
        {1, 10, 1, {{0, 10}}},
        {3, 10, 1, {{0, 3}, {3, 6}, {6, 10}}},
        {7, 10, 1, {{0, 1}, {1, 2}, {2, 4}, {4, 5}, {5, 7}, {7, 8}, {8, 10}}},
        {7, 10, 4, {{0, 3}, {3, 6}, {6, 10}}},  // three chunks of at least 4 rows would not fit
        {7, 3, 1, {{0, 1}, {1, 2}, {2, 3}}},   // fewer rows than threads
        {3, 1, 1, {{0, 1}}},
        {0, 5, 0, {{0, 5}}},                   // no threads asked, no least chunk
        {3, 0, 1, {}},
        {-2, -1, 1, {}},
    };
    for (const loop_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.rows << " rows, " << c.min_rows);
        // Repeated, so that different workers take the chunks on different runs.
        for (int round = 0; round < 20; ++round) EXPECT_EQ(chunks_of(c.threads, c.rows, c.min_rows), c.want);
    }
}

TEST(ParallelRows, ChunksOfTheLargestRowCount) {
    // The rounding up of INT32_MAX rows in chunks of 2 must not overflow to a single chunk.
    std::mutex m;
    chunk_bounds chunks;
    for_each_row_chunk(4, INT32_MAX, 2, [&](int32_t first, int32_t last) {
        std::lock_guard lock(m);
        chunks.emplace_back(first, last);
    });
    std::sort(chunks.begin(), chunks.end());
    const chunk_bounds want{{0, 536870911}, {536870911, 1073741823}, {1073741823, 1610612735}, {1610612735, INT32_MAX}};
    EXPECT_EQ(chunks, want);
}

TEST(WorkerPool, KeepsItsThreadsAcrossCallsAndCapsThem) {
    for_each_row_chunk(7, 70, 1, [](int32_t, int32_t) {});
    const int32_t started = pool_worker_count();
    EXPECT_GE(started, 6);
    std::atomic<int64_t> sum{0};
    for (int call = 0; call < 200; ++call)
        for_each_row_chunk(4, 40, 1, [&](int32_t first, int32_t last) { sum += last - first; });
    EXPECT_EQ(sum.load(), 200 * 40);
    EXPECT_EQ(pool_worker_count(), started);  // no thread started per call

    // A count past the cap still covers every row, on no more threads than the cap.
    EXPECT_EQ(chunks_of(1000, 2000, 1).size(), 1000u);
    EXPECT_LE(pool_worker_count(), max_pool_workers);
}

TEST(WorkerPool, NestedCallRunsInlineOnTheChunksThread) {
    std::atomic<int32_t> inner_rows{0}, off_thread{0};
    for_each_row_chunk(3, 6, 1, [&](int32_t first, int32_t last) {
        const std::thread::id outer = std::this_thread::get_id();
        for (int32_t r = first; r < last; ++r) {
            for_each_row_chunk(4, 100, 1, [&](int32_t a, int32_t b) {
                inner_rows += b - a;
                if (std::this_thread::get_id() != outer) ++off_thread;
            });
        }
    });
    EXPECT_EQ(inner_rows.load(), 600);
    EXPECT_EQ(off_thread.load(), 0);
}

TEST(WorkerPool, CallsFromManyThreadsAtOnce) {
    constexpr int callers = 8, calls = 40, rows = 1000;
    std::vector<int64_t> sums(callers, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < callers; ++t) {
        threads.emplace_back([&sums, t] {
            for (int call = 0; call < calls; ++call) {
                std::vector<int32_t> row_value(rows, 0);
                for_each_row_chunk(3 + t % 5, rows, 1, [&](int32_t first, int32_t last) {
                    for (int32_t r = first; r < last; ++r) row_value[static_cast<std::size_t>(r)] = r + t;
                });
                for (int32_t v : row_value) sums[static_cast<std::size_t>(t)] += v;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < callers; ++t)
        EXPECT_EQ(sums[static_cast<std::size_t>(t)], int64_t{calls} * (int64_t{rows} * (rows - 1) / 2 + int64_t{rows} * t))
            << "caller " << t;
}

TEST(WorkerPool, ExceptionOfTheLowestFailingChunkAfterEveryChunkRan) {
    struct failing_case {
        const char* name;
        std::vector<int32_t> throwing;
        bool nested;
    };
    const failing_case cases[] = {
        {"a worker's chunks", {4, 2}, false},
        {"the caller's chunk and a worker's", {5, 0}, false},
        {"inline, inside a chunk", {3, 1}, true},
    };
    for (const failing_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::atomic<int32_t>> ran(6);
        const auto chunk = [&](int32_t k) {
            ran[static_cast<std::size_t>(k)] = 1;
            if (std::find(c.throwing.begin(), c.throwing.end(), k) != c.throwing.end())
                throw std::runtime_error("chunk " + std::to_string(k));
        };
        std::string caught;
        try {
            if (c.nested)
                run_on_workers(2, [&](int32_t outer) {
                    if (outer == 1) run_on_workers(6, chunk);
                });
            else
                run_on_workers(6, chunk);
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        const int32_t lowest = *std::min_element(c.throwing.begin(), c.throwing.end());
        EXPECT_EQ(caught, "chunk " + std::to_string(lowest));
        for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(ran[static_cast<std::size_t>(k)].load(), 1) << "chunk " << k;
    }
    // The pool still serves calls after them.
    EXPECT_EQ(chunks_of(5, 50, 1).size(), 5u);
}

}  // namespace
}  // namespace hf::run

namespace hf::run {
namespace {

// Tasks behind the calling thread: each runs off it, after the one before,
// beside parallel calls, with no thread started a task; inside a chunk the
// pool refuses one (the caller does the work itself).
TEST(BackgroundTask, RunsEachTaskOffTheCallerOneAfterAnother) {
    for_each_row_chunk(3, 30, 1, [](int32_t, int32_t) {});
    background_task task;
    std::vector<int32_t> order;
    std::atomic<int32_t> on_caller{0};
    const std::thread::id caller = std::this_thread::get_id();
    ASSERT_TRUE(task.start([&] {}));
    task.wait();
    const int32_t started = pool_worker_count();
    std::atomic<int64_t> rows{0};
    for (int32_t n = 0; n < 300; ++n) {
        // start waits for the task before; order is written by one task at a time.
        ASSERT_TRUE(task.start([&order, &on_caller, caller, n] {
            if (std::this_thread::get_id() == caller) ++on_caller;
            std::this_thread::sleep_for(std::chrono::microseconds(n % 7 == 0 ? 200 : 0));
            order.push_back(n);
        }));
        if (n % 3 == 0) for_each_row_chunk(4, 40, 1, [&](int32_t first, int32_t last) { rows += last - first; });
    }
    task.wait();
    EXPECT_EQ(rows.load(), 100 * 40);
    EXPECT_EQ(on_caller.load(), 0);
    ASSERT_EQ(order.size(), 300u);
    for (int32_t n = 0; n < 300; ++n) EXPECT_EQ(order[static_cast<std::size_t>(n)], n);
    EXPECT_EQ(pool_worker_count(), std::max(started, 3));

    std::atomic<int32_t> refused{0};
    for_each_row_chunk(3, 3, 1, [&](int32_t, int32_t) {
        background_task inner;
        if (!inner.start([] {})) ++refused;
    });
    EXPECT_EQ(refused.load(), 3);
}

}  // namespace
}  // namespace hf::run
