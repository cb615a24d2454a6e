// What the element dimension dialog knows about each element type, without
// a window: the label of every input slot, which slots are in use, the
// picture, the dimension tests with their messages and the mapping of the
// slot values onto ElementParams.
//
// Types: 1 axially, 2 radially, 3 diametrically magnetized ring, 4 plate,
// 5 segment, 6 trapezoid. The slots in use come first:
//
//   slot  0     1     2  3       4       5        6       7        8        9           10          11
//   1, 2  d     D     H  r_beg   r_end   step_r   z_beg   z_end    step_z
//   3     d     D     H  r_beg   r_end   step_r   z_beg   z_end    step_z   fi_a,rad
//   4     A     B     H  X1_beg  X1_end  step_X1  Y1_beg  Y1_end   step_Y1  Z1
//   5     R1    R2    H  fi_c,rad r_beg  r_end    step_r  z_beg    z_end    step_z      fi_a,rad
//   6     a     b     c  H       F       X1_beg   X1_end  step_X1  Y1_beg   Y1_end      step_Y1     Z1
#pragma once

#include "core/fields/field_tables.h"
#include "korvex64/numeric_input.h"
#include "korvex64/texts.h"

#include <array>
#include <optional>

namespace korvex64 {

inline constexpr int kElementTypes = 6;

// The label of `slot` for `type`; nullopt: the slot is hidden.
std::optional<TextId> ElementSlotLabel(int type, int slot);
// The number of boxes in use: 9, 9, 10, 10, 11, 12 for types 1 to 6.
int ElementSlotsInUse(int type);
// The bitmap shown for the type.
int ElementPictureId(int type);

// The dimension tests of the type, in their order, on the converted slot
// values; the message of the first that fails, nullopt when all pass. The
// comparisons and differences are single precision. A test of a grid's step
// against its range ("step > end - beg") also refuses an empty range.
//   1-3  balance: d >= D, d < 0, (2, 3) d = 0, the r range (r_beg < 0 too),
//        the z range; then dimension: H <= 0
//   4    dimension: A, B or H <= 0; balance: the X1 step, the Y1 range
//   5    dimension: R1, R2 or H <= 0, fi_c <= 0 or fi_c > 6.2832 (a full
//        turn); balance: the r range (r_beg < 0 too), the z range
//   6    dimension: a, b or H <= 0, c < 0, F < a; balance: c > b, the X1
//        range, the Y1 range
std::optional<TextId> CheckElementDimensions(int type, const std::array<float, kInputSlots>& values);

// Copies the slot values onto the type's own fields of `params` (d and D
// hold the segment's R1 and R2); the other fields stay as they are.
void AssignInputValues(int type, const std::array<float, kInputSlots>& values, korvex::ElementParams& params);

}  // namespace korvex64
