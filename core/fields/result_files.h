// The result files "Hr.xls", "Hz.xls", "H_fi.xls": tab-separated text for
// spreadsheet programs. Every field is followed by a tab, the last of a line
// included; every line ends in CR LF (on every system) and is flushed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace korvex {

// Appends a number as printf's "%g" writes the float widened to double: at
// most six significant digits, no trailing zeros, exponent form below 1e-4
// and from 1e6, a point as decimal separator whatever the process's locale.
// A value without a number (NaN) is written "nan".
void AppendTableNumber(std::string& text, float value);

// One result file, created or emptied when constructed, closed when
// destroyed or by Close. A file that cannot be opened, written or closed
// keeps the first reason (the system's error text); what is written to it
// afterwards is discarded.
class ResultFile {
public:
    // `directory` empty: the process's current directory.
    ResultFile(const std::filesystem::path& directory, std::string name);

    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Writes `line` followed by CR LF and flushes it to the file.
    void WriteLine(std::string_view line);
    void Close();

    [[nodiscard]] const std::string& name() const { return m_name; }
    // Why the file could not be written; empty while all went well.
    [[nodiscard]] const std::string& problem() const { return m_problem; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void Fail();

    std::string m_name;
    std::unique_ptr<std::FILE, Closer> m_file;
    std::string m_problem;
};

}  // namespace korvex
