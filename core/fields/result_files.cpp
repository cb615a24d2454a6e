#include "core/fields/result_files.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace korvex {

void AppendTableNumber(std::string& text, float value)
{
    if (std::isnan(value)) {
        text += "nan";
        return;
    }
    char digits[32];
    // std::to_chars with a precision formats as printf does in the "C" locale.
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<double>(value), std::chars_format::general, 6).ptr;
    text.append(digits, end);
}

namespace {

namespace fs = std::filesystem;

// A name no other file beside `target` has yet, for the lines on their way.
fs::path TemporaryName(const fs::path& target, std::uint32_t salt)
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char& c : suffix) {
        c = kDigits[salt % 36];
        salt /= 36;
    }
    fs::path name = target;
    name += "." + suffix + ".part";
    return name;
}

std::uint32_t RandomSalt()
{
    thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}

}  // namespace

ResultFile::ResultFile(const std::filesystem::path& directory, std::string name) : m_name(std::move(name))
{
    fs::path target = directory.empty() ? fs::path(m_name) : directory / m_name;
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        // Replace what the link leads to, not the link.
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) {
            target = resolved;
        }
    }
    Open(target);
}

ResultFile::~ResultFile()
{
    Discard();
}

void ResultFile::Open(const std::filesystem::path& target)
{
    m_target = target;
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
    if (exists && !S_ISREG(existing.st_mode)) {
        m_inPlace = true;
        m_fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (m_fd < 0) {
            Fail(errno);
            return;
        }
        m_writing = target;
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temporary = TemporaryName(target, RandomSalt());
        m_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_writing = temporary;
            break;
        }
        if (errno != EEXIST) {
            Fail(errno);
            return;
        }
    }
    if (m_fd < 0) {
        Fail(EEXIST);
        return;
    }
    if (exists) {
        // The new file takes the old one's permissions.
        ::fchmod(m_fd, existing.st_mode & 07777);
    }
}

void ResultFile::WriteLine(std::string_view line)
{
    if (m_fd < 0 || !m_problem.empty()) {
        return;
    }
    char end[2] = {'\r', '\n'};
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {end, sizeof end}};
    iovec* part = parts;
    int left = 2;
    while (left > 0) {
        const ssize_t written = ::writev(m_fd, part, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
            return;
        }
        auto rest = static_cast<std::size_t>(written);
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

void ResultFile::Commit()
{
    if (m_writing.empty()) {
        return;
    }
    if (CloseDescriptor() && m_problem.empty() && !m_inPlace) {
        if (::rename(m_writing.c_str(), m_target.c_str()) == 0) {
            m_writing.clear();
            return;
        }
        Fail(errno);
    }
    Discard();
}

void ResultFile::Discard()
{
    CloseDescriptor();
    if (!m_writing.empty() && !m_inPlace) {
        ::unlink(m_writing.c_str());
    }
    m_writing.clear();
}

void ResultFile::Fail(int error)
{
    if (m_problem.empty()) {
        m_problem = std::error_code(error != 0 ? error : EIO, std::generic_category()).message();
    }
}

}  // namespace korvex
