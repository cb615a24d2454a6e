#include "core/elements/element_run.h"

#include "core/elements/table_drivers.h"
#include "core/results/result_files.h"
#include "core/results/result_lines.h"
#include "core/runtime/parallel_grid.h"
#include "core/runtime/run_memory.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

namespace korvex {
namespace {

void Release(FieldTableSet& t)
{
    t.nAlloc1 = 0;
    t.nAlloc2 = 0;
    TableValues().swap(t.pHrData);
    TableValues().swap(t.pHzData);
    TableValues().swap(t.pHfiData);
    TableValues().swap(t.pAxis1);
    TableValues().swap(t.pAxis2);
}

struct Ranges {
    float beg1, end1, step1;
    float beg2, end2, step2;
};

Ranges GridOf(ElementType type, const ElementParams& p)
{
    const ElementGrid grid = Describe(type).grid;
    const GridAxisFields first = FirstAxisOf(grid);
    const GridAxisFields second = SecondAxisOf(grid);
    return {p.*first.beg, p.*first.end, p.*first.step, p.*second.beg, p.*second.end, p.*second.step};
}

struct GridSize {
    std::int64_t n1 = 0;
    std::int64_t n2 = 0;
};

// The counts of both axes, or the outcome when the grid cannot be held:
// its tables and the buffers of its files, with the caller's earlier tables,
// must fit in memory (RunFitsMemory), or the tables with the earlier ones
// within options.tableMemoryLimit when that is set.
std::optional<ElementRunOutcome> SizeGrid(ElementType type, const ElementParams& params,
                                          const ElementRunOptions& options, GridSize& size)
{
    const Ranges g = GridOf(type, params);
    const std::int64_t n2 = GridCount(g.beg2, g.end2, g.step2);
    const std::int64_t n1 = GridCount(g.beg1, g.end1, g.step1);
    if (n1 == 0 || n2 == 0) {
        return ElementRunOutcome::GridEmpty;
    }
    if (n1 == kGridCountTooLarge || n2 == kGridCountTooLarge || n1 * n2 > 2147483647) {
        return ElementRunOutcome::GridTooLarge;
    }
    const auto tableCount = static_cast<std::uint64_t>(Describe(type).tableCount);
    const auto cells = static_cast<std::uint64_t>(n1 * n2);
    const std::uint64_t tableBytes = (tableCount * cells + static_cast<std::uint64_t>(n1 + n2)) * sizeof(float);
    const std::uint64_t limit = options.tableMemoryLimit;
    const bool fits = limit != 0 ? tableBytes <= limit && options.heldBytes <= limit - tableBytes
                                 : RunFitsMemory(tableBytes + ResultFileBufferBytes(n1, n2), options.heldBytes);
    if (!fits) {
        return ElementRunOutcome::GridTooLarge;
    }
    size = GridSize{n1, n2};
    return std::nullopt;
}

// Allocates the tables for a grid SizeGrid accepted; false when the memory
// is not there after all (the tables are then released).
bool Allocate(FieldTableSet& t, ElementType type, GridSize size)
{
    const auto cells = static_cast<std::size_t>(size.n1 * size.n2);
    try {
        t.pHrData.resize(cells);
        t.pHzData.resize(cells);
        if (Describe(type).tableCount == 3) {
            t.pHfiData.resize(cells);
        }
        t.pAxis1.resize(static_cast<std::size_t>(size.n1));
        t.pAxis2.resize(static_cast<std::size_t>(size.n2));
    } catch (const std::bad_alloc&) {
        Release(t);
        return false;
    }
    t.nAlloc2 = static_cast<std::int32_t>(size.n2);
    t.nAlloc1 = static_cast<std::int32_t>(size.n1);
    return true;
}

}  // namespace

std::optional<ElementRunOutcome> CheckElementGrid(ElementType type, const ElementParams& params,
                                                  const ElementRunOptions& options)
{
    GridSize size;
    return SizeGrid(type, params, options, size);
}

namespace {

bool RunDriver(TableRun& run, ElementType type, const ElementParams& p)
{
    switch (type) {
    case ElementType::AxialRing:
        return TabulateAxialRing(run, p.d / 2.0f, p.D / 2.0f, p.H, p.r_beg, p.r_end, p.step_r, p.z_beg, p.z_end,
                                 p.step_z);
    case ElementType::RadialRing:
        return TabulateRadialRing(run, p.d / 2.0f, p.D / 2.0f, p.H, p.r_beg, p.r_end, p.step_r, p.z_beg, p.z_end,
                                  p.step_z);
    case ElementType::DiametricRing:
        return TabulateDiametricRing(run, p.d / 2.0f, p.D / 2.0f, p.H, p.r_beg, p.r_end, p.step_r, p.z_beg, p.z_end,
                                     p.step_z, p.fi_a);
    case ElementType::Plate:
        return TabulatePlate(run, p.A, p.B, p.H, p.X1_beg, p.X1_end, p.step_X1, p.Y1_beg, p.Y1_end, p.step_Y1, p.Z1);
    case ElementType::Segment:
        return TabulateSegment(run, p.d, p.D, p.H, p.fi_c, p.r_beg, p.r_end, p.step_r, p.z_beg, p.z_end, p.step_z,
                               p.fi_a);
    case ElementType::Trapezoid:
        return TabulateTrapezoid(run, p.a, p.b, p.c, p.H, p.F, p.X1_beg, p.X1_end, p.step_X1, p.Y1_beg, p.Y1_end,
                                 p.step_Y1, p.Z1);
    default:
        return false;
    }
}

// A run's result files, opened before its tables are allocated; "H_fi.xls"
// only for types with a third table.
struct RunFiles {
    // Opens the files in their order, asking `stop` before each (opening
    // does not wait, but the user may have asked meanwhile): false when it
    // asks to stop, with the files not yet opened left out.
    bool Open(const std::filesystem::path& directory, bool third, const StopSignal& stop)
    {
        const std::pair<std::optional<ResultFile>*, const char*> named[] = {
            {&hr, "Hr.xls"}, {&hz, "Hz.xls"}, {&hfi, "H_fi.xls"}};
        for (int k = 0; k < (third ? 3 : 2); ++k) {
            if (stop.Requested()) {
                return false;
            }
            named[k].first->emplace(directory, named[k].second, &stop);
        }
        return !stop.Requested();
    }
    static ResultFile* Of(std::optional<ResultFile>& file) { return file ? &*file : nullptr; }
    ResultFile* Hfi() { return Of(hfi); }

