// The field kernels at representative points, each beside its straightforward
// form (everything recomputed per sample), so the speed-up is measured in one
// run: compare BM_<Kernel>/fast with BM_<Kernel>/literal.
#include "core/kernels/field_kernels.h"
#include "core/reference/literal_kernels.h"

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

// Each kernel as BM_<Kernel>/fast and BM_<Kernel>/literal (the fast one of
// the straightforward one's form, where it has another with a stop).
#define KORVEX_KERNEL_BENCHMARKS(bm, kernel)                                                            \
    BENCHMARK(bm<static_cast<decltype(&korvex::literal::kernel)>(&korvex::kernel)>)->Name(#bm "/fast"); \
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

#include "core/elements/element_cases_test_util.h"
#include "core/elements/element_run.h"
#include "core/reference/literal_tables.h"
#include "core/runtime/parallel_grid.h"

#include <cmath>

namespace {

// The built-in grades, loaded once for all benchmarks.
const korvex::MaterialCatalogue& BuiltinCatalogue()
{
    static const korvex::MaterialCatalogue catalogue = [] {
        korvex::MaterialCatalogue c;
        c.LoadBuiltinMaterials();
        return c;
    }();
    return catalogue;
}

// The benchmarks' magnet of `type` on its 41 x 41 grid, the magnet the tests
// check.
korvex::ElementParams RunParams(int type)
{
    return korvex::testing_util::CaseParams(korvex::ElementTypeOfCode(type), korvex::testing_util::CaseGrid::Wide);
}

using ScratchDirectory = korvex::testing_util::ScratchDirectory;

void BM_RunLiteral(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const korvex::MaterialCatalogue& catalogue = BuiltinCatalogue();
    korvex::MaterialRecord record;
    catalogue.GetMaterialParams(0, record);
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvex::literal::CalculateFieldTables(korvex::literal::LiteralKernels(),
                                                                       korvex::ElementTypeOfCode(type), RunParams(type),
                                                                       record, tables, dir.path()));
    }
}

void BM_Run(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const korvex::MaterialCatalogue& catalogue = BuiltinCatalogue();
    korvex::MaterialRecord record;
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    korvex::ElementRunOptions options;
    options.directory = dir.path();
    options.threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvex::CalculateFieldTables(korvex::ElementTypeOfCode(type), RunParams(type), 0,
                                                              catalogue, record, tables, options));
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

}  // namespace

// ----------------------------------------------------------------------------
// Speed against the straightforward procedure, by type, grid and threads.
// BM_Grid/type:T/grid:G/threads:K is one element calculation of type T on a
// G x G grid (the ranges of RunParams) on K threads, files included; its
// counter `vs_literal` is the time of the straightforward procedure on the
// same grid, measured in the same process, divided by ours: the speed-up.

#include "core/kernels/field_kernels.h"
#include "core/results/result_files.h"
#include "core/results/result_lines.h"

#include <chrono>
#include <cmath>
#include <map>

#include <fcntl.h>
#include <unistd.h>
#include <tuple>
#include <utility>

