// Build-time tool: renders the preview clips into the folder given as its
// argument ("Pictures" of the build tree). Optional further arguments name the
// clips to render, all of them otherwise.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/clips/clips.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [clip file ...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    const std::vector<std::string> wanted(argv + 2, argv + argc);
    int failures = 0;
    for (const std::string& name : wanted) {
        const auto& all = korvex::clips::AllClips();
        if (std::none_of(all.begin(), all.end(), [&](const auto& c) { return c.file == name; })) {
            std::fprintf(stderr, "no clip named %s\n", name.c_str());
            ++failures;
        }
    }
    for (const korvex::clips::ClipRecipe& recipe : korvex::clips::AllClips()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), recipe.file) == wanted.end()) {
            continue;
        }
        const std::string path = (folder / recipe.file).string();
        if (!korvex::clips::WriteAviFile(path, korvex::clips::MakeClip(recipe))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
