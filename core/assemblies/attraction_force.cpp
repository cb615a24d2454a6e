/*
 * Computes type 11's attraction force: the catalogue fills the record, whose curve gives HcB and
 * q, and the cross-sections give the effective length L; only S_m and F reach results.
 */
#include "core/assemblies/attraction_force.h"

#include <numbers>

namespace korvex {
namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

std::int32_t CoerciveForceHcB(const MaterialRecord& r)
{
    // All operands are int32, so the quotient truncates toward zero before H2 is added.
    return (r.H2 - r.M2) * (r.Hc - r.H2) / ((r.H2 - r.Hc) - r.M2) + r.H2;
}

void CalculateAttractionForce(const AssemblyParams& params, const MaterialCatalogue& catalogue,
                              std::int32_t materialIndex, MaterialRecord& record, AssemblyResults& results)
{
    catalogue.GetMaterialParams(materialIndex, record);
    const auto Br = static_cast<float>(record.Br);
    const float BrT = Br / 10000.0f;

    const auto S_m = static_cast<float>(kPi * params.dm * params.dm / 4);
    const float wall = params.D * params.D - params.d * params.d;
    const auto S_cup = static_cast<float>(kPi * wall / 4);

    const auto HcB = static_cast<float>(CoerciveForceHcB(record));
    const float q = HcB / Br;
    const float L = 2.0f * params.L3 * S_m / q / S_cup + params.Lm;
    const float Lm = params.Lm;
    // Single precision, rounded after each step, left to right.
    const float F = 8.0f * BrT * BrT * S_m * S_m * Lm * Lm / S_cup / L / L;

    results.S_m = S_m;
    results.F = F;
}

}  // namespace korvex
