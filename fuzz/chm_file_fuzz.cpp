// Fuzz target of the help file reader: any bytes as a help file are either
// refused or opened, and the objects it names are read or refused, never read
// past the reader's own buffers (the reader goes through chmlib, which reads
// the file itself: the input is handed over as an in-memory file).
#include "dialogkit/chm_file.h"

#include <QByteArray>
#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("korvex-help-fuzz", 0);
    if (fd < 0) {
        std::abort();
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    {
        dlgkit::ChmFile file;
        if (file.Open(QStringLiteral("/proc/self/fd/%1").arg(fd))) {
            QByteArray contents;
            for (const QString& name : {file.DefaultTopic(), QStringLiteral("a.htm"), QStringLiteral("#SYSTEM")}) {
                if (!file.Read(name, contents) && !contents.isEmpty()) {
                    std::abort();  // a refused object leaves nothing behind
                }
                static_cast<void>(file.Contains(name));
            }
        }
    }
    close(fd);
    return 0;
}
