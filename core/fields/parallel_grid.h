// Spreading independent evaluations over the cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace korvex {

// The number of threads a calculation uses when the caller names none: one
// per core the system reports, at least one.
unsigned DefaultThreadCount();

// What the threads of one run share besides their data: a request to stop,
// made from any thread, and the units of work done so far, read from any
// thread while the work goes on.
class RunControl {
public:
    void RequestStop() { m_stop.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool StopRequested() const { return m_stop.load(std::memory_order_relaxed); }

    void AddDone(std::uint64_t units) { m_done.fetch_add(units, std::memory_order_relaxed); }
    [[nodiscard]] std::uint64_t Done() const { return m_done.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_done{0};
};

// Calls body(index) once for every index in [0, count) on up to `threads`
// threads, the calling thread among them, and returns when every call has
// returned. Indices are handed out `chunk` at a time as threads become free
// (a chunk of 1 for indices that each stand for much work), so the calls
// come in no fixed order: body must write only what belongs
// to its own index. When the system cannot start another thread, the threads
// already running (at least the calling one) do all the work.
//
// With a `control`, every finished index counts one unit of work done, and
// once a stop is requested no further index is begun: the indices not yet
// begun are skipped and ParallelFor returns when the calls under way have.
template <class Body>
void ParallelFor(std::size_t count, unsigned threads, const Body& body, RunControl* control = nullptr,
                 std::size_t chunk = 4)
{
    const std::size_t step = std::max<std::size_t>(chunk, 1);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (;;) {
            if (control != nullptr && control->StopRequested()) {
                return;
            }
            const std::size_t begin = next.fetch_add(step, std::memory_order_relaxed);
            if (begin >= count) {
                return;
            }
            const std::size_t end = std::min(count, begin + step);
            for (std::size_t i = begin; i < end; ++i) {
                body(i);
            }
            if (control != nullptr) {
                control->AddDone(end - begin);
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(threads > 0 ? threads - 1 : 0, (count + step - 1) / step);
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
}  // the pool's threads are joined here

}  // namespace korvex
