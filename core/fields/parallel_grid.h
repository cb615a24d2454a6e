// Spreading independent evaluations over the cores.
#pragma once

#include "core/fields/stop_signal.h"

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
template <class Body>
void ParallelFor(std::size_t count, unsigned threads, const Body& body, RunControl* control = nullptr,
                 std::uint64_t unitsPerIndex = 1)
{
    namespace d = parallel_detail;
    // Calls body for [begin, end) unless a stop comes first; false if it did.
    const auto run = [&body, control, unitsPerIndex](std::size_t begin, std::size_t end) {
        std::size_t i = begin;
        for (; i < end; ++i) {
            if (control != nullptr && control->StopRequested()) {
                break;
            }
            body(i);
        }
        if (control != nullptr) {
            control->AddDone((i - begin) * unitsPerIndex);
        }
        return i == end;
    };

    // Alone, in batches that double, until kAlone has passed.
    const d::Clock::time_point start = d::Clock::now();
    std::size_t next = 0;
    d::Clock::duration elapsed{};
    for (std::size_t batch = 1; next < count && elapsed < d::kAlone; batch *= 2) {
        const std::size_t end = std::min(count, next + batch);
        if (!run(next, end)) {
            return;
        }
        next = end;
        elapsed = d::Clock::now() - start;
    }
    if (next == count) {
        return;
    }

    const std::size_t left = count - next;
    const double perIndex = std::chrono::duration<double>(elapsed).count() / static_cast<double>(next);
    const double chunkIndices = std::chrono::duration<double>(d::kChunkTime).count() / perIndex;
    const bool share =
        threads > 1 && perIndex * static_cast<double>(left) >= std::chrono::duration<double>(d::kWorthSharing).count();
    const std::size_t balance = std::max<std::size_t>(1, left / (std::size_t{threads} * 8));
    const std::size_t chunk =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::min(chunkIndices, 1e9)), 1, balance);

    struct Shared {
        std::atomic<std::size_t> next;
        std::size_t count;
        std::size_t chunk;
        const decltype(run)* calls;
        std::atomic<bool> failed{false};
        std::exception_ptr failure;  // written by the thread that set `failed`
    } shared{{next}, count, chunk, &run, {false}, nullptr};
    // A call that throws ends the loop: no further chunk is begun, and the
    // first exception is thrown on the calling thread once all have returned.
    const auto work = [](void* context) {
        auto& s = *static_cast<Shared*>(context);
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
    };
    if (!share) {
        work(&shared);
    } else {
        const std::size_t chunks = (left + chunk - 1) / chunk;
        const auto helpers = static_cast<unsigned>(std::min<std::size_t>(threads - 1, chunks - 1));
        WorkerPool::Shared().Run(helpers, work, &shared);
    }
    if (shared.failure) {
        std::rethrow_exception(shared.failure);
    }
}

}  // namespace korvex
