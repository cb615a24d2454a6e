#include "core/elements/table_drivers.h"

#include "core/kernels/field_kernels.h"
#include "core/materials/curves.h"
#include "core/results/result_lines.h"
#include "core/runtime/parallel_grid.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

namespace korvex {
namespace {

constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

struct Range {
    float beg, end, step;
};

// A grid point's components in table order (first, second, third).
struct Components {
    float v[3] = {kNoValue, kNoValue, kNoValue};
};

bool AllocatedFor(const FieldTableSet& t, std::int64_t n1, std::int64_t n2, int tableCount)
{
    const auto cells = static_cast<std::size_t>(t.nAlloc1) * static_cast<std::size_t>(t.nAlloc2);
    return n1 >= 1 && n2 >= 1 && n1 <= t.nAlloc1 && n2 <= t.nAlloc2 &&
           t.pAxis1.size() >= static_cast<std::size_t>(n1) && t.pAxis2.size() >= static_cast<std::size_t>(n2) &&
           t.pHrData.size() >= cells && t.pHzData.size() >= cells && (tableCount == 2 || t.pHfiData.size() >= cells);
}

// The tables' cells of the points (axis1[column], axis2[first + k]), k <
// count: a column or a slice of one, evaluated together so that a kernel can
// share what its points have in common.
struct Slice {
    std::size_t column, first, count;
};

// The grid cut into slices: whole columns when there are enough of them to
// keep every thread busy to the end, else every column in equal slices; and
// no slice longer than maxRows, so that a stop or a report never waits long
// for a slice under way. Whole columns are handed out in rounds of one a
// thread; the columns left over after the last whole round are cut in one
// slice a thread, so that the threads end together instead of all but a few
// waiting for the last columns.
class GridSlices {
public:
    // `pointSeconds`: what a point was timed to cost.
    GridSlices(std::size_t columns, std::size_t rows, unsigned threads, std::size_t maxRows, double pointSeconds)
        : m_rows(rows)
    {
        constexpr std::size_t kSlicesPerThread = 4;
        const std::size_t wanted = threads > 1 ? kSlicesPerThread * threads : 1;
        const std::size_t forThreads = (wanted + columns - 1) / columns;
        const std::size_t forTime = (rows + maxRows - 1) / std::max<std::size_t>(maxRows, 1);
        m_perColumn = std::min(rows, std::max<std::size_t>({1, forThreads, forTime}));
        m_evenColumns = columns;
        m_lastPerColumn = m_perColumn;
        if (m_perColumn == 1 && threads > 1) {
            m_evenColumns = columns - columns % threads;
            m_lastPerColumn = std::min<std::size_t>(rows, threads);
        }
        m_count = m_evenColumns * m_perColumn + (columns - m_evenColumns) * m_lastPerColumn;
        m_sliceSeconds = pointSeconds * static_cast<double>((rows + m_perColumn - 1) / m_perColumn);
    }

    [[nodiscard]] std::size_t count() const { return m_count; }

    [[nodiscard]] Slice operator[](std::size_t index) const
    {
        const std::size_t even = m_evenColumns * m_perColumn;
        if (index < even) {
            return Part(index / m_perColumn, index % m_perColumn, m_perColumn);
        }
        const std::size_t k = index - even;
        return Part(m_evenColumns + k / m_lastPerColumn, k % m_lastPerColumn, m_lastPerColumn);
    }

    // What a slice of the first columns is expected to cost.
    [[nodiscard]] std::chrono::duration<double> sliceSeconds() const
    {
        return std::chrono::duration<double>(m_sliceSeconds);
    }

private:
    [[nodiscard]] Slice Part(std::size_t column, std::size_t part, std::size_t parts) const
    {
        const std::size_t first = m_rows * part / parts;
        const std::size_t end = m_rows * (part + 1) / parts;
        return {column, first, end - first};
    }

