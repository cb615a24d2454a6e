#include "core/reference/literal_tables.h"

#include "core/materials/curves.h"
#include "core/reference/literal_kernels.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace korvex::literal {

KernelSet LiteralKernels()
{
    return {ComputeAxialRingField, ComputeRadialRingField, ComputeDiametricRingField,
            ComputePlateField,     ComputeSegmentField,    ComputeTrapezoidField};
}

namespace {

// A range of the grid: beginning, end, step.
struct Range {
    float beg, end, step;
};

// The grid-count rule: floor of the single-precision (end - beg)/step, plus 1.
std::int32_t CountOf(const Range& range)
{
    const float q = (range.end - range.beg) / range.step;
    return static_cast<std::int32_t>(std::floor(static_cast<double>(q)) + 1.0);
}

// The k-th value of an axis: beg + step*k in single precision.
float ValueOf(const Range& range, std::int32_t k)
{
    return range.beg + range.step * static_cast<float>(k);
}

// The driver's component variables in the order of its tables: H_pole_r,
// H_pole_z, H_pole_fi for the rings and the segment, H_pole_X, H_pole_Y,
// H_pole_Z for the plate and the trapezoid. Before every kernel call they
// hold no value, so what the kernel leaves unwritten stays without one.
using Poles = std::array<float, 3>;
constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// A number of a result file; a value that is not a number is written "nan".
void WriteNumber(std::ofstream& out, float value)
{
    if (std::isnan(value)) {
        out << "nan";
    } else {
        out << static_cast<double>(value);
    }
}

// One row of the driver table: what sets the types apart.
struct DriverRow {
    Range axis1;
    Range axis2;
    const char* cornerLabel;
    int tables;  // and as many result files
    // The kernel at (axis-1 value, axis-2 value, third coordinate), writing the
    // poles it produces; false when the plate refuses the point.
    std::function<bool(float, float, float, Poles&)> kernel;
    std::array<float, 3> centre;  // axis 1, axis 2, third coordinate
    float third;                  // third coordinate of the grid
    int nPole;                    // the pole whose absolute value is N
};

DriverRow CylindricalRow(const ElementParams& p, int tables, std::function<bool(float, float, float, Poles&)> kernel,
                         float R1, float R2, float centreThird, float third, int nPole)
{
    return {Range{p.r_beg, p.r_end, p.step_r},
            Range{p.z_beg, p.z_end, p.step_z},
            "Z \\ R",
            tables,
            std::move(kernel),
            {(R1 + R2) / 2.0f, 0.0f, centreThird},
            third,
            nPole};
}

DriverRow CartesianRow(const ElementParams& p, std::function<bool(float, float, float, Poles&)> kernel)
{
    return {Range{p.X1_beg, p.X1_end, p.step_X1},
            Range{p.Y1_beg, p.Y1_end, p.step_Y1},
            "Y \\ X",
            3,
            std::move(kernel),
            {0.0f, 0.0f, 0.0f},
            p.Z1,
            2};
}

DriverRow RowOf(ElementType type, const KernelSet& k, const ElementParams& p)
{
    // The rings get radii, half the entered diameters; the segment's d and D
    // are its radii already.
    const float R1 = p.d / 2.0f;
    const float R2 = p.D / 2.0f;
    switch (type) {
    case ElementType::AxialRing:
    case ElementType::RadialRing: {
        // N is the axial ring's Hz, the radial ring's Hr.
        const bool axial = type == ElementType::AxialRing;
        const auto ring = axial ? k.axial : k.radial;
        return CylindricalRow(
            p, 2,
            [=](float r, float z, float, Poles& q) {
                ring(R1, R2, p.H, r, z, q[1], q[0]);
                return true;
            },
            R1, R2, 0.0f, 0.0f, axial ? 1 : 0);
    }
    case ElementType::DiametricRing:
        return CylindricalRow(
            p, 3,
            [=](float r, float z, float fi, Poles& q) {
                k.diametric(R1, R2, p.H, r, z, fi, q[1], q[0], q[2]);
                return true;
            },
            R1, R2, 1.5707964f, p.fi_a, 2);
    case ElementType::Plate:
        return CartesianRow(
            p, [=](float x, float y, float z, Poles& q) { return k.plate(p.A, p.B, p.H, x, y, z, q[0], q[1], q[2]); });
    case ElementType::Segment:
        return CylindricalRow(
            p, 3,
            [=](float r, float z, float fi, Poles& q) {
                k.segment(p.d, p.D, p.H, p.fi_c, r, z, fi, q[1], q[0], q[2]);
                return true;
            },
            p.d, p.D, 0.0f, p.fi_a, 0);
    default:  // the trapezoid
        return CartesianRow(p, [=](float x, float y, float z, Poles& q) {
            k.trapezoid(p.a, p.b, p.c, p.H, p.F, x, y, z, q[0], q[1], q[2]);
            return true;
        });
    }
}

// One result file, in its own pass over the grid: the header line of axis-1
// values, then per axis-2 value a line of this file's component times Md.
// Every table value is stored again on the way.
void WriteResultFile(const DriverRow& row, int file, std::int32_t n1, std::int32_t n2, Poles& poles, FieldTableSet& t,
                     std::ofstream& out)
{
    out << row.cornerLabel << '\t';
    for (std::int32_t i = 0; i < n1; ++i) {
        WriteNumber(out, ValueOf(row.axis1, i));
        out << '\t';
    }
    out << "\r\n" << std::flush;
    for (std::int32_t j = 0; j < n2; ++j) {
        const float v = ValueOf(row.axis2, j);
        t.pAxis2[static_cast<std::size_t>(j)] = v;
        WriteNumber(out, v);
        out << '\t';
        for (std::int32_t i = 0; i < n1; ++i) {
            const float u = ValueOf(row.axis1, i);
            t.pAxis1[static_cast<std::size_t>(i)] = u;
            poles.fill(kNoValue);
            row.kernel(u, v, row.third, poles);
            const auto at = static_cast<std::size_t>(j);
            t.ppHr(i)[at] = poles[0];
            t.ppHz(i)[at] = poles[1];
            if (row.tables == 3) {
                t.ppHfi(i)[at] = poles[2];
            }
            WriteNumber(out, poles[static_cast<std::size_t>(file)] * t.Md);
            out << '\t';
        }
        out << "\r\n" << std::flush;
    }
}

// The table driver, the same steps for every type.
bool Tabulate(const DriverRow& row, const MaterialRecord& material, FieldTableSet& t, std::ofstream* files[3])
{
    const std::int32_t n1 = CountOf(row.axis1);
    const std::int32_t n2 = CountOf(row.axis2);
    Poles poles;
    poles.fill(kNoValue);
    const bool accepted = row.kernel(row.centre[0], row.centre[1], row.centre[2], poles);
    const float centre = poles[static_cast<std::size_t>(row.nPole)];
    if (!accepted || std::isnan(centre)) {
        return false;
    }
    t.N = std::fabs(centre);
    const float s = std::tan(std::atan(1.0f / t.N));
    if (const OperatingPoint op = FindOperatingPoint(material, s); op.found) {
        t.Hd = op.H;
        t.Md = t.Hd * s;
    }
    for (int file = 0; file < row.tables; ++file) {
        WriteResultFile(row, file, n1, n2, poles, t, *files[file]);
    }
    t.nAxis1 = n1;
    t.nAxis2 = n2;
    return true;
}

void Release(TableValues& block)
{
    TableValues().swap(block);
}

}  // namespace

