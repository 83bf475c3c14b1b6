// Worker pool: the process's threads for parallel loops, started once, on
// the first call that needs them, and kept until the process ends, so that
// a run of many short parallel passes pays for thread starts only once.
#pragma once

#include <condition_variable>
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

// One task at a time run behind the calling thread by a worker of the pool
// (started when there is none), so that a writer of many blocks pays no
// thread start a block. The pool's workers take the parallel calls first.
// The task must not throw. Not for use by several threads at once.
class background_task {
public:
    background_task() = default;
    background_task(const background_task&) = delete;
    background_task& operator=(const background_task&) = delete;
    // Waits for the task started last.
    ~background_task() { wait(); }

    // Waits for the task started last, then hands task to a worker; false
    // (nothing started) when the pool has no thread and can start none, or
    // when called inside a chunk of a parallel call.
    [[nodiscard]] bool start(std::function<void()> task);
    // Returns once the task started last has run; at once when none was.
    void wait();

private:
    friend struct background_task_access;
    std::function<void()> task_;
    bool queued_ = false;  // under the pool's mutex: started and not yet run
    std::condition_variable ran_;
};

}  // namespace hf::run