namespace {

// RunParams of `type` with steps that give exactly n values on each axis.
korvex::ElementParams GridParams(int type, int n)
{
    korvex::ElementParams p = RunParams(type);
    const bool cartesian = korvex::Describe(korvex::ElementTypeOfCode(type)).grid == korvex::ElementGrid::Cartesian;
    float& beg1 = cartesian ? p.X1_beg : p.r_beg;
    float& end1 = cartesian ? p.X1_end : p.r_end;
    float& step1 = cartesian ? p.step_X1 : p.step_r;
    float& beg2 = cartesian ? p.Y1_beg : p.z_beg;
    float& end2 = cartesian ? p.Y1_end : p.z_end;
    float& step2 = cartesian ? p.step_Y1 : p.step_z;
    for (auto [beg, end, step] : {std::tie(beg1, end1, step1), std::tie(beg2, end2, step2)}) {
        step = (end - beg) / static_cast<float>(n - 1);
        while (korvex::GridCount(beg, end, step) < n) {
            step = std::nextafter(step, 0.0f);
        }
        while (korvex::GridCount(beg, end, step) > n) {
            step = std::nextafter(step, 2.0f * step);
        }
    }
    return p;
}

// Seconds of one straightforward run of `type` with `p` (an n x n grid):
// the mean of as many runs as fill a quarter of a second (one at least),
// measured once per process.
double LiteralSeconds(int type, int n, const korvex::ElementParams& p)
{
    static std::map<std::tuple<int, int, float>, double> measured;
    const auto key = std::make_tuple(type, n, p.fi_c);
    if (const auto found = measured.find(key); found != measured.end()) {
        return found->second;
    }
    const korvex::MaterialCatalogue& catalogue = BuiltinCatalogue();
    korvex::MaterialRecord record;
    catalogue.GetMaterialParams(0, record);
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int runs = 0;
    double seconds = 0.0;
    do {
        korvex::literal::CalculateFieldTables(korvex::literal::LiteralKernels(), korvex::ElementTypeOfCode(type), p,
                                              record, tables, dir.path());
        ++runs;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 0.25);
    return measured[key] = seconds / runs;
}

// One element calculation of `type` with `p`, an n x n grid, on `threads`.
void TimeGrid(benchmark::State& state, int type, int n, const korvex::ElementParams& p, unsigned threads)
{
    const korvex::MaterialCatalogue& catalogue = BuiltinCatalogue();
    korvex::MaterialRecord record;
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    korvex::ElementRunOptions options;
    options.directory = dir.path();
    options.threads = threads;
    const double literal = LiteralSeconds(type, n, p);
    using Clock = std::chrono::steady_clock;
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(
            korvex::CalculateFieldTables(korvex::ElementTypeOfCode(type), p, 0, catalogue, record, tables, options));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["vs_literal"] = literal / (seconds / static_cast<double>(state.iterations()));
    state.counters["literal_ms"] = literal * 1e3;
}

void BM_Grid(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    TimeGrid(state, type, n, GridParams(type, n), static_cast<unsigned>(state.range(2)));
}

// The segment of BM_Grid's type 5 over the full circle, fi_c = 2*pi: its
// 6284 samples a potential make it the slowest of the usual elements.
void BM_SegmentFullCircle(benchmark::State& state)
{
    constexpr int kSegment = 5;
    const int n = static_cast<int>(state.range(0));
    korvex::ElementParams p = GridParams(kSegment, n);
    p.fi_c = 6.2831855f;
    TimeGrid(state, kSegment, n, p, static_cast<unsigned>(state.range(1)));
}

// Grids by the cost of a point: the plate is cheap enough for 1001 x 1001,
// the trapezoid and the diametric ring for 201 x 201 among the rest.
void GridArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"type", "grid", "threads"});
    for (int type = 1; type <= 6; ++type) {
        for (const int n : {11, 41, 201, 1001}) {
            if (n == 1001 && type != 4) {
                continue;
            }
            for (const int threads : {1, 2, 4, 8}) {
                b->Args({type, n, threads});
            }
        }
    }
}

