// The tables window opening on a large calculation: a plate on a grid of
// 3163 x 3163 points (10^7 cells per table, 120 MB of tables), shown and
// drawn once; on the narrowest grids, two values on one axis and millions on
// the other; and a list of the plate's drawn scrolled to its last column and
// row, its row labels kept in view. The window reads the calculation's shared snapshot;
// what it adds beyond it is reported as the counter window_MB (resident
// memory after the window is drawn, less before it opened).
#include "core/kernels/field_kernels.h"
#include "core/results/field_tables.h"
#include "dialogkit/controls.h"
#include "dialogkit/dialog.h"
#include "korvex64/etype1_dlg.h"
#include "korvex64/multi_dlg.h"
#include "korvex64/resource_ids.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::int32_t kPoints = 3163;

// An element dialog holding a finished calculation, without a window.
class CalculatedElementDlg : public korvex64::CEType1Dlg {
public:
    CalculatedElementDlg(int type, std::shared_ptr<const korvex::FieldTableSet> tables) : CEType1Dlg(nullptr)
    {
        m_nType = korvex::ElementTypeOfCode(type);
        m_nMaterial = 12;
        m_snapshot = std::move(tables);
    }
};

// A plate 10 x 20 x 2 mm in the plane z = 1 mm, X1 and Y1 from -15.81 mm in
// steps of 0.01 mm, per unit magnetization, with a working point's Md.
std::shared_ptr<const korvex::FieldTableSet> PlateTables()
{
    auto t = std::make_shared<korvex::FieldTableSet>();
    t->nAlloc1 = t->nAxis1 = kPoints;
    t->nAlloc2 = t->nAxis2 = kPoints;
    const auto cells = static_cast<std::size_t>(kPoints) * kPoints;
    t->pHrData.resize(cells);
    t->pHzData.resize(cells);
    t->pHfiData.resize(cells);
    t->pAxis1.resize(kPoints);
    t->pAxis2.resize(kPoints);
    for (std::int32_t k = 0; k < kPoints; ++k) {
        t->pAxis1[static_cast<std::size_t>(k)] = korvex::GridValue(-15.81f, 0.01f, k);
        t->pAxis2[static_cast<std::size_t>(k)] = korvex::GridValue(-15.81f, 0.01f, k);
    }
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> workers;
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&t, w, threads] {
            for (std::int32_t i = static_cast<std::int32_t>(w); i < kPoints; i += static_cast<std::int32_t>(threads)) {
                for (std::int32_t j = 0; j < kPoints; ++j) {
                    const std::size_t cell = static_cast<std::size_t>(i) * kPoints + static_cast<std::size_t>(j);
                    korvex::ComputePlateField(10.0f, 20.0f, 2.0f, t->pAxis1[static_cast<std::size_t>(i)],
                                              t->pAxis2[static_cast<std::size_t>(j)], 1.0f, t->pHrData[cell],
                                              t->pHzData[cell], t->pHfiData[cell]);
                }
            }
        });
    }
    workers.clear();
    t->N = 0.25f;
    t->Md = 3127.5f;
    t->Hd = -1250.0f;
    return t;
}

double ResidentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// `n1` x `n2` points of a trapezoid's three tables, axes in steps of 0.0001.
std::shared_ptr<const korvex::FieldTableSet> StripeTables(std::int32_t n1, std::int32_t n2)
{
    auto t = std::make_shared<korvex::FieldTableSet>();
    t->nAlloc1 = t->nAxis1 = n1;
    t->nAlloc2 = t->nAxis2 = n2;
    const auto cells = static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2);
    t->pHrData.assign(cells, 0.25f);
    t->pHzData.assign(cells, -0.5f);
    t->pHfiData.assign(cells, 1.5f);
    t->pAxis1.resize(static_cast<std::size_t>(n1));
    t->pAxis2.resize(static_cast<std::size_t>(n2));
    for (std::int32_t k = 0; k < n1; ++k) {
        t->pAxis1[static_cast<std::size_t>(k)] = korvex::GridValue(-1000.0f, 0.0001f, k);
    }
    for (std::int32_t k = 0; k < n2; ++k) {
        t->pAxis2[static_cast<std::size_t>(k)] = korvex::GridValue(-1000.0f, 0.0001f, k);
    }
    t->Md = 7000.0f;
    return t;
}

void OpenTablesWindow(benchmark::State& state, int type, const std::shared_ptr<const korvex::FieldTableSet>& tables)
{
    CalculatedElementDlg owner(type, tables);
    double added = 0.0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        auto window = std::make_unique<korvex64::CMultiDlg>(&owner);
        window->Create();
        window->ShowWindow(dlgkit::ShowCommand::ShowNormal);
        benchmark::DoNotOptimize(window->grab());
        added = ResidentMegabytes() - before;
        window->DestroyWindow();
    }
    state.counters["tables_MB"] = static_cast<double>(3 * tables->pHrData.size() * sizeof(float)) / 1e6;
    state.counters["window_MB"] = added;
}

void BM_OpenTablesWindow(benchmark::State& state)
{
    static const std::shared_ptr<const korvex::FieldTableSet> tables = PlateTables();
    OpenTablesWindow(state, 4, tables);
}

// Each iteration scrolls the first list to its last column and row and draws
// it, then back to its start and draws it again.
void BM_DrawTablesScrolledToTheEnd(benchmark::State& state)
{
    static const std::shared_ptr<const korvex::FieldTableSet> tables = PlateTables();
    CalculatedElementDlg owner(4, tables);
    korvex64::CMultiDlg window(&owner);
    window.Create();
    window.ShowWindow(dlgkit::ShowCommand::ShowNormal);
    auto* list = window.Item<dlgkit::ListView>(korvex64::kTableLists[0]);
    for (auto _ : state) {
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        benchmark::DoNotOptimize(list->grab());
        list->horizontalScrollBar()->setValue(0);
        list->verticalScrollBar()->setValue(0);
        benchmark::DoNotOptimize(list->grab());
    }
    window.DestroyWindow();
}

// range(0) x range(1) points.
void BM_OpenTablesWindowOnAStripe(benchmark::State& state)
{
    OpenTablesWindow(
        state, 6, StripeTables(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1))));
}

BENCHMARK(BM_OpenTablesWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawTablesScrolledToTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenTablesWindowOnAStripe)
    ->ArgNames({"columns", "rows"})
    ->Args({2000000, 2})
    ->Args({2, 2000000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
