// The element calculation run: one calculation of a magnet element, from
// the dialog's parameters to filled tables and written result files.
#pragma once

#include "core/elements/element_types.h"
#include "core/materials/material_catalogue.h"
#include "core/materials/material_record.h"
#include "core/results/field_tables.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvex {

enum class ElementRunOutcome {
    // The tables, N, Hd, Md and the result files belong to this calculation.
    Complete,
    // "Can't perform calculation": the kernel gives no value at the element's
    // centre point (the plate's centre refused or its Hz not produced, which
    // every plate of thickness 0.02 mm or less meets, or a centre component
    // that is not a number), the load line has no working point on the
    // material's curve (a centre component of 0 or below about 6e-8, as a
    // trapezoid of sizes 0 or a ring a million kilometres high has), or the
    // type or material index is out of range.
    Refused,
    // The grid has more cells than a signed 32-bit count holds, or its tables
    // and the buffers of its files, with the tables the caller keeps
    // (heldBytes), do not fit in memory: together within half the machine's
    // memory, and the new ones within what the system has available now
    // (RunFitsMemory in run_memory.h).
    GridTooLarge,
    // An axis range gives no grid value (count below 1, or not a number).
    GridEmpty,
    // The progress callback asked to stop (also while the run opened its
    // files or waited for another run to put its files in place in the same
    // folder): the result files are untouched, while `material` and the
    // tables passed in hold a run cut short (see CalculateFieldTables).
    Cancelled,
};

// A result file that could not be opened, written or closed.
struct ResultFileProblem {
    std::string fileName;  // "Hr.xls", "Hz.xls" or "H_fi.xls"
    std::string reason;    // the system's error text, e.g. "Permission denied"
};

struct ElementRunResult {
    ElementRunOutcome outcome = ElementRunOutcome::Refused;
    // In the order the files were opened; empty when every file was written.
    // The tables are filled whether or not their files could be written.
    std::vector<ResultFileProblem> unwrittenFiles;

    [[nodiscard]] bool complete() const { return outcome == ElementRunOutcome::Complete; }
};

// How far a run has come, in units of work: each grid point evaluated and
// each result file line written is one. `done` only grows, and reaches
// `total` when the run completes.
struct ElementRunProgress {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};

struct ElementRunOptions {
    // Where the result files go; empty: the process's current directory.
    std::filesystem::path directory;
    // Threads evaluating the grid; 0: one per core.
    unsigned threads = 0;
    // When not 0, the bytes the tables and heldBytes may take together, in
    // place of the machine's memory (for tests).
    std::uint64_t tableMemoryLimit = 0;
    // Bytes of earlier tables the caller keeps alive during the run (say, the
    // tables its windows show), counted against the memory limit.
    std::uint64_t heldBytes = 0;
    // When set, the run's work goes to worker threads and this is called on
    // the calling thread every progressInterval until the run ends (a window
    // may process its events inside). Returning false asks the run to stop;
    // it then ends, with the outcome Cancelled, as soon as every thread has
    // seen the request (the kernels ask between their samples, the files
    // between their lines: well within a tenth of a second), and progress is
    // not called again.
    std::function<bool(const ElementRunProgress&)> progress;
    std::chrono::milliseconds progressInterval{50};
};

// The bytes the tables of `tables` take.
std::uint64_t TableBytes(const FieldTableSet& tables);

// The grid check that CalculateFieldTables makes first: GridEmpty or
// GridTooLarge when the grid of `type` and `params` cannot be tabulated,
// nothing when it can. A dialog asks before it touches anything of its own.
std::optional<ElementRunOutcome> CheckElementGrid(ElementType type, const ElementParams& params,
                                                  const ElementRunOptions& options = {});

// One element calculation of `type` (element_types.h: types 1 to 6, the
// axially, radially, diametrically magnetized ring, plate, segment,
// trapezoid) with `params` and the catalogue's material `materialIndex`. In
// this order (docs/architecture.md numbers the steps alike):
//   1. counts the grid (GridCount) and refuses a grid that is empty or too
//      large (CheckElementGrid): GridEmpty or GridTooLarge, with the tables,
//      `material` and the result files untouched;
//   2. releases the tables `tables` holds, replaces `material` by the
//      material's eight curve values (Mc = 0) and opens "Hr.xls", "Hz.xls"
//      and, for types 3 to 6, "H_fi.xls" for replacement (ResultFile: the
//      lines go to a temporary file beside each; types 1 and 2 leave an
//      existing "H_fi.xls" alone), asking for a stop before each; no opening
//      waits (a pipe that nobody reads is a file that cannot be written);
//   3. allocates the tables and axis arrays for exactly the counts of the
//      grid, nAlloc2 (axis 2) and nAlloc1 (axis 1) (should the memory not be
//      there after all, GridTooLarge with the files untouched), and calls
//      the type's table driver (table_drivers.h) with d/2 and D/2 as the
//      radii of types 1 to 3 and d, D as those of type 5, which finds N and
//      the working point, fills the tables and writes the files;
//   4. puts the files in place ("Hr.xls", "Hz.xls" for types 1 and 2;
//      "H_fi.xls", "Hz.xls", "Hr.xls" otherwise) when the run is complete
//      or refused, and removes the temporary files otherwise. It puts them
//      in place holding the lock of the folder (ResultFolderLock), so that
//      runs into one folder at once leave the files of one run; a stop
//      asked while it waits for the lock ends the run as Cancelled.
// Returns only when the tables and the files are complete. When the outcome
// is Refused the files are empty and N, Hd, Md, nAxis1, nAxis2 keep the
// values of the last complete run (0 before any); the tables must not be
// shown. A file that cannot be written is listed with its reason and keeps
// what it held before; the others are written and the tables filled all the
// same.
//
// Cancelled (options.progress returned false): the result files are as they
// were before the run, but `material` and `tables` have been released and
// partly refilled. A caller that must keep its last calculation on a cancel
// passes a fresh FieldTableSet and MaterialRecord and takes them over only
// when the outcome is Complete (or Refused, whose files are emptied).
ElementRunResult CalculateFieldTables(ElementType type, const ElementParams& params, std::int32_t materialIndex,
                                      const MaterialCatalogue& catalogue, MaterialRecord& material,
                                      FieldTableSet& tables, const ElementRunOptions& options = {});

}  // namespace korvex
