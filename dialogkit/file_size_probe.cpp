// A program on the dialog layer that writes past the file size limit it was
// started under and says how the write ended ("written" or the system's
// reason), for the test of what every program's start-up sets aside:
//
//     file_size_probe run|bare FILE
//
// "run" writes from InitInstance, after the start-up of Application::Run;
// "bare" writes from main() without it.
#include "dialogkit/application.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

void WriteTooMuch(const char* path)
{
    static const char kBlock[65536] = {};
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::size_t total = 0;
    while (fd >= 0 && total < sizeof kBlock) {
        const ssize_t written = ::write(fd, kBlock + total, sizeof kBlock - total);
        if (written < 0) {
            break;
        }
        total += static_cast<std::size_t>(written);
    }
    std::puts(total == sizeof kBlock ? "written" : std::strerror(errno));
    std::fflush(stdout);
    if (fd >= 0) {
        ::close(fd);
    }
}

class ProbeApp : public dlgkit::Application {
public:
    explicit ProbeApp(const char* path) : m_path(path) {}
    bool InitInstance() override
    {
        WriteTooMuch(m_path);
        return false;
    }

private:
    const char* m_path;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    if (std::string_view(argv[1]) == "bare") {
        WriteTooMuch(argv[2]);
        return 0;
    }
    ProbeApp app(argv[2]);
    return app.Run(argc, argv);
}
