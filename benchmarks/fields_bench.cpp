// The field kernels at representative points, each beside its straightforward
// form (everything recomputed per sample), so the speed-up is measured in one
// run: compare BM_<Kernel>/fast with BM_<Kernel>/literal.
#include "core/fields/field_kernels.h"
#include "core/fields/literal_kernels.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

namespace {

// One kernel evaluation per iteration; `evaluate` writes the field
// components into `out`.
template <std::size_t Components, class Evaluate>
void TimeKernel(benchmark::State& state, Evaluate evaluate)
{
    std::array<float, Components> out{};
    for (auto _ : state) {
        evaluate(out);
        benchmark::DoNotOptimize(out);
    }
}

template <auto Kernel>
void BM_AxialRing(benchmark::State& state)
{
    TimeKernel<2>(state, [](auto& o) { Kernel(2.0f, 5.0f, 4.0f, 3.5f, 1.0f, o[0], o[1]); });
}

template <auto Kernel>
void BM_RadialRing(benchmark::State& state)
{
    TimeKernel<2>(state, [](auto& o) { Kernel(2.0f, 5.0f, 4.0f, 3.5f, 1.0f, o[0], o[1]); });
}

template <auto Kernel>
void BM_DiametricRing(benchmark::State& state)
{
    TimeKernel<3>(state, [](auto& o) { Kernel(2.0f, 5.0f, 4.0f, 3.5f, 1.0f, 0.7f, o[0], o[1], o[2]); });
}

template <auto Kernel>
void BM_Plate(benchmark::State& state)
{
    TimeKernel<3>(state, [](auto& o) {
        benchmark::DoNotOptimize(Kernel(10.0f, 20.0f, 2.0f, 5.0f, 3.0f, 2.0f, o[0], o[1], o[2]));
    });
}

template <auto Kernel>
void BM_Segment(benchmark::State& state)
{
    TimeKernel<3>(state, [](auto& o) { Kernel(10.0f, 20.0f, 5.0f, 1.0f, 25.0f, 3.0f, 0.2f, o[0], o[1], o[2]); });
}

template <auto Kernel>
void BM_Trapezoid(benchmark::State& state)
{
    TimeKernel<3>(state, [](auto& o) { Kernel(5.0f, 10.0f, 6.0f, 4.0f, 8.0f, 2.0f, 3.0f, 3.0f, o[0], o[1], o[2]); });
}

// Each kernel as BM_<Kernel>/fast and BM_<Kernel>/literal.
#define KORVEX_KERNEL_BENCHMARKS(bm, kernel)          \
    BENCHMARK(bm<korvex::kernel>)->Name(#bm "/fast"); \
    BENCHMARK(bm<korvex::literal::kernel>)->Name(#bm "/literal")

KORVEX_KERNEL_BENCHMARKS(BM_AxialRing, ComputeAxialRingField);
KORVEX_KERNEL_BENCHMARKS(BM_RadialRing, ComputeRadialRingField);
KORVEX_KERNEL_BENCHMARKS(BM_DiametricRing, ComputeDiametricRingField);
KORVEX_KERNEL_BENCHMARKS(BM_Plate, ComputePlateField);
KORVEX_KERNEL_BENCHMARKS(BM_Segment, ComputeSegmentField);
KORVEX_KERNEL_BENCHMARKS(BM_Trapezoid, ComputeTrapezoidField);

#undef KORVEX_KERNEL_BENCHMARKS

}  // namespace

// ----------------------------------------------------------------------------
// One element calculation per type on a 41 x 41 grid, files included:
// BM_Run<Type>/literal is the straightforward procedure (straightforward
// kernels, every file its own pass over the grid, one thread),
// BM_Run<Type>/threads:1 ours on one thread, BM_Run<Type>/threads:N ours on
// N threads (N = the cores of the machine).

#include "core/fields/element_run.h"
#include "core/fields/literal_tables.h"
#include "core/fields/parallel_grid.h"

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

namespace {

korvex::ElementParams RunParams(int type)
{
    korvex::ElementParams p;
    switch (type) {
    case 1:
    case 2:
    case 3:
        p.d = 4.0f;
        p.D = 10.0f;
        p.H = 4.0f;
        p.r_beg = 0.0f;
        p.r_end = 8.0f;
        p.step_r = 0.2f;
        p.z_beg = -4.0f;
        p.z_end = 4.0f;
        p.step_z = 0.2f;
        p.fi_a = 0.7f;
        break;
    case 4:
        p.A = 10.0f;
        p.B = 20.0f;
        p.H = 2.0f;
        p.X1_beg = -20.0f;
        p.X1_end = 20.0f;
        p.step_X1 = 1.0f;
        p.Y1_beg = -10.0f;
        p.Y1_end = 10.0f;
        p.step_Y1 = 0.5f;
        p.Z1 = 1.5f;
        break;
    case 5:
        p.d = 10.0f;
        p.D = 20.0f;
        p.H = 5.0f;
        p.fi_c = 1.0f;
        p.fi_a = 0.2f;
        p.r_beg = 0.0f;
        p.r_end = 40.0f;
        p.step_r = 1.0f;
        p.z_beg = -10.0f;
        p.z_end = 10.0f;
        p.step_z = 0.5f;
        break;
    default:
        p.a = 5.0f;
        p.b = 10.0f;
        p.c = 6.0f;
        p.H = 4.0f;
        p.F = 8.0f;
        p.X1_beg = -10.0f;
        p.X1_end = 10.0f;
        p.step_X1 = 0.5f;
        p.Y1_beg = -10.0f;
        p.Y1_end = 10.0f;
        p.step_Y1 = 0.5f;
        p.Z1 = 3.0f;
        break;
    }
    return p;
}

class ScratchDirectory {
public:
    ScratchDirectory()
        : m_path(std::filesystem::temp_directory_path() / ("korvex_bench_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(m_path); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void BM_RunLiteral(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    korvex::MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    korvex::MaterialRecord record;
    catalogue.GetMaterialParams(0, record);
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvex::literal::CalculateFieldTables(korvex::literal::LiteralKernels(), type,
                                                                       RunParams(type), record, tables, dir.path()));
    }
}

void BM_Run(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    korvex::MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    korvex::MaterialRecord record;
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    korvex::ElementRunOptions options;
    options.directory = dir.path();
    options.threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            korvex::CalculateFieldTables(type, RunParams(type), 0, catalogue, record, tables, options));
    }
}

void RunArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"type", "threads"});
    for (int type = 1; type <= 6; ++type) {
        b->Args({type, 1});
        b->Args({type, static_cast<int>(korvex::DefaultThreadCount())});
    }
}

