// Spreading independent evaluations over the cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace korvex {

// The number of threads a calculation uses when the caller names none: one
// per core the system reports, at least one.
unsigned DefaultThreadCount();

// Calls body(index) once for every index in [0, count) on up to `threads`
// threads, the calling thread among them, and returns when every call has
// returned. Indices are handed out in small chunks as threads become free,
// so the calls come in no fixed order: body must write only what belongs
// to its own index. When the system cannot start another thread, the threads
// already running (at least the calling one) do all the work.
template <class Body>
void ParallelFor(std::size_t count, unsigned threads, const Body& body)
{
    constexpr std::size_t kChunk = 4;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (;;) {
            const std::size_t begin = next.fetch_add(kChunk, std::memory_order_relaxed);
            if (begin >= count) {
                return;
            }
            const std::size_t end = std::min(count, begin + kChunk);
            for (std::size_t i = begin; i < end; ++i) {
                body(i);
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(threads > 0 ? threads - 1 : 0, (count + kChunk - 1) / kChunk);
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
