// What the element dimension dialog shows of each element type: the label
// of every input slot, which slots are in use, the picture and the message
// of every refused dimension test. The types themselves, their inputs, grids
// and dimension tests, are described in the core (core/elements/element_types.h);
// this unit only maps them onto the dialog's controls and texts.
//
// The slots in use come first:
//
//   slot  0     1     2  3       4       5        6       7        8        9           10          11
//   1, 2  d     D     H  r_beg   r_end   step_r   z_beg   z_end    step_z
//   3     d     D     H  r_beg   r_end   step_r   z_beg   z_end    step_z   fi_a,rad
//   4     A     B     H  X1_beg  X1_end  step_X1  Y1_beg  Y1_end   step_Y1  Z1
//   5     R1    R2    H  fi_c,rad r_beg  r_end    step_r  z_beg    z_end    step_z      fi_a,rad
//   6     a     b     c  H       F       X1_beg   X1_end  step_X1  Y1_beg   Y1_end      step_Y1     Z1
#pragma once

#include "core/elements/element_types.h"
#include "korvex64/texts.h"

#include <optional>

namespace korvex64 {

// The label of `slot` for `type`; nullopt: the slot is hidden.
std::optional<TextId> ElementSlotLabel(korvex::ElementType type, int slot);
// The number of boxes in use: 9, 9, 10, 10, 11, 12 for types 1 to 6.
int ElementSlotsInUse(korvex::ElementType type);
// The bitmap shown for the type.
int ElementPictureId(korvex::ElementType type);

// The message of a refused dimension test: "Check the dimension" for a size
// that makes no magnet, "Check the dimension balance" for sizes that do not
// fit together or a grid axis without two values.
TextId ElementCheckText(korvex::ElementCheck check);

}  // namespace korvex64
