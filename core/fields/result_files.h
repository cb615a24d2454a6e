// The result files "Hr.xls", "Hz.xls", "H_fi.xls": tab-separated text for
// spreadsheet programs. Every field is followed by a tab, the last of a line
// included; every line ends in CR LF (on every system) and is handed to the
// system as soon as it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

struct iovec;  // <sys/uio.h>

namespace korvex {

// Appends a number as printf's "%g" writes the float widened to double: at
// most six significant digits, no trailing zeros, exponent form below 1e-4
// and from 1e6, a point as decimal separator whatever the process's locale.
// A value without a number (NaN) is written "nan".
void AppendTableNumber(std::string& text, float value);

// The same number written at `out`, which has room for kTableNumberChars
// characters; returns the end of what was written.
constexpr std::size_t kTableNumberChars = 16;
char* WriteTableNumber(char* out, float value);

// One result file, replaced as a whole or not at all. The lines go to a
// temporary file beside it ("<name>.<random>.part", in the folder the name
// leads to when it is a symbolic link); Commit renames that over the file
// once it is complete, Discard (or destruction without Commit) removes it and
// leaves the file as it was. So a run that is cut short, or whose disk fills,
// never leaves a half-written file under the name. An existing file that is
// not a regular file (a device, a pipe) is written in place, as it cannot be
// replaced. A file that cannot be written keeps the first reason (the
// system's error text); what is written to it afterwards is discarded, and
// Commit then leaves the old file in place.
class ResultFile {
public:
    // `directory` empty: the process's current directory. An existing file
    // that is a directory or that we may not write is refused at once.
    ResultFile(const std::filesystem::path& directory, std::string name);
    ~ResultFile();

    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Writes `line` followed by CR LF, in one call to the system.
    void WriteLine(std::string_view line);
    // Writes lines that end in CR LF already, in as few calls as may be.
    void WriteEndedLines(std::span<const std::string_view> lines);
    // Has the system begin to write out what was written so far, and goes on
    // at once: a file replaced later costs less to put in place then. Done
    // by the file itself every few megabytes.
    void StartWriteOut();
    // Puts the lines written in the file's place; without a problem so far
    // the file then holds exactly those lines.
    void Commit();
    // Leaves the file as it was before.
    void Discard();

    [[nodiscard]] const std::string& name() const { return m_name; }
    // Why the file could not be written; empty while all went well.
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    // Where the lines go until Commit: the temporary file, or the file itself
    // when it is written in place; empty when nothing can be written.
    [[nodiscard]] const std::filesystem::path& writingPath() const { return m_writing; }

private:
    void Open(const std::filesystem::path& target);
    void WriteAll(::iovec* parts, int count);
    bool CloseDescriptor();
    void Fail(int error);

    std::string m_name;
    std::filesystem::path m_target;   // the file the lines are for
    std::filesystem::path m_writing;  // where they go until Commit
    bool m_inPlace = false;
    int m_fd = -1;
    std::uint64_t m_written = 0;     // bytes handed to the system
    std::uint64_t m_writtenOut = 0;  // of these, bytes it was asked to write out
    std::string m_problem;
};

}  // namespace korvex
