/*
 * Calculates the load-line assembly types. The gap section and the magnet's shape come from the
 * entered dimensions, and LeakageCoefficient gives SIGMA. The load line's slope, taken by way of
 * degrees, then finds the magnet's working point on the material curve through FindWorkingPoint.
 * From that point the gap induction and field are derived, and all of them are written to results
 * only when a point is found.
 */
#include "core/assemblies/assembly.h"

#include "core/assemblies/leakage.h"
#include "core/materials/curves.h"

#include <cmath>
#include <numbers>

namespace korvex {
namespace {

constexpr double kPi = std::numbers::pi;

struct MagnetShape {
    float S_m;
    float l_m;
};

// Cross-section and length along the magnetization of the magnet of `type`,
// from the dimensions as entered (before type 6 rewrites c).
MagnetShape MagnetOf(AssemblyType type, const AssemblyParams& p)
{
    switch (type) {
    case AssemblyType::MagnetBetweenLegs:
        return {p.h3 * p.h33, p.c};
    case AssemblyType::MagnetLegs:
        return {p.h2 * p.h22, 2.0f * p.b};
    case AssemblyType::FacingMagnets:
    case AssemblyType::FacingMagnetsWithTips:
        return {p.h1 * p.h11, 2.0f * p.a};
    case AssemblyType::RoundMagnetsWithTips:
        return {static_cast<float>(kPi * p.h1 * p.h1) / 4.0f, 2.0f * p.a};
    case AssemblyType::PolePiecesOnMagnets:
        return {p.h22 * p.c, 2.0f * p.L_mag};
    case AssemblyType::MagnetLegsInnerPoles:
        return {p.h11 * p.c, 2.0f * p.b};
    // Section is h11 times half the radial width. Length is the mean circumference: D_magn 4 and
    // d_magn 2 give l_m = π·3 ≈ 9.42.
    case AssemblyType::SlottedRing: {
        const float width = p.D_magn - p.d_magn;
        const float sum = p.D_magn + p.d_magn;
        return {p.h11 * width / 2.0f, static_cast<float>(kPi * sum) / 2.0f};
    }
    case AssemblyType::ParallelMagnets:
        return {2.0f * p.A_pm * p.b, p.h_pm};
    // Types without a load line return from CalculateAssembly before MagnetOf is reached.
    default:  // no load line: never asked
        return {0.0f, 0.0f};
    }
}

float GapSection(AssemblyType type, const AssemblyParams& p)
{
    switch (type) {
    case AssemblyType::PolePiecesOnMagnets:
        return p.h11 * p.t;
    case AssemblyType::ParallelMagnets:
        return p.D * p.b;
    default:
        return p.h1 * p.h11;
    }
}

}  // namespace

bool CalculateAssembly(AssemblyType type, AssemblyParams& params, const MaterialCatalogue& catalogue,
                       std::int32_t materialIndex, MaterialRecord& record, AssemblyResults& results)
{
    // Checked before the catalogue is asked, so a type without a load line leaves record, params
    // and results untouched.
    if (Describe(type).method != AssemblyMethod::LoadLine) {
        return false;
    }
    // First, so that an index the catalogue refuses leaves everything as it was.
    catalogue.GetMaterialParams(materialIndex, record);

    const float delta = params.delta;
    const float S_delta = GapSection(type, params);
    // Taken before LeakageCoefficient, which for type 6 rewrites params.c, so MagnetOf reads the c
    // as entered.
    const MagnetShape magnet = MagnetOf(type, params);
    const float S_m = magnet.S_m;
    const float l_m = magnet.l_m;

    const float SIGMA = LeakageCoefficient(params, type);
    const float G_delta = SIGMA * S_delta / delta;
    const float alpha = std::atan(G_delta * l_m / S_m);
    const auto alphaDeg = static_cast<float>(static_cast<double>(180.0f * alpha) / kPi);

    // The slope comes from the angle in degrees, rounded on the way there and
    // back, not from alpha itself.
    const auto alphaRad = static_cast<float>(static_cast<double>(alphaDeg) * kPi / 180.0);
    // Since 4πM = B + H, the line B = H·tan α becomes 4πM = H·(tan α + 1). At 45° this gives s ≈
    // 2.
    const float s = std::tan(alphaRad) + 1.0f;
    const OperatingPoint point = FindWorkingPoint(record, s);
    // Returning here, before any results field is written, keeps the previous results whole,
    // though record is already filled.
    if (!point.found) {
        return false;
    }
    const float H_pm = point.H;
    // The working point gives field and magnetization, so B = 4πM − H.
    const float B_pm = point.M - H_pm;

    // The magnet's flux B_pm·S_m divided by the leakage-weighted gap section SIGMA·S_delta.
    const float B_rz = B_pm * S_m / (SIGMA * S_delta);
    const float mmf = H_pm * l_m;
    const auto H_rz = static_cast<float>(static_cast<double>(mmf) / (1.15 * delta));
    const float B_aver = (B_rz + H_rz) / 2.0f;

    results.SIGMA = SIGMA;
    results.G_delta = G_delta;
    results.l_m = l_m;
    results.alpha = alpha;
    results.alphaDeg = alphaDeg;
    results.S_m = S_m;
    results.S_delta = S_delta;
    results.B_pm = B_pm;
    results.B_rz = B_rz;
    results.H_pm = H_pm;
    results.H_rz = H_rz;
    results.B_aver = B_aver;
    return true;
}

}  // namespace korvex
