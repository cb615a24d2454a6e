/*
 * Maps each core assembly type onto the dialog's controls and texts. Slot labels and how many
 * slots are used come from the type's description, and the picture from a table indexed by type
 * number. A switch gives each refused check its message. The six result boxes pair the
 * description's shown fields with their captions.
 */
#include "korvex64/assembly_input.h"

#include "korvex64/resource_ids.h"

#include <utility>

namespace korvex64 {
namespace {

using korvex::AssemblyCheck;
using korvex::AssemblyResults;
using korvex::AssemblyType;

// The caption over a result's box. The radial-gap system's gap induction
// sits under "B_aver".
QString CaptionOf(float AssemblyResults::*value)
{
    const std::pair<float AssemblyResults::*, const char*> kCaptions[] = {
        {&AssemblyResults::SIGMA, "SIGMA"}, {&AssemblyResults::B_pm, "B_pm"}, {&AssemblyResults::H_pm, "H_pm"},
        {&AssemblyResults::B_rz, "B_rz"},   {&AssemblyResults::H_rz, "H_rz"}, {&AssemblyResults::B_aver, "B_aver"},
        {&AssemblyResults::Bk, "Bk"},       {&AssemblyResults::Hk, "Hk"},     {&AssemblyResults::B_gap, "B_aver"},
    };
    // The force result takes a translated caption instead of a field name.
    if (value == &AssemblyResults::F) {
        return Text(TextId::AssemblyForceCaption);
    }
    for (const auto& [field, caption] : kCaptions) {
        if (field == value) {
            return QString::fromLatin1(caption);
        }
    }
    // A field found nowhere gives an empty caption.
    return {};
}

}  // namespace

int VisibleSlots(AssemblyType type)
{
    return static_cast<int>(korvex::Describe(type).inputs.size());
}

QString TemplateSlotLabel(int slot)
{
    return SlotLabel(AssemblyType::MagnetBetweenLegs, slot);
}

QString SlotLabel(AssemblyType type, int slot)
{
    // Out-of-range slots give an empty label before anything is indexed.
    if (slot < 0 || slot >= kAssemblySlots) {
        return {};
    }
    // Example: for a type with 6 inputs, slot 7 is past them and shows type 1's label at index 7.
    if (slot >= VisibleSlots(type)) {
        // Hidden slots keep the template's label.
        type = AssemblyType::MagnetBetweenLegs;
    }
    return QString::fromLatin1(korvex::Describe(type).inputs[static_cast<std::size_t>(slot)].name);
}

int AssemblyPictureId(AssemblyType type)
{
    // The pictures are listed in the chooser's order, that is by type number.
    const AssemblyType known = korvex::Describe(type).type;
    // Type numbers start at 1, so type n takes entry n − 1; a description whose type is None gets
    // picture 0.
    return known == AssemblyType::None ? 0 : kAssemblyPictures[static_cast<int>(known) - 1];
}

TextId AssemblyCheckText(AssemblyCheck check)
{
    switch (check) {
    case AssemblyCheck::SizeTooSmall:
        return TextId::SizeTooSmall;
    case AssemblyCheck::BoreNegative:
        return TextId::UseDNotNegative;
    case AssemblyCheck::ArmatureDistanceNegative:
        return TextId::UseL3NotNegative;
    case AssemblyCheck::LegsTooCloseOrShort:
        return TextId::RuleType1;
    case AssemblyCheck::MagnetLegsTooCloseOrShort:
        return TextId::RuleType2;
    case AssemblyCheck::MagnetNotNarrowerThanShoe:
        return TextId::RuleType6;
    case AssemblyCheck::PolePieceNotBelowMagnetWidth:
        return TextId::RuleType7;
    case AssemblyCheck::RingBoreNotBelowOuter:
        return TextId::RuleType8;
    case AssemblyCheck::GapNotBelowRingDiameters:
        return TextId::RuleType8Gap;
    case AssemblyCheck::CoreBoreNotBelowCore:
        return TextId::RuleType10Bore;
    case AssemblyCheck::CoreNotBelowPlateBore:
        return TextId::RuleType10Core;
    case AssemblyCheck::PlateBoreBeyondPlate:
        return TextId::RuleType10Pole;
    case AssemblyCheck::MagnetBoreNotBelowPlate:
        return TextId::RuleType10MagnetBore;
    case AssemblyCheck::PlateBeyondMagnet:
        return TextId::RuleType10MagnetOuter;
    case AssemblyCheck::MagnetBoreNotBeyondCore:
        return TextId::RuleType10MagnetCore;
    case AssemblyCheck::CupBoreNotBelowOuter:
        return TextId::RuleType11Cup;
    case AssemblyCheck::MagnetWiderThanCupBore:
        return TextId::RuleType11Magnet;
    case AssemblyCheck::MagneticSaturation:
        return TextId::MagneticSaturation;
    }
    // Reached only for a value outside the listed checks, since every case returns; it falls back
    // to the generic failure message.
    return TextId::CantPerformCalculation;
}

TextId AssemblyRunText(korvex::AssemblyRunOutcome outcome)
{
    // Only the no-crossing outcome has its own message.
    return outcome == korvex::AssemblyRunOutcome::NoCrossing ? TextId::NoOperatingPoint
                                                             : TextId::CantPerformCalculation;
}

std::array<ResultBox, korvex::kAssemblyResultPlaces> ResultBoxes(AssemblyType type)
{
    const korvex::AssemblyTypeDescription& description = korvex::Describe(type);
    std::array<ResultBox, korvex::kAssemblyResultPlaces> boxes;
    // Box i takes its ids from the fixed tables and its field from the description's i-th shown
    // place; a null field leaves the caption empty and the box hidden.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        float AssemblyResults::*const value = description.shown[i].field;
        boxes[i] = {kResultBoxes[i], kResultCaptions[i], value != nullptr ? CaptionOf(value) : QString(), value};
    }
    return boxes;
}

}  // namespace korvex64
