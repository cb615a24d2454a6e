#include "korvex64/assembly_input.h"

#include "korvex64/resource_ids.h"

namespace korvex64 {
namespace {

using korvex::AssemblyParams;
using korvex::AssemblyResults;
using Field = float AssemblyParams::*;

struct Slot {
    const char* label;
    Field field;
    Field alsoField = nullptr;
};

struct TypeSlots {
    int count;
    std::array<Slot, kAssemblySlots> entries;
};

// clang-format off
const std::array<TypeSlots, kAssemblyTypes> kTypes{{
    {10, {{{"delta", &AssemblyParams::delta}, {"a", &AssemblyParams::a}, {"b", &AssemblyParams::b}, {"c", &AssemblyParams::c},
           {"h1", &AssemblyParams::h1}, {"h11", &AssemblyParams::h11}, {"h2", &AssemblyParams::h2}, {"h22", &AssemblyParams::h22},
           {"h3", &AssemblyParams::h3}, {"h33", &AssemblyParams::h33}}}},
    {8, {{{"delta", &AssemblyParams::delta}, {"a", &AssemblyParams::a}, {"b", &AssemblyParams::b}, {"c", &AssemblyParams::c},
          {"h1", &AssemblyParams::h1}, {"h11", &AssemblyParams::h11}, {"h2", &AssemblyParams::h2}, {"h22", &AssemblyParams::h22}}}},
    {4, {{{"delta", &AssemblyParams::delta}, {"a", &AssemblyParams::a}, {"h1", &AssemblyParams::h1}, {"h11", &AssemblyParams::h11}}}},
    {5, {{{"delta", &AssemblyParams::delta}, {"a", &AssemblyParams::a}, {"h1", &AssemblyParams::h1}, {"h11", &AssemblyParams::h11},
          {"L_nak", &AssemblyParams::L_nak}}}},
    {5, {{{"delta", &AssemblyParams::delta}, {"D_nak", &AssemblyParams::D_nak},
          {"d_nak", &AssemblyParams::h1, &AssemblyParams::h11},  // the magnet's diameter is both sides of its face
          {"a", &AssemblyParams::a}, {"L_nak", &AssemblyParams::L_nak}}}},
    {7, {{{"delta", &AssemblyParams::delta}, {"a", &AssemblyParams::a}, {"h11", &AssemblyParams::h11}, {"t", &AssemblyParams::t},
          {"L_mag", &AssemblyParams::L_mag}, {"h22", &AssemblyParams::h22}, {"c", &AssemblyParams::c}}}},
    {6, {{{"delta", &AssemblyParams::delta}, {"a", &AssemblyParams::a}, {"b", &AssemblyParams::b}, {"c", &AssemblyParams::c},
          {"h1", &AssemblyParams::h1}, {"h11", &AssemblyParams::h11}}}},
    {5, {{{"delta", &AssemblyParams::delta}, {"h1", &AssemblyParams::h1}, {"h11", &AssemblyParams::h11},
          {"D_magn", &AssemblyParams::D_magn}, {"d_magn", &AssemblyParams::d_magn}}}},
    {7, {{{"delta", &AssemblyParams::delta}, {"a", &AssemblyParams::a}, {"b", &AssemblyParams::b}, {"c", &AssemblyParams::c},
          {"h_pm", &AssemblyParams::h_pm}, {"A_pm", &AssemblyParams::A_pm}, {"D", &AssemblyParams::D}}}},
    {9, {{{"DpN", &AssemblyParams::DpN}, {"dpn", &AssemblyParams::dpn}, {"dk", &AssemblyParams::dk}, {"d", &AssemblyParams::d},
          {"dpm", &AssemblyParams::dpm}, {"Dpm", &AssemblyParams::Dpm}, {"hpn", &AssemblyParams::hpn}, {"hpm", &AssemblyParams::hpm},
          {"hk", &AssemblyParams::hk}}}},
    {6, {{{"dm", &AssemblyParams::dm}, {"d", &AssemblyParams::d}, {"D", &AssemblyParams::D}, {"L3", &AssemblyParams::L3},
          {"Lm", &AssemblyParams::Lm}, {"h", &AssemblyParams::h}}}},
}};
// clang-format on

const TypeSlots* SlotsOf(int type)
{
    return type >= 1 && type <= kAssemblyTypes ? &kTypes[static_cast<std::size_t>(type - 1)] : nullptr;
}

// The size at which a type-11 magnet saturates the cup: no ratio of the
// magnet's cross-section to a cross-section of the cup may exceed
// 15000 / Br, in double; each ratio is formed in single precision.
bool Saturates(const std::array<float, kInputSlots>& v, const korvex::MaterialRecord& material)
{
    const float dm = v[0];
    const float d = v[1];
    const float D = v[2];
    const float h = v[5];
    const double limit = 15000.0 / material.Br;
    const float dm2 = dm * dm;
    const float D2 = D * D;
    const float d2 = d * d;
    const float ring = D2 - d2;
    const float toRing = dm2 / ring;
    const float quarter = dm / 4.0f;
    const float toWall = quarter / h;
    return static_cast<double>(toRing) > limit || static_cast<double>(toWall) > limit;
}

}  // namespace

int VisibleSlots(int type)
{
    const TypeSlots* t = SlotsOf(type);
    return t != nullptr ? t->count : 0;
}

QString TemplateSlotLabel(int slot)
{
    return SlotLabel(1, slot);
}

QString SlotLabel(int type, int slot)
{
    const TypeSlots* t = SlotsOf(type);
    if (slot < 0 || slot >= kAssemblySlots) {
        return {};
    }
    if (t == nullptr || slot >= t->count) {
        // Hidden slots keep the template's label.
        t = &kTypes[0];
    }
    return QString::fromLatin1(t->entries[static_cast<std::size_t>(slot)].label);
}

int AssemblyPictureId(int type)
{
    return type >= 1 && type <= kAssemblyTypes ? kAssemblyPictures[type - 1] : 0;
}

std::optional<TextId> CheckSizeLimit(int type, int index, float value)
{
    if (index == 3 && (type == 10 || type == 11)) {
        if (value < 0.0f) {
            return type == 10 ? TextId::UseDNotNegative : TextId::UseL3NotNegative;
        }
        return std::nullopt;
    }
    if (static_cast<double>(value) < 0.001) {
        return TextId::SizeTooSmall;
    }
    return std::nullopt;
}

std::optional<TextId> CheckSizeRules(int type, const std::array<float, kInputSlots>& v,
                                     const korvex::MaterialRecord& material)
{
    switch (type) {
    case 1: {
        const float delta = v[0], a = v[1], b = v[2], c = v[3], h1 = v[4], h3 = v[8];
        const float twoA = 2.0f * a;
        const float span = twoA + delta;
        const float poles = h1 + h3;
        if (span > c || poles >= b) {
            return TextId::RuleType1;
        }
        return std::nullopt;
    }
    case 2: {
        const float delta = v[0], a = v[1], b = v[2], c = v[3], h1 = v[4];
        const float twoA = 2.0f * a;
        const float span = twoA + delta;
        if (span > c || h1 >= b) {
            return TextId::RuleType2;
        }
        return std::nullopt;
    }
    case 6:
        if (v[6] >= v[1]) {  // c >= a
            return TextId::RuleType6;
        }
        return std::nullopt;
    case 7:
        // The magnet's height h1 must stay below c, as the message asks.
        if (v[4] >= v[3]) {
            return TextId::RuleType7;
        }
        return std::nullopt;
    case 8: {
        const float delta = v[0], D_magn = v[3], d_magn = v[4];
        if (d_magn >= D_magn) {
            return TextId::RuleType8;
        }
        // The leakage of the ring needs a gap below D_magn + d_magn.
        const float sum = D_magn + d_magn;
        if (delta >= sum) {
            return TextId::RuleType8Gap;
        }
        return std::nullopt;
    }
    case 10: {
        const float DpN = v[0], dpn = v[1], dk = v[2], d = v[3], dpm = v[4], Dpm = v[5];
        if (d >= dk) {
            return TextId::RuleType10Bore;
        }
        if (dk >= dpn) {
            return TextId::RuleType10Core;
        }
        if (dpn > DpN) {
            return TextId::RuleType10Pole;
        }
        if (dpm >= DpN) {
            return TextId::RuleType10MagnetBore;
        }
        if (DpN > Dpm) {
            return TextId::RuleType10MagnetOuter;
        }
        // The permeance between the magnet's bore and the core needs room.
        if (dpm <= dk) {
            return TextId::RuleType10MagnetCore;
        }
        return std::nullopt;
    }
    case 11: {
        const float dm = v[0], d = v[1], D = v[2];
        if (d >= D) {
            return TextId::RuleType11Cup;
        }
        if (dm > d) {
            return TextId::RuleType11Magnet;
        }
        if (Saturates(v, material)) {
            return TextId::MagneticSaturation;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void AssignInputValues(int type, const std::array<float, kInputSlots>& values, korvex::AssemblyParams& params)
{
    const TypeSlots* t = SlotsOf(type);
    if (t == nullptr) {
        return;
    }
    for (int i = 0; i < t->count; ++i) {
        const Slot& slot = t->entries[static_cast<std::size_t>(i)];
        const float value = values[static_cast<std::size_t>(i)];
        params.*slot.field = value;
        if (slot.alsoField != nullptr) {
            params.*slot.alsoField = value;
        }
    }
}

std::array<ResultBox, 6> ResultBoxes(int type)
{
    std::array<ResultBox, 6> boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i].boxId = kResultBoxes[i];
        boxes[i].captionId = kResultCaptions[i];
    }
    if (type == 11) {
        boxes[1].caption = Text(TextId::AssemblyForceCaption);
        boxes[1].value = &AssemblyResults::F;
        return boxes;
    }
    const bool radialGap = type == 10;
    boxes[0].caption = radialGap ? QString() : QStringLiteral("SIGMA");
    boxes[0].value = radialGap ? nullptr : &AssemblyResults::SIGMA;
    boxes[1] = {boxes[1].boxId, boxes[1].captionId, QStringLiteral("B_pm"), &AssemblyResults::B_pm};
    boxes[2] = {boxes[2].boxId, boxes[2].captionId, QStringLiteral("H_pm"), &AssemblyResults::H_pm};
    boxes[3] = {boxes[3].boxId, boxes[3].captionId, radialGap ? QStringLiteral("Bk") : QStringLiteral("B_rz"),
                radialGap ? &AssemblyResults::Bk : &AssemblyResults::B_rz};
    boxes[4] = {boxes[4].boxId, boxes[4].captionId, radialGap ? QStringLiteral("Hk") : QStringLiteral("H_rz"),
                radialGap ? &AssemblyResults::Hk : &AssemblyResults::H_rz};
    // The radial-gap system shows its gap induction under "B_aver".
    boxes[5] = {boxes[5].boxId, boxes[5].captionId, QStringLiteral("B_aver"),
                radialGap ? &AssemblyResults::B_gap : &AssemblyResults::B_aver};
    return boxes;
}

}  // namespace korvex64
