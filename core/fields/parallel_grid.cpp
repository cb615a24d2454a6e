/*
 * Gives the thread count a calculation uses when its caller names none.
 */
#include "core/fields/parallel_grid.h"

namespace korvex {

unsigned DefaultThreadCount()
{
    // hardware_concurrency may report 0 when unknown; the max still gives one thread.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace korvex
