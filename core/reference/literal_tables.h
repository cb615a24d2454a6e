// The element calculation run written once more in its straightforward
// form, as the reference of CalculateFieldTables (element_run.h): one table
// driver whose steps are those of every type, each result file written in
// its own pass over the grid, the kernel evaluated again at every point for
// each file, each number written as it is computed, one thread, standard file
// streams with their default formatting. A component the kernel does not
// write has no value: NaN in its table, "nan" in its file; a centre point
// without a value refuses the calculation, as in the program.
//
// Shares nothing with element_run.cpp and table_drivers.cpp beyond the public
// types and the working point of the curve model (FindOperatingPoint).
//
// Not part of the program: the tests hold the files of CalculateFieldTables
// against these byte for byte, and the benchmarks measure the speed-up.
#pragma once

#include "core/elements/element_types.h"
#include "core/materials/material_record.h"
#include "core/results/field_tables.h"

#include <filesystem>

namespace korvex::literal {

// The six kernels a run evaluates.
struct KernelSet {
    void (*axial)(float, float, float, float, float, float&, float&);
    void (*radial)(float, float, float, float, float, float&, float&);
    void (*diametric)(float, float, float, float, float, float, float&, float&, float&);
    bool (*plate)(float, float, float, float, float, float, float&, float&, float&);
    void (*segment)(float, float, float, float, float, float, float, float&, float&, float&);
    void (*trapezoid)(float, float, float, float, float, float, float, float, float&, float&, float&);
};

KernelSet LiteralKernels();  // literal_kernels.h

// Releases and allocates the tables, writes "Hr.xls", "Hz.xls" and, for
// types 3 to 6, "H_fi.xls" into `directory` and fills `tables`; false when
// the plate's centre point is refused.
bool CalculateFieldTables(const KernelSet& kernels, ElementType type, const ElementParams& params,
                          const MaterialRecord& material, FieldTableSet& tables,
                          const std::filesystem::path& directory);

}  // namespace korvex::literal
