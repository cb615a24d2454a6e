// The result files "Hr.xls", "Hz.xls", "H_fi.xls" on the disk: each written
// through to the system line by line and replaced whole or not at all, and
// the lock that keeps two runs into one folder apart. What the lines say is
// result_lines.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

struct iovec;  // <sys/uio.h>

namespace korvex {

class StopSignal;

// One result file, replaced as a whole or not at all. The name leads to the
// file, through symbolic links if it is one (a link whose file does not
// exist yet leads to where the file is created; the link stays). The lines
// go to a temporary file in that file's folder: an unnamed one where the
// file system has them, so that a process killed on the way leaves nothing
// behind, else "<name>.<random>.part". Commit gives it the file's name once
// it is complete, in place of the old file; Discard (or destruction without
// Commit) drops it and leaves the file as it was. So a run that is cut
// short, or whose disk fills, never leaves a half-written file under the
// name.
//
// An existing file that is not a regular file (a device, a pipe) is written
// in place, as it cannot be replaced. Opening it never waits: a pipe that
// nobody reads is refused ("No such device or address"). Writing to a pipe
// whose reader is slow waits for it, asking `stop` every 50 milliseconds;
// one whose reader has gone fails ("Broken pipe"). A file that cannot be
// written keeps the first reason (the system's error text); what is written
// to it afterwards is discarded, and Commit then leaves the old file in place.
class ResultFile {
public:
    // `directory` empty: the process's current directory. An existing file
    // that is a directory or that we may not write, and a chain of symbolic
    // links that does not end, are refused at once. `stop`, when given, must
    // outlive the file.
    ResultFile(const std::filesystem::path& directory, std::string name, const StopSignal* stop = nullptr);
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
    // Where the lines go until Commit: the temporary file (an unnamed one
    // through the process's own reference, /proc/self/fd/N), or the file
    // itself when it is written in place; empty when nothing can be written.
    [[nodiscard]] const std::filesystem::path& writingPath() const { return m_writing; }

private:
    enum class Kind { None, InPlace, Unnamed, Named };

    void Open(const std::filesystem::path& target);
    bool OpenInPlace(const std::filesystem::path& target);
    void OpenTemporary(const std::filesystem::path& target);
    void OpenNamedTemporary();
    void LinkUnnamed();
    void PutInPlace();
    void WriteAll(::iovec* parts, int count);
    long WriteSome(::iovec* parts, int count);
    bool AwaitRoom();
    bool CloseDescriptor();
    void Fail(int error);

    std::string m_name;
    const StopSignal* m_stop;
    Kind m_kind = Kind::None;
    int m_folder = -1;        // the folder the file is in, for a replacement
    std::string m_leaf;       // the file's name in that folder
    std::string m_temporary;  // the temporary file's name there, while it has one
    std::filesystem::path m_writing;
    int m_fd = -1;
    std::uint64_t m_written = 0;     // bytes handed to the system
    std::uint64_t m_writtenOut = 0;  // of these, bytes it was asked to write out
    std::string m_problem;
};

// The lock a run holds on the folder of its result files while it puts them
// in place, so that two runs into one folder at once leave the files of one
// of them, not some of each: an advisory lock (flock) on the folder itself,
// which leaves no file behind. A folder that cannot be locked (one we may
// not read, a file system without such locks) is gone ahead without it.
class ResultFolderLock {
public:
    // `directory` empty: the current directory. Waits while another run
    // holds the lock, asking `stop` every few milliseconds; gives up when it
    // asks to stop.
    ResultFolderLock(const std::filesystem::path& directory, const StopSignal& stop);
    ~ResultFolderLock();

    ResultFolderLock(const ResultFolderLock&) = delete;
    ResultFolderLock& operator=(const ResultFolderLock&) = delete;

    // True when the wait was given up on a request to stop.
    [[nodiscard]] bool stopped() const { return m_stopped; }

private:
    int m_fd = -1;
    bool m_stopped = false;
};

namespace result_files_detail {

// Makes every ResultFile opened afterwards in this process write a named
// temporary file, as on a file system without unnamed ones: for the tests of
// that path. False returns to the usual choice.
void UseNamedTemporaryFiles(bool named);

}  // namespace result_files_detail

}  // namespace korvex
