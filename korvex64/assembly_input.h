// What the assembly dimension dialog shows of each assembly type: the label
// of every input slot, the picture, the result boxes with their captions and
// the message of every refused check or calculation. The types themselves,
// their inputs, limits, size rules and results, are described in the core
// (core/assemblies/assembly_types.h); this unit only maps them onto the
// dialog's controls and texts.
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/assemblies/assembly_run.h"
#include "core/assemblies/assembly_types.h"
#include "korvex64/texts.h"

#include <QString>

#include <array>

namespace korvex64 {

// The dialog's input slots: label 1043 − k and box 1019 + k for slot k.
inline constexpr int kAssemblySlots = 10;

// The number of the type's slots in use; they are always the first ones.
int VisibleSlots(korvex::AssemblyType type);
// The label of `slot` (0..9): the name of the type's input there, the
// template's label past its inputs.
QString SlotLabel(korvex::AssemblyType type, int slot);
// The template's labels of the ten slots: the inputs of type 1.
QString TemplateSlotLabel(int slot);
// The bitmap of the type's picture; 0 for no type.
int AssemblyPictureId(korvex::AssemblyType type);

// The message of a refused input or size rule.
TextId AssemblyCheckText(korvex::AssemblyCheck check);
// The message of a calculation that gives nothing to show.
TextId AssemblyRunText(korvex::AssemblyRunOutcome outcome);

// The six result boxes (1018, 1029 ... 1033) of the type: the caption over
// each, whether it is shown, and the result it receives (the type's
// description says which).
struct ResultBox {
    int boxId = 0;
    int captionId = 0;
    QString caption;                                  // empty where the box is hidden
    float korvex::AssemblyResults::*value = nullptr;  // null: the box is not written
};
std::array<ResultBox, korvex::kAssemblyResultPlaces> ResultBoxes(korvex::AssemblyType type);

}  // namespace korvex64
