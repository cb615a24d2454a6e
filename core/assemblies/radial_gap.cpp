/*
 * Calculates the radial-gap system in a fixed order. The material record is loaded and converted
 * to induction form, and δ is derived and written into params. The inner and outer partial
 * permeances are stored into results and summed into Gin, Gout and Gtot. The magnet curve is then
 * scanned against the steel curve to bracket their crossing. The two chords of the bracket are
 * intersected for the core point (Hk, Bk), from which the magnet's working point and the gap
 * induction follow. The scan and the intersection are public so that each can be driven alone.
 */
#include "core/assemblies/radial_gap.h"

#include "core/materials/curves.h"

#include <cmath>
#include <numbers>

namespace korvex {
namespace {

constexpr double kPi = std::numbers::pi;
// 2π as a double literal, used only by G6. Keeping it double makes the whole G6 expression double
// until its single rounding.
constexpr double kTwoPi = 6.283185307179586;

// One step of the scan. x and y both follow from the magnet's H and Bm through the circuit
// coefficients, while z comes from the steel curve at that same x.
struct ScanPoint {
    float x;  // core field, Oe
    float y;  // core induction the circuit requires, Gs
    float z;  // the steel's induction at x, Gs
};

// G1 to G6: the core, the gap and the magnet's bore.
void StoreInnerPermeances(const AssemblyParams& p, float delta, AssemblyResults& results)
{
    const float coreAndGap = p.dk + delta;
    // kPi leads the expression, so the product and quotient run in double and are rounded to
    // single once.
    const auto G1 = static_cast<float>(kPi * coreAndGap * p.hpn / delta);
    const auto G2 = static_cast<float>(kPi * p.dpn / 4);
    const float G4 = G2;
    // std::log of a float picks the float overload, so this logarithm and the product around it
    // stay in single precision.
    const float G3 = coreAndGap * std::log(p.dpn / delta);
    const float clearance = (p.dpm - p.dk) / 2.0f;
    // clearance / δ below 1 makes this term negative. For dk 1.8, dpm 1.9 and dpn 2.2 the
    // clearance is 0.05 and δ is 0.2, so G5face is 3.6·ln 0.25 ≈ −4.99 and G5 ends near −5.37.
    const float G5face = 2.0f * p.dk * std::log(clearance / delta);
    const float G5ring = 4.0f * (p.dpm - p.dpn);
    // The single-precision G5face is widened when G5ring / kPi is added in double.
    const auto G5 = static_cast<float>(G5face + G5ring / kPi);
    const float wall = p.Dpm - p.dpm;
    // The double 0.4 promotes the whole log argument, so std::log here is the double logarithm.
    const auto G6 = static_cast<float>(kTwoPi * p.hpm / std::log((p.dpm + 0.4 * wall) / p.dk));

    results.G1 = G1;
    results.G2 = G2;
    results.G3 = G3;
    results.G4 = G4;
    results.G5 = G5;
    results.G6 = G6;
}

// A_out and G7 to G11: the outer surface of the system and its parts.
void StoreOuterPermeances(const AssemblyParams& p, AssemblyResults& results)
{
    const float surface =
        p.hpm * (p.Dpm + p.dpn) / 2.0f + p.hpn * (p.DpN + p.dpn) + (p.DpN * p.DpN - p.dpn * p.dpn) / 4.0f;
    const auto A_out = static_cast<float>(kPi * surface);
    // √π cubed, about 5.568, computed in single precision on each call.
    const float k = std::pow(std::sqrt(std::numbers::pi_v<float>), 3.0f);
    const float r = std::sqrt(A_out);
    const float G7 = k * p.hpm * p.Dpm / r;
    const auto G8 = static_cast<float>(kPi * p.Dpm / 4);
    const float G9 = k * (p.hpn * p.DpN + p.DpN * p.hk) / 2.0f / r;
    const auto G10 = static_cast<float>(kPi * p.DpN / 4);
    const float pole = p.DpN * p.DpN - p.dpn * p.dpn;
    const float G11 = k * pole / r / 4.0f;

    results.A_out = A_out;
    results.G7 = G7;
    results.G8 = G8;
    results.G9 = G9;
    results.G10 = G10;
    results.G11 = G11;
}

}  // namespace

bool FindSteelCrossing(const MaterialRecord& record, float hpm, float Gin, float Gout, float Gtot, float S_k, float S_m,
                       SteelBracket& bracket)
{
    const auto step = static_cast<float>(record.Hc / 100);
    // The negated test also rejects a NaN or negative step. Because Hc is divided as an integer,
    // any Hc from 0 to 99 gives step 0.
    if (!(step > 0.0f)) {
        // Scanning with a zero step would never end.
        return false;
    }
    const float k1 = Gtot / Gin;
    const float k2 = S_m / hpm / Gin;
    const float k3 = S_m / S_k;
    const float k4 = hpm * Gout / S_k;
    const auto Hc = static_cast<float>(record.Hc);

    ScanPoint previous{};
    bool havePrevious = false;
    // H accumulates in single precision and is compared with Hc in single. With Hc 530 the step is
    // 5 and H visits 0, 5, …, 530.
    for (float H = 0.0f; H <= Hc; H += step) {
        const float Bm = MagnetCurveB(record, H);
        ScanPoint current;
        current.x = H * k1 - Bm * k2;
        current.y = Bm * k3 - H * k4;
        current.z = SteelCurveB(current.x);
        if (current.z > current.y) {
            // A crossing already at H = 0 has no earlier point to pair with, so it reports failure
            // instead of a one-sided bracket.
            if (!havePrevious) {
                return false;
            }
            bracket.x1 = previous.x;
            bracket.y1 = previous.y;
            bracket.x2 = current.x;
            bracket.y2 = current.y;
            // Both chords share the abscissas x1 and x2. The first chord carries the circuit's
            // required induction y, the second the steel's induction z.
            bracket.x3 = previous.x;
            bracket.y3 = previous.z;
            bracket.x4 = current.x;
            bracket.y4 = current.z;
            return true;
        }
        previous = current;
        havePrevious = true;
    }
    // The scan passed Hc without z exceeding y. Comparisons involving NaN are false, so non-finite
    // circuit values also end here.
    return false;
}

void IntersectLines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& X, float& Y)
{
    // The differences and the quotient are evaluated in float and only the finished slope is
    // widened to double.
    const double m = (y1 - y2) / (x1 - x2);
    const double l = (y3 - y4) / (x3 - x4);
    const double b1 = y1 - m * x1;
    const double b2 = y3 - l * x3;
    X = static_cast<float>((b2 - b1) / (m - l));
    // The already rounded X is widened back to double for the product with m.
    Y = static_cast<float>(X * m + b1);
}

