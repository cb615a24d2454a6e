#include "core/runtime/parallel_grid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace korvex {
namespace {

TEST(ParallelForTest, EveryIndexExactlyOnce)
{
    for (const unsigned threads : {1u, 2u, 8u, 33u}) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{1000}}) {
            std::vector<std::atomic<int>> calls(count);
            ParallelFor(count, threads, [&](std::size_t i) { calls[i].fetch_add(1); });
            for (std::size_t i = 0; i < count; ++i) {
                ASSERT_EQ(calls[i].load(), 1) << threads << " threads, index " << i;
            }
        }
    }
}

// A body that takes about `micros` microseconds, so that a loop of a few
// thousand is worth sharing out.
void Spin(int micros)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    while (std::chrono::steady_clock::now() < until) {
    }
}

TEST(ParallelForTest, SharedWorkCallsEveryIndexExactlyOnceAlsoForTwoCallersAtOnce)
{
    constexpr std::size_t kCount = 3000;
    std::vector<std::atomic<int>> first(kCount);
    std::vector<std::atomic<int>> second(kCount);
    {
        std::jthread other([&] { ParallelFor(kCount, 4, [&](std::size_t i) { Spin(2), second[i].fetch_add(1); }); });
        ParallelFor(kCount, 8, [&](std::size_t i) { Spin(2), first[i].fetch_add(1); });
    }
    EXPECT_GE(WorkerPool::Shared().size(), 1u) << "6 ms of work is shared";
    EXPECT_LE(WorkerPool::Shared().size(), 7u) << "threads are kept, not started per loop";
    for (std::size_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(first[i].load(), 1) << i;
        ASSERT_EQ(second[i].load(), 1) << i;
    }
}

TEST(ParallelForTest, NoIndexIsBegunAfterAStop)
{
    for (const unsigned threads : {1u, 4u}) {
        for (const std::size_t stopAt : {std::size_t{10}, std::size_t{1500}}) {  // alone, shared
            RunControl control;
            std::atomic<std::size_t> calls{0};
            // The threads that began a call with the stop already in sight. The
            // count of calls says nothing here: the thread that asks for the
            // stop may be held up between its count and its request while the
            // others go on. But a thread that has seen the stop sees it at
            // its next index and begins none.
            std::mutex mutex;
            std::set<std::thread::id> late;
            unsigned lateTwice = 0;
            ParallelFor(
                1000000, threads,
                [&](std::size_t) {
                    if (control.StopRequested()) {
                        const std::lock_guard lock(mutex);
                        lateTwice += late.insert(std::this_thread::get_id()).second ? 0u : 1u;
                    }
                    Spin(2);
                    if (calls.fetch_add(1) + 1 == stopAt) {
                        control.RequestStop();
                    }
                },
                &control, 3);
            EXPECT_GE(calls.load(), stopAt);
            EXPECT_EQ(lateTwice, 0u) << threads << " threads: a call begun after its thread saw the stop";
            EXPECT_LE(late.size(), threads - 1) << "the thread that asked begins none";
            EXPECT_EQ(control.Done(), 3 * calls.load()) << "three units an index";
        }
    }
}

TEST(ParallelForTest, AnExceptionStopsTheLoopAndReachesTheCaller)
{
    for (const unsigned threads : {1u, 8u}) {
        for (const std::size_t throwAt : {std::size_t{3}, std::size_t{1500}}) {  // alone, shared
            std::atomic<std::size_t> calls{0};
            EXPECT_THROW(ParallelFor(1000000, threads,
                                     [&](std::size_t) {
                                         Spin(2);
                                         if (calls.fetch_add(1) + 1 == throwAt) {
                                             throw std::runtime_error("no memory");
                                         }
                                     }),
                         std::runtime_error);
            // Alone, the thread that throws ends the loop at once. Shared, the
            // others go on until it has recorded the exception, which a
            // thread held up while it throws can delay by milliseconds: the
            // loop must end, not within a number of calls.
            if (threads == 1) {
                EXPECT_EQ(calls.load(), throwAt) << "no call after the one that threw";
            } else {
                EXPECT_LT(calls.load(), std::size_t{100000}) << "the loop ends long before its end";
            }
        }
    }
}

// Two indices known to take long: without the hint the calling thread would
// run the first alone, learn what it costs, and be left with one index, not
// worth a thread. Told, it shares at once: the second index begins while the
// first is under way (the first waits for it, bounded, so a fault fails).
TEST(ParallelForTest, IndicesKnownToTakeLongAreSharedAtOnce)
{
    std::atomic<int> begun{0};
    std::atomic<bool> overlapped{false};
    ParallelFor(
        2, 2,
        [&](std::size_t) {
            if (begun.fetch_add(1) == 0) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (begun.load() < 2 && std::chrono::steady_clock::now() < until) {
                    std::this_thread::yield();
                }
                overlapped = begun.load() == 2;
            }
        },
        nullptr, 1, std::chrono::milliseconds(50));
    EXPECT_TRUE(overlapped.load());
    EXPECT_EQ(begun.load(), 2);
}

TEST(ParallelForTest, DefaultThreadCountIsAtLeastOne)
{
    EXPECT_GE(DefaultThreadCount(), 1u);
}

}  // namespace
}  // namespace korvex
