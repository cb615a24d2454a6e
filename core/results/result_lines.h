// The text of the result files "Hr.xls", "Hz.xls", "H_fi.xls": tab-separated
// text for spreadsheet programs, written from a run's tables.
//
// Line 1 is the corner label and the axis-1 values; line 2 + j is axis-2
// value j and, for each axis-1 index i, the file's component at (i, j)
// multiplied by Md in single precision (FieldStrength: a product beyond
// single precision is "nan"). Every field is followed by a tab, the last of
// a line included; numbers as AppendTableNumber writes them; every line ends
// in CR LF (on every system).
#pragma once

#include "core/results/field_tables.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korvex {

class ResultFile;
class RunControl;

// Appends a number as printf's "%g" writes the float widened to double: at
// most six significant digits, no trailing zeros, exponent form below 1e-4
// and from 1e6, a point as decimal separator whatever the process's locale.
// A value without a number (NaN) is written "nan".
void AppendTableNumber(std::string& text, float value);

// The same number written at `out`, which has room for kTableNumberChars
// characters; returns the end of what was written.
constexpr std::size_t kTableNumberChars = 16;
char* WriteTableNumber(char* out, float value);

// Writes the files of an n1 x n2 grid from `tables` (axes, tables and Md
// filled): files[k] from the k-th table (Hr, Hz, then H_fi); a file that is
// null is left out. The lines of a file are formatted on up to `threads`
// threads, in windows of ResultFileBufferBytes, and written in their order,
// all the lines finished in order handed to the system at once, so writing
// goes on while the rest is formatted. Each line counts one unit of
// `control`; once a stop is requested no further line is begun. A file
// written whole is asked to begin writing out (ResultFile::StartWriteOut).
void WriteResultFiles(const FieldTableSet& tables, std::span<ResultFile* const> files, const char* cornerLabel,
                      std::int32_t n1, std::int32_t n2, unsigned threads, RunControl& control);

// The bytes WriteResultFiles holds for an n1 x n2 grid: room for the lines
// being formatted, up to 16 MB of them (one line at least), for one file at
// a time. (Files written side by side contend in the system and take
// longer.)
std::uint64_t ResultFileBufferBytes(std::int64_t n1, std::int64_t n2);

}  // namespace korvex
