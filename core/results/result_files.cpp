#include "core/results/result_files.h"

#include "core/runtime/stop_signal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace korvex {

namespace {

namespace fs = std::filesystem;

std::atomic<bool> g_namedTemporaryFiles{false};

// A name no other file beside `leaf` has yet, for the lines on their way.
std::string TemporaryName(const std::string& leaf, std::uint32_t salt)
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char& c : suffix) {
        c = kDigits[salt % 36];
        salt /= 36;
    }
    return leaf + "." + suffix + ".part";
}

std::uint32_t RandomSalt()
{
    thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}

// Calls create(name) with fresh temporary names for `leaf` until one is not
// taken yet; that name, or an empty one with errno telling why not.
template <class Create>
std::string FreshTemporary(const std::string& leaf, const Create& create)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(leaf, RandomSalt());
        if (create(name.c_str())) {
            return name;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

// Where `path` leads: the end of its chain of symbolic links, which need not
// exist (a link whose file does not exist yet names the file to create).
// Returns 0, ELOOP for a chain longer than the system follows (a loop), or
// why a link could not be read.
int FollowLinks(fs::path& path)
{
    constexpr int kMostLinks = 40;  // as many as the system follows
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(entry.st_mode)) {
            return 0;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) {
            return ec.value();
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return ELOOP;
}

// The answers of a file system (or a system) without unnamed files.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

namespace result_files_detail {

void UseNamedTemporaryFiles(bool named)
{
    g_namedTemporaryFiles.store(named);
}

}  // namespace result_files_detail

ResultFile::ResultFile(const std::filesystem::path& directory, std::string name, const StopSignal* stop)
    : m_name(std::move(name)), m_stop(stop)
{
    fs::path target = directory.empty() ? fs::path(m_name) : directory / m_name;
    if (const int error = FollowLinks(target); error != 0) {
        Fail(error);
        return;
    }
    Open(target);
}

ResultFile::~ResultFile()
{
    Discard();
}

void ResultFile::Open(const std::filesystem::path& target)
{
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        Fail(EISDIR);
        return;
    }
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail(errno);  // a file its owner protected stays as it is
        return;
    }
    if (exists && !S_ISREG(existing.st_mode) && OpenInPlace(target)) {
        return;
    }
    OpenTemporary(target);
    if (exists && m_fd >= 0) {
        // The new file takes the old one's permissions.
        ::fchmod(m_fd, existing.st_mode & 07777);
    }
}

// A device or a pipe, written where it is. It is opened without waiting, as
// a pipe that nobody reads would hold the run until somebody does, and stays
// so: a write that finds no room waits in AwaitRoom, where a stop is seen.
// False when it has become a regular file since it was looked at: that is
// replaced as one.
bool ResultFile::OpenInPlace(const std::filesystem::path& target)
{
    m_fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        Fail(errno);
        return true;
    }
    struct stat opened {};
    if (::fstat(m_fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_kind = Kind::InPlace;
    m_writing = target;
    return true;
}

// An unnamed file in the target's folder, which the system drops with the
// process, however that ends; a named one where there are none.
void ResultFile::OpenTemporary(const std::filesystem::path& target)
{
    m_leaf = target.filename().string();
    if (m_leaf.empty()) {
        Fail(EISDIR);  // a name that ends in a slash
        return;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        Fail(errno);
        return;
    }
    if (!g_namedTemporaryFiles.load()) {
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_kind = Kind::Unnamed;
            m_writing = "/proc/self/fd/" + std::to_string(m_fd);
            return;
        }
        if (!NoUnnamedFiles(errno)) {
            Fail(errno);
            return;
        }
    }
    m_temporary = FreshTemporary(m_leaf, [this](const char* name) {
        m_fd = ::openat(m_folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return m_fd >= 0;
    });
    if (m_fd < 0) {
        Fail(errno);
        return;
    }
    m_kind = Kind::Named;
    m_writing = folder / m_temporary;
}

void ResultFile::WriteLine(std::string_view line)
{
    char end[2] = {'\r', '\n'};
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {end, sizeof end}};
    WriteAll(parts, 2);
}

void ResultFile::WriteEndedLines(std::span<const std::string_view> lines)
{
    constexpr std::size_t kParts = 512;  // well within IOV_MAX
    iovec parts[kParts];
    for (std::size_t first = 0; first < lines.size(); first += kParts) {
        const std::size_t count = std::min(kParts, lines.size() - first);
        for (std::size_t k = 0; k < count; ++k) {
            parts[k] = {const_cast<char*>(lines[first + k].data()), lines[first + k].size()};
        }
        WriteAll(parts, static_cast<int>(count));
    }
}

// Hands `parts` to the system, again after a partial write, until all is
// written or a write fails.
void ResultFile::WriteAll(iovec* part, int left)
{
    constexpr std::uint64_t kWriteOutBytes = std::uint64_t{4} << 20;
    if (m_fd < 0 || !m_problem.empty()) {
        return;
    }
    if (m_written - m_writtenOut >= kWriteOutBytes) {
        StartWriteOut();
    }
    while (left > 0) {
        const long written = WriteSome(part, left);
        if (written < 0) {
            const int error = errno;
            if (error == EINTR || (error == EAGAIN && AwaitRoom())) {
                continue;
            }
            Fail(error == EAGAIN ? ECANCELED : error);  // the run was asked to stop
            return;
        }
        auto rest = static_cast<std::size_t>(written);
        m_written += rest;
        while (left > 0 && rest >= part->iov_len) {
            rest -= part->iov_len;
            ++part;
            --left;
        }
        if (left > 0) {
            part->iov_base = static_cast<char*>(part->iov_base) + rest;
            part->iov_len -= rest;
        }
    }
}

