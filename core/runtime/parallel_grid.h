// Spreading independent evaluations over the cores.
#pragma once

#include "core/runtime/stop_signal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace korvex {

// The number of threads a calculation uses when the caller names none: one
// per core the system reports, at least one.
unsigned DefaultThreadCount();

// What the threads of one run share besides their data: a request to stop,
// made from any thread, and the units of work done so far, read from any
// thread while the work goes on. The kernels ask it between their samples.
class RunControl final : public StopSignal {
public:
    void RequestStop() { m_stop.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool StopRequested() const { return m_stop.load(std::memory_order_relaxed); }
    [[nodiscard]] bool Requested() const override { return StopRequested(); }

    void AddDone(std::uint64_t units) { m_done.fetch_add(units, std::memory_order_relaxed); }
    [[nodiscard]] std::uint64_t Done() const { return m_done.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_done{0};
};

// Threads kept for the whole process, so that sharing out work costs a
// wake-up, not a thread start. Several callers may use the pool at once.
class WorkerPool {
public:
    static WorkerPool& Shared();

    // Calls work(context) on the calling thread and on up to `helpers` pool
    // threads at once, and returns when every call has returned. A helper
    // that has not begun by the time the calling thread's call returns is not
    // started: `work` must return only when nothing is left to do, and the
    // calling thread alone is always enough.
    void Run(unsigned helpers, void (*work)(void*), void* context);

    // Pool threads started so far.
    [[nodiscard]] std::size_t size() const;

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

private:
    WorkerPool();
    ~WorkerPool();
    struct State;
    std::unique_ptr<State> m_state;
};

namespace parallel_detail {

using Clock = std::chrono::steady_clock;
// The calling thread works alone this long first, to learn what an index
// costs; work it then expects to finish in less than kWorthSharing stays on
// it, so a run of well under a millisecond never waits for another thread.
constexpr auto kAlone = std::chrono::microseconds(200);
constexpr auto kWorthSharing = std::chrono::microseconds(500);
// Shared work is handed out in chunks of about this much, so that chunks
// cost little to hand out, a stop is seen soon, and the last chunks end
// together.
constexpr auto kChunkTime = std::chrono::microseconds(40);

// Calls body for the indices of a range in order, counting those done; a
// stop requested through `control` ends the range before its next index.
template <class Body>
class IndexCalls {
public:
    IndexCalls(const Body& body, RunControl* control, std::uint64_t unitsPerIndex)
        : m_body(body), m_control(control), m_unitsPerIndex(unitsPerIndex)
    {
    }

    // Calls body for [begin, end) unless a stop comes first; false if it did.
    bool operator()(std::size_t begin, std::size_t end) const
    {
        std::size_t i = begin;
        for (; i < end; ++i) {
            if (m_control != nullptr && m_control->StopRequested()) {
                break;
            }
            m_body(i);
        }
        if (m_control != nullptr) {
            m_control->AddDone((i - begin) * m_unitsPerIndex);
        }
        return i == end;
    }

private:
    const Body& m_body;
    RunControl* m_control;
    std::uint64_t m_unitsPerIndex;
};

// What the calling thread did alone: the indices [0, done), in `elapsed`.
struct AlonePhase {
    std::size_t done = 0;
    Clock::duration elapsed{};
    bool stopped = false;
};

// The calling thread works alone, in batches that double so that the clock
// is read seldom, until kAlone has passed, the work is done or a stop came.
// A call that throws leaves at once, as nothing else runs yet.
template <class Calls>
AlonePhase RunAlone(std::size_t count, const Calls& calls)
{
    const Clock::time_point start = Clock::now();
    AlonePhase alone;
    for (std::size_t batch = 1; alone.done < count && alone.elapsed < kAlone; batch *= 2) {
        const std::size_t end = std::min(count, alone.done + batch);
        if (!calls(alone.done, end)) {
            alone.stopped = true;
            return alone;
        }
        alone.done = end;
        alone.elapsed = Clock::now() - start;
    }
    return alone;
}

// How the indices the alone phase left are run.
struct SharingPlan {
    bool share;         // false: on the calling thread alone
    std::size_t chunk;  // indices handed out at a time
};

// From the time an index takes (seconds): the rest is shared only when there are
// threads and it would take the calling thread kWorthSharing or more; chunks
// take about kChunkTime, but are no larger than an eighth of a thread's
// share, so that the threads end together, and hold one index at least.
inline SharingPlan PlanSharing(std::size_t count, std::size_t done, double perIndex, unsigned threads)
{
    const std::size_t left = count - done;
    const double chunkIndices = std::chrono::duration<double>(kChunkTime).count() / perIndex;
    const bool share =
        threads > 1 && perIndex * static_cast<double>(left) >= std::chrono::duration<double>(kWorthSharing).count();
    const std::size_t balance = std::max<std::size_t>(1, left / (std::size_t{threads} * 8));
    const std::size_t chunk =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::min(chunkIndices, 1e9)), 1, balance);
    return {share, chunk};
}

// The indices [next, count) handed out a chunk at a time to whichever thread
// asks. A call that throws ends the loop: no further chunk is begun, and the
// first exception is kept for the calling thread to throw once all have
// returned.
template <class Calls>
struct SharedChunks {
    std::atomic<std::size_t> next;
    std::size_t count;
    std::size_t chunk;
    const Calls* calls;
    std::atomic<bool> failed{false};
    std::exception_ptr failure;  // written by the thread that set `failed`

