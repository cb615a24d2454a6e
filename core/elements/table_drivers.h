// The table drivers: one element calculation's numbers for one shape.
//
// A driver, in this order: counts both axes with GridCount; evaluates the
// shape's kernel at the element's centre point and takes N = |component|;
// finds the working point on the material's curve for the load line of slope
// s = tan(atan(1/N)) (1/N, atan and tan in single precision) with
// FindWorkingPoint, Hd = H and Md = Hd*s; evaluates the kernel once at
// every grid point, in parallel, storing every component in its table; writes
// the result files from the tables ("Hr.xls", "Hz.xls", then "H_fi.xls");
// stores nAxis2 and nAxis1. The files and the tables are exactly those of a
// driver that evaluates every grid point again for each file.
//
//   type  driver                 centre point               N = |.|  grid's third coordinate
//   1     TabulateAxialRing      r = (R1 + R2)/2, z = 0     Hz       -
//   2     TabulateRadialRing     r = (R1 + R2)/2, z = 0     Hr       -
//   3     TabulateDiametricRing  r = (R1 + R2)/2, z = 0,    H_fi     azimuth fi_a
//                                azimuth 1.5707964
//   4     TabulatePlate          x = y = z = 0              Hz       z = Z1
//   5     TabulateSegment        r = (R1 + R2)/2, z = 0,    Hr       azimuth fi_a
//                                azimuth 0
//   6     TabulateTrapezoid      x = y = z = 0              Hz       z = Z1
//
// Tables and files: Hr, Hz (types 1, 2); Hr, Hz, H_fi (3, 5); Hx, Hy, Hz
// (4, 6). Corner label "Z \ R" for types 1, 2, 3, 5, "Y \ X" for 4, 6. The
// files' text is the one WriteResultFiles writes (result_lines.h).
//
// A driver returns true when its tables and files are complete. It returns
// false, and writes nothing at all, when the kernel gives no value at the
// centre point: the plate's kernel refuses it or leaves its Hz
// unwritten (a plate of thickness 0.02 or less), or the component is NaN;
// and when its load line has no working point on the material's curve
// (FindWorkingPoint; an N of 0 or below about 6e-8 gives a slope that is
// not positive). N, Hd and Md then keep their values.
// Grid cells without a value (see the kernels) hold NaN and are written "nan";
// a plate grid point that its kernel refuses has no value in any table, one
// within 0.01 of a face plane none in the third.
//
// Progress and stop: every grid point evaluated and every file line written
// counts one unit of the run's control (TableRunUnits in all); once a stop
// is requested the driver begins no further point or line and returns false
// with its tables and files incomplete.
#pragma once

#include "core/materials/material_record.h"
#include "core/results/field_tables.h"
#include "core/results/result_files.h"
#include "core/runtime/parallel_grid.h"

namespace korvex {

// What a driver works on, held by the element calculation run. The tables
// must be allocated for at least the grid's counts; fileHfi is null for
// types 1 and 2.
struct TableRun {
    const MaterialRecord& material;  // 4*pi*M form as in the catalogue
    FieldTableSet& tables;
    ResultFile& fileHr;
    ResultFile& fileHz;
    ResultFile* fileHfi;
    unsigned threads;  // threads evaluating the grid, at least 1
    RunControl& control;
};

// The units of work of a complete run over an n1 x n2 grid with `files`
// result files: the grid points and the lines of the files.
std::uint64_t TableRunUnits(std::int64_t n1, std::int64_t n2, int files);

bool TabulateAxialRing(TableRun& run, float R1, float R2, float H, float r_beg, float r_end, float step_r, float z_beg,
                       float z_end, float step_z);
bool TabulateRadialRing(TableRun& run, float R1, float R2, float H, float r_beg, float r_end, float step_r, float z_beg,
                        float z_end, float step_z);
bool TabulateDiametricRing(TableRun& run, float R1, float R2, float H, float r_beg, float r_end, float step_r,
                           float z_beg, float z_end, float step_z, float fi_a);
bool TabulatePlate(TableRun& run, float A, float B, float H, float X1_beg, float X1_end, float step_X1, float Y1_beg,
                   float Y1_end, float step_Y1, float Z1);
bool TabulateSegment(TableRun& run, float R1, float R2, float H, float fi_c, float r_beg, float r_end, float step_r,
                     float z_beg, float z_end, float step_z, float fi_a);
bool TabulateTrapezoid(TableRun& run, float a, float b, float c, float H, float F, float X1_beg, float X1_end,
                       float step_X1, float Y1_beg, float Y1_end, float step_Y1, float Z1);

}  // namespace korvex