    std::optional<ResultFile> hr;
    std::optional<ResultFile> hz;
    std::optional<ResultFile> hfi;
};

// Allocates the tables and runs the type's driver into them and the files.
ElementRunOutcome FillTables(ElementType type, const ElementParams& params, const MaterialRecord& material,
                             FieldTableSet& tables, RunFiles& files, const ElementRunOptions& options, GridSize size,
                             RunControl& control)
{
    if (!Allocate(tables, type, size)) {
        // The memory the limit allowed is not there: the previous tables are
        // gone, the files stay as they were.
        return ElementRunOutcome::GridTooLarge;
    }
    TableRun run{material,  tables,      *files.hr,
                 *files.hz, files.Hfi(), options.threads != 0 ? options.threads : DefaultThreadCount(),
                 control};
    try {
        const bool complete = RunDriver(run, type, params);
        return control.StopRequested() ? ElementRunOutcome::Cancelled
               : complete              ? ElementRunOutcome::Complete
                                       : ElementRunOutcome::Refused;
    } catch (const std::bad_alloc&) {
        // The files' buffers were not to be had after all.
        return ElementRunOutcome::GridTooLarge;
    }
}

// A complete run puts its files in place of the old ones, a refused one its
// empty files, all under the folder's lock (so that another run into the
// folder puts its own before or after them, not among them); any other keeps
// the old ones, as does a run asked to stop while it waits for the lock,
// which then ends as cancelled. Lists the files put in place that could not
// be written.
void SettleFiles(RunFiles& files, const std::filesystem::path& directory, const RunControl& control,
                 ElementRunResult& result)
{
    bool replace = result.outcome == ElementRunOutcome::Complete || result.outcome == ElementRunOutcome::Refused;
    std::optional<ResultFolderLock> lock;
    if (replace) {
        lock.emplace(directory, control);
        if (lock->stopped()) {
            replace = false;
            result.outcome = ElementRunOutcome::Cancelled;
        }
    }
    ResultFile* const hr = RunFiles::Of(files.hr);
    ResultFile* const hfi = files.Hfi();
    // "H_fi.xls", "Hz.xls", "Hr.xls" when there are three, else "Hr.xls", "Hz.xls".
    for (ResultFile* file : {hfi != nullptr ? hfi : hr, RunFiles::Of(files.hz), hfi != nullptr ? hr : nullptr}) {
        if (file != nullptr) {
            replace ? file->Commit() : file->Discard();
        }
    }
    lock.reset();
    if (replace) {
        for (const ResultFile* file : {hr, RunFiles::Of(files.hz), hfi}) {
            if (file != nullptr && !file->problem().empty()) {
                result.unwrittenFiles.push_back({file->name(), file->problem()});
            }
        }
    }
}

// Steps 2 to 4 of a run (CalculateFieldTables) whose grid SizeGrid accepted.
ElementRunResult Perform(ElementType type, const ElementParams& params, std::int32_t materialIndex,
                         const MaterialCatalogue& catalogue, MaterialRecord& material, FieldTableSet& tables,
                         const ElementRunOptions& options, GridSize size, RunControl& control)
{
    Release(tables);
    material = MaterialRecord{};
    catalogue.GetMaterialParams(materialIndex, material);
    RunFiles files;
    ElementRunResult result;
    result.outcome = files.Open(options.directory, Describe(type).tableCount == 3, control)
                         ? FillTables(type, params, material, tables, files, options, size, control)
                         : ElementRunOutcome::Cancelled;
    SettleFiles(files, options.directory, control, result);
    return result;
}

// Runs `perform` on a thread of its own while this thread reports its
// progress; a progress callback that returns false (or throws) stops it.
template <class Perform>
ElementRunResult PerformWithProgress(const ElementRunOptions& options, std::uint64_t total, RunControl& control,
                                     const Perform& perform)
{
    ElementRunResult result;
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::jthread worker;
    try {
        worker = std::jthread([&] {
            try {
                result = perform();
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            finished = true;
            ended.notify_one();
        });
    } catch (const std::system_error&) {
        return perform();  // no thread to be had: the run without reports
    }
    bool reporting = true;
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, options.progressInterval, [&] { return finished; })) {
        if (!reporting) {
            continue;
        }
        lock.unlock();
        try {
            reporting = options.progress(ElementRunProgress{control.Done(), total});
        } catch (...) {
            control.RequestStop();
            worker.join();
            throw;
        }
        if (!reporting) {
            control.RequestStop();
        }
        lock.lock();
    }
    lock.unlock();
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return result;
}

}  // namespace

