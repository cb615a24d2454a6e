#include "core/fields/result_files.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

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

ResultFile::ResultFile(const std::filesystem::path& directory, std::string name) : m_name(std::move(name))
{
    const std::filesystem::path path = directory.empty() ? std::filesystem::path(m_name) : directory / m_name;
    // Binary: the line ends are CR LF as written, on every system.
    errno = 0;
    m_file.reset(std::fopen(path.c_str(), "wb"));
    if (!m_file) {
        Fail();
    }
}

void ResultFile::WriteLine(std::string_view line)
{
    if (!m_file) {
        return;
    }
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), m_file.get()) != line.size() ||
        std::fwrite("\r\n", 1, 2, m_file.get()) != 2 || std::fflush(m_file.get()) != 0) {
        Fail();
        m_file.reset();
    }
}

void ResultFile::Close()
{
    errno = 0;
    if (m_file && std::fclose(m_file.release()) != 0) {
        Fail();
    }
}

void ResultFile::Fail()
{
    if (m_problem.empty()) {
        const int error = errno != 0 ? errno : EIO;
        m_problem = std::error_code(error, std::generic_category()).message();
    }
}

}  // namespace korvex
