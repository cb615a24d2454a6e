/*
 * Checks MemAvailable parsing and the fitting rule. The two-argument form is checked on this
 * machine, and the three-argument form on fixed 16 GiB figures with available memory idle, busy or
 * unknown.
 */
#include "core/runtime/run_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex {
namespace {

TEST(RunMemoryTest, MemAvailableIsReadFromTheSystemsText)
{
    constexpr std::string_view kMeminfo =
        "MemTotal:       24682120 kB\nMemFree:        17000000 kB\n"
        "MemAvailable:   23953232 kB\nBuffers:           1024 kB\n";
    // 23953232 kB is 23953232 × 1024 bytes. The key is found on the third line because it follows
    // a newline.
    EXPECT_EQ(MemAvailableOf(kMeminfo), std::uint64_t{23953232} * 1024);
    EXPECT_EQ(MemAvailableOf("MemTotal: 1 kB\n"), std::nullopt) << "kernels before 3.14 have none";
    EXPECT_EQ(MemAvailableOf("XMemAvailable: 5 kB\n"), std::nullopt);
    EXPECT_EQ(MemAvailableOf("MemAvailable: many kB\n"), std::nullopt);
    EXPECT_EQ(MemAvailableOf(""), std::nullopt);
    EXPECT_GT(QuerySystemMemory().physical, 0u);
}

TEST(RunMemoryTest, ThisMachineTakesASmallRunAndNotMoreThanHalfItsMemory)
{
    const std::uint64_t physical = QuerySystemMemory().physical;
    EXPECT_TRUE(RunFitsMemory(4096, 0));
    // Half the machine plus one byte fails, and so does a small run on top of half already held,
    // whether or not availability is queried.
    EXPECT_FALSE(RunFitsMemory(physical / 2 + 1, 0));
    EXPECT_FALSE(RunFitsMemory(4096, physical / 2));
}

TEST(RunMemoryTest, ARunFitsHalfTheMachineAndWhatIsAvailableNow)
{
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    const SystemMemory idle{16 * kGiB, 15 * kGiB};
    const SystemMemory busy{16 * kGiB, 3 * kGiB};
    const SystemMemory unknown{16 * kGiB, std::nullopt};
    const struct {
        std::uint64_t need, held;
        SystemMemory memory;
        bool fits;
    } cases[] = {
        {8 * kGiB, 0, idle, true},        {8 * kGiB + 1, 0, idle, false},
        {6 * kGiB, 2 * kGiB, idle, true}, {6 * kGiB, 2 * kGiB + 1, idle, false},
        {2 * kGiB, 0, busy, true},        {2 * kGiB + 1, 0, busy, false},
        {8 * kGiB, 0, unknown, true},     {1, 0, SystemMemory{16 * kGiB, kGiB / 2}, false},
        {0, UINT64_MAX, idle, false},
    };
    // With 16 GiB physical, half is 8 GiB and the reserve is 1 GiB. Busy, with 3 GiB available,
    // takes 2 GiB but not one byte more. With half a GiB available even 1 byte fails, and a held
    // of UINT64_MAX fails the half rule.
    for (const auto& c : cases) {
        EXPECT_EQ(RunFitsMemory(c.need, c.held, c.memory), c.fits)
            << c.need << " + " << c.held << " of " << c.memory.available.value_or(0);
    }
}

}  // namespace
}  // namespace korvex
