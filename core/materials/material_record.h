// The description of one hard-magnetic material: five points of its
// demagnetization curve in the second quadrant, (0, Br), (H4, M4), (H3, M3),
// (H2, M2), (Hc, Mc). Fields in oersted, 4*pi*M and Br in gauss.
#pragma once

#include <cstdint>

namespace korvex {

struct MaterialRecord {
    std::int32_t Hc = 0;
    std::int32_t H2 = 0;
    std::int32_t M2 = 0;
    std::int32_t H3 = 0;
    std::int32_t M3 = 0;
    std::int32_t H4 = 0;
    std::int32_t M4 = 0;
    std::int32_t Br = 0;
    // 0 for the 4*pi*M form; ConvertCurveToB sets it to -Hc. Not one of the
    // eight curve parameters the catalogue hands out.
    std::int32_t Mc = 0;

    friend bool operator==(const MaterialRecord&, const MaterialRecord&) = default;
};

}  // namespace korvex
