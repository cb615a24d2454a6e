// What the assembly dimension dialog knows about each assembly type, without
// a window: the input slots with their labels and picture, the result boxes,
// the size limits and size rules with their messages, and the mapping of the
// entered values onto AssemblyParams. Sizes in cm, single precision.
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/materials/material_record.h"
#include "korvex64/numeric_input.h"
#include "korvex64/texts.h"

#include <QString>

#include <array>
#include <optional>

namespace korvex64 {

inline constexpr int kAssemblyTypes = 11;
inline constexpr int kAssemblySlots = 10;

// The input slots of type `type` (1..11): how many are visible (always the
// first ones) and the label of each; a label names the AssemblyParams field
// the slot's value goes to.
int VisibleSlots(int type);
QString SlotLabel(int type, int slot);  // slot 0..9; the template's label past the visible ones
// The template's labels of the ten slots.
QString TemplateSlotLabel(int slot);
// The bitmap of the type's picture.
int AssemblyPictureId(int type);

// Limit of the entered value of slot `index` (0-based), tested right after
// its conversion. The fourth box of types 10 and 11 (d, L3) may be 0; every
// other size must reach 0.001 cm, the single-precision value compared as a
// double with the double 0.001, so that an entry of 0.001 passes.
std::optional<TextId> CheckSizeLimit(int type, int index, float value);

// The size rules of the type on the converted values (slot order), in their
// order; the first that fails gives its message. `material` is read only by
// type 11's saturation test (its Br).
std::optional<TextId> CheckSizeRules(int type, const std::array<float, kInputSlots>& values,
                                     const korvex::MaterialRecord& material);

// Copies the values of the type's visible slots onto the fields of the same
// name; type 5's "d_nak" goes to both h1 and h11. Other fields keep their
// values.
void AssignInputValues(int type, const std::array<float, kInputSlots>& values, korvex::AssemblyParams& params);

// The six result boxes (1018, 1029 ... 1033) of the type: the caption over
// each, whether it is shown, and the result it receives.
struct ResultBox {
    int boxId = 0;
    int captionId = 0;
    QString caption;                                  // empty where the box is hidden
    float korvex::AssemblyResults::*value = nullptr;  // null: the box is not written
};
std::array<ResultBox, 6> ResultBoxes(int type);

}  // namespace korvex64
