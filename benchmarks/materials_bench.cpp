/*
 * Times OperatingPointH for every built-in grade at the slopes 1.5, 10 and 60, which the comment
 * below places one on each of the three curve pieces. The catalogue is loaded once, before timing
 * starts, and items count grade and slope pairs, three per grade.
 */
#include "core/materials/curves.h"
#include "core/materials/material_catalogue.h"

#include <benchmark/benchmark.h>

namespace {

// One working point per grade, on each of the three curve pieces.
void BM_OperatingPointH_AllGrades(benchmark::State& state)
{
    korvex::MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    const float slopes[] = {1.5f, 10.0f, 60.0f};
    for (auto _ : state) {
        for (const korvex::MaterialRecord& r : catalogue.records()) {
            for (float s : slopes) {
                benchmark::DoNotOptimize(korvex::OperatingPointH(r, s));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * catalogue.size() * 3);
}
BENCHMARK(BM_OperatingPointH_AllGrades);

}  // namespace
