// One assembly calculation, whatever its type: the one call of the assembly
// dialog. It runs the type's method (assembly_types.h) and tells whether
// what it found can be presented.
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/assemblies/assembly_types.h"
#include "core/materials/curves.h"
#include "core/materials/material_catalogue.h"
#include "core/materials/material_record.h"

#include <cstdint>

namespace korvex {

enum class AssemblyRunOutcome : std::uint8_t {
    // `params`, `record` and `results` hold this calculation.
    Complete,
    // The radial-gap scan found no operating point (FindSteelCrossing).
    NoCrossing,
    // The load line has no working point on the material's curve
    // (CalculateAssembly, FindWorkingPoint).
    NoWorkingPoint,
    // A result the type presents is not finite: sizes that pass every rule
    // may still be too large for single precision.
    NotFinite,
    // A result the type presents breaks the rule the method sets on it
    // (ResultRule): a leakage coefficient below 1, a negative induction,
    // field or force.
    OutsideMethod,
    // No type, or a material index outside the catalogue.
    Refused,
};

struct AssemblyRunResult {
    AssemblyRunOutcome outcome = AssemblyRunOutcome::Refused;
    // The form of the curve the calculation leaves in `record`: the
    // radial-gap system's is the induction form, every other the 4*pi*M form.
    CurveForm curveForm = CurveForm::Magnetization;

    [[nodiscard]] bool complete() const { return outcome == AssemblyRunOutcome::Complete; }
};

// Calculates assembly `type` from `params` with the catalogue's material
// `materialIndex`: CalculateAssembly (types 1 to 9), CalculateRadialGapSystem
// or CalculateAttractionForce, as the type's description says, then checks
// that every result the type presents is finite (else NotFinite) and keeps
// its rule (else OutsideMethod).
//
// Only a Complete calculation writes: `params` as the method leaves it (the
// rewritten c of type 6, the delta of type 10), `record` the material's curve
// in the form the result names (its Mc as it was for the 4*pi*M form), and
// the type's own fields of `results`, every other field keeping its value.
// Any other outcome leaves all three as they were, so a caller keeps its last
// calculation. Nothing is validated: the caller has checked the type's input
// limits and size rules (CheckInputLimit, CheckSizeRules).
[[nodiscard]] AssemblyRunResult RunAssemblyCalculation(AssemblyType type, AssemblyParams& params,
                                                       const MaterialCatalogue& catalogue, std::int32_t materialIndex,
                                                       MaterialRecord& record, AssemblyResults& results);

}  // namespace korvex