    // What every thread runs, the calling one among them.
    static void Work(void* context)
    {
        auto& s = *static_cast<SharedChunks*>(context);
        try {
            while (!s.failed.load(std::memory_order_relaxed)) {
                const std::size_t begin = s.next.fetch_add(s.chunk, std::memory_order_relaxed);
                if (begin >= s.count || !(*s.calls)(begin, std::min(s.count, begin + s.chunk))) {
                    return;
                }
            }
        } catch (...) {
            if (!s.failed.exchange(true)) {
                s.failure = std::current_exception();
            }
        }
    }
};

// Runs [next, count) in chunks as `plan` says: on the calling thread alone,
// or with as many pool threads as there are chunks for, up to threads - 1.
// Throws the first exception a call threw.
template <class Calls>
void RunInChunks(std::size_t next, std::size_t count, unsigned threads, SharingPlan plan, const Calls& calls)
{
    SharedChunks<Calls> shared{{next}, count, plan.chunk, &calls, {false}, nullptr};
    if (!plan.share) {
        SharedChunks<Calls>::Work(&shared);
    } else {
        const std::size_t chunks = (count - next + plan.chunk - 1) / plan.chunk;
        const auto helpers = static_cast<unsigned>(std::min<std::size_t>(threads - 1, chunks - 1));
        WorkerPool::Shared().Run(helpers, &SharedChunks<Calls>::Work, &shared);
    }
    if (shared.failure) {
        std::rethrow_exception(shared.failure);
    }
}

}  // namespace parallel_detail

// Calls body(index) once for every index in [0, count) on up to `threads`
// threads, the calling thread among them, and returns when every call has
// returned. The calls' order and threads are not fixed: body must write only
// what belongs to its own index. The calling thread begins alone and shares
// the rest with pool threads only when it would take it more than about half
// a millisecond; indices are then handed out in chunks as threads become
// free. When no pool thread can be started the calling thread does it all.
//
// With a `control`, every finished index counts `unitsPerIndex` units of work
// done, and once a stop is requested no further index is begun: ParallelFor
// returns when the calls under way have. A call that throws stops the loop in
// the same way; ParallelFor then throws the first exception.
//
// A caller that knows what an index costs says so in `perIndex`. When that is
// more than the alone phase lasts, the work is planned at once: alone, the
// other threads would wait for the whole of a first index to learn what the
// caller knew.
template <class Body>
void ParallelFor(std::size_t count, unsigned threads, const Body& body, RunControl* control = nullptr,
                 std::uint64_t unitsPerIndex = 1, std::chrono::duration<double> perIndex = {})
{
    namespace d = parallel_detail;
    const d::IndexCalls<Body> calls(body, control, unitsPerIndex);
    if (perIndex > d::kAlone) {
        d::RunInChunks(0, count, threads, d::PlanSharing(count, 0, perIndex.count(), threads), calls);
        return;
    }
    const d::AlonePhase alone = d::RunAlone(count, calls);
    if (alone.stopped || alone.done == count) {
        return;
    }
    const double learnt = std::chrono::duration<double>(alone.elapsed).count() / static_cast<double>(alone.done);
    d::RunInChunks(alone.done, count, threads, d::PlanSharing(count, alone.done, learnt, threads), calls);
}

}  // namespace korvex
