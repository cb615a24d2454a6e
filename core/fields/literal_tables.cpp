/*
 * Builds field tables and their tab-separated text files with either the fast or the literal
 * kernels, so the two can be compared. CalculateFieldTables clears and sizes the table vectors and
 * opens Hr, Hz and, for types 3 and up, H_fi files. Driver then evaluates the centre field to get
 * N and the operating point (Hd, Md), and writes every grid cell. Types 4 and 6 use an X/Y grid at
 * height Z1; the others use an r/z grid.
 */
#include "core/fields/literal_tables.h"

#include "core/fields/field_kernels.h"
#include "core/fields/literal_kernels.h"
#include "core/materials/curves.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>

namespace korvex::literal {

// Same member order as LiteralKernels, so Driver calls either set through the same slots.
KernelSet FastKernels()
{
    return {korvex::ComputeAxialRingField, korvex::ComputeRadialRingField, korvex::ComputeDiametricRingField,
            korvex::ComputePlateField,     korvex::ComputeSegmentField,    korvex::ComputeTrapezoidField};
}

KernelSet LiteralKernels()
{
    return {ComputeAxialRingField, ComputeRadialRingField, ComputeDiametricRingField,
            ComputePlateField,     ComputeSegmentField,    ComputeTrapezoidField};
}

namespace {

std::int32_t Count(float beg, float end, float step)
{
    // The quotient is rounded to float before being floored in double: (0.9 - 0.1)/0.1 = 7.9999995
    // gives 8.
    const float q = (end - beg) / step;
    return static_cast<std::int32_t>(std::floor(static_cast<double>(q)) + 1.0);
}

// H_pole_X/Y/Z or H_pole_r/z/fi in table order; kept from call to call.
struct Poles {
    float v[3] = {0.0f, 0.0f, 0.0f};
};

bool Driver(int type, const KernelSet& k, const ElementParams& p, const MaterialRecord& material, FieldTableSet& t,
            std::ofstream* files[3])
{
    const bool cartesian = type == 4 || type == 6;
    const float beg1 = cartesian ? p.X1_beg : p.r_beg;
    const float end1 = cartesian ? p.X1_end : p.r_end;
    const float step1 = cartesian ? p.step_X1 : p.step_r;
    const float beg2 = cartesian ? p.Y1_beg : p.z_beg;
    const float end2 = cartesian ? p.Y1_end : p.z_end;
    const float step2 = cartesian ? p.step_Y1 : p.step_z;
    // The segment (type 5) takes d and D as radii directly, while the rings halve them.
    const float R1 = type == 5 ? p.d : p.d / 2.0f;
    const float R2 = type == 5 ? p.D : p.D / 2.0f;
    // Types 1 and 2 have no third component, so they get two tables.
    const int tableCount = type <= 2 ? 2 : 3;

    Poles pole;
    // Evaluates the kernel at (u, v) into `pole`; the plate reports refusal.
    const std::function<bool(float, float)> kernel = [&](float u, float v) {
        switch (type) {
        case 1:
            // The ring kernels write Hz first, so their outputs are crossed into v[1] and v[0].
            k.axial(R1, R2, p.H, u, v, pole.v[1], pole.v[0]);
            return true;
        case 2:
            k.radial(R1, R2, p.H, u, v, pole.v[1], pole.v[0]);
            return true;
        case 3:
            k.diametric(R1, R2, p.H, u, v, p.fi_a, pole.v[1], pole.v[0], pole.v[2]);
            return true;
        case 4:
            return k.plate(p.A, p.B, p.H, u, v, p.Z1, pole.v[0], pole.v[1], pole.v[2]);
        case 5:
            k.segment(R1, R2, p.H, p.fi_c, u, v, p.fi_a, pole.v[1], pole.v[0], pole.v[2]);
            return true;
        default:
            k.trapezoid(p.a, p.b, p.c, p.H, p.F, u, v, p.Z1, pole.v[0], pole.v[1], pole.v[2]);
            return true;
        }
    };

    const std::int32_t n1 = Count(beg1, end1, step1);
    const std::int32_t n2 = Count(beg2, end2, step2);
    float centre;
    // Each type reads one component at its centre (mean radius at z = 0, or the origin) to get N;
    // the diametric ring uses the float of pi/2 as its azimuth.
    switch (type) {
    case 1:
        k.axial(R1, R2, p.H, (R1 + R2) / 2.0f, 0.0f, pole.v[1], pole.v[0]);
        centre = pole.v[1];
        break;
    case 2:
        k.radial(R1, R2, p.H, (R1 + R2) / 2.0f, 0.0f, pole.v[1], pole.v[0]);
        centre = pole.v[0];
        break;
    case 3:
        k.diametric(R1, R2, p.H, (R1 + R2) / 2.0f, 0.0f, 1.5707964f, pole.v[1], pole.v[0], pole.v[2]);
        centre = pole.v[2];
        break;
    case 4:
        if (!k.plate(p.A, p.B, p.H, 0.0f, 0.0f, 0.0f, pole.v[0], pole.v[1], pole.v[2])) {
            // A plate refused at its origin ends the run before any cell is filled, with the files
            // already opened.
            return false;
        }
        centre = pole.v[2];
        break;
    case 5:
        k.segment(R1, R2, p.H, p.fi_c, (R1 + R2) / 2.0f, 0.0f, 0.0f, pole.v[1], pole.v[0], pole.v[2]);
        centre = pole.v[0];
        break;
    default:
        k.trapezoid(p.a, p.b, p.c, p.H, p.F, 0.0f, 0.0f, 0.0f, pole.v[0], pole.v[1], pole.v[2]);
        centre = pole.v[2];
        break;
    }
    t.N = std::fabs(centre);
    // The slope s equals 1/N up to the rounding of the atan/tan round trip in float.
    const float s = std::tan(std::atan(1.0f / t.N));
    const OperatingPoint op = FindOperatingPoint(material, s);
    // If no operating point is found, Hd and Md keep the values they had before.
    if (op.found) {
        t.Hd = op.H;
        t.Md = t.Hd * s;
    }

    TableValues* data[3] = {&t.pHrData, &t.pHzData, &t.pHfiData};
    const char* label = cartesian ? "Y \\ X" : "Z \\ R";
    // Each file pass recomputes the whole grid and refills all tables; only component f, scaled by
    // Md, goes to file f.
    for (int f = 0; f < tableCount; ++f) {
        std::ofstream& out = *files[f];
        out << label << '\t';
        for (std::int32_t i = 0; i < n1; ++i) {
            // Axis values are written as doubles at the stream's default precision.
            out << static_cast<double>(beg1 + step1 * static_cast<float>(i)) << '\t';
        }
        // The files are opened in binary mode, so the "\r\n" is written as is.
        out << "\r\n" << std::flush;
        for (std::int32_t j = 0; j < n2; ++j) {
            const float v = beg2 + step2 * static_cast<float>(j);
            t.pAxis2[static_cast<std::size_t>(j)] = v;
            out << static_cast<double>(v) << '\t';
            for (std::int32_t i = 0; i < n1; ++i) {
                const float u = beg1 + step1 * static_cast<float>(i);
                t.pAxis1[static_cast<std::size_t>(i)] = u;
                kernel(u, v);
                for (int c = 0; c < tableCount; ++c) {
                    (*data[c])[static_cast<std::size_t>(i) * static_cast<std::size_t>(t.nAlloc2) +
                               static_cast<std::size_t>(j)] = pole.v[c];
                }
                // The file gets pole.v[f]*Md, while the tables keep the unscaled values.
                out << static_cast<double>(pole.v[f] * t.Md) << '\t';
            }
            out << "\r\n" << std::flush;
        }
    }
    // The used axis lengths are recorded only after every pass has finished.
    t.nAxis2 = n2;
    t.nAxis1 = n1;
    return true;
}

}  // namespace

bool CalculateFieldTables(const KernelSet& kernels, int type, const ElementParams& params,
                          const MaterialRecord& material, FieldTableSet& tables, const std::filesystem::path& directory)
{
    tables.pHrData.clear();
    tables.pHzData.clear();
    tables.pHfiData.clear();
    tables.pAxis1.clear();
    tables.pAxis2.clear();
    // The files are opened and their contents replaced in the given directory before any value is
    // computed.
    std::ofstream hr(directory / "Hr.xls", std::ios::binary);
    std::ofstream hz(directory / "Hz.xls", std::ios::binary);
    std::ofstream hfi;
    if (type >= 3) {
        hfi.open(directory / "H_fi.xls", std::ios::binary);
    }
    const bool cartesian = type == 4 || type == 6;
    // The sizes use the same Count as Driver, so n1 and n2 equal nAlloc1 and nAlloc2, and every
    // index Driver writes is in range.
    tables.nAlloc2 = cartesian ? Count(params.Y1_beg, params.Y1_end, params.step_Y1)
                               : Count(params.z_beg, params.z_end, params.step_z);
    tables.nAlloc1 = cartesian ? Count(params.X1_beg, params.X1_end, params.step_X1)
                               : Count(params.r_beg, params.r_end, params.step_r);
    const auto cells = static_cast<std::size_t>(tables.nAlloc1) * static_cast<std::size_t>(tables.nAlloc2);
    tables.pHrData.resize(cells);
    tables.pHzData.resize(cells);
    if (type >= 3) {
        tables.pHfiData.resize(cells);
    }
    tables.pAxis1.resize(static_cast<std::size_t>(tables.nAlloc1));
    tables.pAxis2.resize(static_cast<std::size_t>(tables.nAlloc2));
    std::ofstream* files[3] = {&hr, &hz, &hfi};
    return Driver(type, kernels, params, material, tables, files);
}

}  // namespace korvex::literal