bool CalculateRadialGapSystem(AssemblyParams& params, const MaterialCatalogue& catalogue, std::int32_t materialIndex,
                              MaterialRecord& record, AssemblyResults& results)
{
    // First, so that an index the catalogue refuses leaves everything as it was.
    catalogue.GetMaterialParams(materialIndex, record);
    // The caller's record keeps this induction form after the call, and the scan relies on it.
    ConvertCurveToB(record);

    const AssemblyParams& p = params;
    // p refers to params, so every later read of p.delta sees this new value.
    params.delta = (p.dpn - p.dk) / 2.0f;
    const float delta = params.delta;

    // The inner permeance is made of G1 to G6, the outer one of G7 to G11.
    StoreInnerPermeances(p, delta, results);
    StoreOuterPermeances(p, results);
    // The five permeances are summed in single; the double 0.7 then promotes the addition of G6.
    const float inner = results.G1 + results.G2 + results.G3 + results.G4 + results.G5;
    const auto Gin = static_cast<float>(inner + 0.7 * results.G6);
    // 0.7·G7 is a double, so the remaining additions run in double before the single rounding.
    const auto Gout = static_cast<float>(0.7 * results.G7 + results.G8 + results.G9 + results.G10 + results.G11);
    const float Gtot = Gin + Gout;

    // With d = 0 (solid core) this is just dk². For dk = 1.4, S_k = π·1.96/4 ≈ 1.539.
    const float core = p.dk * p.dk - p.d * p.d;
    const auto S_k = static_cast<float>(kPi * core / 4);
    const float ring = p.Dpm * p.Dpm - p.dpm * p.dpm;
    const auto S_m = static_cast<float>(kPi * ring / 4);

    results.Gin = Gin;
    results.Gout = Gout;
    results.Gtot = Gtot;
    results.S_k = S_k;
    results.S_m = S_m;

    const float hpm = p.hpm;
    SteelBracket bracket;
    // On failure results already hold this call's circuit values, while Hk through B_gap keep the
    // values of the last call that found a crossing.
    if (!FindSteelCrossing(record, hpm, Gin, Gout, Gtot, S_k, S_m, bracket)) {
        return false;
    }
    float Hk = 0.0f;
    float Bk = 0.0f;
    IntersectLines(bracket.x1, bracket.y1, bracket.x2, bracket.y2, bracket.x3, bracket.y3, bracket.x4, bracket.y4, Hk,
                   Bk);
    const float H_pm = Hk + S_k * Bk / hpm / Gin;
    const float B_pm = Gtot * S_k * Bk / Gin / S_m + Hk * hpm * Gout / S_m;
    // The magnet's field in excess of the core field, times hpm, spread over the gap δ.
    const float B_gap = (H_pm - Hk) * hpm / delta;

    results.Hk = Hk;
    results.Bk = Bk;
    results.H_pm = H_pm;
    results.B_pm = B_pm;
    results.B_gap = B_gap;
    return true;
}

}  // namespace korvex
