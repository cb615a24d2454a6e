/*
 * Decides whether a run fits in memory. Physical memory comes from sysconf. Available memory is
 * the smaller of /proc/meminfo's MemAvailable and the room left in this process's cgroup v2 group,
 * and either may be unknown. The two-argument RunFitsMemory reads available memory only for large
 * runs, then passes both figures to the three-argument overload, which does only arithmetic.
 */
#include "core/runtime/run_memory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace korvex {
namespace {

// A missing or unreadable file gives an empty string, which NumberAt and MemAvailableOf turn into
// nullopt.
std::string ReadSmallFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Skips leading spaces and tabs, then parses the leading decimal digits and ignores what follows,
// such as " kB". Text that is empty, not numeric or too large for 64 bits gives nullopt, so "max"
// in memory.max reads as no number.
std::optional<std::uint64_t> NumberAt(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

// The memory limit of this process's control group (cgroup v2) less what
// the group uses, when there is one.
std::optional<std::uint64_t> ControlGroupRoom()
{
    const std::string groups = ReadSmallFile("/proc/self/cgroup");
    // For example, "0::/user.slice/a\n" gives the folder /sys/fs/cgroup/user.slice/a.
    const std::size_t at = groups.find("0::");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t end = groups.find('\n', at);
    const std::string folder =
        "/sys/fs/cgroup" + groups.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
    const std::optional<std::uint64_t> limit = NumberAt(ReadSmallFile((folder + "/memory.max").c_str()));
    const std::optional<std::uint64_t> used = NumberAt(ReadSmallFile((folder + "/memory.current").c_str()));
    if (!limit || !used) {
        return std::nullopt;  // no group, or "max": no limit
    }
    // Usage above the limit gives 0 rather than a wrapped-around value.
    return *limit > *used ? *limit - *used : 0;
}

}  // namespace

std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo)
{
    constexpr std::string_view kKey = "MemAvailable:";
    std::size_t at = meminfo.find(kKey);
    // The key must start a line, so "XMemAvailable:" is not taken.
    if (at == std::string_view::npos || (at > 0 && meminfo[at - 1] != '\n')) {
        return std::nullopt;
    }
    at += kKey.size();
    const std::size_t end = meminfo.find('\n', at);
    const std::string_view line = meminfo.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    const std::optional<std::uint64_t> kibibytes = NumberAt(line);
    // The value is in kibibytes: 23953232 kB becomes 23953232 << 10 bytes. A value with no "kB"
    // unit is refused, and so is one whose shift would overflow.
    if (!kibibytes || line.find("kB") == std::string_view::npos || *kibibytes > (UINT64_MAX >> 10)) {
        return std::nullopt;
    }
    return *kibibytes << 10;
}

namespace {

std::uint64_t PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // When sysconf cannot tell, 1 << 32 bytes is assumed.
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                     : std::uint64_t{1} << 32;
}

std::optional<std::uint64_t> AvailableMemory()
{
    std::optional<std::uint64_t> available = MemAvailableOf(ReadSmallFile("/proc/meminfo"));
    if (const std::optional<std::uint64_t> room = ControlGroupRoom()) {
        // The smaller figure wins. Either one is used alone when the other is unknown.
        available = available ? std::min(*available, *room) : *room;
    }
    return available;
}

}  // namespace

SystemMemory QuerySystemMemory()
{
    return SystemMemory{PhysicalMemory(), AvailableMemory()};
}

bool RunFitsMemory(std::uint64_t need, std::uint64_t held)
{
    SystemMemory memory{PhysicalMemory(), std::nullopt};
    // With 16 GiB physical, runs under 64 MiB skip the file reads and are judged on the
    // half-machine rule alone.
    if (need >= memory.physical / 256) {
        memory.available = AvailableMemory();
    }
    return RunFitsMemory(need, held, memory);
}

bool RunFitsMemory(std::uint64_t need, std::uint64_t held, const SystemMemory& memory)
{
    const std::uint64_t half = memory.physical / 2;
    // The test is written as held > half - need rather than need + held > half, so a held of
    // UINT64_MAX cannot overflow and is refused.
    if (need > half || held > half - need) {
        return false;
    }
    if (memory.available) {
        const std::uint64_t reserve = memory.physical / 16;
        // Checking available > reserve first keeps the subtraction from wrapping. With 16 GiB
        // physical the reserve is 1 GiB, so when 3 GiB is available, 2 GiB fits and 2 GiB + 1 does
        // not.
        return *memory.available > reserve && need <= *memory.available - reserve;
    }
    return true;
}

}  // namespace korvex