// One write. A pipe whose reader has gone raises SIGPIPE at the write, which
// would end the program: it is held back on this thread meanwhile, and taken
// if the write raised it, so that the write only fails ("Broken pipe"). Only
// a file written in place can raise it.
long ResultFile::WriteSome(iovec* parts, int count)
{
    if (m_kind != Kind::InPlace) {
        return ::writev(m_fd, parts, count);
    }
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &pipe, &before);
    sigset_t pending;
    ::sigpending(&pending);
    const bool pendingBefore = ::sigismember(&pending, SIGPIPE) == 1;
    const long written = ::writev(m_fd, parts, count);
    const int error = errno;
    if (written < 0 && error == EPIPE && !pendingBefore) {
        const timespec none{};
        while (::sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return written;
}

// Waits until a file written in place takes more, asking the stop signal
// every 50 milliseconds; false when it asks to stop.
bool ResultFile::AwaitRoom()
{
    while (!StopAsked(m_stop)) {
        pollfd room{m_fd, POLLOUT, 0};
        if (::poll(&room, 1, 50) != 0) {
            return true;  // room, or an error that the next write tells
        }
    }
    return false;
}

void ResultFile::StartWriteOut()
{
    const bool temporary = m_kind == Kind::Unnamed || m_kind == Kind::Named;
    if (temporary && m_problem.empty() && m_written > m_writtenOut) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_writtenOut), static_cast<off_t>(m_written - m_writtenOut),
                          SYNC_FILE_RANGE_WRITE);
        m_writtenOut = m_written;
    }
}

bool ResultFile::CloseDescriptor()
{
    if (m_fd < 0) {
        return true;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        Fail(errno);
        return false;
    }
    return true;
}

namespace {

// A file that a rename replaces is freed when the last reference to it goes:
// its pages in memory dropped and its blocks released, several milliseconds
// for a file of some megabytes, all on the thread that renames. Holding a
// reference across the rename (an O_PATH descriptor needs no permission) and
// letting it go on a thread of its own leaves that work off the run's path.
int HoldReplaced(int folder, const std::string& leaf)
{
    return ::openat(folder, leaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

void ReleaseLater(int held)
{
    if (held < 0) {
        return;
    }
    try {
        std::thread([held] { ::close(held); }).detach();
    } catch (const std::system_error&) {
        ::close(held);  // no thread to be had: free it here
    }
}

}  // namespace

// The complete unnamed file gets a temporary name beside the file, which
// PutInPlace renames over the file: no call gives a file a name that another
// file has. So a name other than the file's exists only for that instant.
void ResultFile::LinkUnnamed()
{
    // A write that the file system reports only when a descriptor is closed
    // (a network file system's) shows at the close of a second one, before
    // the file has any name.
    if (const int check = ::dup(m_fd); check >= 0 && ::close(check) != 0 && errno != EINTR) {
        Fail(errno);
        return;
    }
    m_temporary = FreshTemporary(m_leaf, [this](const char* name) {
        if (::linkat(AT_FDCWD, m_writing.c_str(), m_folder, name, AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        // Without /proc: by the descriptor, where the system allows it.
        return errno == ENOENT && ::linkat(m_fd, "", m_folder, name, AT_EMPTY_PATH) == 0;
    });
    if (m_temporary.empty()) {
        Fail(errno);
    }
}

void ResultFile::PutInPlace()
{
    const int replaced = HoldReplaced(m_folder, m_leaf);
    const bool renamed = ::renameat(m_folder, m_temporary.c_str(), m_folder, m_leaf.c_str()) == 0;
    const int error = errno;
    ReleaseLater(replaced);
    if (!renamed) {
        Fail(error);
        return;
    }
    m_temporary.clear();
    if (m_kind == Kind::Unnamed) {
        ::close(m_fd);  // its lines are in place, checked before it was named
        m_fd = -1;
    }
}

void ResultFile::Commit()
{
    if (m_kind == Kind::Unnamed && m_problem.empty()) {
        LinkUnnamed();
    } else if (m_kind == Kind::Named) {
        CloseDescriptor();
    }
    if (!m_temporary.empty() && m_problem.empty()) {
        PutInPlace();
    }
    Discard();
}

void ResultFile::Discard()
{
    CloseDescriptor();
    if (!m_temporary.empty()) {
        ::unlinkat(m_folder, m_temporary.c_str(), 0);
        m_temporary.clear();
    }
    if (m_folder >= 0) {
        ::close(m_folder);
        m_folder = -1;
    }
    m_kind = Kind::None;
    m_writing.clear();
}

void ResultFile::Fail(int error)
{
    if (m_problem.empty()) {
        m_problem = std::error_code(error != 0 ? error : EIO, std::generic_category()).message();
    }
}

ResultFolderLock::ResultFolderLock(const std::filesystem::path& directory, const StopSignal& stop)
{
    const fs::path folder = directory.empty() ? fs::path(".") : directory;
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK || errno == EINTR;
        m_stopped = held && stop.Requested();
        if (!held || m_stopped) {
            ::close(m_fd);  // no lock to be had here, or no more waiting
            m_fd = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

ResultFolderLock::~ResultFolderLock()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // and with it the lock
    }
}

}  // namespace korvex
