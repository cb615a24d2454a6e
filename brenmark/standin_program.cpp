// Stands in for an edition of the main program in the launcher's tests. It
// appends what it was started with to the file that KORVEX_STANDIN_RECORD
// names, in one write: "cwd=<working folder>", "argc=<n>", "argv<i>=<text>"
// for each argument, then "end".
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    const char* record = std::getenv("KORVEX_STANDIN_RECORD");
    if (record == nullptr) {
        return 1;
    }
    std::ostringstream text;
    std::error_code error;
    text << "cwd=" << std::filesystem::current_path(error).string() << '\n';
    text << "argc=" << argc << '\n';
    for (int i = 0; i < argc; ++i) {
        text << "argv" << i << '=' << argv[i] << '\n';
    }
    text << "end\n";
    std::ofstream out(record, std::ios::app | std::ios::binary);
    out << text.str() << std::flush;
    return out ? 0 : 1;
}
