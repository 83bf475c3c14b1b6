// Worker pool: one process-wide set of threads waiting on a queue of calls;
// a call's chunks are claimed one at a time from a shared counter by the
// calling thread and by the workers that take the call from the queue. A
// second queue holds the tasks run behind their threads.
#include "run/utilities/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace hf::run {

// The pool's hold on a background task's fields.
struct background_task_access {
    static void run(background_task& t) { t.task_(); }
    static bool& queued(background_task& t) { return t.queued_; }
    static std::condition_variable& ran(background_task& t) { return t.ran_; }
};

namespace {

// Set on the pool's threads for their life and on a calling thread while it
// runs its own chunks: a call made there runs inline.
thread_local bool inside_chunk = false;

// One call of run_on_workers, on its caller's stack. The queue holds it
// while chunks are unclaimed; holders counts the workers that took it from
// the queue and may still claim or run a chunk, so the caller returns only
// once it is out of the queue and no worker holds it.
struct pool_call {
    const std::function<void(int32_t)>* task = nullptr;
    int32_t chunk_count = 0;
    std::atomic<int32_t> next_chunk{1};
    int32_t holders = 0;                                    // under the pool's mutex
    int32_t failed_chunk = std::numeric_limits<int32_t>::max();  // under the pool's mutex
    std::exception_ptr failure;                             // under the pool's mutex
    std::condition_variable released;
};

class worker_pool {
public:
    worker_pool();
    ~worker_pool();
    void run(int32_t chunk_count, const std::function<void(int32_t)>& task);
    bool start_behind(background_task& task);
    void wait_behind(background_task& task);
    int32_t size() {
        std::lock_guard lock(mutex_);
        return static_cast<int32_t>(threads_.size());
    }

private:
    void start_workers(int32_t wanted);  // under mutex_
    void serve();
    void run_chunk(pool_call& call, int32_t chunk);
    void claim_chunks(pool_call& call);
    void unqueue(pool_call& call);  // under mutex_
    // Takes the first task behind and runs it with the mutex released.
    void run_first_behind(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<pool_call*> queue_;
    std::deque<background_task*> behind_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// Cleared when the pool is destroyed at exit: a later call (from another
// object's destructor) then runs inline. Constant-initialised, so it is
// valid before and after the pool's own lifetime.
constinit bool pool_alive = false;

worker_pool& the_pool() {
    static worker_pool pool;
    return pool;
}

worker_pool::worker_pool() { pool_alive = true; }

worker_pool::~worker_pool() {
    pool_alive = false;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    work_.notify_all();
    for (std::thread& t : threads) {
        // The process may end from a chunk; a thread cannot join itself.
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else
            t.join();
    }
    // Tasks no worker took run here, so that no one waits for them in vain.
    std::unique_lock lock(mutex_);
    while (!behind_.empty()) run_first_behind(lock);
}

void worker_pool::run_first_behind(std::unique_lock<std::mutex>& lock) {
    background_task& task = *behind_.front();
    behind_.pop_front();
    lock.unlock();
    background_task_access::run(task);
    lock.lock();
    background_task_access::queued(task) = false;
    background_task_access::ran(task).notify_all();
}

void worker_pool::start_workers(int32_t wanted) {
    wanted = std::min(wanted, max_pool_workers);
    while (static_cast<int32_t>(threads_.size()) < wanted) {
        try {
            threads_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            return;  // fewer workers: the calling threads take the rest of the chunks
        }
    }
}

void worker_pool::run_chunk(pool_call& call, int32_t chunk) {
    try {
        (*call.task)(chunk);
    } catch (...) {
        std::lock_guard lock(mutex_);
        if (chunk < call.failed_chunk) {
            call.failed_chunk = chunk;
            call.failure = std::current_exception();
        }
    }
}

void worker_pool::claim_chunks(pool_call& call) {
    for (;;) {
        const int32_t chunk = call.next_chunk.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= call.chunk_count) return;
        run_chunk(call, chunk);
    }
}

void worker_pool::unqueue(pool_call& call) {
    const auto at = std::find(queue_.begin(), queue_.end(), &call);
    if (at != queue_.end()) queue_.erase(at);
}

void worker_pool::serve() {
    inside_chunk = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty() || !behind_.empty(); });
        if (stopping_) return;
        if (queue_.empty()) {
            run_first_behind(lock);
            continue;
        }
        pool_call& call = *queue_.front();
        ++call.holders;
        lock.unlock();
        claim_chunks(call);
        lock.lock();
        // Every chunk is claimed: no other worker need take the call.
        unqueue(call);
        if (--call.holders == 0) call.released.notify_all();
    }
}

void worker_pool::run(int32_t chunk_count, const std::function<void(int32_t)>& task) {
    pool_call call;
    call.task = &task;
    call.chunk_count = chunk_count;
    int32_t wake = 0;
    {
        std::lock_guard lock(mutex_);
        start_workers(chunk_count - 1);
        if (!stopping_) {
            queue_.push_back(&call);
            wake = std::min(chunk_count - 1, static_cast<int32_t>(threads_.size()));
        }
    }
    for (int32_t i = 0; i < wake; ++i) work_.notify_one();

    inside_chunk = true;
    run_chunk(call, 0);
    claim_chunks(call);
    inside_chunk = false;

    std::unique_lock lock(mutex_);
    unqueue(call);
    call.released.wait(lock, [&call] { return call.holders == 0; });
    if (call.failure) std::rethrow_exception(call.failure);
}

bool worker_pool::start_behind(background_task& task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        start_workers(1);
        if (threads_.empty()) return false;
        background_task_access::queued(task) = true;
        behind_.push_back(&task);
    }
    work_.notify_one();
    return true;
}

void worker_pool::wait_behind(background_task& task) {
    std::unique_lock lock(mutex_);
    background_task_access::ran(task).wait(lock, [&task] { return !background_task_access::queued(task); });
}

// The chunks in order on the calling thread, each run even when an earlier
// one threw, as the pool does.
void run_inline(int32_t chunk_count, const std::function<void(int32_t)>& task) {
    std::exception_ptr failure;
    for (int32_t c = 0; c < chunk_count; ++c) {
        try {
            task(c);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void run_on_workers(int32_t chunk_count, const std::function<void(int32_t chunk)>& task) {
    if (chunk_count <= 0) return;
    if (chunk_count == 1) {
        task(0);
        return;
    }
    if (inside_chunk) {
        run_inline(chunk_count, task);
        return;
    }
    worker_pool& pool = the_pool();
    if (!pool_alive) {
        run_inline(chunk_count, task);
        return;
    }
    pool.run(chunk_count, task);
}

int32_t pool_worker_count() {
    worker_pool& pool = the_pool();
    return pool_alive ? pool.size() : 0;
}

bool background_task::start(std::function<void()> task) {
    wait();
    // A worker waiting for its own task might wait for itself.
    if (inside_chunk) return false;
    worker_pool& pool = the_pool();
    if (!pool_alive) return false;
    task_ = std::move(task);
    return pool.start_behind(*this);
}

void background_task::wait() {
    // A task is queued only while the pool lives: its destructor runs what is left.
    if (pool_alive) the_pool().wait_behind(*this);
}

}  // namespace hf::run