BENCHMARK(BM_RunLiteral)->ArgName("type")->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Run)->Apply(RunArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

// ----------------------------------------------------------------------------
// Element calculations on square grids of 11, 41 and 201 points a side (1001
// for the plate), files included: BM_Grid/<element>/n:<points>/threads:<N>
// ours on N threads, BM_GridLiteral/<element>/n:<points> the straightforward
// procedure on the same grid (up to 41 a side for the slow types: beyond it a
// single run of it takes minutes). "segment_full_circle" is the segment of
// the grid calculation with fi_c = 2*pi.

struct GridCase {
    const char* name;
    int type;
    float fi_c;  // the segment's width; 0: RunParams' own
    int largestGrid;
    int largestLiteralGrid;
};

constexpr GridCase kGridCases[] = {
    {"axial_ring", 1, 0.0f, 201, 41},     {"radial_ring", 2, 0.0f, 201, 41},
    {"diametric_ring", 3, 0.0f, 201, 41}, {"plate", 4, 0.0f, 1001, 201},
    {"segment", 5, 0.0f, 201, 41},        {"segment_full_circle", 5, 6.2831855f, 201, 41},
    {"trapezoid", 6, 0.0f, 201, 41},
};

// The end of a range from `beg` that holds exactly n grid values of step
// `step`: the end value itself, or just above it where the quotient of the
// count rule falls short of n - 1 in single precision.
float EndForCount(float beg, float step, int n)
{
    float end = korvex::GridValue(beg, step, n - 1);
    while (korvex::GridCount(beg, end, step) < n) {
        end = std::nextafter(end, 2.0f * std::fabs(end) + 1.0f);
    }
    return end;
}

// RunParams of the case on an n x n grid spanning the same region.
korvex::ElementParams GridParams(const GridCase& c, int n)
{
    korvex::ElementParams p = RunParams(c.type);
    if (c.fi_c != 0.0f) {
        p.fi_c = c.fi_c;
    }
    const auto fit = [n](float beg, float& end, float& step) {
        step = (end - beg) / static_cast<float>(n - 1);
        end = EndForCount(beg, step, n);
    };
    if (c.type == 4 || c.type == 6) {
        fit(p.X1_beg, p.X1_end, p.step_X1);
        fit(p.Y1_beg, p.Y1_end, p.step_Y1);
    } else {
        fit(p.r_beg, p.r_end, p.step_r);
        fit(p.z_beg, p.z_end, p.step_z);
    }
    return p;
}

void BM_Grid(benchmark::State& state, const GridCase& c, int n, unsigned threads)
{
    korvex::MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    korvex::MaterialRecord record;
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    korvex::ElementRunOptions options;
    options.directory = dir.path();
    options.threads = threads;
    const korvex::ElementParams params = GridParams(c, n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvex::CalculateFieldTables(c.type, params, 0, catalogue, record, tables, options));
    }
}

void BM_GridLiteral(benchmark::State& state, const GridCase& c, int n)
{
    korvex::MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    korvex::MaterialRecord record;
    catalogue.GetMaterialParams(0, record);
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    const korvex::ElementParams params = GridParams(c, n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvex::literal::CalculateFieldTables(korvex::literal::LiteralKernels(), c.type,
                                                                       params, record, tables, dir.path()));
    }
}

const bool kGridBenchmarksRegistered = [] {
    for (const GridCase& c : kGridCases) {
        for (const int n : {11, 41, 201, 1001}) {
            if (n > c.largestGrid) {
                continue;
            }
            const std::string grid = std::string(c.name) + "/n:" + std::to_string(n);
            if (n <= c.largestLiteralGrid) {
                benchmark::RegisterBenchmark(("BM_GridLiteral/" + grid).c_str(), BM_GridLiteral, c, n)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
            for (const unsigned threads : {1u, 2u, 4u, 8u}) {
                benchmark::RegisterBenchmark(("BM_Grid/" + grid + "/threads:" + std::to_string(threads)).c_str(),
                                             BM_Grid, c, n, threads)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    return true;
}();

}  // namespace
