// Assembly type 10, the radial-gap system: a ring magnet, a steel core that may
// saturate and a radial working gap around the core. The working point is
// found by scanning the magnet's induction curve against the soft-steel curve
// through eleven partial permeances of the circuit.
//
// Precision is part of the contract; the translation unit is built with
// -ffp-contract=off. f(...) is a step in single precision, everything else is
// double, left to right as written; π is the double 3.141592653589793, lnf
// the single-precision logarithm, ln the double one.
//
//   δ      f(f(dpn − dk) / 2), stored into params.delta
//   G1     f(π·f(dk + δ)·hpn / δ)
//   G2=G4  f(π·dpn / 4)
//   G3     f(f(dk + δ) · lnf(f(dpn / δ)))
//   G5     f(f(f(2·dk) · lnf(f(f(f(dpm − dk) / 2) / δ))) + f(4·f(dpm − dpn)) / π)
//   G6     f(6.283185307179586·hpm / ln((dpm + 0.4·f(Dpm − dpm)) / dk))
//   A_out  f(π·B), B = f(f(f(f(hpm·f(Dpm + dpn)) / 2) + f(hpn·f(DpN + dpn)))
//                        + f(f(f(DpN·DpN) − f(dpn·dpn)) / 4))
//   k      powf(sqrtf(3.1415927f), 3) = √(π³) in single precision; r = sqrtf(A_out)
//   G7     f(f(f(k·hpm)·Dpm) / r)
//   G8     f(π·Dpm / 4)
//   G9     f(f(f(k·f(f(hpn·DpN) + f(DpN·hk))) / 2) / r)
//   G10    f(π·DpN / 4)
//   G11    f(f(f(k·f(f(DpN·DpN) − f(dpn·dpn))) / r) / 4)
//   Gin    f(f(G1 + G2 + G3 + G4 + G5) + 0.7·G6)   (the five summed in single)
//   Gout   f(0.7·G7 + G8 + G9 + G10 + G11)
//   Gtot   f(Gin + Gout)
//   S_k    f(π·f(f(dk·dk) − f(d·d)) / 4)
//   S_m    f(π·f(f(Dpm·Dpm) − f(dpm·dpm)) / 4)
// then, once FindSteelCrossing has bracketed the crossing,
//   (Hk, Bk) = IntersectLines(bracket)
//   H_pm   f(Hk + f(f(f(S_k·Bk) / hpm) / Gin))
//   B_pm   f(f(f(f(f(Gtot·S_k)·Bk) / Gin) / S_m) + f(f(f(Hk·hpm)·Gout) / S_m))
//   B_gap  f(f(f(H_pm − Hk)·hpm) / δ)
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/materials/material_catalogue.h"
#include "core/materials/material_record.h"

#include <cstdint>

namespace korvex {

// The two points of the scan that bracket the crossing: (x1, y1), (x2, y2) the
// core field and the core induction the circuit requires at the previous and
// the current point, (x3, y3), (x4, y4) the same fields with the steel's
// induction SteelCurveB(x). Oe and Gs, single precision.
struct SteelBracket {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    float x3 = 0.0f;
    float y3 = 0.0f;
    float x4 = 0.0f;
    float y4 = 0.0f;
};

// Scans the magnet's curve from H = 0 to Hc in steps of the truncating integer
// quotient Hc / 100 (single-precision sums, compared with Hc in single):
//   k1 = f(Gtot / Gin), k2 = f(f(S_m / hpm) / Gin), k3 = f(S_m / S_k),
//   k4 = f(f(hpm·Gout) / S_k);
//   at each H: Bm = MagnetCurveB(record, H), x = f(f(H·k1) − f(Bm·k2)),
//   y = f(f(Bm·k3) − f(H·k4)), z = SteelCurveB(x);
//   the first point with z > y ends the scan.
// `record` is in the induction form. Returns true and fills `bracket` with that
// point and the one before it. Returns false, leaving `bracket` untouched, when
// no point qualifies (as when the values are not numbers), when the very first
// point (H = 0) already qualifies, which only a circuit with Gin <= 0 can do and
// which leaves nothing to bracket, and when Hc is below 100, which gives no
// step to scan with (no catalogue grade has such an Hc).
[[nodiscard]] bool FindSteelCrossing(const MaterialRecord& record, float hpm, float Gin, float Gout, float Gtot,
                                     float S_k, float S_m, SteelBracket& bracket);

// Crossing (X, Y) of the line through (x1, y1), (x2, y2) with the line through
// (x3, y3), (x4, y4):
//   m = f(f(y1 − y2) / f(x1 − x2)), l = f(f(y3 − y4) / f(x3 − x4)) widened to
//   double; b1 = y1 − m·x1, b2 = y3 − l·x3 in double;
//   X = f((b2 − b1) / (m − l)), Y = f(X·m + b1) from the rounded X.
void IntersectLines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& X, float& Y);

// Calculates assembly type 10 from DpN, dpn, dk, d, dpm, Dpm, hpn, hpm and hk
// of `params`, with the material of catalogue index `materialIndex`, and
// writes params.delta.
//
// `record` receives the material's eight curve values, converted to the
// induction form (ConvertCurveToB); it stays so for the graph. `results`
// always receives G1 ... G11, A_out, Gin, Gout, Gtot, S_k and S_m. Returns
// true when the scan found a crossing; only then are Hk, Bk, H_pm, B_pm and
// B_gap written. On false they keep the values of the last calculation that
// found one (zero before), and the caller must not present them as this
// calculation's results. An index outside the catalogue is refused by the
// catalogue (std::out_of_range) before anything is written.
//
// Nothing is validated: with dpm <= dk the logarithm of G5 is taken of zero or
// a negative number, the circuit values are not finite and no crossing is
// found.
[[nodiscard]] bool CalculateRadialGapSystem(AssemblyParams& params, const MaterialCatalogue& catalogue,
                                            std::int32_t materialIndex, MaterialRecord& record,
                                            AssemblyResults& results);

}  // namespace korvex
