#include "dialogkit/application.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProbeOutcome {
    int status = 0;
    std::string said;
};

// The probe program started under a file size limit of 4 kB, with SIGXFSZ
// as the system has it by default (not as this process may have it).
ProbeOutcome RunProbe(const char* how, const std::filesystem::path& file)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        ::sigaction(SIGXFSZ, &standard, nullptr);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::dup2(out[1], STDOUT_FILENO);
        ::execl(KORVEX_FILE_SIZE_PROBE, KORVEX_FILE_SIZE_PROBE, how, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ProbeOutcome outcome;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        outcome.said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    ::waitpid(child, &outcome.status, 0);
    return outcome;
}

TEST(Application, StartUpLetsAWritePastTheFileSizeLimitFailInsteadOfEndingTheProgram)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korvex_file_size_" + std::to_string(std::random_device{}()));
    // Without the start-up the limit ends the program, so the probe tests it.
    const ProbeOutcome bare = RunProbe("bare", file);
    EXPECT_TRUE(WIFSIGNALED(bare.status) && WTERMSIG(bare.status) == SIGXFSZ) << bare.status << " " << bare.said;

    const ProbeOutcome run = RunProbe("run", file);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.said, "File too large\n");
    EXPECT_EQ(std::filesystem::file_size(file), 4096u);
    std::filesystem::remove(file);
}

}  // namespace
