#include "core/fields/result_files.h"

#include <bit>
#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace korvex {

namespace {

// Powers of ten as doubles, 10^0 to 10^50: exact up to 10^22, the nearest
// double above.
struct PowersOfTen {
    double value[51];
    constexpr PowersOfTen() : value{}
    {
        double p = 1.0;
        for (double& v : value) {
            v = p;
            p *= 10.0;
        }
    }
};
constexpr PowersOfTen kTen;

// A finite, non-zero |value| times 10^(5 - exponent), with exponent its
// decimal exponent: the six digits before the point are the ones "%g" keeps.
struct Scaled {
    double value;
    int exponent;
};

// a * 10^(5 - e) in [1e5, 1e6). For a float the product is within 2^-51 of
// its true value, far nearer than any half-unit that is not a tie. The
// binary exponent x gives e or e - 1, so a second try at most is needed;
// none when the power of ten needed is beyond kTen (the exact conversion
// then does it).
std::optional<Scaled> ScaleToSixDigits(double a)
{
    const int x = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    int e = static_cast<int>(std::floor(x * 0.30102999566398120));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int p = 5 - e;
        if (p > 50 || p < -50) {
            return std::nullopt;
        }
        const double scaled = p >= 0 ? a * kTen.value[p] : a / kTen.value[-p];
        if (scaled < 100000.0) {
            --e;
        } else if (scaled >= 1000000.0) {
            ++e;
        } else {
            return Scaled{scaled, e};
        }
    }
    return std::nullopt;
}

// Six significant digits as characters, the last one that is written
// (trailing zeros are not), and the decimal exponent of the first.
struct SixDigits {
    char digit[6];
    int last;
    int exponent;
};

// The scaled value rounded to the nearest whole number; none when it lies
// within 1e-6 of a tie, which only the exact value decides. A value that
// rounds up to 1000000 is 100000 of the next decade.
std::optional<SixDigits> RoundToSixDigits(Scaled s)
{
    const double whole = std::floor(s.value);
    const double fraction = s.value - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) {
        return std::nullopt;
    }
    auto digits = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    SixDigits d{};
    d.exponent = s.exponent;
    if (digits == 1000000u) {
        digits = 100000u;
        ++d.exponent;
    }
    for (int k = 5; k >= 0; --k) {
        d.digit[k] = static_cast<char>('0' + digits % 10u);
        digits /= 10u;
    }
    d.last = 5;
    while (d.last > 0 && d.digit[d.last] == '0') {
        --d.last;
    }
    return d;
}

char* WriteDigits(char* out, const SixDigits& d, int first, int last)
{
    for (int k = first; k <= last; ++k) {
        *out++ = d.digit[k];
    }
    return out;
}

// "%g" below 1e-4 and from 1e6: "1.23457e+06", "1e-05"; a float's exponent
// has two digits.
char* WriteExponentForm(char* out, const SixDigits& d)
{
    *out++ = d.digit[0];
    if (d.last > 0) {
        *out++ = '.';
        out = WriteDigits(out, d, 1, d.last);
    }
    const int e = d.exponent;
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    const int x = e < 0 ? -e : e;
    *out++ = static_cast<char>('0' + x / 10);
    *out++ = static_cast<char>('0' + x % 10);
    return out;
}

// From 1e-4 to below 1: "0.000123457".
char* WriteBelowOne(char* out, const SixDigits& d)
{
    *out++ = '0';
    *out++ = '.';
    for (int k = -1; k > d.exponent; --k) {
        *out++ = '0';
    }
    return WriteDigits(out, d, 0, d.last);
}

// From 1 to below 1e6: "123457", "2.5".
char* WriteFromOne(char* out, const SixDigits& d)
{
    out = WriteDigits(out, d, 0, d.exponent);
    if (d.last > d.exponent) {
        *out++ = '.';
        out = WriteDigits(out, d, d.exponent + 1, d.last);
    }
    return out;
}

// The digits of a finite, non-zero |value| rounded to six significant
// digits, as "%g" writes them, into `out`; nullptr when the double estimate
// lies too near a rounding boundary to decide (then the exact conversion
// must do).
char* FormatSixDigits(char* out, double a)
{
    const std::optional<Scaled> scaled = ScaleToSixDigits(a);
    if (!scaled) {
        return nullptr;
    }
    const std::optional<SixDigits> digits = RoundToSixDigits(*scaled);
    if (!digits) {
        return nullptr;
    }
    const int e = digits->exponent;
    if (e < -4 || e >= 6) {
        return WriteExponentForm(out, *digits);
    }
    return e < 0 ? WriteBelowOne(out, *digits) : WriteFromOne(out, *digits);
}

}  // namespace

char* WriteTableNumber(char* out, float value)
{
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 3);
        return out + 3;
    }
    const double wide = value;
    if (std::isfinite(wide) && wide != 0.0) {
        char* const start = out + (wide < 0.0 ? 1 : 0);
        *out = '-';
        if (char* const end = FormatSixDigits(start, std::fabs(wide))) {
            return end;
        }
    }
    // std::to_chars with a precision formats as printf does in the "C"
    // locale: zeros, infinities and the rare near-ties above.
    char digits[32];
    const char* const end = std::to_chars(digits, digits + sizeof digits, wide, std::chars_format::general, 6).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    std::memcpy(out, digits, length);
    return out + length;
}

void AppendTableNumber(std::string& text, float value)
{
    char digits[kTableNumberChars];
    text.append(digits, WriteTableNumber(digits, value));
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
        const ssize_t written = ::writev(m_fd, part, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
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

void ResultFile::StartWriteOut()
{
    if (m_fd >= 0 && m_problem.empty() && !m_inPlace && m_written > m_writtenOut) {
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
int HoldReplaced(const std::filesystem::path& target)
{
    return ::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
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

void ResultFile::Commit()
{
    if (m_writing.empty()) {
        return;
    }
    if (CloseDescriptor() && m_problem.empty() && !m_inPlace) {
        const int replaced = HoldReplaced(m_target);
        const bool renamed = ::rename(m_writing.c_str(), m_target.c_str()) == 0;
        const int error = errno;
        ReleaseLater(replaced);
        if (renamed) {
            m_writing.clear();
            return;
        }
        Fail(error);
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
