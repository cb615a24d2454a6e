/*
 * Times the assembly calculations over every grade of the test catalogue: CalculateAssembly for
 * each of the type codes 1 to 9, CalculateRadialGapSystem, and CalculateAttractionForce. Each
 * benchmark keeps one MaterialRecord and one AssemblyResults across all its calls, so every call
 * writes into the same output objects. CalculateAssembly and CalculateRadialGapSystem get a fresh
 * copy of the entered values on each call, so anything a call writes into them does not carry into
 * the next grade or type. Items processed count single calculations, so the reported rate is per
 * calculation.
 */
#include "core/assemblies/assembly.h"
#include "core/assemblies/assembly_test_util.h"
#include "core/assemblies/attraction_force.h"
#include "core/assemblies/radial_gap.h"
#include "core/materials/material_catalogue.h"

#include <benchmark/benchmark.h>

namespace {

using korvex::testing_util::Catalogue;

// One calculation of each of the types 1 to 9 with every grade.
void BM_CalculateAssembly_AllTypesAllGrades(benchmark::State& state)
{
    // One set of entered values serves all nine types; being const, it is only ever read through
    // the per-call copies below.
    const korvex::AssemblyParams entered{.delta = 0.2f,
                                         .a = 1.5f,
                                         .b = 4.0f,
                                         .c = 1.0f,
                                         .h1 = 1.2f,
                                         .h11 = 2.0f,
                                         .h2 = 1.0f,
                                         .h22 = 1.5f,
                                         .h3 = 1.5f,
                                         .h33 = 2.0f,
                                         .t = 0.9f,
                                         .L_nak = 0.5f,
                                         .D_magn = 4.0f,
                                         .d_magn = 1.6f,
                                         .L_mag = 1.6f,
                                         .D_nak = 3.0f,
                                         .h_pm = 1.2f,
                                         .A_pm = 0.8f,
                                         .D = 2.5f};
    korvex::MaterialRecord record;
    korvex::AssemblyResults results;
    for (auto _ : state) {
        for (int grade = 0; grade < Catalogue().size(); ++grade) {
            for (int type = 1; type <= 9; ++type) {
                // The copy is passed as a non-const lvalue, so whatever the call writes into it is
                // dropped before the next type or grade starts from the entered values again.
                korvex::AssemblyParams params = entered;
                const bool found = korvex::CalculateAssembly(korvex::AssemblyTypeOfCode(type), params, Catalogue(),
                                                             grade, record, results);
                // Both the found flag and the results are kept observable, so the call cannot be
                // optimized away even for a grade and type pair that is not found.
                benchmark::DoNotOptimize(found);
                benchmark::DoNotOptimize(results);
            }
        }
    }
    // Each iteration runs size x 9 calculations; for example, a catalogue of 20 grades gives 180
    // items per iteration.
    state.SetItemsProcessed(state.iterations() * Catalogue().size() * 9);
}
BENCHMARK(BM_CalculateAssembly_AllTypesAllGrades);

// The radial-gap system with every grade: the scan walks up to 101 points of
// the magnet's curve.
void BM_CalculateRadialGapSystem_AllGrades(benchmark::State& state)
{
    // The radial-gap example from the test utilities, copied afresh for each grade for the same
    // reason as in the benchmark above.
    const korvex::AssemblyParams entered = korvex::testing_util::kRadialGapExample;
    korvex::MaterialRecord record;
    korvex::AssemblyResults results;
    for (auto _ : state) {
        for (int grade = 0; grade < Catalogue().size(); ++grade) {
            korvex::AssemblyParams params = entered;
            benchmark::DoNotOptimize(korvex::CalculateRadialGapSystem(params, Catalogue(), grade, record, results));
        }
    }
    // One item per grade, since each grade is one radial-gap calculation.
    state.SetItemsProcessed(state.iterations() * Catalogue().size());
}
BENCHMARK(BM_CalculateRadialGapSystem_AllGrades);

void BM_CalculateAttractionForce_AllGrades(benchmark::State& state)
{
    // Designated initializers set these six fields only; every other member of AssemblyParams
    // keeps its default member value.
    const korvex::AssemblyParams params{.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 1.0f, .Lm = 1.0f, .h = 0.5f};
    korvex::MaterialRecord record;
    korvex::AssemblyResults results;
    for (auto _ : state) {
        for (int grade = 0; grade < Catalogue().size(); ++grade) {
            korvex::CalculateAttractionForce(params, Catalogue(), grade, record, results);
            // The return value is not looked at; results is the only output kept from being
            // optimized away.
            benchmark::DoNotOptimize(results);
        }
    }
    state.SetItemsProcessed(state.iterations() * Catalogue().size());
}
BENCHMARK(BM_CalculateAttractionForce_AllGrades);

}  // namespace
