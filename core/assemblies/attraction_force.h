// Assembly type 11: a magnet in a steel cup, and the attraction force of the
// cup system in closed form.
//
// Precision is part of the contract; the translation unit is built with
// -ffp-contract=off. f(...) is a step in single precision, everything else is
// double; π is the double 3.141592653589793.
//
//   BrT    f(Br / 10000)                        remanence in tesla
//   S_m    f(π·dm·dm / 4)                       magnet cross-section
//   S_cup  f(π·f(f(D·D) − f(d·d)) / 4)          cross-section of the cup wall
//   HcB    CoerciveForceHcB(record), converted to single
//   q      f(HcB / Br)
//   L      f(f(f(f(f(2·L3)·S_m) / q) / S_cup) + Lm)
//   F      8·BrT·BrT·S_m·S_m·Lm·Lm / S_cup / L / L, single, left to right, kgf
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/materials/material_catalogue.h"
#include "core/materials/material_record.h"

#include <cstdint>

namespace korvex {

// The field at which the induction B = 4πM − H of the record's curve (4πM
// form) is zero: where the last segment, from (H2, M2) to (Hc, 0), meets
// 4πM = H. Entirely in 32-bit integer arithmetic, the division truncating
// toward zero:
//   ((H2 − M2)·(Hc − H2)) / ((H2 − Hc) − M2) + H2
// which is M2·Hc / (Hc − H2 + M2) up to the truncation ("ЮНД4": 496, not
// 496.72).
std::int32_t CoerciveForceHcB(const MaterialRecord& record);

// Calculates assembly type 11 from dm, d, D, L3 and Lm of `params` with the
// material of catalogue index `materialIndex`. `record` receives the
// material's eight curve values in the 4πM form (its Mc is left as it was);
// `results` receives S_m and F, every other field keeps its value. Nothing is
// validated: the assembly dialog keeps S_cup and q positive. An index outside
// the catalogue is refused by the catalogue (std::out_of_range) before
// anything is written.
void CalculateAttractionForce(const AssemblyParams& params, const MaterialCatalogue& catalogue,
                              std::int32_t materialIndex, MaterialRecord& record, AssemblyResults& results);

}  // namespace korvex