BENCHMARK(BM_Grid)->Apply(GridArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SegmentFullCircle)
    ->ArgNames({"grid", "threads"})
    ->ArgsProduct({{11, 41}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The cost of sharing out nothing: ParallelFor over the 1681 points of a
// 41 x 41 grid with an empty body.
void BM_EmptyParallelFor(benchmark::State& state)
{
    const auto threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        korvex::ParallelFor(1681, threads, [](std::size_t i) { benchmark::DoNotOptimize(i); });
    }
}
BENCHMARK(BM_EmptyParallelFor)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

// A 1001 x 1001 plate: its kernels over the grid (as the driver calls
// them), and the writing of its three files from the filled tables.
struct PlateTables {
    korvex::FieldTableSet tables;
    korvex::ElementParams p = GridParams(4, 1001);

    PlateTables()
    {
        tables.nAlloc1 = tables.nAlloc2 = tables.nAxis1 = tables.nAxis2 = 1001;
        for (korvex::TableValues* t : {&tables.pHrData, &tables.pHzData, &tables.pHfiData}) {
            t->resize(1001 * 1001);
        }
        tables.pAxis1.resize(1001);
        tables.pAxis2.resize(1001);
        for (int k = 0; k < 1001; ++k) {
            tables.pAxis1[static_cast<std::size_t>(k)] = korvex::GridValue(p.X1_beg, p.step_X1, k);
            tables.pAxis2[static_cast<std::size_t>(k)] = korvex::GridValue(p.Y1_beg, p.step_Y1, k);
        }
        tables.Md = 3810.5f;
        Evaluate(8);
    }

    void Evaluate(unsigned threads)
    {
        korvex::ParallelFor(std::size_t{1001} * 1001, threads, [this](std::size_t index) {
            const std::size_t i = index / 1001;
            const std::size_t j = index % 1001;
            float c[3] = {0.0f, 0.0f, 0.0f};
            korvex::ComputePlateField(p.A, p.B, p.H, tables.pAxis1[i], tables.pAxis2[j], p.Z1, c[0], c[1], c[2]);
            tables.pHrData[index] = c[0];
            tables.pHzData[index] = c[1];
            tables.pHfiData[index] = c[2];
        });
    }
};

void BM_PlateKernels1001(benchmark::State& state)
{
    PlateTables plate;
    for (auto _ : state) {
        plate.Evaluate(static_cast<unsigned>(state.range(0)));
    }
}

void BM_PlateFiles1001(benchmark::State& state)
{
    PlateTables plate;
    korvex::RunControl control;
    const ScratchDirectory dir;
    for (auto _ : state) {
        korvex::ResultFile hr(dir.path(), "Hr.xls");
        korvex::ResultFile hz(dir.path(), "Hz.xls");
        korvex::ResultFile hfi(dir.path(), "H_fi.xls");
        korvex::ResultFile* const files[] = {&hr, &hz, &hfi};
        korvex::WriteResultFiles(plate.tables, files, "Y \\ X", 1001, 1001, static_cast<unsigned>(state.range(0)),
                                 control);
        hfi.Commit();
        hz.Commit();
        hr.Commit();
        // The files a person replaces were written seconds before, their
        // blocks on the disk: not a moment ago, still being written out.
        state.PauseTiming();
        for (const char* name : {"Hr.xls", "Hz.xls", "H_fi.xls"}) {
            const int fd = ::open((dir.path() / name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ::fdatasync(fd);
                ::close(fd);
            }
        }
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PlateKernels1001)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlateFiles1001)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// ----------------------------------------------------------------------------
// How soon a cancelled run returns: BM_StopToReturn/case:K times the moment
// the progress callback asks to stop (its second report, a few milliseconds
// into the run) to the moment CalculateFieldTables returns. Case 0 is the
// axial ring on 201 x 201 (201 long slices), 1 the segment over the full
// circle on 201 x 201, 2 the trapezoid on X1 -1000 ... 1000 in steps of
// 0.001 (2 000 001 x 41 points: millions of short slices).

namespace {

korvex::ElementParams StopCase(int which)
{
    constexpr int kAxial = 1;
    constexpr int kSegment = 5;
    constexpr int kTrapezoid = 6;
    if (which == 0) {
        return GridParams(kAxial, 201);
    }
    if (which == 1) {
        korvex::ElementParams p = GridParams(kSegment, 201);
        p.fi_c = 6.2831855f;
        return p;
    }
    korvex::ElementParams p = RunParams(kTrapezoid);
    p.X1_beg = -1000.0f;
    p.X1_end = 1000.0f;
    p.step_X1 = 0.001f;
    p.Y1_beg = -20.0f;
    p.Y1_end = 20.0f;
    p.step_Y1 = 1.0f;
    return p;
}

void BM_StopToReturn(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto which = static_cast<int>(state.range(0));
    const int type = which == 0 ? 1 : which == 1 ? 5 : 6;
    const korvex::ElementParams p = StopCase(which);
    const korvex::MaterialCatalogue& catalogue = BuiltinCatalogue();
    korvex::MaterialRecord record;
    korvex::FieldTableSet tables;
    const ScratchDirectory dir;
    for (auto _ : state) {
        korvex::ElementRunOptions options;
        options.directory = dir.path();
        options.progressInterval = std::chrono::milliseconds(5);
        int reports = 0;
        Clock::time_point asked{};
        options.progress = [&](const korvex::ElementRunProgress&) {
            if (++reports < 2) {
                return true;
            }
            asked = Clock::now();
            return false;
        };
        korvex::CalculateFieldTables(korvex::ElementTypeOfCode(type), p, 0, catalogue, record, tables, options);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - asked).count());
    }
}

BENCHMARK(BM_StopToReturn)->ArgName("case")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