bool CalculateFieldTables(const KernelSet& kernels, ElementType type, const ElementParams& params,
                          const MaterialRecord& material, FieldTableSet& tables, const std::filesystem::path& directory)
{
    const DriverRow row = RowOf(type, kernels, params);
    for (TableValues* block : {&tables.pHrData, &tables.pHzData, &tables.pHfiData, &tables.pAxis1, &tables.pAxis2}) {
        Release(*block);
    }

    std::ofstream hr(directory / "Hr.xls", std::ios::binary);
    std::ofstream hz(directory / "Hz.xls", std::ios::binary);
    std::ofstream hfi;
    if (row.tables == 3) {
        hfi.open(directory / "H_fi.xls", std::ios::binary);
    }

    tables.nAlloc2 = CountOf(row.axis2);
    tables.nAlloc1 = CountOf(row.axis1);
    const auto n1 = static_cast<std::size_t>(tables.nAlloc1);
    const auto n2 = static_cast<std::size_t>(tables.nAlloc2);
    tables.pHrData.assign(n1 * n2, 0.0f);
    tables.pHzData.assign(n1 * n2, 0.0f);
    if (row.tables == 3) {
        tables.pHfiData.assign(n1 * n2, 0.0f);
    }
    tables.pAxis1.assign(n1, 0.0f);
    tables.pAxis2.assign(n2, 0.0f);

    std::ofstream* files[3] = {&hr, &hz, &hfi};
    const bool complete = Tabulate(row, material, tables, files);
    if (row.tables == 3) {
        hfi.close();
        hz.close();
        hr.close();
    } else {
        hr.close();
        hz.close();
    }
    return complete;
}

}  // namespace korvex::literal