    std::size_t m_rows;
    std::size_t m_perColumn;
    std::size_t m_evenColumns;    // columns cut in m_perColumn slices each
    std::size_t m_lastPerColumn;  // the slices of each of the other columns
    std::size_t m_count;
    double m_sliceSeconds;
};

// A slice of the grid takes about this long at most, timed by one point on
// its own. Long enough that a column's points share their faces (points a
// magnet's height apart share one, so a slice of a few rows shares
// nothing); a stop does not wait for it, as the kernels ask for one between
// their samples and give up the slice.
constexpr double kSliceSeconds = 0.25;

// Where a slice's components go: the first, second and (three tables) third
// table's cells of the slice.
using SliceTables = std::array<std::span<float>, 3>;

// The centre's demagnetizing factor N and the working point on the
// material's curve it gives, stored with the tables; false without a centre
// value or a working point, and then nothing is written: N, Hd and Md keep
// the last complete run's values.
bool TakeWorkingPoint(TableRun& run, float centre)
{
    if (std::isnan(centre)) {
        return false;
    }
    const float N = std::fabs(centre);
    const float s = std::tan(std::atan(1.0f / N));
    const OperatingPoint op = FindWorkingPoint(run.material, s);
    if (!op.found) {
        return false;
    }
    run.tables.N = N;
    run.tables.Hd = op.H;
    run.tables.Md = op.M;
    return true;
}

void FillAxis(TableValues& axis, Range range, std::int64_t n)
{
    for (std::int32_t i = 0; i < n; ++i) {
        axis[static_cast<std::size_t>(i)] = GridValue(range.beg, range.step, i);
    }
}

// The grid's slices, as long as kSliceSeconds allows: what a point costs is
// timed on one in the middle of the grid (evaluated again with its slice, to
// the same bits).
template <class Evaluate>
GridSlices SliceByTime(std::size_t n1, std::size_t n2, unsigned threads, const Evaluate& evaluate)
{
    const auto sampleStart = std::chrono::steady_clock::now();
    evaluate(Slice{n1 / 2, n2 / 2, 1});
    const double pointSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sampleStart).count();
    const double rowsInTime = kSliceSeconds / std::max(pointSeconds, 1e-9);
    return GridSlices(n1, n2, threads, static_cast<std::size_t>(std::clamp(rowsInTime, 1.0, 1e9)), pointSeconds);
}

// The steps every driver shares. `centre` is the component N is taken from
// (NaN: no value); `column(u, v, out)` evaluates the kernel at the points
// (u, v[k]) and stores their components in out[0][k], out[1][k] (and
// out[2][k]).
template <class Column>
bool Tabulate(TableRun& run, Range axis1, Range axis2, int tableCount, const char* cornerLabel, float centre,
              const Column& column)
{
    FieldTableSet& t = run.tables;
    const std::int64_t n1 = GridCount(axis1.beg, axis1.end, axis1.step);
    const std::int64_t n2 = GridCount(axis2.beg, axis2.end, axis2.step);
    if (!AllocatedFor(t, n1, n2, tableCount)) {
        return false;  // the run did not allocate for this grid
    }
    if (!TakeWorkingPoint(run, centre)) {
        return false;
    }
    FillAxis(t.pAxis1, axis1, n1);
    FillAxis(t.pAxis2, axis2, n2);
    const auto stride = static_cast<std::size_t>(t.nAlloc2);
    float* tables[3] = {t.pHrData.data(), t.pHzData.data(), tableCount == 3 ? t.pHfiData.data() : nullptr};
    const auto evaluate = [&](const Slice& slice) {
        SliceTables out;
        for (int k = 0; k < tableCount; ++k) {
            out[static_cast<std::size_t>(k)] = {tables[k] + slice.column * stride + slice.first, slice.count};
        }
        column(t.pAxis1[slice.column], std::span<const float>(t.pAxis2.data() + slice.first, slice.count), out);
    };
    const GridSlices slices =
        SliceByTime(static_cast<std::size_t>(n1), static_cast<std::size_t>(n2), run.threads, evaluate);
    // A slice counts its points as done (the loop itself counts nothing);
    // once a stop is requested the slices under way are given up within a
    // sample of their kernels, and the loop begins no other: a grid of
    // millions of slices is not walked to its end. What a slice costs is
    // known from the point timed.
    ParallelFor(
        slices.count(), run.threads,
        [&](std::size_t index) {
            const Slice slice = slices[index];
            evaluate(slice);
            run.control.AddDone(slice.count);
        },
        &run.control, 0, slices.sliceSeconds());

    const auto c1 = static_cast<std::int32_t>(n1);
    const auto c2 = static_cast<std::int32_t>(n2);
    ResultFile* const files[] = {&run.fileHr, &run.fileHz, run.fileHfi};
    WriteResultFiles(t, std::span(files, static_cast<std::size_t>(tableCount)), cornerLabel, c1, c2, run.threads,
                     run.control);
    if (run.control.StopRequested()) {
        return false;
    }
    t.nAxis2 = c2;
    t.nAxis1 = c1;
    return true;
}

}  // namespace

std::uint64_t TableRunUnits(std::int64_t n1, std::int64_t n2, int files)
{
    const auto points = static_cast<std::uint64_t>(n1) * static_cast<std::uint64_t>(n2);
    return points + static_cast<std::uint64_t>(files) * static_cast<std::uint64_t>(n2 + 1);
}

namespace {

// A column of a kernel that evaluates one point at a time: `point(u, v)`
// gives the components of the point (u, v). A stop is asked every few
// points; the rest of the column is then left without value.
template <class Point>
auto PointByPoint(int tableCount, const Point& point, const StopSignal& stop)
{
    constexpr std::size_t kPointsBetweenAsks = 16;
    return [tableCount, &point, &stop](float u, std::span<const float> v, const SliceTables& out) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k % kPointsBetweenAsks == 0 && stop.Requested()) {
                for (int m = 0; m < tableCount; ++m) {
                    const std::span<float> rest = out[static_cast<std::size_t>(m)].subspan(k);
                    std::fill(rest.begin(), rest.end(), kNoValue);
                }
                return;
            }
            const Components c = point(u, v[k]);
            for (int m = 0; m < tableCount; ++m) {
                out[static_cast<std::size_t>(m)][k] = c.v[m];
            }
        }
    };
}

