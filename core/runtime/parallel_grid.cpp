#include "core/runtime/parallel_grid.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace korvex {

unsigned DefaultThreadCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// One call of WorkerPool::Run, on its caller's stack. Guarded by the pool's
// mutex: the helpers still wanted and the helpers at work.
struct PoolJob {
    void (*work)(void*) = nullptr;
    void* context = nullptr;
    unsigned wanted = 0;
    unsigned working = 0;
    std::condition_variable finished;
};

}  // namespace

struct WorkerPool::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<PoolJob*> jobs;  // jobs that still want helpers, oldest first
    std::vector<std::jthread> threads;
    bool closing = false;

    void Serve()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return closing || !jobs.empty(); });
            if (closing) {
                return;
            }
            PoolJob& job = *jobs.front();
            if (--job.wanted == 0) {
                jobs.pop_front();
            }
            ++job.working;
            lock.unlock();
            job.work(job.context);
            lock.lock();
            // Notified under the lock: once its caller sees `working` at 0 it
            // may return and the job is gone.
            if (--job.working == 0) {
                job.finished.notify_all();
            }
        }
    }

    // Starts threads until there are `count`, as far as the system allows.
    void Grow(std::size_t count)
    {
        while (threads.size() < count) {
            try {
                threads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                return;
            }
        }
    }
};

WorkerPool::WorkerPool() : m_state(std::make_unique<State>()) {}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->closing = true;
    }
    m_state->wake.notify_all();
    m_state->threads.clear();  // joins them
}

WorkerPool& WorkerPool::Shared()
{
    static WorkerPool pool;
    return pool;
}

std::size_t WorkerPool::size() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->threads.size();
}

void WorkerPool::Run(unsigned helpers, void (*work)(void*), void* context)
{
    if (helpers == 0) {
        work(context);
        return;
    }
    State& s = *m_state;
    PoolJob job;
    job.work = work;
    job.context = context;
    unsigned posted = 0;
    {
        const std::lock_guard lock(s.mutex);
        s.Grow(helpers);
        posted = static_cast<unsigned>(std::min<std::size_t>(helpers, s.threads.size()));
        job.wanted = posted;
        if (posted > 0) {
            s.jobs.push_back(&job);
        }
    }
    for (unsigned h = 0; h < posted; ++h) {
        s.wake.notify_one();
    }
    work(context);
    std::unique_lock lock(s.mutex);
    if (job.wanted > 0) {
        // Helpers that have not begun are no longer wanted.
        std::erase(s.jobs, &job);
        job.wanted = 0;
    }
    job.finished.wait(lock, [&job] { return job.working == 0; });
}

}  // namespace korvex
