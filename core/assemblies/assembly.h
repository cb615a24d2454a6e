// The calculation of the assembly types 1 to 9: leakage coefficient, load line
// and the magnet's working point on its material's curve, then the induction
// and field in the working gap.
//
// Precision is part of the contract; the translation unit is built with
// -ffp-contract=off. f(...) is a step in single precision, everything else is
// double; δ = params.delta.
//
//   S_delta   type 6: f(h11·t); type 9: f(D·b); otherwise f(h1·h11)
//   S_m, l_m  1: f(h3·h33), c               2: f(h2·h22), f(2·b)
//             3, 4: f(h1·h11), f(2·a)       5: f(f(π·h1·h1) / 4), f(2·a)
//             6: f(h22·c) with the c entered, f(2·L_mag)
//             7: f(h11·c), f(2·b)
//             8: f(f(h11·f(D_magn − d_magn)) / 2), f(f(π·f(D_magn + d_magn)) / 2)
//             9: f(f(2·A_pm)·b), h_pm
//   SIGMA     LeakageCoefficient(params, type) (type 6 rewrites params.c)
//   G_delta   f(f(SIGMA·S_delta) / δ)
//   alpha     atanf(f(f(G_delta·l_m) / S_m))
//   alphaDeg  f(f(180·alpha) / π)
//   s         tanf(f(alphaDeg·π / 180)) + 1, single: the load line B = H·tan α
//             moved into the 4πM plane (4πM = B + H)
//   H_pm      OperatingPointH(record, s)
//   B_pm      f(OperatingPointM(record, s) − H_pm)
//   B_rz      f(f(B_pm·S_m) / f(SIGMA·S_delta))
//   H_rz      f(f(H_pm·l_m) / (1.15·δ))
//   B_aver    f(f(B_rz + H_rz) / 2)
// π is the double 3.141592653589793; atanf and tanf are the single-precision
// functions of the C library.
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/assemblies/assembly_types.h"
#include "core/materials/material_catalogue.h"
#include "core/materials/material_record.h"

#include <cstdint>

namespace korvex {

// Calculates assembly `type` (1..9, the load-line types) from `params`, with the material of
// catalogue index `materialIndex`.
//
// `record` receives the material's eight curve values in the 4πM form (its Mc
// is left as it was); the caller keeps it for the graph. `results` receives
// SIGMA, G_delta, l_m, alpha, alphaDeg, S_m, S_delta, B_pm, B_rz, H_pm, H_rz and
// B_aver; every other field keeps its value. Type 6 also rewrites params.c.
// An index outside the catalogue is refused by the catalogue (std::out_of_range)
// before anything is written.
//
// Returns whether the load line has a working point on the material's curve
// (FindWorkingPoint): not when its slope is not positive and finite, as when
// the load-line angle rounds to 90 degrees (tan(1.5707964) + 1 = -2.29e7) or
// is not a number (type 8 with δ = D_magn + d_magn), nor when the point is
// not finite. Then `results` keeps every value it had; `record` is filled
// and params.c of type 6 rewritten all the same. Nothing is validated: the
// caller has checked the type's size rules. A type without a load line
// (AssemblyMethod) changes nothing and returns false.
[[nodiscard]] bool CalculateAssembly(AssemblyType type, AssemblyParams& params, const MaterialCatalogue& catalogue,
                                     std::int32_t materialIndex, MaterialRecord& record, AssemblyResults& results);

}  // namespace korvex
