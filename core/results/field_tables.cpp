/*
 * Counts an axis's grid values from its range and step; returns 0 or kGridCountTooLarge when the
 * count falls outside a positive 32-bit integer.
 */
#include "core/results/field_tables.h"

#include <cmath>

namespace korvex {

std::int64_t GridCount(float beg, float end, float step)
{
    const float q = (end - beg) / step;
    const double count = std::floor(static_cast<double>(q)) + 1.0;
    if (!(count >= 1.0)) {
        return 0;
    }
    if (count > 2147483647.0) {
        return kGridCountTooLarge;
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace korvex
