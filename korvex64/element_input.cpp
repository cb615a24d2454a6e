/*
 * Maps the core's element descriptions onto the element dialog. The label of slot i comes from the
 * name of the i-th input in `Describe(type).inputs`, looked up in a fixed table of names and
 * labels. The number of those inputs is the number of slots in use. Switches pick the picture and
 * one of two refusal messages. A slot without a label is hidden by the caller, so an unknown name
 * and an unused slot look the same to the dialog.
 */
#include "korvex64/element_input.h"

#include "korvex64/numeric_input.h"
#include "korvex64/resource_ids.h"

#include <cstring>

namespace korvex64 {
namespace {

// The label of each input name; an angle's label gives its unit.
struct Label {
    // Compared with `strcmp`, so the match is exact and case-sensitive: "d" and "D" give different
    // labels.
    const char* name;
    TextId text;
};
// Searched from the front, so only the first entry with a given name is ever used.
constexpr Label kLabels[] = {
    {"d", TextId::LabelInnerD},     {"D", TextId::LabelOuterD},     {"H", TextId::LabelH},
    {"r_beg", TextId::LabelRBeg},   {"r_end", TextId::LabelREnd},   {"step_r", TextId::LabelStepR},
    {"z_beg", TextId::LabelZBeg},   {"z_end", TextId::LabelZEnd},   {"step_z", TextId::LabelStepZ},
    {"fi_a", TextId::LabelFiARad},  {"A", TextId::LabelPlateA},     {"B", TextId::LabelPlateB},
    {"X1_beg", TextId::LabelX1Beg}, {"X1_end", TextId::LabelX1End}, {"step_X1", TextId::LabelStepX1},
    {"Y1_beg", TextId::LabelY1Beg}, {"Y1_end", TextId::LabelY1End}, {"step_Y1", TextId::LabelStepY1},
    {"Z1", TextId::LabelZ1},        {"R1", TextId::LabelR1},        {"R2", TextId::LabelR2},
    {"fi_c", TextId::LabelFiCRad},  {"a", TextId::LabelTrapezoidA}, {"b", TextId::LabelTrapezoidB},
    {"c", TextId::LabelTrapezoidC}, {"F", TextId::LabelTrapezoidF},
};

// A linear search; nullopt when no entry has that exact name.
std::optional<TextId> LabelOf(const char* name)
{
    for (const Label& label : kLabels) {
        if (std::strcmp(label.name, name) == 0) {
            return label.text;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<TextId> ElementSlotLabel(korvex::ElementType type, int slot)
{
    const auto inputs = korvex::Describe(type).inputs;
    // Negative slots, slots beyond the dialog's boxes and slots beyond the type's inputs are all
    // hidden; for example, slot 9 of a type with nine inputs gives nullopt.
    if (slot < 0 || slot >= kInputSlots || static_cast<std::size_t>(slot) >= inputs.size()) {
        return std::nullopt;
    }
    return LabelOf(inputs[static_cast<std::size_t>(slot)].name);
}

int ElementSlotsInUse(korvex::ElementType type)
{
    return static_cast<int>(korvex::Describe(type).inputs.size());
}

int ElementPictureId(korvex::ElementType type)
{
    switch (type) {
    case korvex::ElementType::Plate:
        return IDB_ELEMENT_PLATE;
    case korvex::ElementType::Segment:
        return IDB_ELEMENT_SEGMENT;
    case korvex::ElementType::Trapezoid:
        return IDB_ELEMENT_TRAPEZOID;
    // The ring types and None fall through to the ring picture.
    default:
        return IDB_ELEMENT_RING;
    }
}

TextId ElementCheckText(korvex::ElementCheck check)
{
    switch (check) {
    case korvex::ElementCheck::MagnetSizeNotPositive:
    case korvex::ElementCheck::HeightNotPositive:
    case korvex::ElementCheck::AngleOutsideTurn:
    case korvex::ElementCheck::TotalHeightBelowRectangle:
    case korvex::ElementCheck::SizeBeyondSampleCounter:
        return TextId::CheckDimension;
    case korvex::ElementCheck::InnerNotBelowOuter:
    case korvex::ElementCheck::InnerNegative:
    case korvex::ElementCheck::NoBore:
    case korvex::ElementCheck::TopWiderThanBase:
    case korvex::ElementCheck::FirstAxisEmpty:
    case korvex::ElementCheck::FirstAxisNegative:
    case korvex::ElementCheck::FirstAxisStep:
    case korvex::ElementCheck::SecondAxisEmpty:
    case korvex::ElementCheck::SecondAxisStep:
        return TextId::CheckDimensionBalance;
    }
    // Reached only by a value outside the listed enumerators, which gets the plainer message.
    return TextId::CheckDimension;
}

}  // namespace korvex64
