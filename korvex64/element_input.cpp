#include "korvex64/element_input.h"

#include "korvex64/resource_ids.h"

namespace korvex64 {
namespace {

using T = TextId;

// Labels by type (rows 1 to 6) and slot; Count marks a hidden slot.
constexpr TextId kHidden = TextId::Count;
constexpr TextId kLabels[kElementTypes][kInputSlots] = {
    {T::LabelInnerD, T::LabelOuterD, T::LabelH, T::LabelRBeg, T::LabelREnd, T::LabelStepR, T::LabelZBeg, T::LabelZEnd,
     T::LabelStepZ, kHidden, kHidden, kHidden},
    {T::LabelInnerD, T::LabelOuterD, T::LabelH, T::LabelRBeg, T::LabelREnd, T::LabelStepR, T::LabelZBeg, T::LabelZEnd,
     T::LabelStepZ, kHidden, kHidden, kHidden},
    {T::LabelInnerD, T::LabelOuterD, T::LabelH, T::LabelRBeg, T::LabelREnd, T::LabelStepR, T::LabelZBeg, T::LabelZEnd,
     T::LabelStepZ, T::LabelFiARad, kHidden, kHidden},
    {T::LabelPlateA, T::LabelPlateB, T::LabelH, T::LabelX1Beg, T::LabelX1End, T::LabelStepX1, T::LabelY1Beg,
     T::LabelY1End, T::LabelStepY1, T::LabelZ1, kHidden, kHidden},
    {T::LabelR1, T::LabelR2, T::LabelH, T::LabelFiCRad, T::LabelRBeg, T::LabelREnd, T::LabelStepR, T::LabelZBeg,
     T::LabelZEnd, T::LabelStepZ, T::LabelFiARad, kHidden},
    {T::LabelTrapezoidA, T::LabelTrapezoidB, T::LabelTrapezoidC, T::LabelH, T::LabelTrapezoidF, T::LabelX1Beg,
     T::LabelX1End, T::LabelStepX1, T::LabelY1Beg, T::LabelY1End, T::LabelStepY1, T::LabelZ1},
};

// The widest segment, a full turn to four decimals, in single precision.
constexpr float kFullTurn = 6.2832f;

bool KnownType(int type)
{
    return type >= 1 && type <= kElementTypes;
}

// One grid axis: beg < end, step > 0 and step <= end - beg, in this order.
// `begAtLeastZero`: the radius axis also refuses a negative beginning.
std::optional<TextId> CheckRange(float beg, float end, float step, bool begAtLeastZero)
{
    if (beg >= end || (begAtLeastZero && beg < 0.0f) || step <= 0.0f || step > end - beg) {
        return TextId::CheckDimensionBalance;
    }
    return std::nullopt;
}

// The X1 axis of the plate is not tested for beg >= end: its step test
// refuses an empty range all the same.
std::optional<TextId> CheckStepAndRange(float beg, float end, float step)
{
    if (step <= 0.0f || step > end - beg) {
        return TextId::CheckDimensionBalance;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TextId> ElementSlotLabel(int type, int slot)
{
    if (!KnownType(type) || slot < 0 || slot >= kInputSlots) {
        return std::nullopt;
    }
    const TextId label = kLabels[type - 1][slot];
    return label == kHidden ? std::nullopt : std::optional<TextId>(label);
}

int ElementSlotsInUse(int type)
{
    int n = 0;
    while (n < kInputSlots && ElementSlotLabel(type, n)) {
        ++n;
    }
    return n;
}

int ElementPictureId(int type)
{
    switch (type) {
    case 4:
        return IDB_ELEMENT_PLATE;
    case 5:
        return IDB_ELEMENT_SEGMENT;
    case 6:
        return IDB_ELEMENT_TRAPEZOID;
    default:
        return IDB_ELEMENT_RING;
    }
}

std::optional<TextId> CheckElementDimensions(int type, const std::array<float, kInputSlots>& v)
{
    switch (type) {
    case 1:
    case 2:
    case 3: {
        const float d = v[0], D = v[1], H = v[2];
        if (d >= D || d < 0.0f || (type != 1 && d == 0.0f)) {
            return TextId::CheckDimensionBalance;
        }
        if (auto m = CheckRange(v[3], v[4], v[5], true)) {
            return m;
        }
        if (auto m = CheckRange(v[6], v[7], v[8], false)) {
            return m;
        }
        if (H <= 0.0f) {
            return TextId::CheckDimension;
        }
        return std::nullopt;
    }
    case 4: {
        const float A = v[0], B = v[1], H = v[2];
        if (A <= 0.0f || B <= 0.0f || H <= 0.0f) {
            return TextId::CheckDimension;
        }
        if (auto m = CheckStepAndRange(v[3], v[4], v[5])) {
            return m;
        }
        return CheckRange(v[6], v[7], v[8], false);
    }
    case 5: {
        // A segment wider than a full ring has no meaning, and its kernel's
        // cost grows with fi_c; 6.2832 lets a full ring typed to four
        // decimals pass.
        const float R1 = v[0], R2 = v[1], H = v[2], fi_c = v[3];
        if (R1 <= 0.0f || R2 <= 0.0f || H <= 0.0f || fi_c <= 0.0f || fi_c > kFullTurn) {
            return TextId::CheckDimension;
        }
        if (auto m = CheckRange(v[4], v[5], v[6], true)) {
            return m;
        }
        return CheckRange(v[7], v[8], v[9], false);
    }
    case 6: {
        // Sizes that make no magnet; a top wider than the base leaves the
        // sums over the slanted edges empty.
        const float a = v[0], b = v[1], c = v[2], H = v[3], F = v[4];
        if (a <= 0.0f || b <= 0.0f || c < 0.0f || H <= 0.0f || F < a) {
            return TextId::CheckDimension;
        }
        if (c > b) {
            return TextId::CheckDimensionBalance;
        }
        if (auto m = CheckRange(v[5], v[6], v[7], false)) {
            return m;
        }
        return CheckRange(v[8], v[9], v[10], false);
    }
    default:
        return TextId::CheckDimension;
    }
}

void AssignInputValues(int type, const std::array<float, kInputSlots>& v, korvex::ElementParams& p)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
        p.d = v[0];
        p.D = v[1];
        p.H = v[2];
        p.r_beg = v[3];
        p.r_end = v[4];
        p.step_r = v[5];
        p.z_beg = v[6];
        p.z_end = v[7];
        p.step_z = v[8];
        if (type == 3) {
            p.fi_a = v[9];
        }
        break;
    case 4:
        p.A = v[0];
        p.B = v[1];
        p.H = v[2];
        p.X1_beg = v[3];
        p.X1_end = v[4];
        p.step_X1 = v[5];
        p.Y1_beg = v[6];
        p.Y1_end = v[7];
        p.step_Y1 = v[8];
        p.Z1 = v[9];
        break;
    case 5:
        p.d = v[0];
        p.D = v[1];
        p.H = v[2];
        p.fi_c = v[3];
        p.r_beg = v[4];
        p.r_end = v[5];
        p.step_r = v[6];
        p.z_beg = v[7];
        p.z_end = v[8];
        p.step_z = v[9];
        p.fi_a = v[10];
        break;
    case 6:
        p.a = v[0];
        p.b = v[1];
        p.c = v[2];
        p.H = v[3];
        p.F = v[4];
        p.X1_beg = v[5];
        p.X1_end = v[6];
        p.step_X1 = v[7];
        p.Y1_beg = v[8];
        p.Y1_end = v[9];
        p.step_Y1 = v[10];
        p.Z1 = v[11];
        break;
    default:
        break;
    }
}

}  // namespace korvex64
