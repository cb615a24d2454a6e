// The field kernels at representative points, each beside its straightforward
// form (everything recomputed per sample), so the speed-up is measured in one
// run: compare BM_<Kernel>/fast with BM_<Kernel>/literal.
#include "core/fields/field_kernels.h"
#include "core/fields/literal_kernels.h"

#include <benchmark/benchmark.h>

namespace {

template <auto Kernel>
void BM_AxialRing(benchmark::State& state)
{
    float Hz = 0.0f;
    float Hr = 0.0f;
    for (auto _ : state) {
        Kernel(2.0f, 5.0f, 4.0f, 3.5f, 1.0f, Hz, Hr);
        benchmark::DoNotOptimize(Hz);
        benchmark::DoNotOptimize(Hr);
    }
}
BENCHMARK(BM_AxialRing<korvex::ComputeAxialRingField>)->Name("BM_AxialRing/fast");
BENCHMARK(BM_AxialRing<korvex::literal::ComputeAxialRingField>)->Name("BM_AxialRing/literal");

template <auto Kernel>
void BM_RadialRing(benchmark::State& state)
{
    float Hz = 0.0f;
    float Hr = 0.0f;
    for (auto _ : state) {
        Kernel(2.0f, 5.0f, 4.0f, 3.5f, 1.0f, Hz, Hr);
        benchmark::DoNotOptimize(Hz);
        benchmark::DoNotOptimize(Hr);
    }
}
BENCHMARK(BM_RadialRing<korvex::ComputeRadialRingField>)->Name("BM_RadialRing/fast");
BENCHMARK(BM_RadialRing<korvex::literal::ComputeRadialRingField>)->Name("BM_RadialRing/literal");

template <auto Kernel>
void BM_DiametricRing(benchmark::State& state)
{
    float Hz = 0.0f;
    float Hr = 0.0f;
    float Hfi = 0.0f;
    for (auto _ : state) {
        Kernel(2.0f, 5.0f, 4.0f, 3.5f, 1.0f, 0.7f, Hz, Hr, Hfi);
        benchmark::DoNotOptimize(Hz);
        benchmark::DoNotOptimize(Hr);
        benchmark::DoNotOptimize(Hfi);
    }
}
BENCHMARK(BM_DiametricRing<korvex::ComputeDiametricRingField>)->Name("BM_DiametricRing/fast");
BENCHMARK(BM_DiametricRing<korvex::literal::ComputeDiametricRingField>)->Name("BM_DiametricRing/literal");

template <auto Kernel>
void BM_Plate(benchmark::State& state)
{
    float Hx = 0.0f;
    float Hy = 0.0f;
    float Hz = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kernel(10.0f, 20.0f, 2.0f, 5.0f, 3.0f, 2.0f, Hx, Hy, Hz));
        benchmark::DoNotOptimize(Hx);
        benchmark::DoNotOptimize(Hy);
        benchmark::DoNotOptimize(Hz);
    }
}
BENCHMARK(BM_Plate<korvex::ComputePlateField>)->Name("BM_Plate/fast");
BENCHMARK(BM_Plate<korvex::literal::ComputePlateField>)->Name("BM_Plate/literal");

template <auto Kernel>
void BM_Segment(benchmark::State& state)
{
    float Hz = 0.0f;
    float Hr = 0.0f;
    float Hfi = 0.0f;
    for (auto _ : state) {
        Kernel(10.0f, 20.0f, 5.0f, 1.0f, 25.0f, 3.0f, 0.2f, Hz, Hr, Hfi);
        benchmark::DoNotOptimize(Hz);
        benchmark::DoNotOptimize(Hr);
        benchmark::DoNotOptimize(Hfi);
    }
}
BENCHMARK(BM_Segment<korvex::ComputeSegmentField>)->Name("BM_Segment/fast");
BENCHMARK(BM_Segment<korvex::literal::ComputeSegmentField>)->Name("BM_Segment/literal");

template <auto Kernel>
void BM_Trapezoid(benchmark::State& state)
{
    float Hx = 0.0f;
    float Hy = 0.0f;
    float Hz = 0.0f;
    for (auto _ : state) {
        Kernel(5.0f, 10.0f, 6.0f, 4.0f, 8.0f, 2.0f, 3.0f, 3.0f, Hx, Hy, Hz);
        benchmark::DoNotOptimize(Hx);
        benchmark::DoNotOptimize(Hy);
        benchmark::DoNotOptimize(Hz);
    }
}
BENCHMARK(BM_Trapezoid<korvex::ComputeTrapezoidField>)->Name("BM_Trapezoid/fast");
BENCHMARK(BM_Trapezoid<korvex::literal::ComputeTrapezoidField>)->Name("BM_Trapezoid/literal");

}  // namespace
