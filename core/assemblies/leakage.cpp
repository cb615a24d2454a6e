/*
 * Computes the leakage coefficient σ for assembly types 1 to 9. Types 1 to 8 each use one closed
 * formula: sums and quotients of fields stay single precision, then meet double constants, and σ
 * is rounded to single at the end. Type 9 divides its log and table terms by P0, reading two
 * factors from the mas1 table through LeakageTableFactor's bilinear interpolation. Type 6 rewrites
 * p.c in place, so its params change.
 */
#include "core/assemblies/leakage.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace korvex {
namespace {

constexpr double kPi = std::numbers::pi;
// 0.67 squared as the double product, not the literal 0.4489: the leakage
// factors of types 4 and 5 were calibrated with this value.
constexpr double kSquare067 = 0.4489000000000001;
constexpr double kPiOver6 = 0.5235987755982988;

// Type-9 leakage factors: rows by (2c + δ) / δ, columns by a / δ or b / δ.
constexpr std::array<float, 11> mas_n{0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
constexpr std::array<float, 5> mas_m{1.5f, 2.0f, 3.0f, 4.0f, 5.0f};
// One row per mas_m value, one column per mas_n value; every factor is 0 at n = 0.
constexpr std::array<std::array<float, 11>, 5> mas1{{
    {0.0f, 0.14f, 0.21f, 0.25f, 0.30f, 0.33f, 0.35f, 0.36f, 0.37f, 0.39f, 0.40f},
    {0.0f, 0.11f, 0.17f, 0.22f, 0.26f, 0.28f, 0.29f, 0.30f, 0.31f, 0.32f, 0.33f},
    {0.0f, 0.10f, 0.15f, 0.20f, 0.23f, 0.25f, 0.26f, 0.27f, 0.28f, 0.29f, 0.30f},
    {0.0f, 0.08f, 0.13f, 0.16f, 0.19f, 0.21f, 0.22f, 0.23f, 0.24f, 0.25f, 0.26f},
    {0.0f, 0.06f, 0.10f, 0.14f, 0.16f, 0.18f, 0.19f, 0.20f, 0.21f, 0.22f, 0.23f},
}};

// Single-precision root of an argument rounded to single.
float RootOf(double argument)
{
    return std::sqrt(static_cast<float>(argument));
}

float Type9(const AssemblyParams& p)
{
    const float delta = p.delta;
    // P0 is also the final divisor, so σ is about 1.3 or more whenever P1 and X are not negative.
    const float P0 = p.D * p.b / delta;
    const float perimeter = 2.0f * (p.a + p.b);
    // The log term is formed in double and rounded to single only once.
    const auto P1 = static_cast<float>(static_cast<double>(perimeter) / kPi * std::log(1.0 + kPi * p.c / delta));
    const float m = (2.0f * p.c + delta) / delta;
    const float na = p.a / delta;
    const float nb = p.b / delta;
    const float ta = LeakageTableFactor(m, na);
    const float tb = LeakageTableFactor(m, nb);
    const float X = ta * 2.0f * p.b + tb * 2.0f * p.a;
    const float sum = P0 + P1 + X;
    // 1.3·sum is rounded to single before the single-precision division by P0.
    return static_cast<float>(1.3 * sum) / P0;
}

}  // namespace

float LeakageTableFactor(float m, float n)
{
    // k is the first row from 1 to 4 with m below mas_m[k]. An m of 5 or more keeps k = 4, and an
    // m under 2 takes k = 1, so values past 5 or under 1.5 extrapolate the nearest two rows.
    std::size_t k = 4;
    for (std::size_t i = 1; i <= 4; ++i) {
        if (m < mas_m[i]) {
            k = i;
            break;
        }
    }
    // Likewise an n of 10 or more keeps j = 10, continuing the last two columns.
    std::size_t j = 10;
    for (std::size_t i = 1; i <= 10; ++i) {
        if (n < mas_n[i]) {
            j = i;
            break;
        }
    }
    const float nl = mas_n[j - 1];
    const float nh = mas_n[j];
    const float ml = mas_m[k - 1];
    const float mh = mas_m[k];
    const auto along = [&](std::size_t row) {
        return (mas1[row][j] - mas1[row][j - 1]) / (nh - nl) * (n - nl) + mas1[row][j - 1];
    };
    const float v_hi = along(k);
    const float v_lo = along(k - 1);
    // Example: m 3.5 and n 2.5 give k 3 and j 3; row 3 gives 0.145, row 2 gives 0.175, and the
    // result is 0.16.
    return (v_hi - v_lo) / (mh - ml) * (m - ml) + v_lo;
}

float LeakageCoefficient(AssemblyParams& p, AssemblyType type)
{
    const float delta = p.delta;
    const float a = p.a;
    const float b = p.b;
    const float h1 = p.h1;
    const float h11 = p.h11;

    // Sums and quotients of fields are single precision before any constant
    // other than 2 meets them.
    const float Pd = delta / (h1 * h11);
    const float poles = h1 + h11;
    const float aShare = a / (a + delta);
    const double Pa = 3.4 * poles * aShare;

    double sigma = 0.0;
    switch (type) {
    case AssemblyType::MagnetBetweenLegs: {
        const float ratio = 2.0f * (p.h2 + p.h22) / p.c;
        const float root = RootOf(ratio + 0.25);
        const float yokes = p.h3 + p.h33;
        sigma = 1.0 + Pd * (Pa + 1.4 * b * root + 0.66 * yokes);
        break;
    }
    case AssemblyType::MagnetLegs: {
        const float ratio = 2.0f * (p.h2 + p.h22) / p.c;
        const float root = RootOf(ratio + 0.25);
        const float yokes = p.h2 + p.h22;
        sigma = 1.0 + Pd * (Pa + 0.63 * b * root + 0.66 * yokes);
        break;
    }
    case AssemblyType::FacingMagnets: {
        const float gapShare = delta / a;
        // Evaluated left to right in double once 1.1 meets Pd.
        sigma = 1.0 + 1.1 * Pd * 2 * poles * 0.67 * a / (0.67 * a + delta) * (1.0 + gapShare);
        break;
    }
    case AssemblyType::FacingMagnetsWithTips:
    case AssemblyType::RoundMagnetsWithTips: {
        const float L = p.L_nak;
        // Type 4 reuses Pd; type 5 divides δ by the round tip face π·D_nak²/4 in double.
        const double P = type == AssemblyType::FacingMagnetsWithTips ? static_cast<double>(Pd)
                                                                     : delta / (kPi * p.D_nak * p.D_nak * 0.25);
        const float lShare = L / (L + delta);
        const float spread = (delta + 2.0f * L) / a;
        const double bracket = lShare + kSquare067 * a / (0.67 * a + delta + 2.0 * L) * (1.0 + spread);
        sigma = 1.0 + 1.7 * P * 2 * poles * bracket;
        break;
    }
    case AssemblyType::PolePiecesOnMagnets: {
        // The entered c is the magnet's width; the formula wants the opening
        // between the pole shoes, which the dialog keeps for its next mapping.
        p.c = 2.0f * a + delta - 2.0f * p.c;
        const float t = p.t;
        const float gapShare = delta / (h11 * t);
        const float shoes = t + h11;
        const float ratio = 2.0f * (p.L_mag / 2.0f + p.h22) / p.c;
        const float root = RootOf(0.25 + ratio);
        sigma = 1.0 + gapShare * (3.4 * shoes * aShare + (1.4 * t + 0.94 * p.L_mag / 2) * root);
        break;
    }
    case AssemblyType::MagnetLegsInnerPoles: {
        const float ratio = (2.0f * h11 + 2.0f * p.c) / (2.0f * a + delta);
        const float root = RootOf(0.25 + ratio);
        sigma = 1.0 + Pd * (Pa + 0.94 * b * root);
        break;
    }
    case AssemblyType::SlottedRing: {
        // The size rules keep δ below D_magn + d_magn, so span and g are positive.
        const float span = p.D_magn + p.d_magn - delta;
        const auto g = static_cast<float>(kPiOver6 * span);
        const float gapShare = delta / g;
        sigma = 1.0 + 1.1 * Pd * 2 * poles * 0.67 * g / (0.67 * g + delta) * (1.0 + gapShare);
        break;
    }
    case AssemblyType::ParallelMagnets:
        // Type 9's result is already single and skips the final conversion.
        return Type9(p);
    default:
        // Any other type, None, 10 and 11 among them, gets NaN.
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>(sigma);
}

}  // namespace korvex
