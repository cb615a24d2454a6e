// A full disk for tests: files of limited size for this process.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace korvex::testing_util {

// Files of at most `bytes` for this process while it lives, with SIGXFSZ
// ignored: a write past the limit fails with "File too large", as one on a
// disk that has filled up fails with "No space left on device".
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_saved = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = m_saved && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_saved) {
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        }
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set: the test cannot run here.
    [[nodiscard]] bool active() const { return m_active; }

private:
    rlimit m_old{};
    bool m_saved = false;
    bool m_active = false;
    void (*m_oldHandler)(int) = SIG_DFL;
};

}  // namespace korvex::testing_util
