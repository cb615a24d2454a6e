// The eleven assembly types, each described once (kAssemblyTypeTable in
// assembly_types.cpp): its inputs by name in the order the assembly dialog
// asks for them, the limit of each entered size, its size rules, how it is
// calculated and which results it presents. The dialog turns a failed check
// into its message and an input into a box with its label; nothing here
// knows a window.
//
// Sizes in cm, single precision. The checks compare exactly as written
// beside them: sums, products and quotients of two sizes in single
// precision, a single-precision value against a double constant widened to
// double.
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/materials/material_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace korvex {

// The assembly types in the order of the assembly chooser; each value is
// the type's number ("Type 5"), 0 while none is chosen.
enum class AssemblyType : std::int32_t {
    None = 0,
    MagnetBetweenLegs = 1,      // steel legs, the magnet between their feet, pole pieces on top
    MagnetLegs = 2,             // the legs are the magnets, pole pieces on top
    FacingMagnets = 3,          // a U yoke, two magnets facing each other across the gap
    FacingMagnetsWithTips = 4,  // as 3, with a steel tip on each magnet
    RoundMagnetsWithTips = 5,   // as 4 with round parts on one axis
    PolePiecesOnMagnets = 6,    // pole pieces resting on two magnets under their outer ends
    MagnetLegsInnerPoles = 7,   // the legs are the magnets, pole pieces on their inner faces
    SlottedRing = 8,            // a ring magnet with the gap cut through it
    ParallelMagnets = 9,        // two magnets in parallel between plates, pole pieces between
    RadialGap = 10,             // a ring magnet, a steel core and a radial gap around it
    Cup = 11,                   // a magnet in a steel cup holding an armature
};

inline constexpr int kAssemblyTypeCount = 11;

// The type of chooser number `code` (1 to 11); None for any other number.
AssemblyType AssemblyTypeOfCode(int code);

// Why the entered sizes of a type are refused.
enum class AssemblyCheck : std::uint8_t {
    SizeTooSmall,                  // a size below 0.001 cm
    BoreNegative,                  // 10: d < 0
    ArmatureDistanceNegative,      // 11: L3 < 0
    LegsTooCloseOrShort,           // 1: 2a + delta > c, or h1 + h3 >= b
    MagnetLegsTooCloseOrShort,     // 2: 2a + delta > c, or h1 >= b
    MagnetNotNarrowerThanShoe,     // 6: c >= a
    PolePieceNotBelowMagnetWidth,  // 7: h1 >= c
    RingBoreNotBelowOuter,         // 8: d_magn >= D_magn
    GapNotBelowRingDiameters,      // 8: delta >= D_magn + d_magn
    CoreBoreNotBelowCore,          // 10: d >= dk
    CoreNotBelowPlateBore,         // 10: dk >= dpn
    PlateBoreBeyondPlate,          // 10: dpn > DpN
    MagnetBoreNotBelowPlate,       // 10: dpm >= DpN
    PlateBeyondMagnet,             // 10: DpN > Dpm
    MagnetBoreNotBeyondCore,       // 10: dpm <= dk
    CupBoreNotBelowOuter,          // 11: d >= D
    MagnetWiderThanCupBore,        // 11: dm > d
    MagneticSaturation,            // 11: the magnet saturates the cup (SaturatesCup)
};

// How a type is calculated (assembly_run.h).
enum class AssemblyMethod : std::uint8_t {
    None,             // no type
    LoadLine,         // leakage coefficient, load line, working point: CalculateAssembly
    RadialGap,        // CalculateRadialGapSystem
    AttractionForce,  // CalculateAttractionForce
};

using AssemblyField = float AssemblyParams::*;
using AssemblyResultField = float AssemblyResults::*;

// What the method's own definitions make of a result it presents. Sizes
// that pass every size rule may still lie where a formula no longer
// describes a circuit (type 9's leakage table continued far beyond its rows,
// type 10's scan bracketing its crossing across the steel curve's line
// continued through the origin); a result that breaks its rule is no result
// of the method (AssemblyRunOutcome::OutsideMethod).
enum class ResultRule : std::uint8_t {
    // A leakage coefficient: the magnet's flux divided by the gap's flux,
    // of which it is a part, so at least 1.
    FluxRatio,
    // An induction, a field strength or a force that the method counts in
    // the direction the magnet drives it (H as the magnitude of the
    // demagnetizing field, the curve's abscissa from 0): at least 0. The
    // working points the curve model meets by its own choice of piece
    // (FindWorkingPoint), a ferrite's a little past Hc among them, keep it.
    Magnitude,
};

// Whether `value` keeps `rule`; a value that is not a number keeps none.
bool KeepsRule(ResultRule rule, float value);

// One result a type presents, with the rule the method sets on it.
struct PresentedResult {
    AssemblyResultField field = nullptr;  // null: the place stays empty
    ResultRule rule = ResultRule::Magnitude;

    friend bool operator==(const PresentedResult&, const PresentedResult&) = default;
};

// One input of a type. Its name is the dialog's label and the name of the
// AssemblyParams field it goes to (type 5's "d_nak" goes to h1 and h11).
struct AssemblyInput {
    const char* name;
    AssemblyField field;
    AssemblyField alsoField = nullptr;
    // An input that may be 0 (a bore, a distance) is refused with this check
    // when negative; every other must reach kSmallestSize.
    std::optional<AssemblyCheck> whenNegative = std::nullopt;
};

// The smallest size an input may have, in double: the single-precision value
// is widened and compared with it, so an entry of 0.001 passes.
inline constexpr double kSmallestSize = 0.001;

// The places of the assembly dialog's results, in its order.
inline constexpr std::size_t kAssemblyResultPlaces = 6;

struct AssemblyTypeDescription {
    AssemblyType type = AssemblyType::None;
    AssemblyMethod method = AssemblyMethod::None;
    std::span<const AssemblyInput> inputs;  // in the order they are asked for
    // The size rules over the named fields, in their order: the first that
    // fails. `material` (the 4πM curve values) is read only by the cup's
    // saturation test.
    std::optional<AssemblyCheck> (*rules)(const AssemblyParams& params, const MaterialRecord& material) = nullptr;
    // The results the type presents, one per place; each must be finite and
    // keep its rule for a calculation to count.
    std::array<PresentedResult, kAssemblyResultPlaces> shown{};
    // The calculation gives a working point (H_pm, B_pm) on a load line.
    bool workingPoint = false;
};

// The description of `type`; for None (or any value that is no type) one
// without inputs, rules or results.
const AssemblyTypeDescription& Describe(AssemblyType type);

// The limit of input `slot` (0-based, in the type's order) on its entered
// value, tested right after its conversion.
std::optional<AssemblyCheck> CheckInputLimit(AssemblyType type, int slot, float value);

// The type's size rules over the fields `params` holds; the first that fails.
std::optional<AssemblyCheck> CheckSizeRules(AssemblyType type, const AssemblyParams& params,
                                            const MaterialRecord& material);

// Copies values[i] onto the field of input i, for each of the type's inputs;
// every other field keeps its value. `values` holds at least as many values
// as the type has inputs.
void AssignInputValues(AssemblyType type, std::span<const float> values, AssemblyParams& params);

// Whether a cup magnet of diameter dm saturates the cup of outer diameter D,
// bore d and bottom thickness h (type 11): no ratio of the magnet's
// cross-section to a cross-section of the cup may exceed 15000 / Br, in
// double. The ratios of the magnet's cross-section π·dm²/4 to the wall's
// ring π·(D² − d²)/4 and to the cylinder π·dm·h over the magnet's face are
// formed in single precision:
//   f(f(dm·dm) / f(f(D·D) − f(d·d))) and f(f(dm / 4) / h).
bool SaturatesCup(const AssemblyParams& params, const MaterialRecord& material);

}  // namespace korvex
