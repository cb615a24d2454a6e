// How much memory an element calculation may count on.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex {

struct SystemMemory {
    std::uint64_t physical = 0;  // the machine's memory
    // What new allocations can have now without swapping (the system's
    // estimate, within this process's control group limit); unknown: none.
    std::optional<std::uint64_t> available;
};

SystemMemory QuerySystemMemory();

// "MemAvailable" of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo);

// Whether a run that needs `need` new bytes, while its caller keeps `held`
// bytes of earlier tables, fits: all of it within half the machine's
// memory, and the new bytes within what is available now, less a sixteenth
// of the machine's memory left to everything else.
bool RunFitsMemory(std::uint64_t need, std::uint64_t held, const SystemMemory& memory);

// The same on this machine. What is available now is asked only for a run
// that needs a 256th of the machine's memory or more: a smaller one fits
// wherever anything still runs, and the question costs more than its
// arithmetic.
bool RunFitsMemory(std::uint64_t need, std::uint64_t held);

}  // namespace korvex