std::uint64_t TableBytes(const FieldTableSet& t)
{
    const std::size_t values =
        t.pHrData.capacity() + t.pHzData.capacity() + t.pHfiData.capacity() + t.pAxis1.capacity() + t.pAxis2.capacity();
    return static_cast<std::uint64_t>(values) * sizeof(float);
}

ElementRunResult CalculateFieldTables(ElementType type, const ElementParams& params, std::int32_t materialIndex,
                                      const MaterialCatalogue& catalogue, MaterialRecord& material,
                                      FieldTableSet& tables, const ElementRunOptions& options)
{
    ElementRunResult result;
    if (Describe(type).type == ElementType::None || materialIndex < 0 || materialIndex >= catalogue.size()) {
        return result;
    }

    // A grid that cannot be held is refused before anything is touched: the
    // previous tables, working point and result files stay as they were.
    GridSize size;
    if (const std::optional<ElementRunOutcome> refused = SizeGrid(type, params, options, size)) {
        result.outcome = *refused;
        return result;
    }

    RunControl control;
    const auto perform = [&] {
        return Perform(type, params, materialIndex, catalogue, material, tables, options, size, control);
    };
    if (!options.progress) {
        return perform();
    }
    const std::uint64_t total = TableRunUnits(size.n1, size.n2, Describe(type).tableCount);
    return PerformWithProgress(options, total, control, perform);
}

}  // namespace korvex