constexpr const char* kCylindrical = "Z \\ R";
constexpr const char* kCartesian = "Y \\ X";

}  // namespace

bool TabulateAxialRing(TableRun& run, float R1, float R2, float H, float r_beg, float r_end, float step_r, float z_beg,
                       float z_end, float step_z)
{
    float Hz, Hr;
    ComputeAxialRingField(R1, R2, H, (R1 + R2) / 2.0f, 0.0f, Hz, Hr);
    return Tabulate(run, {r_beg, r_end, step_r}, {z_beg, z_end, step_z}, 2, kCylindrical, Hz,
                    [&](float r, std::span<const float> z, const SliceTables& out) {
                        ComputeAxialRingColumn(R1, R2, H, r, z, out[1], out[0], &run.control);
                    });
}

bool TabulateRadialRing(TableRun& run, float R1, float R2, float H, float r_beg, float r_end, float step_r, float z_beg,
                        float z_end, float step_z)
{
    float Hz, Hr;
    ComputeRadialRingField(R1, R2, H, (R1 + R2) / 2.0f, 0.0f, Hz, Hr);
    return Tabulate(run, {r_beg, r_end, step_r}, {z_beg, z_end, step_z}, 2, kCylindrical, Hr,
                    [&](float r, std::span<const float> z, const SliceTables& out) {
                        ComputeRadialRingColumn(R1, R2, H, r, z, out[1], out[0], &run.control);
                    });
}

bool TabulateDiametricRing(TableRun& run, float R1, float R2, float H, float r_beg, float r_end, float step_r,
                           float z_beg, float z_end, float step_z, float fi_a)
{
    float Hz, Hr, Hfi;
    ComputeDiametricRingField(R1, R2, H, (R1 + R2) / 2.0f, 0.0f, 1.5707964f, Hz, Hr, Hfi);
    return Tabulate(run, {r_beg, r_end, step_r}, {z_beg, z_end, step_z}, 3, kCylindrical, Hfi,
                    [&](float r, std::span<const float> z, const SliceTables& out) {
                        ComputeDiametricRingColumn(R1, R2, H, r, z, fi_a, out[1], out[0], out[2], &run.control);
                    });
}

bool TabulatePlate(TableRun& run, float A, float B, float H, float X1_beg, float X1_end, float step_X1, float Y1_beg,
                   float Y1_end, float step_Y1, float Z1)
{
    // Components the kernel leaves unwritten keep NaN: a refused point, and
    // Hz within 0.01 of a face plane, have no value.
    float Hx = kNoValue;
    float Hy = kNoValue;
    float Hz = kNoValue;
    ComputePlateField(A, B, H, 0.0f, 0.0f, 0.0f, Hx, Hy, Hz);
    const auto point = [&](float x, float y) {
        Components c;
        ComputePlateField(A, B, H, x, y, Z1, c.v[0], c.v[1], c.v[2]);
        return c;
    };
    return Tabulate(run, {X1_beg, X1_end, step_X1}, {Y1_beg, Y1_end, step_Y1}, 3, kCartesian, Hz,
                    PointByPoint(3, point, run.control));
}

bool TabulateSegment(TableRun& run, float R1, float R2, float H, float fi_c, float r_beg, float r_end, float step_r,
                     float z_beg, float z_end, float step_z, float fi_a)
{
    float Hz, Hr, Hfi;
    ComputeSegmentField(R1, R2, H, fi_c, (R1 + R2) / 2.0f, 0.0f, 0.0f, Hz, Hr, Hfi);
    const SegmentAtAzimuth segment(R1, R2, H, fi_c, fi_a);
    return Tabulate(run, {r_beg, r_end, step_r}, {z_beg, z_end, step_z}, 3, kCylindrical, Hr,
                    [&](float r, std::span<const float> z, const SliceTables& out) {
                        segment.Column(r, z, out[1], out[0], out[2], &run.control);
                    });
}

bool TabulateTrapezoid(TableRun& run, float a, float b, float c, float H, float F, float X1_beg, float X1_end,
                       float step_X1, float Y1_beg, float Y1_end, float step_Y1, float Z1)
{
    float Hx, Hy, Hz;
    ComputeTrapezoidField(a, b, c, H, F, 0.0f, 0.0f, 0.0f, Hx, Hy, Hz, &run.control);
    const auto point = [&](float x, float y) {
        Components k;
        ComputeTrapezoidField(a, b, c, H, F, x, y, Z1, k.v[0], k.v[1], k.v[2], &run.control);
        return k;
    };
    return Tabulate(run, {X1_beg, X1_end, step_X1}, {Y1_beg, Y1_end, step_Y1}, 3, kCartesian, Hz,
                    PointByPoint(3, point, run.control));
}

}  // namespace korvex
