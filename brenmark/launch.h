// Starting a program by its path, as the desktop's shell does for a file:
// directly (no command interpreter sees the path), with no arguments, as a
// process of its own that keeps running when the caller ends.
#pragma once

#include <QString>

namespace brenmark {

struct StartResult {
    bool started = false;
    // Why the start failed, in the system's words ("No such file or
    // directory"); empty after a start.
    QString reason;
};

// Starts `program` (an absolute path) in `directory` and does not wait for it.
StartResult StartProgram(const QString& program, const QString& directory);

}  // namespace brenmark
