#include "core/assemblies/assembly_types.h"

#include <algorithm>

namespace korvex {
namespace {

using P = AssemblyParams;
using R = AssemblyResults;
using Check = AssemblyCheck;
using Found = std::optional<AssemblyCheck>;

// ---- The size rules of each type, over the fields the type's inputs fill.

Found NoRules(const P& /*params*/, const MaterialRecord& /*material*/)
{
    return std::nullopt;
}

// The pole pieces and the gap fit between the legs, and the legs reach past
// a pole piece and the magnet.
Found MagnetBetweenLegsRules(const P& p, const MaterialRecord& /*material*/)
{
    const float twoA = 2.0f * p.a;
    const float span = twoA + p.delta;
    const float poles = p.h1 + p.h3;
    if (span > p.c || poles >= p.b) {
        return Check::LegsTooCloseOrShort;
    }
    return std::nullopt;
}

Found MagnetLegsRules(const P& p, const MaterialRecord& /*material*/)
{
    const float twoA = 2.0f * p.a;
    const float span = twoA + p.delta;
    if (span > p.c || p.h1 >= p.b) {
        return Check::MagnetLegsTooCloseOrShort;
    }
    return std::nullopt;
}

// A magnet narrower than its shoe keeps the rewritten c (2a + delta - 2c)
// above delta.
Found PolePiecesOnMagnetsRules(const P& p, const MaterialRecord& /*material*/)
{
    if (p.c >= p.a) {
        return Check::MagnetNotNarrowerThanShoe;
    }
    return std::nullopt;
}

// The pole piece's height h1 stays below the magnet's width c, as the
// message asks.
Found MagnetLegsInnerPolesRules(const P& p, const MaterialRecord& /*material*/)
{
    if (p.h1 >= p.c) {
        return Check::PolePieceNotBelowMagnetWidth;
    }
    return std::nullopt;
}

Found SlottedRingRules(const P& p, const MaterialRecord& /*material*/)
{
    if (p.d_magn >= p.D_magn) {
        return Check::RingBoreNotBelowOuter;
    }
    // The leakage of the ring needs a gap below D_magn + d_magn.
    const float sum = p.D_magn + p.d_magn;
    if (p.delta >= sum) {
        return Check::GapNotBelowRingDiameters;
    }
    return std::nullopt;
}

Found RadialGapRules(const P& p, const MaterialRecord& /*material*/)
{
    if (p.d >= p.dk) {
        return Check::CoreBoreNotBelowCore;
    }
    if (p.dk >= p.dpn) {
        return Check::CoreNotBelowPlateBore;
    }
    if (p.dpn > p.DpN) {
        return Check::PlateBoreBeyondPlate;
    }
    if (p.dpm >= p.DpN) {
        return Check::MagnetBoreNotBelowPlate;
    }
    if (p.DpN > p.Dpm) {
        return Check::PlateBeyondMagnet;
    }
    // The permeance between the magnet's bore and the core needs room.
    if (p.dpm <= p.dk) {
        return Check::MagnetBoreNotBeyondCore;
    }
    return std::nullopt;
}

Found CupRules(const P& p, const MaterialRecord& material)
{
    if (p.d >= p.D) {
        return Check::CupBoreNotBelowOuter;
    }
    if (p.dm > p.d) {
        return Check::MagnetWiderThanCupBore;
    }
    if (SaturatesCup(p, material)) {
        return Check::MagneticSaturation;
    }
    return std::nullopt;
}

// ---- The inputs of each type, in the order the dialog asks for them.

constexpr AssemblyInput kMagnetBetweenLegsInputs[] = {
    {"delta", &P::delta}, {"a", &P::a},   {"b", &P::b},     {"c", &P::c},   {"h1", &P::h1},
    {"h11", &P::h11},     {"h2", &P::h2}, {"h22", &P::h22}, {"h3", &P::h3}, {"h33", &P::h33},
};
constexpr AssemblyInput kMagnetLegsInputs[] = {
    {"delta", &P::delta}, {"a", &P::a},     {"b", &P::b},   {"c", &P::c},
    {"h1", &P::h1},       {"h11", &P::h11}, {"h2", &P::h2}, {"h22", &P::h22},
};
constexpr AssemblyInput kFacingMagnetsInputs[] = {
    {"delta", &P::delta},
    {"a", &P::a},
    {"h1", &P::h1},
    {"h11", &P::h11},
};
constexpr AssemblyInput kFacingMagnetsWithTipsInputs[] = {
    {"delta", &P::delta}, {"a", &P::a}, {"h1", &P::h1}, {"h11", &P::h11}, {"L_nak", &P::L_nak},
};
constexpr AssemblyInput kRoundMagnetsWithTipsInputs[] = {
    {"delta", &P::delta},
    {"D_nak", &P::D_nak},
    {"d_nak", &P::h1, &P::h11},  // the magnet's diameter is both sides of its face
    {"a", &P::a},
    {"L_nak", &P::L_nak},
};
constexpr AssemblyInput kPolePiecesOnMagnetsInputs[] = {
    {"delta", &P::delta}, {"a", &P::a},     {"h11", &P::h11}, {"t", &P::t},
    {"L_mag", &P::L_mag}, {"h22", &P::h22}, {"c", &P::c},
};
constexpr AssemblyInput kMagnetLegsInnerPolesInputs[] = {
    {"delta", &P::delta}, {"a", &P::a}, {"b", &P::b}, {"c", &P::c}, {"h1", &P::h1}, {"h11", &P::h11},
};
constexpr AssemblyInput kSlottedRingInputs[] = {
    {"delta", &P::delta}, {"h1", &P::h1}, {"h11", &P::h11}, {"D_magn", &P::D_magn}, {"d_magn", &P::d_magn},
};
constexpr AssemblyInput kParallelMagnetsInputs[] = {
    {"delta", &P::delta}, {"a", &P::a},       {"b", &P::b}, {"c", &P::c},
    {"h_pm", &P::h_pm},   {"A_pm", &P::A_pm}, {"D", &P::D},
};
// The core's bore d may be 0: a solid core.
constexpr AssemblyInput kRadialGapInputs[] = {
    {"DpN", &P::DpN}, {"dpn", &P::dpn}, {"dk", &P::dk},   {"d", &P::d, nullptr, Check::BoreNegative},
    {"dpm", &P::dpm}, {"Dpm", &P::Dpm}, {"hpn", &P::hpn}, {"hpm", &P::hpm},
    {"hk", &P::hk},
};
// The armature's distance L3 may be 0: the armature touches.
constexpr AssemblyInput kCupInputs[] = {
    {"dm", &P::dm}, {"d", &P::d}, {"D", &P::D}, {"L3", &P::L3, nullptr, Check::ArmatureDistanceNegative},
    {"Lm", &P::Lm}, {"h", &P::h},
};

// ---- What each type presents, with the rule the method sets on each.

constexpr ResultRule kRatio = ResultRule::FluxRatio;
constexpr ResultRule kMagnitude = ResultRule::Magnitude;

// B_rz, H_rz and B_aver are the gap's induction and field, taken from the
// magnet's flux and magnetomotive force.
constexpr std::array<PresentedResult, kAssemblyResultPlaces> kLoadLineResults{{
    {&R::SIGMA, kRatio},
    {&R::B_pm, kMagnitude},
    {&R::H_pm, kMagnitude},
    {&R::B_rz, kMagnitude},
    {&R::H_rz, kMagnitude},
    {&R::B_aver, kMagnitude},
}};
// The radial-gap system shows its gap induction in the last place. The core
// carries the magnet's flux: its induction and its field on the steel's
// curve, which is drawn from the origin, point the same way.
constexpr std::array<PresentedResult, kAssemblyResultPlaces> kRadialGapResults{{
    {},
    {&R::B_pm, kMagnitude},
    {&R::H_pm, kMagnitude},
    {&R::Bk, kMagnitude},
    {&R::Hk, kMagnitude},
    {&R::B_gap, kMagnitude},
}};
constexpr std::array<PresentedResult, kAssemblyResultPlaces> kCupResults{{{}, {&R::F, kMagnitude}}};

using T = AssemblyType;
using M = AssemblyMethod;

// One entry per type, in the chooser's order.
const std::array<AssemblyTypeDescription, kAssemblyTypeCount> kAssemblyTypeTable{{
    {T::MagnetBetweenLegs, M::LoadLine, kMagnetBetweenLegsInputs, MagnetBetweenLegsRules, kLoadLineResults, true},
    {T::MagnetLegs, M::LoadLine, kMagnetLegsInputs, MagnetLegsRules, kLoadLineResults, true},
    {T::FacingMagnets, M::LoadLine, kFacingMagnetsInputs, NoRules, kLoadLineResults, true},
    {T::FacingMagnetsWithTips, M::LoadLine, kFacingMagnetsWithTipsInputs, NoRules, kLoadLineResults, true},
    {T::RoundMagnetsWithTips, M::LoadLine, kRoundMagnetsWithTipsInputs, NoRules, kLoadLineResults, true},
    {T::PolePiecesOnMagnets, M::LoadLine, kPolePiecesOnMagnetsInputs, PolePiecesOnMagnetsRules, kLoadLineResults, true},
    {T::MagnetLegsInnerPoles, M::LoadLine, kMagnetLegsInnerPolesInputs, MagnetLegsInnerPolesRules, kLoadLineResults,
     true},
    {T::SlottedRing, M::LoadLine, kSlottedRingInputs, SlottedRingRules, kLoadLineResults, true},
    {T::ParallelMagnets, M::LoadLine, kParallelMagnetsInputs, NoRules, kLoadLineResults, true},
    {T::RadialGap, M::RadialGap, kRadialGapInputs, RadialGapRules, kRadialGapResults, true},
    {T::Cup, M::AttractionForce, kCupInputs, CupRules, kCupResults, false},
}};

const AssemblyTypeDescription kNoType{T::None, M::None, {}, NoRules, {}, false};

}  // namespace

AssemblyType AssemblyTypeOfCode(int code)
{
    return code >= 1 && code <= kAssemblyTypeCount ? kAssemblyTypeTable[static_cast<std::size_t>(code - 1)].type
                                                   : AssemblyType::None;
}

const AssemblyTypeDescription& Describe(AssemblyType type)
{
    const auto* found = std::find_if(kAssemblyTypeTable.begin(), kAssemblyTypeTable.end(),
                                     [type](const AssemblyTypeDescription& d) { return d.type == type; });
    return found != kAssemblyTypeTable.end() ? *found : kNoType;
}

std::optional<AssemblyCheck> CheckInputLimit(AssemblyType type, int slot, float value)
{
    const std::span<const AssemblyInput> inputs = Describe(type).inputs;
    const bool known = slot >= 0 && static_cast<std::size_t>(slot) < inputs.size();
    if (known) {
        if (const std::optional<AssemblyCheck> negative = inputs[static_cast<std::size_t>(slot)].whenNegative) {
            return value < 0.0f ? negative : std::nullopt;
        }
    }
    if (static_cast<double>(value) < kSmallestSize) {
        return AssemblyCheck::SizeTooSmall;
    }
    return std::nullopt;
}

std::optional<AssemblyCheck> CheckSizeRules(AssemblyType type, const AssemblyParams& params,
                                            const MaterialRecord& material)
{
    return Describe(type).rules(params, material);
}

void AssignInputValues(AssemblyType type, std::span<const float> values, AssemblyParams& params)
{
    const std::span<const AssemblyInput> inputs = Describe(type).inputs;
    for (std::size_t i = 0; i < inputs.size() && i < values.size(); ++i) {
        params.*inputs[i].field = values[i];
        if (inputs[i].alsoField != nullptr) {
            params.*inputs[i].alsoField = values[i];
        }
    }
}

bool KeepsRule(ResultRule rule, float value)
{
    switch (rule) {
    case ResultRule::FluxRatio:
        return value >= 1.0f;
    case ResultRule::Magnitude:
        return value >= 0.0f;
    }
    return false;
}

bool SaturatesCup(const AssemblyParams& p, const MaterialRecord& material)
{
    const double limit = 15000.0 / material.Br;
    const float dm2 = p.dm * p.dm;
    const float D2 = p.D * p.D;
    const float d2 = p.d * p.d;
    const float ring = D2 - d2;
    const float toRing = dm2 / ring;
    const float quarter = p.dm / 4.0f;
    const float toWall = quarter / p.h;
    return static_cast<double>(toRing) > limit || static_cast<double>(toWall) > limit;
}

}  // namespace korvex
