// The results of one element calculation: its tables, the rule that turns a
// range into the values of their axes, and the field a table value stands for.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace korvex {

// std::allocator, except that an element made without a value is left
// uninitialised: sizing a table then costs no pass over it, and its pages are
// first touched by the threads that fill it.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    using value_type = T;
    UninitialisedAllocator() noexcept = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept  // NOLINT: converting, as std::allocator's
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The values of a table or an axis: a std::vector whose resize leaves new
// values uninitialised, to be written before they are read.
using TableValues = std::vector<float, UninitialisedAllocator<float>>;

// The results of one element calculation: two or three tables of field
// values per unit magnetization over a grid, the factor N and the working
// point. Axis 1 is r (types 1, 2, 3, 5) or X1 (types 4, 6), axis 2 is z or Y1.
// The first table holds Hr (Hx for types 4, 6), the second Hz (Hy), the third
// H_fi (Hz); types 1 and 2 have no third table. A value is the kernel's output
// unchanged; multiplied by Md it is the field in Oe. A cell without a value
// (a point where the field is singular, a plate point refused by its kernel)
// holds NaN.
//
// The element calculation run (CalculateFieldTables) sizes the tables; a
// table driver fills them. After a run that did not complete, N, Hd, Md,
// nAxis1 and nAxis2 keep the values of the last complete run while the
// tables do not belong to them: do not show the tables then.
struct FieldTableSet {
    float N = 0.0f;            // |chosen component| at the centre point; load line slope 1/N
    std::int32_t nAlloc2 = 0;  // axis-2 values the tables are allocated for
    std::int32_t nAlloc1 = 0;  // axis-1 values the tables are allocated for
    TableValues pHrData;       // nAlloc1 * nAlloc2 values, row i = axis-1 index i
    TableValues pHzData;
    TableValues pHfiData;     // empty for types 1 and 2
    TableValues pAxis1;       // nAlloc1 values; the first nAxis1 are the axis-1 values
    TableValues pAxis2;       // nAlloc2 values; the first nAxis2 are the axis-2 values
    float Hd = 0.0f;          // H of the working point, Oe
    float Md = 0.0f;          // 4*pi*M of the working point, Gs
    std::int32_t nAxis1 = 0;  // axis-1 values tabulated: columns of the files and window
    std::int32_t nAxis2 = 0;  // axis-2 values tabulated: rows

    // Row i of a table: ppHr(i)[j] is the value at pAxis1[i], pAxis2[j].
    std::span<float> ppHr(std::int32_t i) { return {pHrData.data() + Offset(i), RowLength()}; }
    std::span<float> ppHz(std::int32_t i) { return {pHzData.data() + Offset(i), RowLength()}; }
    std::span<float> ppHfi(std::int32_t i) { return {pHfiData.data() + Offset(i), RowLength()}; }
    std::span<const float> ppHr(std::int32_t i) const { return {pHrData.data() + Offset(i), RowLength()}; }
    std::span<const float> ppHz(std::int32_t i) const { return {pHzData.data() + Offset(i), RowLength()}; }
    std::span<const float> ppHfi(std::int32_t i) const { return {pHfiData.data() + Offset(i), RowLength()}; }

    [[nodiscard]] bool HasThirdTable() const { return !pHfiData.empty(); }

private:
    [[nodiscard]] std::size_t RowLength() const { return static_cast<std::size_t>(nAlloc2); }
    [[nodiscard]] std::size_t Offset(std::int32_t i) const { return static_cast<std::size_t>(i) * RowLength(); }
};

// The grid-count rule, one rule for both axes: q = (end - beg)/step in
// single precision (difference first), count = floor(q widened to double) + 1
// truncated to a 32-bit integer. 0.1 to 0.9 step 0.1 gives 8 (q = 7.9999995),
// -10 to -6.8 step 0.1 gives 32. Outside what a signed 32-bit count can hold
// the result says so: 0 when q is not a number or the count would be below 1,
// kGridCountTooLarge when it would exceed INT32_MAX.
constexpr std::int64_t kGridCountTooLarge = std::int64_t{1} << 31;
std::int64_t GridCount(float beg, float end, float step);

// The k-th value of an axis: beg + step*k in single precision, step*k first.
inline float GridValue(float beg, float step, std::int32_t k)
{
    return beg + step * static_cast<float>(k);
}

// The field in Oe of a table value, as the result files and the tables
// window show it: value * Md in single precision. A product beyond single
// precision has no value (NaN, shown "nan") like a cell without one: a
// kernel's finite value near a face, such as 1.59e37, times Md overflows.
inline float FieldStrength(float value, float Md)
{
    const float product = value * Md;
    return std::isinf(product) ? std::numeric_limits<float>::quiet_NaN() : product;
}

}  // namespace korvex
