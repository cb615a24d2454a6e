// A plate calculation in a process of its own, which stops itself (SIGSTOP)
// while it writes its result files, so that a test can end it from outside
// as a crash or "kill -9" would:
//
//     element_run_child FOLDER unnamed|named
//
// "named": the run writes named temporary files, as on a file system without
// unnamed ones. Ends with 3 when the run ended before it was caught writing.
#include "core/elements/element_run.h"
#include "core/results/field_tables.h"
#include "core/results/result_files.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    korvex::result_files_detail::UseNamedTemporaryFiles(std::string_view(argv[2]) == "named");
    korvex::MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    korvex::ElementParams p;
    p.A = 10.0f;
    p.B = 20.0f;
    p.H = 2.0f;
    p.X1_beg = -6.0f;
    p.X1_end = 6.0f;
    p.step_X1 = 0.02f;
    p.Y1_beg = -6.0f;
    p.Y1_end = 6.0f;
    p.step_Y1 = 0.02f;
    p.Z1 = 1.5f;  // files of some megabytes each: tens of milliseconds to write
    const auto points = static_cast<std::uint64_t>(korvex::GridCount(p.X1_beg, p.X1_end, p.step_X1) *
                                                   korvex::GridCount(p.Y1_beg, p.Y1_end, p.step_Y1));
    korvex::ElementRunOptions options;
    options.directory = argv[1];
    options.threads = 2;
    options.progressInterval = std::chrono::milliseconds(1);
    options.progress = [points](const korvex::ElementRunProgress& progress) {
        if (progress.done > points && progress.done < progress.total) {
            std::raise(SIGSTOP);  // every thread halts where it is
        }
        return true;
    };
    korvex::MaterialRecord record;
    korvex::FieldTableSet tables;
    korvex::CalculateFieldTables(korvex::ElementType::Plate, p, 0, catalogue, record, tables, options);
    return 3;
}
