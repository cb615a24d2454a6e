// What the tests of the result files ask of a folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace korvex::testing_util {

// The names in `dir`, temporary files included, in order.
inline std::vector<std::string> FolderNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the file system of `dir` makes unnamed files there.
inline bool HasUnnamedFiles(const std::filesystem::path& dir)
{
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
    return fd >= 0;
}

// The two kinds of temporary file a result file may be written to; a test
// asks for the named one as on a file system without unnamed ones.
enum class TemporaryFiles { Unnamed, Named };

inline const char* NameOf(TemporaryFiles kind)
{
    return kind == TemporaryFiles::Unnamed ? "Unnamed" : "Named";
}

}  // namespace korvex::testing_util
